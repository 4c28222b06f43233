// Line-list files (the exchange file, the reply, the settings file and the snapshot): their
// encodings and line breaks, lines cut one at a time from bytes held whole (LineReader) or
// arriving in pieces (LineCutter), and whole files read into and written from lists of lines.
#pragma once

#include <cstddef>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "platform/platform.h"

enum class TextEncoding { Ansi, Utf8, Utf16LE, Utf16BE };

// Splits decoded text into lines: CR LF, lone CR and lone LF end a line; a break at the very end
// adds no empty line; a NUL ends the text.
std::vector<std::u16string> SplitLines(std::u16string_view text);

// Decodes file bytes by their byte order mark (which is skipped); no mark means the ANSI code
// page. False when the text cannot be decoded (invalid UTF-8 after its mark, odd-length UTF-16).
[[nodiscard]] bool DecodeTextFile(std::string_view bytes, std::u16string& text,
                                  TextEncoding& encoding);

// What reading makes of a file marked UTF-8 that holds an invalid sequence.
enum class InvalidUtf8 {
    // The whole file reads as no lines.
    NoLines,
    // Each line is decoded on its own, every invalid part of it as U+FFFD (the tool's own
    // settings file and snapshot: damage costs the field it is in, never the rest). A file that
    // begins with a cut UTF-8 mark (EF BB without BF), or holds one byte of a mark alone, cannot
    // be read: its text would be read in the wrong encoding throughout.
    Replaced,
    // Every line is kept, whatever the damage (the exchange file, which in mode 3 is the only
    // copy of what the user picked): each line decoded on its own as with Replaced; a NUL is kept
    // in its line as U+0000 and ends nothing (the field splitting drops it as it drops every
    // control character); a UTF-16 file of odd length is read without its last byte; a file
    // without a mark whose start has NUL bytes in every other place is UTF-16 (Utf16ByNuls).
    EveryLine,
};

// The encoding of a file without a byte order mark that is UTF-16 all the same: UTF-16LE when
// its first unit is an ASCII character (01..7F, then 00) and at least three quarters of its first
// 128 units (two at least) are such characters, UTF-16BE the same with each pair's bytes the other
// way round; TextEncoding::Ansi otherwise. Text in the ANSI code page or in UTF-8 holds no NUL
// byte, let alone one in every other place, while every line the host writes begins with an
// ASCII keyword, so that neither is ever taken for the other.
TextEncoding Utf16ByNuls(std::string_view bytes);

// The lines of a file's bytes, one at a time, each decoded into a buffer the caller reuses: one
// pass over the bytes, no copy of the whole text. The byte order mark chooses the encoding as
// for DecodeTextFile. With InvalidUtf8::NoLines the whole of the bytes is checked first, so that
// a file that does not decode gives no line at all. Lines end as for SplitLines; a NUL ends the
// text, except with InvalidUtf8::EveryLine.
class LineReader {
  public:
    // bytes must outlive the reader.
    explicit LineReader(std::string_view bytes, InvalidUtf8 invalid = InvalidUtf8::NoLines);

    TextEncoding Encoding() const { return encoding_; }
    // False when the bytes cannot be decoded (invalid UTF-8 after its mark, odd-length UTF-16).
    bool Decodable() const { return decodable_; }

    // The next line into line (its storage is reused); false after the last line.
    [[nodiscard]] bool Next(std::u16string& line);

  private:
    bool NextBytes(std::u16string& line);
    bool NextUtf16(std::u16string& line);

    std::string_view text_;  // the bytes after the mark, up to the first NUL where it ends them
    size_t pos_ = 0;
    TextEncoding encoding_ = TextEncoding::Ansi;
    bool decodable_ = true;
};

// Decodes the bytes of one line of a file in the ANSI code page or in UTF-8 into line, whose
// storage is reused; invalid UTF-8 (in a file read with InvalidUtf8::Replaced) becomes U+FFFD.
void DecodeLineBytes(std::string_view bytes, TextEncoding encoding, std::u16string& line);

// The position of the first CR or LF in text at or after from; text.size() when there is none.
size_t NextLineBreak(std::string_view text, size_t from);

// The lines of bytes that arrive in pieces (a file in the ANSI code page or in UTF-8, after its
// mark), cut as LineReader cuts them: CR LF, lone CR and lone LF end a line, a break at the very
// end adds no line, a NUL ends the text unless the cutter keeps NULs. Each line's bytes go to
// take; a line that spans pieces is joined in a buffer of its own, so no more than one line is
// ever copied.
class LineCutter {
  public:
    LineCutter() = default;
    // keepNul: a NUL byte is kept in its line and ends nothing (InvalidUtf8::EveryLine).
    explicit LineCutter(bool keepNul) : keepNul_(keepNul) {}

