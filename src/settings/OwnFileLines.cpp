// The tool's own line-list files, read line by line within a bound.
#include "settings/OwnFileLines.h"

#include <bit>
#include <cstdint>
#include <optional>

#include "codec/TextCodec.h"
#include "platform/platform.h"

namespace {

enum class Coding { NoMark, Utf8, Utf16LE, Utf16BE };

// What the start of the bytes says: the encoding, the length of the mark and whether the mark
// was damaged.
struct TStart {
    Coding coding = Coding::NoMark;
    size_t mark = 0;
    bool damaged = false;
};

constexpr unsigned char kUtf8Mark[3] = {0xEF, 0xBB, 0xBF};
// A damaged mark differs from EF BB BF in at most this many bits.
constexpr int kDamagedMarkBits = 2;

unsigned char Byte(std::string_view bytes, size_t i) {
    return static_cast<unsigned char>(bytes[i]);
}

TStart StartOf(std::string_view bytes) {
    if (bytes.starts_with("\xEF\xBB\xBF")) return {Coding::Utf8, 3, false};
    if (bytes.starts_with("\xFF\xFE")) return {Coding::Utf16LE, 2, false};
    if (bytes.starts_with("\xFE\xFF")) return {Coding::Utf16BE, 2, false};
    if (bytes.size() >= 3) {
        int bits = 0;
        for (size_t i = 0; i < 3; ++i)
            bits += std::popcount(static_cast<unsigned>(Byte(bytes, i) ^ kUtf8Mark[i]));
        if (bits <= kDamagedMarkBits) return {Coding::Utf8, 3, true};
    }
    // One to three bytes beyond ASCII before the first line's text (which is a number): what is
    // left of a mark that lost or gained a byte.
    size_t n = 0;
    while (n < bytes.size() && n < 3 && Byte(bytes, n) >= 0x80) ++n;
    if (n > 0 && (n == bytes.size() || Byte(bytes, n) < 0x80)) return {Coding::Utf8, n, true};
    return {};
}

// Decodes the bytes of one line in UTF-8, invalid parts and NUL as U+FFFD.
void DecodeUtf8Line(std::string_view bytes, std::u16string& line, bool& invalid) {
    line.clear();
    if (!AppendUtf8Decoded(bytes, line)) {
        AppendUtf8Replacing(bytes, line);
        invalid = true;
    }
}

// Decodes the bytes of one line in the ANSI code page, each NUL as U+FFFD.
void DecodeAnsiLine(std::string_view bytes, std::u16string& line) {
    line.clear();
    size_t from = 0;
    for (;;) {
        const size_t nul = bytes.find('\0', from);
        line += platform::DecodeAnsi(
            bytes.substr(from, nul == std::string_view::npos ? nul : nul - from));
        if (nul == std::string_view::npos) return;
        line += u'\uFFFD';
        from = nul + 1;
    }
}

// Every NUL of a decoded line as U+FFFD.
void ReplaceNul(std::u16string& line, bool& invalid) {
    for (char16_t& c : line) {
        if (c == u'\0') {
            c = u'\uFFFD';
            invalid = true;
        }
    }
}

// Cuts the text after the mark into at most limit lines of raw bytes (one byte a unit) or of
// UTF-16 code units; true when the text holds more.
template <class Unit, class Take>
bool CutLines(size_t units, Unit unit, size_t limit, Take take) {
    size_t pos = 0;
    size_t count = 0;
    while (pos < units) {
        if (count == limit) return true;
        size_t end = pos;
        while (end < units && unit(end) != '\r' && unit(end) != '\n') ++end;
        take(pos, end);
        ++count;
        pos = end;
        if (pos < units)
            pos += (unit(pos) == '\r' && pos + 1 < units && unit(pos + 1) == '\n') ? 2 : 1;
    }
    return false;
}

}  // namespace

TOwnFileLines OwnFileLines(std::string_view bytes, size_t maxLines, size_t maxBytes) {
    TOwnFileLines out;
    out.Read = true;
    if (bytes.size() > maxBytes) {
        bytes = bytes.substr(0, maxBytes);
        out.More = true;
    }
    const TStart start = StartOf(bytes);
    out.DamagedMark = start.damaged;
    std::string_view text = bytes.substr(start.mark);
    if (start.coding == Coding::Utf16LE || start.coding == Coding::Utf16BE) {
        if (text.size() % 2 != 0) {
            // A file cut by the bound may end within a code unit; a whole file may not.
            if (!out.More) {
                out.Decodable = false;
                return out;
            }
            text.remove_suffix(1);
        }
        const bool big = start.coding == Coding::Utf16BE;
        auto unit = [text, big](size_t k) {
            const unsigned a = Byte(text, 2 * k);
            const unsigned b = Byte(text, 2 * k + 1);
            return static_cast<char16_t>(big ? (a << 8) | b : (b << 8) | a);
        };
        if (CutLines(text.size() / 2, unit, maxLines, [&](size_t from, size_t to) {
                std::u16string line;
                line.reserve(to - from);
                for (size_t k = from; k < to; ++k) line.push_back(unit(k));
                ReplaceNul(line, out.InvalidBytes);
                out.Lines.push_back(std::move(line));
            }))
            out.More = true;
        return out;
    }
    std::vector<std::string_view> raw;
    if (CutLines(
            text.size(), [text](size_t k) { return text[k]; }, maxLines,
            [&](size_t from, size_t to) { raw.push_back(text.substr(from, to - from)); }))
        out.More = true;
    // Without a mark: UTF-8 when every line read is valid UTF-8, else the ANSI code page.
    bool utf8 = start.coding == Coding::Utf8;
    if (start.coding == Coding::NoMark) {
        utf8 = true;
        for (const std::string_view r : raw) utf8 = utf8 && IsValidUtf8(r);
    }
    out.Lines.resize(raw.size());
    for (size_t i = 0; i < raw.size(); ++i) {
        if (utf8) {
            DecodeUtf8Line(raw[i], out.Lines[i], out.InvalidBytes);
            ReplaceNul(out.Lines[i], out.InvalidBytes);
        } else {
            if (raw[i].find('\0') != std::string_view::npos) out.InvalidBytes = true;
            DecodeAnsiLine(raw[i], out.Lines[i]);
        }
    }
    return out;
}

TOwnFileLines ReadOwnFileLines(const std::u16string& path, size_t maxLines, size_t maxBytes) {
    // Pieces are read until the bound is passed, or until the breaks read are certainly more
    // than maxLines lines (a CR LF counts two, so twice as many break bytes); UTF-16, whose
    // code units may hold the bytes of CR and LF, by the bound alone.
    constexpr size_t kPiece = 64 * 1024;
    std::string bytes;
    size_t breaks = 0;
    std::optional<bool> utf16;
    const bool read = platform::ReadFilePieces(path, kPiece, [&](std::string_view piece) {
        bytes.append(piece);
        if (!utf16 && bytes.size() >= 2)
            utf16 = bytes.starts_with("\xFF\xFE") || bytes.starts_with("\xFE\xFF");
        if (bytes.size() > maxBytes) return false;
        if (utf16.value_or(false)) return true;
        for (const char c : piece) breaks += c == '\r' || c == '\n';
        return breaks / 2 <= maxLines;
    });
    if (!read) return TOwnFileLines{};
    return OwnFileLines(bytes, maxLines, maxBytes);
}
