// Reading and writing line-list files: encodings by byte order mark, line breaks, failures.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "common/TestSupport.h"
#include "platform/platform.h"
#include "util/LineFile.h"

using testing_support::FixturePath;
using testing_support::ReadBytes;
using testing_support::TempDir;
using testing_support::U16;
using testing_support::WriteBytes;

namespace {

using Lines = std::vector<std::u16string>;

// Simulated write failure for the length of one test.
struct WriteFailure {
    // The flag is set in the constructor and cleared in the destructor, so it is also cleared when
    // a failed ASSERT returns early from the test. Without that, the simulated failure would reach
    // the writes of later tests.
    WriteFailure() { platform::SetWriteFailureForTests(true); }
    ~WriteFailure() { platform::SetWriteFailureForTests(false); }
};

struct SplitCase {
    std::u16string text;
    Lines expected;
};

// A break ends a line, it does not separate two: "a\n" is one line, and "a\n\n" is "a" and one
// empty line. CR LF counts as one break only in that order, so "a\n\rb" holds an empty line
// between its two breaks, and in "a\r\r\nb" the first CR stands alone. A NUL ends the text: what
// stands before it is still a line, but a NUL at the very start gives no lines.
TEST(SplitLines, BreaksAndTheEndOfTheText) {
    // The texts with a NUL inside pass their length explicitly, because a string built from a bare
    // literal would stop at the NUL and the part behind it would never be tested.
    const std::vector<SplitCase> cases = {
        {u"", {}},
        {u"a", {u"a"}},
        {u"a\r\nb", {u"a", u"b"}},
        {u"a\rb", {u"a", u"b"}},
        {u"a\nb", {u"a", u"b"}},
        {u"a\r\n", {u"a"}},
        {u"a\r", {u"a"}},
        {u"a\n", {u"a"}},
        {u"\r\n", {u""}},
        {u"a\n\n", {u"a", u""}},
        {u"a\r\r\nb", {u"a", u"", u"b"}},
        {u"a\n\rb", {u"a", u"", u"b"}},
        {u"a\r\n\r\nb\rc\nd", {u"a", u"", u"b", u"c", u"d"}},
        {u"  x \t", {u"  x \t"}},  // nothing is trimmed
        {std::u16string(u"a\nb\0c\nd", 7), {u"a", u"b"}},
        {std::u16string(u"ab\0\r\n", 5), {u"ab"}},
        {std::u16string(u"\0a\nb", 4), {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SplitLines(c.text), c.expected) << testing_support::U8(c.text);
    }
}

struct DecodeCase {
    // Printed when a check fails, since the raw bytes of a case would say little.
    const char* name;
    std::string bytes;
    TextEncoding encoding;
    Lines lines;
};

// The mark is dropped from the text, but only once: of two UTF-8 marks in a row the second is
// decoded as U+FEFF and stays in the line. Bytes without a mark are read in the ANSI code page,
// and the expected lines assume that this is 932, where 82 A0 is あ and the single byte B1 is ｱ.
TEST(DecodeTextFile, ByteOrderMarkChoosesTheEncoding) {
    using namespace std::string_literals;
    // The s suffix keeps NULs inside the literals. A mark stands in its own literal where the next
    // character could be a hex digit: "\xBFa" would be read as one escape, not as BF and then "a".
    // The byte order shows in あ, U+3042, which is 42 30 in the LE case and 30 42 in the BE case.
    // The surrogate pair 3D D8 00 DE gives the units D83D DE00, which is U+1F600.
    const std::vector<DecodeCase> cases = {
        {"empty", ""s, TextEncoding::Ansi, {}},
        {"utf-8 mark only", "\xEF\xBB\xBF"s, TextEncoding::Utf8, {}},
        {"utf-8",
         "\xEF\xBB\xBF"
         "a\r\n\xE3\x81\x82\r\n"s,
         TextEncoding::Utf8,
         {u"a", u"あ"}},
        {"utf-8 mark stays out of the text",
         "\xEF\xBB\xBF"
         "\xEF\xBB\xBF"
         "x"s,
         TextEncoding::Utf8,
         {u"\uFEFFx"}},
        {"utf-16 le",
         "\xFF\xFE"
         "a\0\r\0\n\0\x42\x30"s,
         TextEncoding::Utf16LE,
         {u"a", u"あ"}},
        {"utf-16 be",
         "\xFE\xFF"
         "\0a\0\n\x30\x42"s,
         TextEncoding::Utf16BE,
         {u"a", u"あ"}},
        {"utf-16 surrogate pair",
         "\xFF\xFE"
         "\x3D\xD8\x00\xDE"s,
         TextEncoding::Utf16LE,
         {U16("\xF0\x9F\x98\x80")}},
        {"utf-16 unpaired surrogate kept",
         "\xFF\xFE"
         "\x00\xD8"
         "A\0"s,
         TextEncoding::Utf16LE,
         {std::u16string(1, char16_t(0xD800)) + u"A"}},
        {"utf-16 nul ends the text",
         "\xFF\xFE"
         "a\0\0\0b\0"s,
         TextEncoding::Utf16LE,
         {u"a"}},
        {"ansi ascii", "hp1 0 0\r\nhp2 1 1"s, TextEncoding::Ansi, {u"hp1 0 0", u"hp2 1 1"}},
        {"ansi cp932", "\x82\xA0\r\n\xB1\n"s, TextEncoding::Ansi, {u"あ", u"ｱ"}},
        {"ansi trail byte 5C is no break", "\x95\x5C\n"s, TextEncoding::Ansi, {u"表"}},
    };
    for (const auto& c : cases) {
        std::u16string text;
        TextEncoding enc = TextEncoding::Ansi;
        ASSERT_TRUE(DecodeTextFile(c.bytes, text, enc)) << c.name;
        EXPECT_EQ(enc, c.encoding) << c.name;
        // The lines are compared, not the text itself, so the case with a NUL holds whichever of
        // the two calls cuts the text there.
        EXPECT_EQ(SplitLines(text), c.lines) << c.name;
    }
}

// Once a file has a mark, decoding is strict: one bad sequence anywhere rejects the whole file,
// and the "ok" in front of it is not handed out either.
TEST(DecodeTextFile, UndecodableMarkedFilesFail) {
    using namespace std::string_literals;
    // C3 wants a continuation byte and 28 is none; E3 81 lacks its third byte; C0 AF is a two-byte
    // form of "/", which fits in one; ED A0 80 would be the surrogate D800; E9 opens a three-byte
    // sequence that never comes. Both UTF-16 cases have an odd number of bytes, which leaves half
    // a code unit at the end.
    const std::vector<std::pair<const char*, std::string>> cases = {
        {"invalid utf-8",
         "\xEF\xBB\xBF"
         "ok\r\n\xC3\x28"s},
        {"truncated utf-8",
         "\xEF\xBB\xBF"
         "ok\xE3\x81"s},
        {"overlong utf-8",
         "\xEF\xBB\xBF"
         "\xC0\xAF"s},
        {"utf-8 surrogate",
         "\xEF\xBB\xBF"
         "\xED\xA0\x80"s},
        {"latin-1 after utf-8 mark",
         "\xEF\xBB\xBF"
         "caf\xE9"s},
        {"odd utf-16 le",
         "\xFF\xFE"
         "a\0b"s},
        {"odd utf-16 be",
         "\xFE\xFF"
         "\0"s},
    };
    for (const auto& [name, bytes] : cases) {
        // Filled beforehand, so that the check for an empty text proves the call cleared it.
        std::u16string text = u"stale";
        TextEncoding enc = TextEncoding::Ansi;
        EXPECT_FALSE(DecodeTextFile(bytes, text, enc)) << name;
        EXPECT_TRUE(text.empty()) << name;
    }
}

TEST(LoadLines, FixtureFilesInEachEncoding) {
    struct Case {
        const char* file;
        TextEncoding encoding;
        Lines lines;
    };
    // The empty third line of the UTF-16 file stands for a break of its own after "abc" has ended;
    // a single break behind "abc" would give two lines.
    const std::vector<Case> cases = {
        // Shift-JIS as the host writes it without a mark; 表 ends in the byte 0x5C.
        {"linefile/ansi-cp932.txt", TextEncoding::Ansi, {u"表示 1.5", u"ﾊﾝｶｸ", u"あ"}},
        {"linefile/utf16be-mark.txt", TextEncoding::Utf16BE, {u"線", u"abc", u""}},
    };
    for (const auto& c : cases) {
        Lines lines;
        // Starts at a value that neither case expects, so a call that left it alone would fail the
        // check.
        TextEncoding enc = TextEncoding::Utf8;
        ASSERT_TRUE(LoadLines(FixturePath(c.file).u16string(), lines, &enc)) << c.file;
        EXPECT_EQ(enc, c.encoding) << c.file;
        EXPECT_EQ(lines, c.lines) << c.file;
    }
}

TEST(LoadLines, InvalidUtf8AfterTheMarkReadsAsNoLines) {
    // Old content, to show that a failed load empties the vector and does not leave the caller
    // with lines of another file.
    Lines lines = {u"stale"};
    TextEncoding enc = TextEncoding::Ansi;
    EXPECT_FALSE(LoadLines(FixturePath("linefile/utf8-mark-invalid.txt").u16string(), lines, &enc));
    EXPECT_TRUE(lines.empty());
    // The mark still tells that the file was meant as UTF-8 (the reply follows it).
    EXPECT_EQ(enc, TextEncoding::Utf8);
}

TEST(LoadLines, InvalidUtf8ReplacedCostsOnlyTheBytesItIsIn) {
    // Read leniently (the tool's own files), each line is decoded alone: every invalid part
    // becomes one U+FFFD and the rest of the line, and every other line, reads as it stands.
    struct Case {
        const char* what;
        std::string line;
        std::u16string read;
    };
    // How many U+FFFD appear depends on how far the bytes could still have begun a valid
    // character. E8 A1 is a proper start of a three-byte character, so it is replaced as one. C0
    // can begin nothing, and neither ED A0 nor F4 90 is a permitted pair, so there each byte is
    // replaced separately: three marks for ED A0 80, four for F4 90 80 80. In the first case only
    // 82 is bad, and the 50 behind it is an ordinary "P".
    const std::vector<Case> cases = {
        {"Shift_JIS digit one",
         "a\x82\x50"
         "b",
         u"a\uFFFDPb"},
        {"a lone continuation byte", "\x80", u"\uFFFD"},
        {"a cut three-byte character before ASCII", "\xE8\xA1x", u"\uFFFDx"},
        {"a cut character at the line's end", "x\xE8\xA1", u"x\uFFFD"},
        {"an overlong form, byte by byte", "\xC0\xAF", u"\uFFFD\uFFFD"},
        {"a surrogate's bytes", "\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},
        {"beyond U+10FFFF", "\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},
        {"valid characters around a bad byte", "\xE8\xA1\xA8\xFF\xF0\x9F\x98\x80",
         u"\u8868\uFFFD\U0001F600"},
    };
    TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The damaged line sits between two sound ones, so damage that spilled over a line break
        // would show in "first" or "last". The same file is rewritten for each case.
        WriteBytes(dir.path() / "own.dat",
                   "\xEF\xBB\xBF"
                   "first\r\n" +
                       c.line + "\r\nlast\r\n");
        Lines lines;
        TextEncoding enc = TextEncoding::Ansi;
        ASSERT_TRUE(LoadLines(dir.File(u"own.dat"), lines, &enc, InvalidUtf8::Replaced));
        EXPECT_EQ(enc, TextEncoding::Utf8);
        EXPECT_EQ(lines, (Lines{u"first", c.read, u"last"}));
        // Read strictly the same bytes are no lines at all.
        EXPECT_FALSE(LoadLines(dir.File(u"own.dat"), lines));
        // The vector still held the three lines of the lenient read, so this also shows that the
        // failing call cleared it.
        EXPECT_TRUE(lines.empty());
    }
    // The fixture of the strict reading, read leniently.
    Lines lines;
    // The encoding pointer may be null when the caller does not need the answer.
    ASSERT_TRUE(LoadLines(FixturePath("linefile/utf8-mark-invalid.txt").u16string(), lines, nullptr,
                          InvalidUtf8::Replaced));
    EXPECT_EQ(lines, (Lines{u"ok", u"\uFFFD(", u"next"}));
    // UTF-16 of odd length still cannot be read.
    WriteBytes(dir.path() / "odd.dat", std::string("\xFF\xFE"
                                                   "a",
                                                   3));
    EXPECT_FALSE(LoadLines(dir.File(u"odd.dat"), lines, nullptr, InvalidUtf8::Replaced));
    // Nor a file with a cut mark (which, read strictly, is a file in the ANSI code page).
    for (const std::string cut : {"\xEF\xBB"
                                  "50\r\n",
                                  "\xEF\xBB", "\xEF", "\xFF"}) {
        // Each of these begins like a mark and breaks off: two bytes of the UTF-8 mark with text
        // behind them, then files that consist of nothing but one or two such bytes. The lenient
        // reading refuses them, while the strict one succeeds, so here the lenient mode is the
        // stricter of the two.
        WriteBytes(dir.path() / "cut.dat", cut);
        EXPECT_FALSE(LoadLines(dir.File(u"cut.dat"), lines, nullptr, InvalidUtf8::Replaced));
        EXPECT_TRUE(LoadLines(dir.File(u"cut.dat"), lines));
    }
}

TEST(LoadLines, UnreadableFilesFail) {
    TempDir dir;
    Lines lines = {u"stale"};
    EXPECT_FALSE(LoadLines(dir.File(u"missing.txt"), lines));
    EXPECT_TRUE(lines.empty());
    // Filled again because the call before has just emptied it; otherwise the next check would
    // pass without showing anything.
    lines = {u"stale"};
    EXPECT_FALSE(LoadLines(dir.path().u16string(), lines));  // a folder
    EXPECT_TRUE(lines.empty());
    EXPECT_FALSE(LoadLines(u"", lines));

    // The length 3 covers the mark and a single byte, half of a UTF-16 code unit.
    WriteBytes(dir.path() / "odd.txt", std::string("\xFF\xFE"
                                                   "a",
                                                   3));
    EXPECT_FALSE(LoadLines(dir.File(u"odd.txt"), lines));
    EXPECT_TRUE(lines.empty());
}

TEST(LoadLines, EmptyFileHasNoLines) {
    TempDir dir;
    WriteBytes(dir.path() / "empty.txt", "");
    Lines lines = {u"stale"};
    // Set to something other than the expected result, so the last check shows that an empty file
    // is reported as ANSI and not merely left as it was. An empty file is a success, unlike a
    // missing one, although both give no lines.
    TextEncoding enc = TextEncoding::Utf8;
    EXPECT_TRUE(LoadLines(dir.File(u"empty.txt"), lines, &enc));
    EXPECT_TRUE(lines.empty());
    EXPECT_EQ(enc, TextEncoding::Ansi);
}

TEST(EncodeLines, EveryLineEndsWithCrLf) {
    using namespace std::string_literals;
    // With true the result is UTF-8 behind a mark, with false it is the ANSI code page and no
    // mark. あ therefore takes three bytes here and two in the next check.
    EXPECT_EQ(EncodeLines({u"a", u"あ"}, true),
              "\xEF\xBB\xBF"
              "a\r\n\xE3\x81\x82\r\n"s);
    EXPECT_EQ(EncodeLines({u"a", u"あ", u"ｱ"}, false), "a\r\n\x82\xA0\r\n\xB1\r\n"s);
    // One empty line is written as a bare break, while no lines at all write none. This keeps the
    // two apart when the file is read back: a lone break reads as one empty line, and the mark
    // alone as nothing.
    EXPECT_EQ(EncodeLines({u""}, true), "\xEF\xBB\xBF\r\n"s);
    EXPECT_EQ(EncodeLines({u"", u""}, false), "\r\n\r\n"s);
    EXPECT_EQ(EncodeLines({}, true), "\xEF\xBB\xBF"s);
    EXPECT_EQ(EncodeLines({}, false), ""s);
    // An unpaired surrogate cannot be written as UTF-8 and becomes U+FFFD.
    EXPECT_EQ(EncodeLines({std::u16string(1, char16_t(0xDC00))}, true),
              "\xEF\xBB\xBF\xEF\xBF\xBD\r\n"s);
}

TEST(SaveLines, WritesAndReadsBackInBothEncodings) {
    TempDir dir;
    // Chosen for what a round trip could lose: an empty line in the middle, blanks at both ends,
    // half-width and full-width characters. Each character must exist in the ANSI code page, or
    // the second pass could not bring it back.
    const Lines lines = {u"1", u"", u"  線の間隔 1.5 ", u"ﾊﾝｶｸ", u"last"};
    for (bool utf8 : {true, false}) {
        const std::u16string path = dir.File(utf8 ? u"u.txt" : u"a.txt");
        ASSERT_TRUE(SaveLines(path, lines, utf8));
        // The file must hold exactly the bytes of EncodeLines, so the tests of that function also
        // describe what lands on the disk.
        EXPECT_EQ(ReadBytes(dir.path() / (utf8 ? "u.txt" : "a.txt")), EncodeLines(lines, utf8));
        Lines back;
        // Neither pass expects UTF-16, so the encoding check cannot succeed on the initial value.
        TextEncoding enc = TextEncoding::Utf16BE;
        ASSERT_TRUE(LoadLines(path, back, &enc));
        EXPECT_EQ(back, lines);
        EXPECT_EQ(enc, utf8 ? TextEncoding::Utf8 : TextEncoding::Ansi);
    }
}

TEST(SaveLines, ReplacesALongerFileWhole) {
    TempDir dir;
    // Far longer than the eight bytes written next: if the new content were only laid over the
    // start, the remaining x's would show up in the comparison.
    WriteBytes(dir.path() / "f.txt", std::string(10000, 'x'));
    ASSERT_TRUE(SaveLines(dir.File(u"f.txt"), {u"a"}, true));
    EXPECT_EQ(ReadBytes(dir.path() / "f.txt"),
              "\xEF\xBB\xBF"
              "a\r\n");
}

TEST(SaveLines, FailedWriteKeepsThePreviousFile) {
    TempDir dir;
    const std::string old =
        "\xEF\xBB\xBF"
        "old\r\n";
    WriteBytes(dir.path() / "f.txt", old);
    {
        // Limited to this inner block, so that writing works normally again before the results are
        // looked at.
        WriteFailure failing;
        EXPECT_FALSE(SaveLines(dir.File(u"f.txt"), {u"new"}, true));
        // g.txt does not exist yet. A failed save must not create it, not even empty or half
        // written, just as it must not touch the existing f.txt.
        EXPECT_FALSE(SaveLines(dir.File(u"g.txt"), {u"new"}, true));
    }
    EXPECT_EQ(ReadBytes(dir.path() / "f.txt"), old);
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "g.txt"));
}

}  // namespace