    // take is called with each line's bytes, valid during the call.
    template <class Take>
    void Feed(std::string_view piece, Take&& take);
    // The end of the bytes: the last line, when it has no break after it.
    template <class Take>
    void Finish(Take&& take) {
        if (!ended_ && !carry_.empty()) take(std::string_view(carry_));
        std::string().swap(carry_);
    }
    // True after a NUL: the rest of the bytes holds no line.
    bool Ended() const { return ended_; }

  private:
    std::string carry_;  // the start of a line that the next piece goes on with
    bool pendingCr_ =
        false;  // the last piece ended in CR: an LF at the next one's start goes with it
    bool ended_ = false;
    bool keepNul_ = false;
};

// Checks UTF-8 that arrives in pieces, which may cut a character apart.
class Utf8Checker {
  public:
    void Feed(std::string_view piece);
    // False when the bytes so far, with the end of the text after them, are not valid UTF-8.
    [[nodiscard]] bool Finish();

  private:
    std::string carry_;  // an unfinished character at the end of the last piece
    bool valid_ = true;
};

template <class Take>
void LineCutter::Feed(std::string_view piece, Take&& take) {
    if (ended_ || piece.empty()) return;
    size_t pos = 0;
    if (pendingCr_) {
        pendingCr_ = false;
        if (piece[0] == '\n') pos = 1;
    }
    // Only what stands before a NUL is text, unless NULs are kept.
    const void* nul = keepNul_ ? nullptr : std::memchr(piece.data(), '\0', piece.size());
    const size_t n = nul == nullptr
                         ? piece.size()
                         : static_cast<size_t>(static_cast<const char*>(nul) - piece.data());
    const std::string_view text = piece.substr(0, n);
    while (pos < n) {
        const size_t e = NextLineBreak(text, pos);
        if (e == n) break;
        const std::string_view bytes = piece.substr(pos, e - pos);
        if (carry_.empty()) {
            take(bytes);
        } else {
            carry_.append(bytes);
            take(std::string_view(carry_));
            carry_.clear();
        }
        pos = e + 1;
        if (piece[e] == '\r') {
            if (pos == piece.size()) {
                pendingCr_ = true;
            } else if (pos < n && piece[pos] == '\n') {
                ++pos;
            }
        }
    }
    if (pos < n) carry_.append(piece.substr(pos, n - pos));
    if (nul != nullptr) {
        // The text ends here: what stands before the NUL is its last line.
        ended_ = true;
        if (!carry_.empty()) take(std::string_view(carry_));
        std::string().swap(carry_);
    }
}

// Reads a whole line-list file. False when it cannot be opened, read or decoded (UTF-16 of odd
// length but with InvalidUtf8::EveryLine; invalid UTF-8 as invalid says); lines is then empty.
// *encoding is set whenever the file could be read, also when it could not be decoded.
[[nodiscard]] bool LoadLines(const std::u16string& path, std::vector<std::u16string>& lines,
                             TextEncoding* encoding = nullptr,
                             InvalidUtf8 invalid = InvalidUtf8::NoLines);
// The same on a file's bytes held in memory: false when they cannot be decoded.
[[nodiscard]] bool LinesOfBytes(std::string_view bytes, std::vector<std::u16string>& lines,
                                TextEncoding* encoding = nullptr,
                                InvalidUtf8 invalid = InvalidUtf8::NoLines);

// Encodes the lines, every one followed by CR LF; UTF-8 with EF BB BF, or the ANSI code page
// without a mark.
std::string EncodeLines(const std::vector<std::u16string>& lines, bool utf8);
// The same for count lines from lines[0], encoded straight into the one string returned.
std::string EncodeLines(const std::u16string* lines, size_t count, bool utf8);

// Writes the lines as a whole, replacing the file atomically, flushed to disk or not as the mode
// says. False on failure (the previous file, if any, is then untouched).
[[nodiscard]] bool SaveLines(const std::u16string& path, const std::vector<std::u16string>& lines,
                             bool utf8, platform::ReplaceMode mode = platform::kLasting);
[[nodiscard]] bool SaveLines(const std::u16string& path, const std::u16string* lines, size_t count,
                             bool utf8, platform::ReplaceMode mode = platform::kLasting);
