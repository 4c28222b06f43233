// The line tables, the 81-line table block and the settings file.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "common/LineTablePrint.h"
#include "common/TestSupport.h"
#include "platform/platform.h"
#include "settings/LineTables.h"
#include "settings/SettingsBlock.h"

using testing_support::ReadBytes;
using testing_support::TempDir;
using testing_support::U16;
using testing_support::WriteBytes;

namespace {

// The text of a settings file made of the given lines, UTF-8 with mark and CR LF.
std::string Utf8File(const std::vector<std::string>& lines) {
    std::string s = "\xEF\xBB\xBF";
    for (const auto& l : lines) s += l + "\r\n";
    return s;
}

// Header lines followed by block lines, as a vector of UTF-8 strings.
std::vector<std::string> Header(const std::string& fmx, const std::string& fmy,
                                const std::string& linN) {
    return {fmx, fmy, linN};
}

// An empty block: empty comment, all flags 0, distances 0, col/ltp 0, wid -1.
std::vector<std::string> DefaultBlockText() {
    std::vector<std::string> b;
    b.push_back("");
    for (int i = 0; i < 10; ++i) b.push_back("0");   // Flg
    for (int i = 0; i < 30; ++i) b.push_back("0");   // Kankaku, MaruR, GyakuR
    for (int i = 0; i < 10; ++i) b.push_back("0");   // Zusun
    for (int i = 0; i < 20; ++i) b.push_back("0");   // Col, Ltp
    for (int i = 0; i < 10; ++i) b.push_back("-1");  // Wid
    return b;
}

void ExpectAllDefaults(const TLineSettings& s) {
    EXPECT_EQ(s.Fmx, 50);
    EXPECT_EQ(s.Fmy, 50);
    EXPECT_EQ(s.LinN, 1);
    for (int t = 1; t <= kTableCount; ++t) {
        EXPECT_EQ(s.LinTbl[static_cast<size_t>(t)], TLineTable{}) << "table " << t;
    }
}

// Settings whose every value differs from its default, so that a lost value shows.
TLineSettings FilledSettings() {
    TLineSettings s;
    s.Fmx = -120;
    s.Fmy = 3000;
    s.LinN = 40;
    for (int t = 1; t <= kTableCount; ++t) {
        TLineTable& tb = s.LinTbl[static_cast<size_t>(t)];
        tb.Comment = U16("表 ") + std::u16string(1, static_cast<char16_t>(u'A' + t % 26));
        for (int r = 1; r <= kRowCount; ++r) {
            TLineItem& it = tb.pa[static_cast<size_t>(r)];
            it.Flg = (t + r) % 2 == 0;
            it.Kankaku = t * 10.0 + r + 0.25;
            it.MaruR = -(t + r * 0.5);
            it.GyakuR = t * 1000.0 + r / 8.0;
            it.Zusun = (t * r) % 3 == 0;
            it.Col = t * 10 + r;
            it.Ltp = -(t + r);
            it.Wid = t * 100 + r;
        }
    }
    return s;
}

// Splits file bytes (after a UTF-8 mark) at CR LF; the last line must end with CR LF.
std::vector<std::string> SplitCrLf(const std::string& bytes) {
    std::vector<std::string> out;
    size_t start = 0;
    for (;;) {
        const size_t e = bytes.find("\r\n", start);
        if (e == std::string::npos) break;
        out.push_back(bytes.substr(start, e - start));
        start = e + 2;
    }
    return out;
}

}  // namespace

// ---- The 81-line block ----

TEST(TableBlock, FieldOfRowStandsAtTenKPlusR) {
    TLineTable t;
    t.Comment = u"c";
    TLineItem& r3 = t.pa[3];
    r3.Flg = true;
    r3.Kankaku = 1.5;
    r3.MaruR = 2.5;
    r3.GyakuR = 3.5;
    r3.Zusun = true;
    r3.Col = 7;
    r3.Ltp = 8;
    r3.Wid = 9;
    t.pa[10].Wid = 30000;
    std::vector<std::u16string> lines{u"before"};
    AppendTableBlock(lines, t);
    ASSERT_EQ(lines.size(), 82u);
    EXPECT_EQ(lines[0], u"before");
    // Block positions are offset by the one line already present.
    const std::vector<std::pair<int, std::u16string>> want = {
        {0, u"c"},  {3, u"1"},  {13, u"1.5"}, {23, u"2.5"}, {33, u"3.5"},
        {43, u"1"}, {53, u"7"}, {63, u"8"},   {73, u"9"},   {80, u"30000"},
        {1, u"0"},  {11, u"0"}, {71, u"-1"},  {41, u"0"},   {60, u"0"},
    };
    for (const auto& [pos, text] : want) {
        EXPECT_EQ(lines[static_cast<size_t>(pos) + 1], text) << "block position " << pos;
    }
}