namespace {

// The lines LineReader gives, or nullopt when it finds the bytes undecodable.
std::optional<Lines> ReadWithLineReader(const std::string& bytes, TextEncoding& encoding) {
    LineReader reader(bytes);
    // Taken before the check for decodability, because the encoding is compared for undecodable
    // bytes too.
    encoding = reader.Encoding();
    if (!reader.Decodable()) return std::nullopt;
    Lines lines;
    std::u16string line = u"left over from before";  // the buffer is reused, not appended to
    while (reader.Next(line)) lines.push_back(line);
    return lines;
}

// The same through the whole decoded text.
std::optional<Lines> ReadWholeText(const std::string& bytes, TextEncoding& encoding) {
    std::u16string text;
    // Returns nothing in the same situation as the function above, which lets the caller compare
    // the two optionals directly.
    if (!DecodeTextFile(bytes, text, encoding)) return std::nullopt;
    return SplitLines(text);
}

TEST(LineReader, AgreesWithDecodingTheWholeText) {
    // Random files from pieces that matter to line cutting and decoding: every mark, breaks,
    // NULs, UTF-8 sequences (valid, truncated, overlong), CP932 double bytes and stray bytes.
    static const std::string kMarks[] = {"", "\xEF\xBB\xBF", "\xFF\xFE", "\xFE\xFF"};
    static const std::string kPieces[] = {"ci 0 0 5",
                                          " ",
                                          "\r",
                                          "\n",
                                          "\r\n",
                                          std::string(1, '\0'),
                                          "\xE5\xAF\xB8",
                                          "\xC3",
                                          "\xC0\x80",
                                          "\x82\xA0",
                                          "\x82",
                                          "\x0D\x00",
                                          "\x00\x0A",
                                          "\xFF",
                                          "\xED\xA0\x80",
                                          "a",
                                          "\xF0\x9F\x98\x80"};
    // The fixed seed gives the same files on every run, so a failure can be repeated.
    std::mt19937_64 rng(77);
    int decodable = 0;
    for (int i = 0; i < 20000; ++i) {
        std::string bytes = kMarks[rng() % 4];
        const int parts = static_cast<int>(rng() % 12);
        for (int k = 0; k < parts; ++k) bytes += kPieces[rng() % std::size(kPieces)];
        TextEncoding a = TextEncoding::Ansi;
        TextEncoding b = TextEncoding::Ansi;
        const auto streamed = ReadWithLineReader(bytes, a);
        const auto whole = ReadWholeText(bytes, b);
        ASSERT_EQ(a, b);
        // Both ways must agree on refusing a file as well. After this check an empty whole means
        // that streamed is empty too, so the skip below hides no difference.
        ASSERT_EQ(streamed.has_value(), whole.has_value());
        if (!whole) continue;
        ++decodable;
        ASSERT_EQ(*streamed, *whole) << testing::PrintToString(bytes);
    }
    // Refused files are skipped above without comparing any lines. This lower bound, a quarter of
    // the 20000, keeps the test from passing when hardly anything was compared.
    EXPECT_GT(decodable, 5000);
}

// A NUL ends the lines but not the validation: the bytes behind it still count towards whether the
// file can be decoded at all. The first file has a lone C3 after the NUL, the second an odd byte
// at its end.
TEST(LineReader, AnInvalidSequenceAfterANulStillMakesTheFileUndecodable) {
    TextEncoding encoding = TextEncoding::Ansi;
    EXPECT_FALSE(ReadWithLineReader(std::string("\xEF\xBB\xBF"
                                                "ci 0 0 5\r\n\0\xC3",
                                                15),
                                    encoding));
    EXPECT_EQ(encoding, TextEncoding::Utf8);
    EXPECT_FALSE(ReadWithLineReader(std::string("\xFF\xFE"
                                                "a\0\0\0b",
                                                7),
                                    encoding));
    // The same idea with sound bytes: the units are a, CR, NUL and b. CR closes the line "a", the
    // NUL ends the text, and b is valid but never becomes a line.
    EXPECT_EQ(ReadWithLineReader(std::string("\xFF\xFE"
                                             "a\0\r\0\0\0b\0",
                                             10),
                                 encoding),
              Lines{u"a"});
}

// Read as the exchange file is read, damage costs no more than the line it is in.
TEST(LineReader, EveryLineKeepsWhatTheDamageLeaves) {
    using namespace std::string_literals;
    struct Case {
        const char* what;
        std::string bytes;
        TextEncoding encoding;
        Lines lines;
    };
    // Unlike the default reading, a NUL here is an ordinary character and stays in its line, and
    // the odd last byte of a UTF-16 file is dropped: a, NUL, CR, b and half a unit read as "a\0"
    // and "b". UTF-16 is also recognised without its mark from where the NULs lie, even if some
    // characters have none, as with F3 56 and 62 97 for U+56F3 and U+9762. A single NUL, or a file
    // of just two bytes, is not enough for that.
    const Case cases[] = {
        {"a bad byte in a UTF-8 file",
         "\xEF\xBB\xBFok\r\n\xC3(\r\nnext"s,
         TextEncoding::Utf8,
         {u"ok", u"\uFFFD(", u"next"}},
        {"a NUL in the ANSI code page",
         "a\0b\r\n\0\r\nc"s,
         TextEncoding::Ansi,
         {u"a\0b"s, u"\0"s, u"c"}},
        {"a NUL, then invalid UTF-8",
         "\xEF\xBB\xBFx\0\xFF\ny"s,
         TextEncoding::Utf8,
         {u"x\0\uFFFD"s, u"y"}},
        {"UTF-16LE of odd length, NUL unit kept",
         "\xFF\xFE"
         "a\0\0\0\r\0b\0c"s,
         TextEncoding::Utf16LE,
         {u"a\0"s, u"b"}},
        {"UTF-16BE of odd length", "\xFE\xFF\0a\0\n\0"s, TextEncoding::Utf16BE, {u"a"}},
        {"UTF-16LE without its mark", "h\0k\0\r\0\n\0x\0"s, TextEncoding::Utf16LE, {u"hk", u"x"}},
        {"UTF-16BE without its mark, odd length", "\0c\0i\0\n\0"s, TextEncoding::Utf16BE, {u"ci"}},
        {"UTF-16LE without its mark, Japanese in the first line",
         "f\0i\0l\0e\0=\0\xF3\x56\x62\x97\n\0"s,
         TextEncoding::Utf16LE,
         {u"file=\u56F3\u9762"}},
        // One NUL where text in the ANSI code page has none: still that code page.
        {"a NUL after the first character",
         "h\0k 0\r\nci 0 0 5\r\n"s,
         TextEncoding::Ansi,
         {u"h\0k 0"s, u"ci 0 0 5"}},
        {"two bytes, one of them NUL", "a\0"s, TextEncoding::Ansi, {u"a\0"s}},
        {"nothing", ""s, TextEncoding::Ansi, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LineReader reader(c.bytes, InvalidUtf8::EveryLine);
        // Holds for each case, however damaged: in this mode bad bytes are no reason to refuse the
        // file.
        EXPECT_TRUE(reader.Decodable());
        EXPECT_EQ(reader.Encoding(), c.encoding);
        Lines lines;
        std::u16string line;
        while (reader.Next(line)) lines.push_back(line);
        EXPECT_EQ(lines, c.lines);
    }
}

// The word-at-a-time search for CR and LF, against a plain search: every position of the first
// break in texts of every length up to three words, from every start, with bytes around the
// breaks that differ from them in one bit (CR 0x0D, LF 0x0A against 0x0C, 0x0B, 0x8D, 0x8A).
TEST(NextLineBreak, FindsTheFirstCrOrLfFromAnyStart) {
    const char kNear[] = {'\x0C', '\x0B', '\x0E', '\x8D', '\x8A', 'a', '\0'};
    std::mt19937 rng(77);
    // Three words of eight bytes make 24. Going through each length covers texts that end inside a
    // word as well as at its edge.
    for (size_t len = 0; len <= 24; ++len) {
        for (int round = 0; round < 40; ++round) {
            std::string text;
            for (size_t k = 0; k < len; ++k) {
                const unsigned r = rng() % 16;
                // Of the 16 values, 0 gives CR and 1 gives LF; the 14 from 2 to 15 fall on each of
                // the seven near bytes exactly twice. One byte in eight is thus a break on
                // average, which leaves stretches without any that are longer than a word.
                text += r == 0 ? '\r' : r == 1 ? '\n' : kNear[r % std::size(kNear)];
            }
            // Starting at the very end is allowed too, and must give the length back.
            for (size_t from = 0; from <= len; ++from) {
                // find_first_of gives npos when no break follows, the largest size_t, so the
                // minimum turns it into the text's length. That is what NextLineBreak returns when
                // it finds nothing.
                const size_t expected = std::min(text.find_first_of("\r\n", from), text.size());
                ASSERT_EQ(NextLineBreak(text, from), expected)
                    << "length " << len << " from " << from;
            }
        }
    }
}

}  // namespace
