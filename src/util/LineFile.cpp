#include "util/LineFile.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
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

namespace {

constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";

// The encoding that the byte order mark at the start of bytes names, and the mark's length; no
// mark means the ANSI code page.
struct TMark {
    TextEncoding encoding = TextEncoding::Ansi;
    size_t length = 0;
};

TMark MarkOf(std::string_view bytes) {
    if (bytes.starts_with(kUtf8Mark)) return {TextEncoding::Utf8, kUtf8Mark.size()};
    if (bytes.starts_with("\xFF\xFE")) return {TextEncoding::Utf16LE, 2};
    if (bytes.starts_with("\xFE\xFF")) return {TextEncoding::Utf16BE, 2};
    return {};
}

// True when bytes begin with a byte order mark cut short: EF BB without the BF after it, or a
// file that is the first byte of a mark alone.
bool CutMark(std::string_view bytes) {
    if (bytes == "\xEF" || bytes == "\xFF" || bytes == "\xFE") return true;
    return bytes.starts_with("\xEF\xBB") && !bytes.starts_with(kUtf8Mark);
}

}  // namespace

bool DecodeTextFile(std::string_view bytes, std::u16string& text, TextEncoding& encoding) {
    text.clear();
    const TMark mark = MarkOf(bytes);
    encoding = mark.encoding;
    const std::string_view body = bytes.substr(mark.length);
    if (encoding == TextEncoding::Ansi) {
        text = platform::DecodeAnsi(body);
        return true;
    }
    auto t = encoding == TextEncoding::Utf8 ? DecodeUtf8(body)
                                            : DecodeUtf16(body, encoding == TextEncoding::Utf16BE);
    if (!t) return false;
    text = std::move(*t);
    return true;
}

TextEncoding Utf16ByNuls(std::string_view bytes) {
    constexpr size_t kUnits = 128;
    const size_t units = std::min(bytes.size() / 2, kUnits);
    // Whether the byte at offset lo of each pair is an ASCII character and the other one zero.
    auto ascii = [&bytes](size_t k, size_t lo) {
        const unsigned char c = static_cast<unsigned char>(bytes[2 * k + lo]);
        return c >= 0x01 && c < 0x80 && bytes[2 * k + (1 - lo)] == 0;
    };
    for (const size_t lo : {size_t{0}, size_t{1}}) {
        if (units == 0 || !ascii(0, lo)) continue;
        size_t count = 0;
        for (size_t k = 0; k < units; ++k) count += ascii(k, lo) ? 1 : 0;
        if (count >= 2 && 4 * count >= 3 * units) {
            return lo == 0 ? TextEncoding::Utf16LE : TextEncoding::Utf16BE;
        }
    }
    return TextEncoding::Ansi;
}

LineReader::LineReader(std::string_view bytes, InvalidUtf8 invalid) {
    const TMark mark = MarkOf(bytes);
    encoding_ = mark.encoding;
    text_ = bytes.substr(mark.length);
    if (invalid == InvalidUtf8::Replaced && CutMark(bytes)) {
        decodable_ = false;
        return;
    }
    const bool everyLine = invalid == InvalidUtf8::EveryLine;
    if (everyLine && encoding_ == TextEncoding::Ansi) encoding_ = Utf16ByNuls(bytes);
    if (encoding_ == TextEncoding::Utf8) {
        // The whole file, also what follows a NUL; lines decoded one by one always decode.
        decodable_ = invalid != InvalidUtf8::NoLines || IsValidUtf8(text_);
    } else if (encoding_ != TextEncoding::Ansi) {
        if (everyLine) {
            // Every whole code unit is read; a NUL among them ends nothing.
            text_ = text_.substr(0, text_.size() / 2 * 2);
            return;
        }
        decodable_ = text_.size() % 2 == 0;
        // A NUL code unit ends the text.
        for (size_t i = 0; decodable_ && i < text_.size(); i += 2) {
            if (text_[i] == 0 && text_[i + 1] == 0) {
                text_ = text_.substr(0, i);
                break;
            }
        }
        return;
    }
    if (everyLine) return;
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
    const size_t end = NextLineBreak(text_, pos_);
    const std::string_view bytes = text_.substr(pos_, end - pos_);
    pos_ = end;
    if (pos_ < n) pos_ += (p[pos_] == '\r' && pos_ + 1 < n && p[pos_ + 1] == '\n') ? 2 : 1;

    DecodeLineBytes(bytes, encoding_, line);
    return true;
}

