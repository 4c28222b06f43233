// Reading the tool's own files line by line within a bound: encodings, damaged marks, bytes that
// are no text, and the bounds.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/TestSupport.h"
#include "settings/OwnFileLines.h"

using testing_support::TempDir;
using testing_support::U16;
using testing_support::WriteBytes;

namespace {

// Takes the length from the caller because a plain conversion from a literal would stop at its
// first NUL. n leaves out the literal's own terminator: the three mark bytes and "a\0b\r\nc" make
// 3 + 6 = 9.
std::string Bytes(const char* s, size_t n) { return std::string(s, n); }

// Each case is a whole file given as bytes. The bounds of 100 lines and 1000 bytes lie beyond them
// all, so only the decoding decides the result and More has to stay false.
TEST(OwnFileLines, EncodingsMarksAndBadBytes) {
    struct Case {
        const char* what;
        std::string bytes;
        std::vector<std::string> lines;  // UTF-8 of the lines expected
        bool damagedMark;
        // Also true for a NUL, which would be a valid character in these encodings: it is expected
        // as U+FFFD inside its line, not as the end of the text.
        bool invalidBytes;
    };
    // The same character is 95 5C in code page 932, with an ASCII backslash as second byte, and
    // U+8868 in UTF-16, so the differently encoded cases can expect the same line.
    const std::string table = "\xE8\xA1\xA8";  // 表 in UTF-8
    // Literals are split where text follows an escape, since a hex escape swallows every hex digit
    // after it: "\xBF" joined to "1" would be one escape, too large for a char.
    const std::vector<Case> cases = {
        {"UTF-8 with mark, every line break",
         "\xEF\xBB\xBF"
         "1\r\n" +
             table + "\r3\n\n5",
         {"1", table, "3", "", "5"},
         false,
         false},
        {"a break at the very end adds no line",
         "\xEF\xBB\xBF"
         "1\r\n2\r\n",
         {"1", "2"},
         false,
         false},
        {"no mark, valid UTF-8: UTF-8", "1\r\n" + table + "\r\n", {"1", table}, false, false},
        {"no mark, code page 932", "1\r\n\x95\x5C\r\n", {"1", table}, false, false},
        {"the mark's last bit flipped",
         "\xEF\xBB\xBE"
         "1\r\n" +
             table,
         {"1", table},
         true,
         false},
        {"the mark's first byte made ASCII",
         "\x6F\xBB\xBF"
         "1\r\n" +
             table,
         {"1", table},
         true,
         false},
        {"two bits flipped",
         "\xEF\xBA\xBD"
         "1\r\n" +
             table,
         {"1", table},
         true,
         false},
        {"the mark cut short",
         "\xEF\xBB"
         "1\r\n" +
             table,
         {"1", table},
         true,
         false},
        {"one byte of the mark",
         "\xBF"
         "1",
         {"1"},
         true,
         false},
        {"a mark alone", "\xEF\xBB\xBF", {}, false, false},
        {"invalid UTF-8 costs its own line",
         "\xEF\xBB\xBF"
         "a\xFF"
         "b\r\nc",
         {"a\xEF\xBF\xBD"
          "b",
          "c"},
         false,
         true},
        {"a NUL ends nothing",
         Bytes("\xEF\xBB\xBF"
               "a\0b\r\nc",
               9),
         {"a\xEF\xBF\xBD"
          "b",
          "c"},
         false,
         true},
        {"a NUL in code page 932",
         Bytes("1\n\x95\x5C\0\r\nc", 8),
         {"1", table + "\xEF\xBF\xBD", "c"},
         false,
         true},
        {"UTF-16 little-endian",
         Bytes("\xFF\xFE"
               "1\0\r\0\n\0\x68\x88",
               10),
         {"1", table},
         false,
         false},
        {"UTF-16 big-endian, a NUL",
         Bytes("\xFE\xFF\0"
               "1\0\0\0\n\x88\x68",
               10),
         {"1\xEF\xBF\xBD", table},
         false,
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const TOwnFileLines got = OwnFileLines(c.bytes, 100, 1000);
        EXPECT_TRUE(got.Read);
        // Bad bytes alone do not make a text undecodable; they are replaced and reported through
        // InvalidBytes.
        EXPECT_TRUE(got.Decodable);
        std::vector<std::u16string> want;
        for (const std::string& l : c.lines) want.push_back(U16(l));
        EXPECT_EQ(got.Lines, want);
        EXPECT_EQ(got.DamagedMark, c.damagedMark);
        EXPECT_EQ(got.InvalidBytes, c.invalidBytes);
        EXPECT_FALSE(got.More);
    }
    // UTF-16 of odd length cannot be decoded.
    const TOwnFileLines odd = OwnFileLines(Bytes("\xFF\xFE"
                                                 "1\0"
                                                 "2",
                                                 5),
                                           100, 1000);
    // The five bytes are the mark, one whole unit and half a unit. The whole text is refused, so
    // not even the complete "1" comes back as a line.
    EXPECT_FALSE(odd.Decodable);
    EXPECT_TRUE(odd.Lines.empty());
}

TEST(OwnFileLines, ReadsAtMostTheLinesAndBytesAsked) {
    struct Case {
        const char* what;
        std::string bytes;
        size_t maxLines;
        size_t maxBytes;
        std::vector<std::u16string> lines;
        bool more;
    };
    // More tells whether anything lies past what was returned. "1\n2\n" ends with its second line,
    // while "1\n2\n\n" holds a third, empty one. The UTF-16 case has even length, but the bound of
    // 5 splits its last unit; that half is dropped and the text stays decodable, unlike a file
    // whose own length is odd.
    const std::vector<Case> cases = {
        {"exactly the lines asked", "1\n2\n", 2, 100, {u"1", u"2"}, false},
        {"exactly the lines asked, the last without break", "1\n2", 2, 100, {u"1", u"2"}, false},
        {"a line more", "1\n2\n3", 2, 100, {u"1", u"2"}, true},
        {"an empty line more", "1\n2\n\n", 2, 100, {u"1", u"2"}, true},
        {"bytes beyond the bound", "12345\n6\n", 10, 3, {u"123"}, true},
        {"exactly the bytes of the bound", "123", 10, 3, {u"123"}, false},
        {"UTF-16 cut within a code unit",
         Bytes("\xFF\xFE"
               "1\0"
               "2\0",
               6),
         10,
         5,
         {u"1"},
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const TOwnFileLines got = OwnFileLines(c.bytes, c.maxLines, c.maxBytes);
        EXPECT_EQ(got.Lines, c.lines);
        EXPECT_EQ(got.More, c.more);
    }
}

TEST(ReadOwnFileLines, AFileOfAnySizeIsReadOnlyAsFarAsItsLinesGo) {
    TempDir dir("own");
    // 8 MB of short lines, and 8 MB without a line break.
    std::string lines;
    // Three bytes a line, with the digits repeating from 0 to 9, so the first five lines are
    // known.
    for (int i = 0; lines.size() < (8u << 20); ++i) lines += std::to_string(i % 10) + "\r\n";
    WriteBytes(dir.path() / "lines", lines);
    WriteBytes(dir.path() / "one", std::string(8u << 20, 'x'));
    const TOwnFileLines a = ReadOwnFileLines(dir.File(u"lines"), 5, 1u << 20);
    EXPECT_EQ(a.Lines, (std::vector<std::u16string>{u"0", u"1", u"2", u"3", u"4"}));
    EXPECT_TRUE(a.More);
    // Without a line break the byte bound is what stops the reading: one line of 1,048,576
    // characters, one for each byte, comes back with More set.
    const TOwnFileLines b = ReadOwnFileLines(dir.File(u"one"), 5, 1u << 20);
    ASSERT_EQ(b.Lines.size(), 1u);
    EXPECT_EQ(b.Lines[0].size(), size_t{1u << 20});
    EXPECT_TRUE(b.More);
    // A small file whole; a file that is not there.
    WriteBytes(dir.path() / "small",
               "\xEF\xBB\xBF"
               "1\r\n2\r\n");
    const TOwnFileLines c = ReadOwnFileLines(dir.File(u"small"), 5, 1u << 20);
    EXPECT_EQ(c.Lines, (std::vector<std::u16string>{u"1", u"2"}));
    EXPECT_FALSE(c.More);
    // A file that cannot be opened is told apart from an empty one by Read.
    EXPECT_FALSE(ReadOwnFileLines(dir.File(u"none"), 5, 100).Read);
}

}  // namespace
