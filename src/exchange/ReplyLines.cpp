#include "exchange/ReplyLines.h"

#include <algorithm>
#include <cstring>
#include <span>

#include "platform/platform.h"
#include "util/HostLimits.h"

namespace {

// The first block's size; each further block doubles it up to the largest. A block's unused end
// is never written, so it costs address space, not memory.
constexpr size_t kFirstBlock = size_t{64} << 10;
constexpr size_t kLargestBlock = size_t{4} << 20;

constexpr std::string_view kUtf8Mark("\xEF\xBB\xBF", 3);

// Lines start at offsets held in 32 bits.
constexpr size_t kMaxStart = UINT32_MAX;

bool IsHighSurrogate(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool IsLowSurrogate(char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

// A lone surrogate's three bytes are ED A0..BF xx; U+FFFD, which UTF-8 writes for it, is EF BF BD.
bool IsLoneSurrogateAt(std::string_view s, size_t i) {
    return i + 2 < s.size() && static_cast<unsigned char>(s[i]) == 0xED &&
           static_cast<unsigned char>(s[i + 1]) >= 0xA0;
}

// Appends the code units that bytes encode (as Append wrote them).
void DecodeInto(std::string_view bytes, std::u16string& out) {
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const size_t n = bytes.size();
    for (size_t i = 0; i < n;) {
        const unsigned c = p[i];
        if (c < 0x80) {
            out.push_back(static_cast<char16_t>(c));
            i += 1;
        } else if (c < 0xE0) {
            out.push_back(static_cast<char16_t>(((c & 0x1F) << 6) | (p[i + 1] & 0x3F)));
            i += 2;
        } else if (c < 0xF0) {
            out.push_back(static_cast<char16_t>(((c & 0x0F) << 12) | ((p[i + 1] & 0x3F) << 6) |
                                                (p[i + 2] & 0x3F)));
            i += 3;
        } else {
            const char32_t cp = ((c & 0x07) << 18) | ((p[i + 1] & 0x3F) << 12) |
                                ((p[i + 2] & 0x3F) << 6) | (p[i + 3] & 0x3F);
            out.push_back(static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF)));
            i += 4;
        }
    }
}

}  // namespace

TReplyLines::TReplyLines(const TReplyLines& other)
    : starts_(other.starts_),
      count_(other.count_),
      firstHeld_(other.firstHeld_),
      discards_(other.discards_),
      nonAscii_(other.nonAscii_),
      loneSurrogate_(other.loneSurrogate_) {
    blocks_.reserve(other.blocks_.size());
    for (const Block& b : other.blocks_) {
        Block copy;
        copy.capacity = b.used;
        copy.used = b.used;
        copy.firstLine = b.firstLine;
        copy.bytes.reset(new char[std::max<size_t>(b.used, 1)]);
        if (b.used > 0) std::memcpy(copy.bytes.get(), b.bytes.get(), b.used);
        blocks_.push_back(std::move(copy));
    }
}

TReplyLines& TReplyLines::operator=(const TReplyLines& other) {
    if (this != &other) *this = TReplyLines(other);
    return *this;
}

TReplyLines::Block& TReplyLines::Room(size_t most) {
    if (!blocks_.empty()) {
        Block& b = blocks_.back();
        if (b.used <= kMaxStart && b.capacity - b.used >= most) return b;
    }
    size_t size =
        blocks_.empty() ? kFirstBlock : std::min(kLargestBlock, blocks_.back().capacity * 2);
    size = std::max(size, most);
    if (stream_ && !blocks_.empty()) {
        // The full block goes to the file; its storage takes the next lines when it is as large
        // as a new block would be.
        WriteOut();
        if (blocks_.back().capacity >= size) return blocks_.back();
        blocks_.clear();
    }
    Block b;
    b.bytes.reset(new char[size]);
    b.capacity = size;
    b.firstLine = count_;
    blocks_.push_back(std::move(b));
    return blocks_.back();
}