TEST(TableBlock, ApplyLineSetsTheFieldOfItsPosition) {
    TLineTable t;
    ApplyTableBlockLine(t, 0, U16("コメント"));
    ApplyTableBlockLine(t, 10, u"1");     // Flg of row 10
    ApplyTableBlockLine(t, 11, u"-2.5");  // Kankaku of row 1
    ApplyTableBlockLine(t, 25, u"4");     // MaruR of row 5
    ApplyTableBlockLine(t, 36, u"6");     // GyakuR of row 6
    ApplyTableBlockLine(t, 42, u"TRUE");  // Zusun of row 2
    ApplyTableBlockLine(t, 57, u"12");    // Col of row 7
    ApplyTableBlockLine(t, 68, u"13");    // Ltp of row 8
    ApplyTableBlockLine(t, 79, u"15");    // Wid of row 9
    ApplyTableBlockLine(t, 80, u"oops");  // Wid of row 10: unreadable gives 0, not -1
    ApplyTableBlockLine(t, -1, u"1");     // outside the block: ignored
    ApplyTableBlockLine(t, 81, u"1");
    EXPECT_EQ(t.Comment, U16("コメント"));
    EXPECT_TRUE(t.pa[10].Flg);
    EXPECT_EQ(t.pa[1].Kankaku, -2.5);
    EXPECT_EQ(t.pa[5].MaruR, 4.0);
    EXPECT_EQ(t.pa[6].GyakuR, 6.0);
    EXPECT_TRUE(t.pa[2].Zusun);
    EXPECT_EQ(t.pa[7].Col, 12);
    EXPECT_EQ(t.pa[8].Ltp, 13);
    EXPECT_EQ(t.pa[9].Wid, 15);
    EXPECT_EQ(t.pa[10].Wid, 0);
    // Nothing else moved.
    EXPECT_FALSE(t.pa[1].Flg);
    EXPECT_EQ(t.pa[1].Wid, -1);
    EXPECT_EQ(t.pa[5].Kankaku, 0.0);
    EXPECT_EQ(t.pa[0].Wid, -1);
}

// ---- Reading the settings file ----

TEST(OpenDatFile, MissingFileGivesDefaultsEvenOverEarlierValues) {
    TempDir dir("dat");
    TLineSettings s = FilledSettings();
    OpenDatFile(dir.File(u"none.dat"), s);
    ExpectAllDefaults(s);
}

TEST(OpenDatFile, FolderInsteadOfFileGivesDefaults) {
    TempDir dir("dat");
    std::filesystem::create_directory(dir.path() / "x.dat");
    TLineSettings s = FilledSettings();
    OpenDatFile(dir.File(u"x.dat"), s);
    ExpectAllDefaults(s);
}

TEST(OpenDatFile, TableNumberOutsideOneToFortyGivesOne) {
    const std::vector<std::pair<std::string, int>> cases = {
        {"0", 1},   {"41", 1}, {"-3", 1},  {"x", 1}, {"", 1},
        {"7.0", 1}, {"1", 1},  {"40", 40}, {"7", 7}, {"$A", 10},
    };
    TempDir dir("dat");
    for (const auto& [text, want] : cases) {
        WriteBytes(dir.path() / "m.dat", Utf8File(Header("10", "20", text)));
        TLineSettings s;
        OpenDatFile(dir.File(u"m.dat"), s);
        EXPECT_EQ(s.LinN, want) << "line 3: '" << text << "'";
        EXPECT_EQ(s.Fmx, 10);
        EXPECT_EQ(s.Fmy, 20);
    }
}

