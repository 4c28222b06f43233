// Typed numbers: full-width forms and surrounding blanks, then the file's number forms.
#include "ui/TypedNumbers.h"

#include "util/MyFunc.h"

namespace ui {

namespace {

bool IsBlank(char16_t c) { return c == u' ' || c == u'\u3000' || c == u'\t'; }

char16_t AsciiForm(char16_t c) {
    if (c >= u'\uFF10' && c <= u'\uFF19') return static_cast<char16_t>(u'0' + (c - u'\uFF10'));
    switch (c) {
        case u'\uFF0B':  // ＋
            return u'+';
        case u'\uFF0D':  // －
        case u'\u2212':  // the minus sign some code page conversions give for －
            return u'-';
        case u'\uFF0E':  // ．
            return u'.';
        case u'\uFF25':  // Ｅ
            return u'E';
        case u'\uFF45':  // ｅ
            return u'e';
        case u'\uFF0C':  // ，
            return u',';
        default:
            return c;
    }
}

bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

// Drops the thousands separators of a number written as drafters write it: an optional sign,
// one to three digits, then groups of a comma and exactly three digits, then the rest of the
// number without a comma ("1,500", "-12,000.5", "1,000e3"). Any other comma ("1,5", "1,50",
// ",500", "1,,000") is left where it is, so that the text stays no number.
void DropThousandsSeparators(std::u16string& text) {
    size_t i = 0;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) ++i;
    const size_t digits = i;
    while (i < text.size() && IsDigit(text[i])) ++i;
    if (i == digits || i - digits > 3 || i >= text.size() || text[i] != u',') return;
    while (i < text.size() && text[i] == u',') {
        if (i + 3 >= text.size()) return;
        for (size_t d = 1; d <= 3; ++d)
            if (!IsDigit(text[i + d])) return;
        i += 4;
        if (i < text.size() && IsDigit(text[i])) return;
    }
    if (text.find(u',', i) != std::u16string::npos) return;
    std::erase(text, u',');
}

}  // namespace

std::u16string NormaliseTypedNumber(std::u16string_view text) {
    size_t first = 0;
    size_t last = text.size();
    while (first < last && IsBlank(text[first])) ++first;
    while (last > first && IsBlank(text[last - 1])) --last;
    std::u16string out(text.substr(first, last - first));
    for (char16_t& c : out) c = AsciiForm(c);
    DropThousandsSeparators(out);
    return out;
}

std::optional<double> TypedFloat(std::u16string_view text) {
    double v = 0;
    if (!TryTextToFloat(NormaliseTypedNumber(text), v)) return std::nullopt;
    return v;
}

std::optional<int32_t> TypedInt(std::u16string_view text) {
    int32_t v = 0;
    if (!TryTextToInt(NormaliseTypedNumber(text), v)) return std::nullopt;
    return v;
}

}  // namespace ui