void TReplyLines::Append(std::u16string_view line) {
    const size_t n = line.size();
    Block& b = Room(3 * n + 2);  // at most three bytes for each code unit, then CR LF
    char* const start = b.bytes.get() + b.used;
    char* o = start;
    size_t i = 0;
    // Command lines are ASCII: checked and copied in two passes without an early exit, which
    // the compiler turns into vector instructions.
    char16_t any = 0;
    for (size_t k = 0; k < n; ++k) any = static_cast<char16_t>(any | line[k]);
    if (any < 0x80) {
        for (size_t k = 0; k < n; ++k) o[k] = static_cast<char>(line[k]);
        o += n;
        i = n;
    }
    for (; i < n && line[i] < 0x80; ++i) *o++ = static_cast<char>(line[i]);
    if (i < n) nonAscii_ = true;
    for (; i < n; ++i) {
        char32_t c = line[i];
        if (c < 0x80) {
            *o++ = static_cast<char>(c);
        } else if (c < 0x800) {
            *o++ = static_cast<char>(0xC0 | (c >> 6));
            *o++ = static_cast<char>(0x80 | (c & 0x3F));
        } else if (IsHighSurrogate(line[i]) && i + 1 < n && IsLowSurrogate(line[i + 1])) {
            c = 0x10000 + ((c - 0xD800) << 10) + (line[i + 1] - 0xDC00u);
            ++i;
            *o++ = static_cast<char>(0xF0 | (c >> 18));
            *o++ = static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            *o++ = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            *o++ = static_cast<char>(0x80 | (c & 0x3F));
        } else {
            if (c >= 0xD800 && c <= 0xDFFF) loneSurrogate_ = true;
            *o++ = static_cast<char>(0xE0 | (c >> 12));
            *o++ = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            *o++ = static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    *o++ = '\r';
    *o++ = '\n';
    ++count_;
    if (StartsGrowthStep(count_)) starts_.resize(GrownLength(count_) - firstHeld_);
    starts_[count_ - 1 - firstHeld_] = static_cast<uint32_t>(b.used);
    b.used += static_cast<size_t>(o - start);
}

size_t TReplyLines::BlockOf(size_t line) const {
    const auto it = std::upper_bound(blocks_.begin(), blocks_.end(), line,
                                     [](size_t l, const Block& b) { return l < b.firstLine; });
    return static_cast<size_t>(it - blocks_.begin()) - 1;
}

std::string_view TReplyLines::Bytes(size_t line) const {
    const size_t k = BlockOf(line);
    const Block& b = blocks_[k];
    const bool nextHere =
        line + 1 < count_ && (k + 1 == blocks_.size() || line + 1 < blocks_[k + 1].firstLine);
    const size_t begin = starts_[line - firstHeld_];
    const size_t end = nextHere ? starts_[line + 1 - firstHeld_] : b.used;
    return std::string_view(b.bytes.get() + begin, end - begin - 2);
}

std::u16string TReplyLines::Line(size_t i) const {
    std::u16string out;
    if (i >= firstHeld_ && i < count_) DecodeInto(Bytes(i), out);
    return out;
}

void TReplyLines::Clear() {
    std::vector<Block>().swap(blocks_);
    std::vector<uint32_t>().swap(starts_);
    count_ = 0;
    firstHeld_ = 0;
    nonAscii_ = false;
    loneSurrogate_ = false;
    ++discards_;
    if (stream_ && stream_->Restart() && streamUtf8_) (void)stream_->Append(kUtf8Mark);
}

// The bytes of a block in the ANSI code page: ASCII lines as they are, others through the
// platform's encoder, each followed by CR LF.
std::string TReplyLines::AnsiBlock(size_t block) const {
    const Block& b = blocks_[block];
    const size_t last = block + 1 < blocks_.size() ? blocks_[block + 1].firstLine : count_;
    std::string out;
    out.reserve(b.used);
    std::u16string text;
    for (size_t line = b.firstLine; line < last; ++line) {
        const std::string_view bytes = Bytes(line);
        if (std::all_of(bytes.begin(), bytes.end(),
                        [](char c) { return static_cast<unsigned char>(c) < 0x80; })) {
            out += bytes;
        } else {
            text.clear();
            DecodeInto(bytes, text);
            out += platform::EncodeAnsi(text);
        }
        out += "\r\n";
    }
    return out;
}

// The blocks are written as they are whenever their bytes are the file's: always in UTF-8 but
// for lone surrogates (which the file holds as U+FFFD, of the same length), and in the ANSI code
// page when every line is ASCII. Only blocks that differ are copied.
std::string_view TReplyLines::FileBlock(size_t block, bool utf8, std::string& scratch) const {
    const std::string_view bytes(blocks_[block].bytes.get(), blocks_[block].used);
    if (utf8 && loneSurrogate_) {
        scratch.assign(bytes);
        for (size_t i = 0; i < scratch.size(); ++i) {
            if (IsLoneSurrogateAt(scratch, i)) scratch.replace(i, 3, "\xEF\xBF\xBD");
        }
        return scratch;
    }
    if (!utf8 && nonAscii_) {
        scratch = AnsiBlock(block);
        return scratch;
    }
    return bytes;
}

bool TReplyLines::Save(const std::u16string& path, bool utf8, platform::ReplaceMode mode) const {
    std::vector<std::string_view> pieces;
    std::vector<std::string> copies(blocks_.size());
    if (utf8) pieces.push_back(kUtf8Mark);
    for (size_t k = 0; k < blocks_.size(); ++k) pieces.push_back(FileBlock(k, utf8, copies[k]));
    return platform::ReplaceFileBytes(path, std::span<const std::string_view>(pieces), mode);
}

void TReplyLines::WriteOut() {
    std::string scratch;
    for (size_t k = 0; k < blocks_.size(); ++k)
        (void)stream_->Append(FileBlock(k, streamUtf8_, scratch));
    if (blocks_.empty()) return;
    Block keep = std::move(blocks_.back());
    keep.used = 0;
    keep.firstLine = count_;
    blocks_.clear();
    blocks_.push_back(std::move(keep));
    starts_.erase(starts_.begin(), starts_.begin() + static_cast<std::ptrdiff_t>(std::min(
                                                         count_ - firstHeld_, starts_.size())));
    firstHeld_ = count_;
}

bool TReplyLines::StreamTo(std::unique_ptr<platform::StreamedReplacement> to, bool utf8) {
    if (!to || !to->Open()) return false;
    stream_ = std::move(to);
    streamUtf8_ = utf8;
    if (utf8) (void)stream_->Append(kUtf8Mark);
    WriteOut();
    return true;
}

bool TReplyLines::FinishStream() {
    if (!stream_) return false;
    if (count_ == 0) {
        (void)stream_->Append("hq\r\n");
    } else {
        WriteOut();
    }
    const bool ok = stream_->Commit();
    stream_.reset();
    return ok;
}

void TReplyLines::AbandonStream() { stream_.reset(); }

uint64_t TReplyLines::FileBytes(bool utf8) const {
    uint64_t n = stream_ ? stream_->Appended() : (utf8 ? kUtf8Mark.size() : 0);
    std::string scratch;
    for (size_t k = 0; k < blocks_.size(); ++k) n += FileBlock(k, utf8, scratch).size();
    return n;
}