TEST(OpenDatFile, HeaderOnlyGivesFortyEmptyTables) {
    TempDir dir("dat");
    WriteBytes(dir.path() / "m.dat", Utf8File(Header("-5", "abc", "3")));
    TLineSettings s = FilledSettings();
    OpenDatFile(dir.File(u"m.dat"), s);
    EXPECT_EQ(s.Fmx, -5);
    EXPECT_EQ(s.Fmy, 0);  // unreadable: 0, not the default 50
    EXPECT_EQ(s.LinN, 3);
    for (int t = 1; t <= kTableCount; ++t) {
        EXPECT_EQ(s.LinTbl[static_cast<size_t>(t)], TLineTable{}) << "table " << t;
    }
}

TEST(OpenDatFile, FileEndingInsideTableSevenKeepsTheReadPart) {
    std::vector<std::string> lines = Header("50", "50", "7");
    for (int t = 1; t <= 6; ++t) {
        std::vector<std::string> b = DefaultBlockText();
        b[0] = "table " + std::to_string(t);
        b[1] = "1";  // Flg of row 1
        lines.insert(lines.end(), b.begin(), b.end());
    }
    // Table 7 up to block position 33: comment, flags, intervals, radii, GyakuR of rows 1..3.
    std::vector<std::string> b7 = DefaultBlockText();
    b7[0] = "seven";
    b7[2] = "on";   // Flg of row 2
    b7[12] = "12";  // Kankaku of row 2
    b7[22] = "22";  // MaruR of row 2
    b7[33] = "33";  // GyakuR of row 3
    lines.insert(lines.end(), b7.begin(), b7.begin() + 34);
    ASSERT_EQ(lines.size(), 3u + 6 * 81 + 34);

    TempDir dir("dat");
    WriteBytes(dir.path() / "m.dat", Utf8File(lines));
    TLineSettings s = FilledSettings();
    OpenDatFile(dir.File(u"m.dat"), s);
    EXPECT_EQ(s.LinN, 7);
    for (int t = 1; t <= 6; ++t) {
        EXPECT_EQ(s.LinTbl[static_cast<size_t>(t)].Comment, U16("table " + std::to_string(t)));
        EXPECT_TRUE(s.LinTbl[static_cast<size_t>(t)].pa[1].Flg);
        EXPECT_EQ(s.LinTbl[static_cast<size_t>(t)].pa[1].Wid, -1);
    }
    const TLineTable& t7 = s.LinTbl[7];
    EXPECT_EQ(t7.Comment, u"seven");
    EXPECT_TRUE(t7.pa[2].Flg);
    EXPECT_EQ(t7.pa[2].Kankaku, 12.0);
    EXPECT_EQ(t7.pa[2].MaruR, 22.0);
    EXPECT_EQ(t7.pa[3].GyakuR, 33.0);
    // Positions 34.. were not in the file: defaults, not the earlier values.
    EXPECT_EQ(t7.pa[4].GyakuR, 0.0);
    EXPECT_FALSE(t7.pa[3].Zusun);
    EXPECT_EQ(t7.pa[2].Col, 0);
    EXPECT_EQ(t7.pa[2].Wid, -1);
    for (int t = 8; t <= kTableCount; ++t) {
        EXPECT_EQ(s.LinTbl[static_cast<size_t>(t)], TLineTable{}) << "table " << t;
    }
}

TEST(OpenDatFile, FlagSpellings) {
    const std::vector<std::pair<std::string, bool>> cases = {
        {"1", true},  {"TRUE", true}, {"on", true},  {"\xE2\x97\x8B", true},  // ○
        {"0", false}, {"", false},    {"no", false}, {" 1", false},
    };
    TempDir dir("dat");
    for (const auto& [text, want] : cases) {
        std::vector<std::string> lines = Header("50", "50", "1");
        std::vector<std::string> b = DefaultBlockText();
        b[4] = text;   // Flg of row 4
        b[44] = text;  // Zusun of row 4
        lines.insert(lines.end(), b.begin(), b.end());
        WriteBytes(dir.path() / "m.dat", Utf8File(lines));
        TLineSettings s;
        OpenDatFile(dir.File(u"m.dat"), s);
        EXPECT_EQ(s.LinTbl[1].pa[4].Flg, want) << "'" << text << "'";
        EXPECT_EQ(s.LinTbl[1].pa[4].Zusun, want) << "'" << text << "'";
    }
}

