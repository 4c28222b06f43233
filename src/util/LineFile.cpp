#include "util/LineFile.h"

#include "platform/platform.h"
#include "util/TextCodec.h"

std::vector<std::u16string> SplitLines(std::u16string_view text) {
    const size_t nul = text.find(u'\0');
    if (nul != std::u16string_view::npos) text = text.substr(0, nul);
    std::vector<std::u16string> lines;
    size_t start = 0;
    const size_t n = text.size();
    for (size_t i = 0; i < n; ++i) {
        const char16_t c = text[i];
        if (c != u'\r' && c != u'\n') continue;
        lines.emplace_back(text.substr(start, i - start));
        if (c == u'\r' && i + 1 < n && text[i + 1] == u'\n') ++i;
        start = i + 1;
    }
    if (start < n) lines.emplace_back(text.substr(start));
    return lines;
}

bool DecodeTextFile(std::string_view bytes, std::u16string& text, TextEncoding& encoding) {
    text.clear();
    if (bytes.size() >= 3 && bytes.substr(0, 3) == "\xEF\xBB\xBF") {
        encoding = TextEncoding::Utf8;
        auto t = DecodeUtf8(bytes.substr(3));
        if (!t) return false;
        text = std::move(*t);
        return true;
    }
    if (bytes.size() >= 2 &&
        (bytes.substr(0, 2) == "\xFF\xFE" || bytes.substr(0, 2) == "\xFE\xFF")) {
        const bool big = bytes[0] == '\xFE';
        encoding = big ? TextEncoding::Utf16BE : TextEncoding::Utf16LE;
        auto t = DecodeUtf16(bytes.substr(2), big);
        if (!t) return false;
        text = std::move(*t);
        return true;
    }
    encoding = TextEncoding::Ansi;
    text = platform::DecodeAnsi(bytes);
    return true;
}

bool LoadLines(const std::u16string& path, std::vector<std::u16string>& lines,
               TextEncoding* encoding) {
    lines.clear();
    auto bytes = platform::ReadFileBytes(path);
    if (!bytes) return false;
    std::u16string text;
    TextEncoding enc = TextEncoding::Ansi;
    const bool decoded = DecodeTextFile(*bytes, text, enc);
    // The mark tells the encoding even when the text after it cannot be decoded: a reply to an
    // exchange file marked UTF-8 is written in UTF-8 whether or not its lines could be read.
    if (encoding != nullptr) *encoding = enc;
    if (!decoded) return false;
    lines = SplitLines(text);
    return true;
}

std::string EncodeLines(const std::vector<std::u16string>& lines, bool utf8) {
    std::u16string text;
    size_t total = 0;
    for (const auto& l : lines) total += l.size() + 2;
    text.reserve(total);
    for (const auto& l : lines) {
        text += l;
        text += u"\r\n";
    }
    if (utf8) return "\xEF\xBB\xBF" + EncodeUtf8(text);
    return platform::EncodeAnsi(text);
}

bool SaveLines(const std::u16string& path, const std::vector<std::u16string>& lines, bool utf8) {
    return platform::ReplaceFileBytes(path, EncodeLines(lines, utf8));
}
