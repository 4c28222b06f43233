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
        default:
            return c;
    }
}

}  // namespace

std::u16string NormaliseTypedNumber(std::u16string_view text) {
    size_t first = 0;
    size_t last = text.size();
    while (first < last && IsBlank(text[first])) ++first;
    while (last > first && IsBlank(text[last - 1])) --last;
    std::u16string out(text.substr(first, last - first));
    for (char16_t& c : out) c = AsciiForm(c);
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