TEST(OpenDatFile, DistanceTexts) {
    const std::vector<std::pair<std::string, double>> cases = {
        {"1E-5", 1e-5}, {"1,5", 0.0}, {"-2.5e2", -250.0}, {".5", 0.5}, {"1.5 ", 0.0},
    };
    TempDir dir("dat");
    for (const auto& [text, want] : cases) {
        std::vector<std::string> lines = Header("50", "50", "2");
        lines.insert(lines.end(), 81, "");  // table 1: all lines empty
        std::vector<std::string> b = DefaultBlockText();
        b[11 + 4] = text;  // Kankaku of row 5
        b[21 + 4] = text;  // MaruR of row 5
        b[31 + 4] = text;  // GyakuR of row 5
        lines.insert(lines.end(), b.begin(), b.end());
        WriteBytes(dir.path() / "m.dat", Utf8File(lines));
        TLineSettings s;
        OpenDatFile(dir.File(u"m.dat"), s);
        const TLineItem& it = s.LinTbl[2].pa[5];
        EXPECT_EQ(it.Kankaku, want) << "'" << text << "'";
        EXPECT_EQ(it.MaruR, want) << "'" << text << "'";
        EXPECT_EQ(it.GyakuR, want) << "'" << text << "'";
        // Table 1 was all empty lines: values that do not parse give 0, the width included.
        EXPECT_EQ(s.LinTbl[1].pa[5].Wid, 0);
    }
}

TEST(OpenDatFile, ValuesAreTakenWithoutRangeTests) {
    std::vector<std::string> lines = Header("50", "50", "1");
    std::vector<std::string> b = DefaultBlockText();
    b[21 + 0] = "-7";     // MaruR of row 1
    b[51 + 0] = "999";    // Col of row 1
    b[61 + 0] = "-4";     // Ltp of row 1
    b[71 + 0] = "40000";  // Wid of row 1
    b[71 + 1] = "-2";     // Wid of row 2
    lines.insert(lines.end(), b.begin(), b.end());
    TempDir dir("dat");
    WriteBytes(dir.path() / "m.dat", Utf8File(lines));
    TLineSettings s;
    OpenDatFile(dir.File(u"m.dat"), s);
    EXPECT_EQ(s.LinTbl[1].pa[1].MaruR, -7.0);
    EXPECT_EQ(s.LinTbl[1].pa[1].Col, 999);
    EXPECT_EQ(s.LinTbl[1].pa[1].Ltp, -4);
    EXPECT_EQ(s.LinTbl[1].pa[1].Wid, 40000);
    EXPECT_EQ(s.LinTbl[1].pa[2].Wid, -2);
}

TEST(OpenDatFile, Utf16FilesLoad) {
    // Table 1 comment "線 1", LinN 5, Wid of row 1 of table 1 = 12; in both byte orders.
    std::vector<std::u16string> lines = {u"11", u"22", u"5", U16("線 1")};
    for (int i = 1; i < 71; ++i) lines.push_back(u"0");
    lines.push_back(u"12");
    for (const bool big : {false, true}) {
        std::string bytes = big ? "\xFE\xFF" : "\xFF\xFE";
        for (const auto& l : lines) {
            for (const char16_t c : l + u"\r\n") {
                const char hi = static_cast<char>(c >> 8);
                const char lo = static_cast<char>(c & 0xFF);
                bytes += big ? std::string{hi, lo} : std::string{lo, hi};
            }
        }
        TempDir dir("dat");
        WriteBytes(dir.path() / "m.dat", bytes);
        TLineSettings s;
        OpenDatFile(dir.File(u"m.dat"), s);
        SCOPED_TRACE(big ? "UTF-16BE" : "UTF-16LE");
        EXPECT_EQ(s.Fmx, 11);
        EXPECT_EQ(s.Fmy, 22);
        EXPECT_EQ(s.LinN, 5);
        EXPECT_EQ(s.LinTbl[1].Comment, U16("線 1"));
        EXPECT_EQ(s.LinTbl[1].pa[1].Wid, 12);
        EXPECT_EQ(s.LinTbl[1].pa[2].Wid, -1);
    }
}

