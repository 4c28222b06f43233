#include "util/LineFile.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <span>

#include "codec/TextCodec.h"
#include "platform/platform.h"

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

LineReader::LineReader(std::string_view bytes) {
    if (bytes.size() >= 3 && bytes.substr(0, 3) == "\xEF\xBB\xBF") {
        encoding_ = TextEncoding::Utf8;
        text_ = bytes.substr(3);
        decodable_ = IsValidUtf8(text_);  // the whole file, also what follows a NUL
    } else if (bytes.size() >= 2 &&
               (bytes.substr(0, 2) == "\xFF\xFE" || bytes.substr(0, 2) == "\xFE\xFF")) {
        encoding_ = bytes[0] == '\xFE' ? TextEncoding::Utf16BE : TextEncoding::Utf16LE;
        text_ = bytes.substr(2);
        decodable_ = text_.size() % 2 == 0;
        // A NUL code unit ends the text.
        for (size_t i = 0; decodable_ && i < text_.size(); i += 2) {
            if (text_[i] == 0 && text_[i + 1] == 0) {
                text_ = text_.substr(0, i);
                break;
            }
        }
        return;
    } else {
        encoding_ = TextEncoding::Ansi;
        text_ = bytes;
    }
    // In UTF-8 and in the ANSI code pages a zero byte is always the character NUL (it is never
    // part of a longer sequence), and so are the bytes of CR and LF: lines can be cut on the
    // bytes before they are decoded.
    const size_t nul = text_.find('\0');
    if (nul != std::string_view::npos) text_ = text_.substr(0, nul);
}

bool LineReader::Next(std::u16string& line) {
    if (!decodable_) return false;
    if (encoding_ == TextEncoding::Utf16LE || encoding_ == TextEncoding::Utf16BE)
        return NextUtf16(line);
    return NextBytes(line);
}

bool LineReader::NextBytes(std::u16string& line) {
    const size_t n = text_.size();
    if (pos_ >= n) return false;
    const char* p = text_.data();
    // The line ends at the next LF or CR. Each is found with memchr and remembered until the
    // reading passes it, so that every byte is scanned at most once for each (a file whose lines
    // all end in CR alone must not be searched to its end for an LF on every line).
    auto next = [p, n, this](char c, size_t& cached) {
        if (cached < pos_ || cached == kUnknown) {
            const void* hit = std::memchr(p + pos_, c, n - pos_);
            cached = hit == nullptr ? n : static_cast<size_t>(static_cast<const char*>(hit) - p);
        }
        return cached;
    };
    const size_t end = std::min(next('\n', nextLf_), next('\r', nextCr_));
    const std::string_view bytes = text_.substr(pos_, end - pos_);
    pos_ = end;
    if (pos_ < n) pos_ += (p[pos_] == '\r' && pos_ + 1 < n && p[pos_ + 1] == '\n') ? 2 : 1;

    // Plain ASCII, the usual content of a line, reads the same in every encoding here.
    line.resize(bytes.size());
    char16_t* o = line.data();
    size_t i = 0;
    for (; i < bytes.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(bytes[i]);
        if (c >= 0x80) break;
        o[i] = c;
    }
    if (i == bytes.size()) return true;
    line.resize(i);
    if (encoding_ == TextEncoding::Utf8) {
        AppendUtf8Decoded(bytes.substr(i), line);  // checked valid before the first line
    } else {
        line = platform::DecodeAnsi(bytes);
    }
    return true;
}

bool LineReader::NextUtf16(std::u16string& line) {
    const size_t n = text_.size() / 2;
    if (pos_ >= n) return false;
    const bool big = encoding_ == TextEncoding::Utf16BE;
    auto unit = [this, big](size_t k) {
        const unsigned a = static_cast<unsigned char>(text_[2 * k]);
        const unsigned b = static_cast<unsigned char>(text_[2 * k + 1]);
        return static_cast<char16_t>(big ? (a << 8) | b : (b << 8) | a);
    };
    line.clear();
    size_t k = pos_;
    for (; k < n; ++k) {
        const char16_t c = unit(k);
        if (c == u'\r' || c == u'\n') break;
        line.push_back(c);
    }
    pos_ = k;
    if (pos_ < n) pos_ += (unit(pos_) == u'\r' && pos_ + 1 < n && unit(pos_ + 1) == u'\n') ? 2 : 1;
    return true;
}

bool LoadLines(const std::u16string& path, std::vector<std::u16string>& lines,
               TextEncoding* encoding) {
    lines.clear();
    auto bytes = platform::ReadFileBytes(path);
    if (!bytes) return false;
    LineReader reader(*bytes);
    // The mark tells the encoding even when the text after it cannot be decoded: a reply to an
    // exchange file marked UTF-8 is written in UTF-8 whether or not its lines could be read.
    if (encoding != nullptr) *encoding = reader.Encoding();
    if (!reader.Decodable()) return false;
    std::u16string line;
    while (reader.Next(line)) lines.push_back(line);
    return true;
}

std::string EncodeLines(const std::vector<std::u16string>& lines, bool utf8) {
    return EncodeLines(lines.data(), lines.size(), utf8);
}

std::string EncodeLines(const std::u16string* first, size_t count, bool utf8) {
    const std::span<const std::u16string> lines(first, count);
    // The bytes are counted first, so that the string is allocated once: exactly in UTF-8, and
    // in the ANSI code page at most two bytes for every code unit beyond ASCII.
    size_t total = utf8 ? 3 : 0;
    for (const std::u16string& l : lines) {
        total += l.size() + 2;
        for (const char16_t c : l) {
            if (c >= 0x80) total += (utf8 && c >= 0x800 && (c < 0xD800 || c > 0xDFFF)) ? 2 : 1;
        }
    }
    std::string out;
    out.reserve(total);
    if (utf8) out = "\xEF\xBB\xBF";
    for (const std::u16string& l : lines) {
        if (utf8) {
            AppendUtf8Encoded(l, out);
        } else if (std::all_of(l.begin(), l.end(), [](char16_t c) { return c < 0x80; })) {
            const size_t at = out.size();
            out.resize(at + l.size());
            std::transform(l.begin(), l.end(), out.begin() + static_cast<std::ptrdiff_t>(at),
                           [](char16_t c) { return static_cast<char>(c); });
        } else {
            // Line breaks are ASCII, so a line encodes the same alone as within the whole text.
            out += platform::EncodeAnsi(l);
        }
        out += "\r\n";
    }
    return out;
}

bool SaveLines(const std::u16string& path, const std::vector<std::u16string>& lines, bool utf8,
               platform::ReplaceMode mode) {
    return SaveLines(path, lines.data(), lines.size(), utf8, mode);
}

bool SaveLines(const std::u16string& path, const std::u16string* lines, size_t count, bool utf8,
               platform::ReplaceMode mode) {
    return platform::ReplaceFileBytes(path, EncodeLines(lines, count, utf8), mode);
}
