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
//
// A reply being streamed (StreamTo) goes to its file as it grows: whenever a block is full its
// bytes are written out and the block is used again, so the reply costs one block whatever its
// size. Lines written out count on, but read back as empty texts; Slots() then counts the slots
// from the first line still held.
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
    // Discards every line and releases the storage; a reply being streamed starts its file
    // again.
    void Clear();
    // How many times Clear() has discarded the lines.
    size_t Discards() const { return discards_; }

    size_t Slots() const { return starts_.size(); }
    size_t SlotCapacity() const { return starts_.capacity(); }

    // Replaces the file at path atomically with the lines, each followed by CR LF: UTF-8 after
    // its mark, or the ANSI code page without one; flushed to disk or not as the mode says.
    // False on failure.
    bool Save(const std::u16string& path, bool utf8,
              platform::ReplaceMode mode = platform::kLasting) const;

    // From now on the lines go to the file of the replacement as they come, encoded as Save
    // encodes them; what is held so far goes there first. False (the lines then stay held) when
    // the replacement is not open.
    bool StreamTo(std::unique_ptr<platform::StreamedReplacement> to, bool utf8);
    bool Streaming() const { return stream_ != nullptr; }
    // Writes what is still held and ends the replacement (a reply without lines is "hq"); the
    // lines no longer go anywhere. False when any write failed: the replacement then leaves the
    // file as it was.
    bool FinishStream();
    // Ends the replacement without putting anything in place.
    void AbandonStream();
    // The bytes of the file so far, as Save would write them now (the mark included).
    uint64_t FileBytes(bool utf8) const;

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
    // The file's bytes of a block: the block itself, or a copy in scratch where they differ.
    std::string_view FileBlock(size_t block, bool utf8, std::string& scratch) const;
    // Streaming: writes every block held to the file and drops their lines, keeping the last
    // block's storage for the lines to come.
    void WriteOut();

    std::vector<Block> blocks_;
    std::vector<uint32_t> starts_;  // offset of line firstHeld_ + i in its block
    size_t count_ = 0;
    size_t firstHeld_ = 0;  // lines before it have been written out
    size_t discards_ = 0;
    std::unique_ptr<platform::StreamedReplacement> stream_;
    bool streamUtf8_ = false;
    bool nonAscii_ = false;       // some line holds a character beyond ASCII
    bool loneSurrogate_ = false;  // some line holds a lone surrogate
};