TEST(OpenDatFile, FileWithoutMarkIsReadInTheAnsiCodePage) {
    // "図面 テスト" in code page 932, lone LF line ends.
    const std::string bytes = "9\n8\n2\n\x90\x7D\x96\xCA \x83\x65\x83\x58\x83\x67\n";
    TempDir dir("dat");
    WriteBytes(dir.path() / "m.dat", bytes);
    TLineSettings s;
    OpenDatFile(dir.File(u"m.dat"), s);
    EXPECT_EQ(s.Fmx, 9);
    EXPECT_EQ(s.LinN, 2);
    EXPECT_EQ(s.LinTbl[1].Comment, U16("図面 テスト"));
}

TEST(OpenDatFile, LinesAfterTheLastTableAreIgnoredAndReported) {
    TLineSettings filled = FilledSettings();
    TempDir dir("dat");
    ASSERT_TRUE(SaveDatFile(dir.File(u"m.dat"), filled));
    // Append 757 more lines, so that the file has 4000; they would describe tables 41 and 42.
    std::string bytes = ReadBytes(dir.path() / "m.dat");
    for (int i = 0; i < 4000 - kDatFileLines; ++i) bytes += (i % 81 == 0) ? "junk\r\n" : "1\r\n";
    WriteBytes(dir.path() / "m.dat", bytes);
    TLineSettings s;
    OpenDatFile(dir.File(u"m.dat"), s);
    // Saving would drop them: the file is damaged.
    EXPECT_EQ(s.Kept.Damage.Extra, 4000 - kDatFileLines);
    s.Kept.Damage = {};
    EXPECT_EQ(s, filled);
}

TEST(OpenDatFile, GarbageNeverCrashes) {
    TempDir dir("dat");
    const std::u16string path = dir.File(u"m.dat");
    // Invalid UTF-8 after the mark costs only the line it is in: the table number's line reads
    // as U+FFFD three times, no number, so table 1.
    WriteBytes(dir.path() / "m.dat",
               "\xEF\xBB\xBF"
               "1\r\n2\r\n\xFF\xFE\xC0\r\n");
    {
        TLineSettings s = FilledSettings();
        OpenDatFile(path, s);
        EXPECT_EQ(s.Fmx, 1);
        EXPECT_EQ(s.Fmy, 2);
        EXPECT_EQ(s.LinN, 1);
        EXPECT_FALSE(s.Kept.Unreadable);
    }
    // A UTF-16 mark with an odd number of bytes after it cannot be decoded: the defaults stand,
    // and saving over the file must keep it.
    WriteBytes(dir.path() / "m.dat", std::string("\xFF\xFE"
                                                 "1\0"
                                                 "2",
                                                 5));
    {
        TLineSettings s = FilledSettings();
        OpenDatFile(path, s);
        ExpectAllDefaults(s);
        EXPECT_TRUE(s.Kept.Unreadable);
    }
    // A NUL ends nothing: it reads as U+FFFD, which costs its own line's number.
    WriteBytes(dir.path() / "m.dat", std::string("7\r\n8\0"
                                                 "\r\n9\r\n",
                                                 9));
    {
        TLineSettings s;
        OpenDatFile(path, s);
        EXPECT_EQ(s.Fmx, 7);
        EXPECT_EQ(s.Fmy, 0);
        EXPECT_EQ(s.LinN, 9);
        EXPECT_TRUE(s.Kept.Damage.Bytes);
    }
    // Random bytes of many lengths, with and without marks: any outcome but a crash, and the
    // table number always stays in range.
    std::mt19937 rng(12345);
    const std::vector<std::string> marks = {"", "\xEF\xBB\xBF", "\xFF\xFE", "\xFE\xFF"};
    for (int round = 0; round < 200; ++round) {
        std::string bytes = marks[static_cast<size_t>(round) % marks.size()];
        const int len = static_cast<int>(rng() % 20000);
        for (int i = 0; i < len; ++i) {
            const uint32_t v = rng() % 8;
            bytes += v == 0 ? '\n' : v == 1 ? '\r' : static_cast<char>(rng() & 0xFF);
        }
        WriteBytes(dir.path() / "m.dat", bytes);
        TLineSettings s;
        OpenDatFile(path, s);
        EXPECT_GE(s.LinN, 1);
        EXPECT_LE(s.LinN, 40);
    }
}