// Eight bytes at a time: a word holds a break when one of its bytes XOR CR or XOR LF is zero; the
// lowest byte flagged by the zero-byte test is exact, so the lowest flag is the first break. One
// scan finds either break, where two memchr calls a line (one for each) cost more on lines as
// short as the exchange file's.
size_t NextLineBreak(std::string_view text, size_t from) {
    constexpr uint64_t kOnes = 0x0101010101010101u;
    constexpr uint64_t kHighs = 0x8080808080808080u;
    auto zeroBytes = [](uint64_t y) { return (y - kOnes) & ~y & kHighs; };
    size_t i = from;
    if constexpr (std::endian::native == std::endian::little) {
        for (; i + 8 <= text.size(); i += 8) {
            uint64_t x;
            std::memcpy(&x, text.data() + i, sizeof x);
            const uint64_t found = zeroBytes(x ^ ('\r' * kOnes)) | zeroBytes(x ^ ('\n' * kOnes));
            if (found != 0) return i + static_cast<size_t>(std::countr_zero(found) / 8);
        }
    }
    for (; i < text.size(); ++i) {
        if (text[i] == '\r' || text[i] == '\n') return i;
    }
    return text.size();
}

void DecodeLineBytes(std::string_view bytes, TextEncoding encoding, std::u16string& line) {
    // Plain ASCII, the usual content of a line, reads the same in every encoding here.
    line.resize(bytes.size());
    char16_t* o = line.data();
    size_t i = 0;
    for (; i < bytes.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(bytes[i]);
        if (c >= 0x80) break;
        o[i] = c;
    }
    if (i == bytes.size()) return;
    line.resize(i);
    if (encoding == TextEncoding::Utf8) {
        if (!AppendUtf8Decoded(bytes.substr(i), line)) AppendUtf8Replacing(bytes.substr(i), line);
    } else {
        line = platform::DecodeAnsi(bytes);
    }
}

void Utf8Checker::Feed(std::string_view piece) {
    if (!valid_ || piece.empty()) return;
    // The piece is checked up to its last ASCII byte, which no character spans; the rest waits
    // for the next piece.
    size_t cut = piece.size();
    while (cut > 0 && static_cast<unsigned char>(piece[cut - 1]) >= 0x80) --cut;
    if (!carry_.empty()) {
        carry_.append(piece.substr(0, cut));
        if (cut > 0) {
            valid_ = IsValidUtf8(carry_);
            carry_.clear();
        }
    } else {
        valid_ = IsValidUtf8(piece.substr(0, cut));
    }
    carry_.append(piece.substr(cut));
}

bool Utf8Checker::Finish() {
    if (valid_ && !carry_.empty()) valid_ = IsValidUtf8(carry_);
    std::string().swap(carry_);
    return valid_;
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
               TextEncoding* encoding, InvalidUtf8 invalid) {
    lines.clear();
    auto bytes = platform::ReadFileBytes(path);
    if (!bytes) return false;
    return LinesOfBytes(*bytes, lines, encoding, invalid);
}

bool LinesOfBytes(std::string_view bytes, std::vector<std::u16string>& lines,
                  TextEncoding* encoding, InvalidUtf8 invalid) {
    lines.clear();
    LineReader reader(bytes, invalid);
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
    if (utf8) out = kUtf8Mark;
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
