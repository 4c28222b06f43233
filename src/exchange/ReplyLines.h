// The reply buffer's storage: the lines of a reply kept as the bytes of the file they become.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/platform.h"

// The lines of a reply, in the order appended. Every line is kept encoded, followed by CR LF,
// in blocks of bytes that never move once allocated, and with the offset at which it starts;
// so the reply costs about its own bytes, a line no allocation of its own, and writing it no
// copy. The encoding is UTF-8 in which a lone surrogate keeps the three bytes of its code unit,
// so that every line reads back exactly as it was appended.
//
// Count() is the number of lines; Slots() and SlotCapacity() describe the line slots as the
// store's growth rule counts them (GrownLength: count + 999 from the first line of each
// thousand).
class TReplyLines {
  public:
    TReplyLines() = default;
    TReplyLines(const TReplyLines& other);
    TReplyLines& operator=(const TReplyLines& other);
    TReplyLines(TReplyLines&&) noexcept = default;
    TReplyLines& operator=(TReplyLines&&) noexcept = default;

    void Append(std::u16string_view line);
    size_t Count() const { return count_; }
    // Line i (0 .. Count() - 1), as it was appended; an empty text for any other i.
    std::u16string Line(size_t i) const;
    std::u16string operator[](size_t i) const { return Line(i); }
    // Discards every line and releases the storage.
    void Clear();

    size_t Slots() const { return starts_.size(); }
    size_t SlotCapacity() const { return starts_.capacity(); }

    // Replaces the file at path atomically with the lines, each followed by CR LF: UTF-8 after
    // its mark, or the ANSI code page without one; flushed to disk or not as the mode says.
    // False on failure.
    bool Save(const std::u16string& path, bool utf8,
              platform::ReplaceMode mode = platform::kLasting) const;

  private:
    struct Block {
        std::unique_ptr<char[]> bytes;  // not cleared: only what a line wrote is ever touched
        size_t capacity = 0;
        size_t used = 0;
        size_t firstLine = 0;  // index of the first line that starts in this block
    };

    Block& Room(size_t most);
    size_t BlockOf(size_t line) const;
    std::string_view Bytes(size_t line) const;  // without its CR LF
    std::string AnsiBlock(size_t block) const;

    std::vector<Block> blocks_;
    std::vector<uint32_t> starts_;  // offset of line i in its block; length as size() says
    size_t count_ = 0;
    bool nonAscii_ = false;       // some line holds a character beyond ASCII
    bool loneSurrogate_ = false;  // some line holds a lone surrogate
};