TEST(OpenDatFile, ABadByteCostsAtMostTheFieldItIsIn) {
    // A whole file with caps; one line at a time gets the Shift_JIS bytes of the full-width one
    // (82 50), which are no UTF-8. Everything else reads as written.
    TLineSettings filled = FilledSettings();
    filled.LinTbl[2].StartCap = TCapKind::Arc;
    filled.LinTbl[40].EndCap = TCapKind::Line;
    TempDir dir("dat");
    ASSERT_TRUE(SaveDatFile(dir.File(u"m.dat"), filled));
    const std::vector<std::string> lines = SplitCrLf(ReadBytes(dir.path() / "m.dat").substr(3));
    ASSERT_EQ(lines.size(), static_cast<size_t>(kDatFileLines + kDatAddedBlockLines));
    const std::string sjisOne = "\x82\x50";
    const size_t table40 = 3 + 39 * 81;
    const size_t caps = static_cast<size_t>(kDatFileLines);
    struct Case {
        const char* what;
        size_t line;   // the damaged line (0-based)
        bool replace;  // the bytes replace the line, or are added to its end
        void (*expect)(TLineSettings&);
    };
    const std::vector<Case> cases = {
        {"table 40's comment", table40, false,
         [](TLineSettings& s) { s.LinTbl[40].Comment += u"\uFFFDP"; }},
        {"a row value: table 5, interval of row 3", 3 + 4 * 81 + 10 + 3, false,
         [](TLineSettings& s) { s.LinTbl[5].pa[3].Kankaku = 0; }},
        {"a width, replaced: table 2, row 10", 3 + 81 + 80, true,
         [](TLineSettings& s) { s.LinTbl[2].pa[10].Wid = 0; }},
        {"the window's left edge", 0, false, [](TLineSettings& s) { s.Fmx = 0; }},
        {"a cap line: table 2's start", caps + 3, false,
         [](TLineSettings& s) { s.LinTbl[2].StartCap = TCapKind::None; }},
        {"a cap line: table 40's end", caps + 80, true,
         [](TLineSettings& s) { s.LinTbl[40].EndCap = TCapKind::None; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> damaged = lines;
        damaged[c.line] = c.replace ? sjisOne : damaged[c.line] + sjisOne;
        WriteBytes(dir.path() / "d.dat", Utf8File(damaged));
        TLineSettings want = filled;
        c.expect(want);
        ASSERT_NE(want, filled);
        want.Kept.Damage.Bytes = true;  // and the damage is reported
        TLineSettings s;
        OpenDatFile(dir.File(u"d.dat"), s);
        EXPECT_EQ(s, want);
    }
    // After the block: a line of its own, and random bytes with no line break at all: the tables
    // as written, the lines reported as extra.
    std::mt19937 rng(30);
    std::string randomBytes;
    for (int i = 0; i < 5000; ++i) randomBytes += static_cast<char>(rng() & 0xFF);
    for (const std::string& tail : {sjisOne + "\r\n", randomBytes}) {
        WriteBytes(dir.path() / "d.dat", Utf8File(lines) + tail);
        TLineSettings s;
        OpenDatFile(dir.File(u"d.dat"), s);
        EXPECT_GE(s.Kept.Damage.Extra, 1);
        s.Kept.Damage = {};
        EXPECT_EQ(s, filled);
    }
}

// ---- Writing the settings file ----

TEST(SaveDatFile, RoundTripKeepsEveryValue) {
    TLineSettings in = FilledSettings();
    in.LinTbl[3].Comment.clear();                          // empty comment
    in.LinTbl[4].Comment = U16("外壁 ﾃｽﾄ \"引用\" =x  ");  // Japanese, quotes, trailing blanks
    in.LinTbl[5].pa[1].Kankaku = 1.0 / 3.0;
    in.LinTbl[5].pa[2].MaruR = 2.0 / 3.0;
    in.LinTbl[5].pa[3].GyakuR = 1e-5;
    in.LinTbl[5].pa[4].Kankaku = 123456789012.345;
    in.LinTbl[5].pa[5].Wid = INT32_MIN;
    in.LinTbl[5].pa[6].Col = INT32_MAX;
    TempDir dir("dat");
    ASSERT_TRUE(SaveDatFile(dir.File(u"m.dat"), in));
    TLineSettings out = FilledSettings();
    out.LinTbl[3].Comment = u"stale";
    OpenDatFile(dir.File(u"m.dat"), out);

    // Distances come back rounded to 15 significant digits.
    EXPECT_EQ(out.LinTbl[5].pa[1].Kankaku, 0.333333333333333);
    EXPECT_EQ(out.LinTbl[5].pa[2].MaruR, 0.666666666666667);
    EXPECT_EQ(out.LinTbl[5].pa[3].GyakuR, 1e-5);
    EXPECT_EQ(out.LinTbl[5].pa[4].Kankaku, 123456789012.345);
    in.LinTbl[5].pa[1].Kankaku = 0.333333333333333;
    in.LinTbl[5].pa[2].MaruR = 0.666666666666667;
    EXPECT_EQ(out, in);
    EXPECT_TRUE(out.LinTbl[3].Comment.empty());
}

TEST(SaveDatFile, FileLayout) {
    TLineSettings s;
    s.Fmx = 120;
    s.Fmy = -8;
    s.LinN = 12;
    s.LinTbl[1].Comment = U16("外壁");
    s.LinTbl[2].pa[3].MaruR = 1.0 / 3.0;
    s.LinTbl[40].pa[10].Wid = 25;
    TempDir dir("dat");
    ASSERT_TRUE(SaveDatFile(dir.File(u"m.dat"), s));
    const std::string bytes = ReadBytes(dir.path() / "m.dat");
    ASSERT_GE(bytes.size(), 5u);
    EXPECT_EQ(bytes.substr(0, 3), "\xEF\xBB\xBF");
    EXPECT_EQ(bytes.substr(bytes.size() - 2), "\r\n");
    const std::vector<std::string> lines = SplitCrLf(bytes.substr(3));
    ASSERT_EQ(lines.size(), 3243u);
    // Every byte is accounted for by the CR LF split: no lone CR or LF anywhere.
    size_t total = 3;
    for (const auto& l : lines) total += l.size() + 2;
    EXPECT_EQ(total, bytes.size());
    // Line numbers from 1 as in the file's layout.
    auto line = [&](int n) { return lines[static_cast<size_t>(n) - 1]; };
    EXPECT_EQ(line(1), "120");
    EXPECT_EQ(line(2), "-8");
    EXPECT_EQ(line(3), "12");
    EXPECT_EQ(line(4), "\xE5\xA4\x96\xE5\xA3\x81");  // 外壁 in UTF-8
    EXPECT_EQ(line(5), "0");                         // Flg of table 1 row 1
    EXPECT_EQ(line(85), "");                         // comment of table 2
    EXPECT_EQ(line(85 + 23), "0.333333333333333");   // MaruR of table 2 row 3
    EXPECT_EQ(line(85 + 71), "-1");                  // Wid of table 2 row 1
    EXPECT_EQ(line(3163), "");                       // comment of table 40
    EXPECT_EQ(line(3243), "25");                     // Wid of table 40 row 10
}

TEST(SaveDatFile, FailedWriteKeepsThePreviousFile) {
    TempDir dir("dat");
    const std::u16string path = dir.File(u"m.dat");
    TLineSettings first = FilledSettings();
    ASSERT_TRUE(SaveDatFile(path, first));
    const std::string before = ReadBytes(dir.path() / "m.dat");

    TLineSettings second;
    second.LinTbl[1].Comment = u"new";
    platform::SetWriteFailureForTests(true);
    const bool ok = SaveDatFile(path, second);
    platform::SetWriteFailureForTests(false);
    EXPECT_FALSE(ok);
    EXPECT_EQ(ReadBytes(dir.path() / "m.dat"), before);
    // Nothing else was left in the folder (no temporary file).
    int files = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir.path())) ++files;
    EXPECT_EQ(files, 1);
}

TEST(SaveDatFile, FailedWriteWithoutEarlierFileLeavesNone) {
    TempDir dir("dat");
    platform::SetWriteFailureForTests(true);
    const bool ok = SaveDatFile(dir.File(u"m.dat"), TLineSettings{});
    platform::SetWriteFailureForTests(false);
    EXPECT_FALSE(ok);
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "m.dat"));
}

// ---- A settings file that could not be read is never saved over without a copy ----

TEST(SaveDatFile, AFileThatCouldNotBeReadOrWasDamagedIsKeptAsBakFirst) {
    TempDir dir("dat");
    const std::u16string path = dir.File(u"m.dat");
    EXPECT_EQ(DatBackupPath(path), dir.File(u"m.dat.bak"));
    // UTF-16 with an odd number of bytes after its mark: nothing of it can be read.
    const std::string first(
        "\xFF\xFE"
        "1\0"
        "2",
        5);
    const std::string second(
        "\xFE\xFF\0"
        "7\0",
        5);
    // Damaged: a mark cut short (read as UTF-8 after it), and a file of three lines.
    const std::string cutMark =
        "\xEF\xBB"
        "50\r\n50\r\n3\r\n";
    for (const std::string& unreadable : {first, second, cutMark}) {
        WriteBytes(dir.path() / "m.dat", unreadable);
        TLineSettings s;
        OpenDatFile(path, s);
        ASSERT_TRUE(s.Kept.KeepsBackup());
        EXPECT_EQ(s.Kept.Unreadable, unreadable != cutMark);
        s.LinTbl[1].Comment = u"new";
        ASSERT_TRUE(SaveDatFile(path, s));
        // The old bytes are kept (the copy of an earlier save replaced), the new ones saved.
        EXPECT_EQ(ReadBytes(dir.path() / "m.dat.bak"), unreadable);
        TLineSettings back;
        OpenDatFile(path, back);
        EXPECT_EQ(back.LinTbl[1].Comment, u"new");
        EXPECT_FALSE(back.Kept.KeepsBackup());
    }
}

TEST(SaveDatFile, WholeOrMissingFilesGetNoBak) {
    TempDir dir("dat");
    const std::u16string path = dir.File(u"m.dat");
    // A whole file, with its mark and without (valid UTF-8 throughout).
    ASSERT_TRUE(SaveDatFile(path, FilledSettings()));
    const std::string whole = ReadBytes(dir.path() / "m.dat");
    TLineSettings s;
    for (const std::string& bytes : {whole, whole.substr(3)}) {
        WriteBytes(dir.path() / "m.dat", bytes);
        OpenDatFile(path, s);
        EXPECT_FALSE(s.Kept.KeepsBackup());
        EXPECT_EQ(s, FilledSettings());
        ASSERT_TRUE(SaveDatFile(path, s));
    }
    // No file at all.
    OpenDatFile(dir.File(u"none.dat"), s);
    EXPECT_FALSE(s.Kept.Unreadable);
    ASSERT_TRUE(SaveDatFile(dir.File(u"none.dat"), s));
    // Unreadable when opened, gone before the save: nothing to keep.
    WriteBytes(dir.path() / "gone.dat", std::string("\xFF\xFE"
                                                    "a",
                                                    3));
    OpenDatFile(dir.File(u"gone.dat"), s);
    ASSERT_TRUE(s.Kept.Unreadable);
    std::filesystem::remove(dir.path() / "gone.dat");
    ASSERT_TRUE(SaveDatFile(dir.File(u"gone.dat"), s));
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "m.dat.bak"));
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "none.dat.bak"));
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "gone.dat.bak"));
}

TEST(SaveDatFile, AnUnreadableFileThatCannotBeKeptIsNotSavedOver) {
    TempDir dir("dat");
    const std::u16string path = dir.File(u"m.dat");
    const std::string unreadable(
        "\xFF\xFE"
        "a",
        3);
    WriteBytes(dir.path() / "m.dat", unreadable);
    TLineSettings s;
    OpenDatFile(path, s);
    ASSERT_TRUE(s.Kept.Unreadable);
    // A folder stands where the copy would go.
    std::filesystem::create_directory(dir.path() / "m.dat.bak");
    EXPECT_FALSE(SaveDatFile(path, s));
    EXPECT_EQ(ReadBytes(dir.path() / "m.dat"), unreadable);
    EXPECT_TRUE(std::filesystem::is_directory(dir.path() / "m.dat.bak"));
}
