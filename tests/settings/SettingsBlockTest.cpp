// The block of added settings after the settings file's fixed lines: the caps, corner modes and
// fills of the 40 tables.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/LineTablePrint.h"
#include "common/TestSupport.h"
#include "settings/LineTables.h"
#include "settings/SettingsBlock.h"
#include "util/LineFile.h"

using testing_support::ReadBytes;
using testing_support::TempDir;
using testing_support::U16;
using testing_support::WriteBytes;

namespace {

constexpr TCapKind kKinds[] = {TCapKind::None, TCapKind::Line, TCapKind::Arc};

// Settings with rows, comments and, when withCaps, every combination of start and end cap
// spread over the tables (table 9 and every ninth after it has none at either end).
TLineSettings Settings(bool withCaps) {
    TLineSettings s;
    s.Fmx = 77;
    s.Fmy = -3;
    s.LinN = 9;
    for (int t = 1; t <= kTableCount; ++t) {
        TLineTable& tb = s.LinTbl[static_cast<size_t>(t)];
        tb.Comment = U16("表") + std::u16string(1, static_cast<char16_t>(u'a' + t % 26));
        tb.pa[static_cast<size_t>(t % 10 + 1)].Flg = true;
        tb.pa[static_cast<size_t>(t % 10 + 1)].Kankaku = t * 1.5;
        tb.pa[2].Wid = t;
        if (withCaps) {
            tb.StartCap = kKinds[t % 3];
            tb.EndCap = kKinds[(t / 3) % 3];
        }
    }
    return s;
}

// The file's lines after the UTF-8 mark, split at CR LF.
std::vector<std::string> FileLines(const std::string& bytes) {
    std::vector<std::string> out;
    size_t start = 3;
    for (size_t e; (e = bytes.find("\r\n", start)) != std::string::npos; start = e + 2) {
        out.push_back(bytes.substr(start, e - start));
    }
    return out;
}

std::string Utf8File(const std::vector<std::string>& lines) {
    std::string s = "\xEF\xBB\xBF";
    for (const auto& l : lines) s += l + "\r\n";
    return s;
}

TLineSettings WithoutCaps(TLineSettings s) {
    for (TLineTable& t : s.LinTbl) t.StartCap = t.EndCap = TCapKind::None;
    return s;
}

void ExpectSameTablesWithoutCaps(const TLineSettings& a, const TLineSettings& b) {
    EXPECT_EQ(WithoutCaps(a), WithoutCaps(b));
}

void ExpectCaps(const TLineSettings& s, const TLineSettings& want) {
    for (int t = 1; t <= kTableCount; ++t) {
        EXPECT_EQ(s.LinTbl[static_cast<size_t>(t)].StartCap,
                  want.LinTbl[static_cast<size_t>(t)].StartCap)
            << "start of table " << t;
        EXPECT_EQ(s.LinTbl[static_cast<size_t>(t)].EndCap,
                  want.LinTbl[static_cast<size_t>(t)].EndCap)
            << "end of table " << t;
    }
}

// The lines of a settings file written with caps.
std::vector<std::string> LinesWithCaps(const TempDir& dir) {
    EXPECT_TRUE(SaveDatFile(dir.File(u"w.dat"), Settings(true)));
    return FileLines(ReadBytes(dir.path() / "w.dat"));
}

TLineSettings Load(const TempDir& dir, const std::vector<std::string>& lines) {
    WriteBytes(dir.path() / "m.dat", Utf8File(lines));
    TLineSettings s = Settings(true);  // values that a missing cap must not keep
    OpenDatFile(dir.File(u"m.dat"), s);
    return s;
}

}  // namespace

TEST(SettingsBlock, CapValuesAndMarker) {
    EXPECT_EQ(AddedBlockMarker(), u"[multiline extension 2]");
    const std::vector<std::pair<std::u16string, int>> markers = {
        {u"[multiline extension 1]", 1},
        {u"[multiline extension 2]", 2},
        {u"[multiline extension 17]", 17},
        {u"[multiline extension 0]", 0},
        {u"[multiline extension ]", 0},
        {u"[multiline extension -1]", 0},
        {u"[multiline extension x]", 0},
        {u"[multiline extension 1] ", 0},
        {u" [multiline extension 1]", 0},
        {u"[Multiline extension 1]", 0},
        {u"[multiline extension 1", 0},
        {u"[multiline extension 9999999]", 0},
        {u"", 0},
    };
    for (const auto& [line, version] : markers) {
        EXPECT_EQ(AddedBlockVersion(line), version) << testing_support::U8(line);
    }
    const std::vector<std::pair<std::u16string, TCapKind>> values = {
        {u"0", TCapKind::None},      {u"1", TCapKind::Line},  {u"2", TCapKind::Arc},
        {u"3", TCapKind::None},      {u"-1", TCapKind::None}, {u" 1", TCapKind::None},
        {u"1.0", TCapKind::None},    {u"$2", TCapKind::None}, {u"", TCapKind::None},
        {U16("２"), TCapKind::None},
    };
    for (const auto& [text, cap] : values) {
        EXPECT_EQ(TextToCap(text), cap) << testing_support::U8(text);
    }
    for (const TCapKind k : kKinds) EXPECT_EQ(TextToCap(CapToText(k)), k);
}

TEST(SettingsBlock, RoundTripAndLayout) {
    TempDir dir("blk");
    const TLineSettings in = Settings(true);
    ASSERT_TRUE(SaveDatFile(dir.File(u"m.dat"), in));
    TLineSettings out;
    OpenDatFile(dir.File(u"m.dat"), out);
    ExpectSameTablesWithoutCaps(out, in);
    ExpectCaps(out, in);

    const std::vector<std::string> lines = FileLines(ReadBytes(dir.path() / "m.dat"));
    ASSERT_EQ(lines.size(), static_cast<size_t>(kDatFileLines + kDatAddedBlockLines));
    // Lines counted from 1: the marker on line 3244, then start and end cap of each table.
    auto line = [&](int n) { return lines[static_cast<size_t>(n) - 1]; };
    EXPECT_EQ(line(3244), "[multiline extension 2]");
    for (int t = 1; t <= kTableCount; ++t) {
        EXPECT_EQ(line(3243 + 2 * t), std::to_string(t % 3)) << t;
        EXPECT_EQ(line(3244 + 2 * t), std::to_string((t / 3) % 3)) << t;
    }
}

TEST(SettingsBlock, FixedLinesAreThoseOfAFileWithoutCaps) {
    TempDir dir("blk");
    ASSERT_TRUE(SaveDatFile(dir.File(u"plain.dat"), Settings(false)));
    const std::string plain = ReadBytes(dir.path() / "plain.dat");
    const std::vector<std::string> withCaps = LinesWithCaps(dir);
    // Without caps no block is written: the file is what earlier builds wrote.
    ASSERT_EQ(FileLines(plain).size(), static_cast<size_t>(kDatFileLines));
    const std::string capsBytes = ReadBytes(dir.path() / "w.dat");
    EXPECT_EQ(capsBytes.substr(0, plain.size()), plain);

    // A build without caps reads the fixed lines only: the same tables as the build with them.
    std::vector<std::u16string> lines;
    ASSERT_TRUE(LoadLines(dir.File(u"w.dat"), lines));
    TLineSettings fixedOnly;
    ApplyDatFixedLines(lines, fixedOnly);
    TLineSettings full;
    OpenDatFile(dir.File(u"w.dat"), full);
    ExpectSameTablesWithoutCaps(fixedOnly, full);
    ExpectSameTablesWithoutCaps(fixedOnly, Settings(true));
    ExpectCaps(fixedOnly, TLineSettings{});
    ExpectCaps(full, Settings(true));
}

TEST(SettingsBlock, FileWithoutBlockHasNoCaps) {
    TempDir dir("blk");
    std::vector<std::string> lines = LinesWithCaps(dir);
    lines.resize(static_cast<size_t>(kDatFileLines));
    const TLineSettings s = Load(dir, lines);
    ExpectSameTablesWithoutCaps(s, Settings(true));
    ExpectCaps(s, TLineSettings{});
}

TEST(SettingsBlock, CutBlockGivesCapsUpToTheCut) {
    TempDir dir("blk");
    const std::vector<std::string> full = LinesWithCaps(dir);
    // Cut after the marker and 25 values: tables 1 to 12 whole, the start cap of table 13.
    for (const size_t values : {size_t{0}, size_t{25}, size_t{79}}) {
        std::vector<std::string> lines(
            full.begin(), full.begin() + kDatFileLines + 1 + static_cast<std::ptrdiff_t>(values));
        TLineSettings s = Load(dir, lines);
        TLineSettings want = Settings(true);
        for (int t = 1; t <= kTableCount; ++t) {
            TLineTable& w = want.LinTbl[static_cast<size_t>(t)];
            if (static_cast<size_t>(2 * t - 1) > values) w.StartCap = TCapKind::None;
            if (static_cast<size_t>(2 * t) > values) w.EndCap = TCapKind::None;
        }
        SCOPED_TRACE(values);
        // The lines cut off are reported.
        EXPECT_EQ(s.Kept.Damage.Missing, kDatAddedBlockLines - 1 - static_cast<int>(values));
        s.Kept.Damage = {};
        ExpectSameTablesWithoutCaps(s, Settings(true));
        ExpectCaps(s, want);
    }
}

TEST(SettingsBlock, DamagedBlock) {
    TempDir dir("blk");
    const std::vector<std::string> full = LinesWithCaps(dir);
    const size_t marker = static_cast<size_t>(kDatFileLines);
    // A damaged marker: no caps, and the block's lines belong nowhere.
    for (const std::string bad :
         {"[multiline extension 0]", "[multiline extension x]", "multiline extension 1", "", "2"}) {
        std::vector<std::string> lines = full;
        lines[marker] = bad;
        const TLineSettings s = Load(dir, lines);
        ExpectCaps(s, TLineSettings{});
        EXPECT_EQ(s.Kept.Damage.Extra, kDatAddedBlockLines);
    }
    // A block that does not follow the fixed lines at once (a line added before it) is found
    // where it is: the caps as written, the added line reported.
    {
        std::vector<std::string> lines = full;
        lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(marker), "");
        const TLineSettings s = Load(dir, lines);
        ExpectCaps(s, Settings(true));
        EXPECT_EQ(s.Kept.Damage, (TDatDamage{.Extra = 1}));
    }
    // Damaged values: those caps none, every other as written. Table 2's start and table 5's end.
    {
        std::vector<std::string> lines = full;
        lines[marker + 3] = "3";
        lines[marker + 10] = "Arc";
        TLineSettings want = Settings(true);
        want.LinTbl[2].StartCap = TCapKind::None;
        want.LinTbl[5].EndCap = TCapKind::None;
        ASSERT_NE(Settings(true).LinTbl[2].StartCap, TCapKind::None);
        ASSERT_NE(Settings(true).LinTbl[5].EndCap, TCapKind::None);
        ExpectCaps(Load(dir, lines), want);
    }
    // A later version with more lines after the caps: the caps are read as they stand.
    {
        std::vector<std::string> lines = full;
        lines[marker] = "[multiline extension 3]";
        lines.push_back("something a later build added");
        TLineSettings s = Load(dir, lines);
        ExpectCaps(s, Settings(true));
        // What the later build added is kept for the next save.
        EXPECT_EQ(s.Kept.LaterVersion, 3);
        EXPECT_EQ(s.Kept.LaterLines, std::vector<std::u16string>{u"something a later build added"});
        s.Kept = TDatFileKeep{};
        ExpectSameTablesWithoutCaps(s, Settings(true));
    }
}

TEST(SettingsBlock, ShortFileHasNoCapsEvenWithAMarker) {
    // The marker inside the fixed lines is read as what its line is (here table 2's comment).
    TempDir dir("blk");
    std::vector<std::string> lines = LinesWithCaps(dir);
    lines.resize(84);
    lines.push_back("[multiline extension 1]");
    lines.push_back("2");
    lines.push_back("2");
    const TLineSettings s = Load(dir, lines);
    EXPECT_EQ(s.LinTbl[2].Comment, u"[multiline extension 1]");
    EXPECT_FALSE(s.LinTbl[2].pa[1].Flg);
    ExpectCaps(s, TLineSettings{});
}

TEST(SettingsBlock, ALaterVersionsLinesSurviveASaveByteForByte) {
    // A file of a later build: its marker names version 3, and lines of its own follow the caps
    // (Japanese, an empty line, one that looks like a marker, blanks and tabs).
    TempDir dir("blk");
    std::vector<std::string> lines = LinesWithCaps(dir);
    const size_t marker = static_cast<size_t>(kDatFileLines);
    lines[marker] = "[multiline extension 3]";
    const std::vector<std::string> later = {
        "7", "", "未来の設定 = ☃", "[multiline extension 1]", "2", "\t spaced \t"};
    lines.insert(lines.end(), later.begin(), later.end());
    const std::string original = Utf8File(lines);
    WriteBytes(dir.path() / "m.dat", original);

    TLineSettings s;
    OpenDatFile(dir.File(u"m.dat"), s);
    EXPECT_EQ(s.Kept.LaterVersion, 3);
    ASSERT_EQ(s.Kept.LaterLines.size(), later.size());
    // OK changes a table and a cap this build knows.
    s.LinTbl[3].Comment = u"changed";
    s.LinTbl[4].StartCap = TCapKind::Arc;
    s.LinTbl[4].EndCap = TCapKind::None;
    ASSERT_TRUE(SaveDatFile(dir.File(u"m.dat"), s));

    const std::string saved = ReadBytes(dir.path() / "m.dat");
    const std::vector<std::string> out = FileLines(saved);
    ASSERT_EQ(out.size(), lines.size());
    EXPECT_EQ(out[marker], "[multiline extension 3]");
    EXPECT_EQ(out[3 + 2 * 81], "changed");
    EXPECT_EQ(out[marker + 7], "2");  // table 4's start
    EXPECT_EQ(out[marker + 8], "0");  // table 4's end
    // Everything after the values this build knows, byte for byte.
    auto tailAfterCaps = [&](const std::string& bytes) {
        size_t at = 3;
        for (int i = 0; i < kDatFileLines + kDatAddedBlockLines; ++i)
            at = bytes.find("\r\n", at) + 2;
        return bytes.substr(at);
    };
    EXPECT_EQ(tailAfterCaps(saved), tailAfterCaps(original));
    EXPECT_EQ(tailAfterCaps(saved), Utf8File(later).substr(3));

    // Read again, saved again unchanged: the same bytes.
    TLineSettings again;
    OpenDatFile(dir.File(u"m.dat"), again);
    EXPECT_EQ(again, s);
    ASSERT_TRUE(SaveDatFile(dir.File(u"m.dat"), again));
    EXPECT_EQ(ReadBytes(dir.path() / "m.dat"), saved);
}

TEST(SettingsBlock, ALaterVersionKeepsItsMarkerWithoutCapsOrLinesOfItsOwn) {
    TempDir dir("blk");
    ASSERT_TRUE(SaveDatFile(dir.File(u"w.dat"), Settings(false)));
    std::vector<std::string> lines = FileLines(ReadBytes(dir.path() / "w.dat"));
    ASSERT_EQ(lines.size(), static_cast<size_t>(kDatFileLines));
    lines.push_back("[multiline extension 5]");
    WriteBytes(dir.path() / "m.dat", Utf8File(lines));
    TLineSettings s;
    OpenDatFile(dir.File(u"m.dat"), s);
    EXPECT_EQ(s.Kept.LaterVersion, 5);
    EXPECT_TRUE(s.Kept.LaterLines.empty());
    // A later block holds at least the lines of this build's: these are missing.
    EXPECT_EQ(s.Kept.Damage.Missing, kDatAddedBlockLines - 1);
    ASSERT_TRUE(SaveDatFile(dir.File(u"m.dat"), s));
    const std::vector<std::string> out = FileLines(ReadBytes(dir.path() / "m.dat"));
    ASSERT_EQ(out.size(), static_cast<size_t>(kDatFileLines + kDatAddedBlockLines));
    EXPECT_EQ(out[static_cast<size_t>(kDatFileLines)], "[multiline extension 5]");
    // Version 1's own lines after its block are not kept: a file of this build has none.
    lines.back() = "[multiline extension 1]";
    for (int i = 0; i < 80; ++i) lines.push_back("0");
    lines.push_back("stray");
    WriteBytes(dir.path() / "m.dat", Utf8File(lines));
    OpenDatFile(dir.File(u"m.dat"), s);
    EXPECT_EQ(s.Kept.Damage, (TDatDamage{.Extra = 1}));
    EXPECT_EQ(s.Kept.LaterVersion, 0);
}

namespace {

// Settings with caps, and with corner modes, centre-line radii and fills of every kind spread
// over the tables.
TLineSettings SettingsV2() {
    TLineSettings s = Settings(true);
    for (int t = 1; t <= kTableCount; ++t) {
        TLineTable& tb = s.LinTbl[static_cast<size_t>(t)];
        tb.CornerMode = t % 2 ? TCornerMode::Concentric : TCornerMode::RowRadii;
        tb.CentreR = t % 4 == 0 ? 0.0 : t * 100.25 - 300;
        tb.Fill = static_cast<TFillKind>(t % 3);
        if (tb.Fill == TFillKind::Colour) tb.FillColour = t % 9 + 1;
        if (tb.Fill == TFillKind::Rgb) tb.FillRgb = (0x123456 * t) & 0xFFFFFF;
    }
    return s;
}

void ExpectCornersAndFills(const TLineSettings& s, const TLineSettings& want) {
    for (int t = 1; t <= kTableCount; ++t) {
        const TLineTable& a = s.LinTbl[static_cast<size_t>(t)];
        const TLineTable& b = want.LinTbl[static_cast<size_t>(t)];
        EXPECT_EQ(a.CornerMode, b.CornerMode) << "table " << t;
        EXPECT_EQ(a.CentreR, b.CentreR) << "table " << t;
        EXPECT_EQ(a.Fill, b.Fill) << "table " << t;
        if (b.Fill == TFillKind::Colour) {
            EXPECT_EQ(a.FillColour, b.FillColour) << "table " << t;
        }
        if (b.Fill == TFillKind::Rgb) {
            EXPECT_EQ(a.FillRgb, b.FillRgb) << "table " << t;
        }
    }
}

// The line (counted from 1) of table t's corner mode in a file of this build.
constexpr int CornerLine(int t) { return kDatFileLines + kDatVersion1BlockLines + 3 * (t - 1) + 1; }

}  // namespace

TEST(SettingsBlock, CornerAndFillTexts) {
    const std::vector<std::pair<std::u16string, bool>> modes = {
        {u"0", true}, {u"1", true}, {u"2", false}, {u"", false}, {u" 1", false}, {u"1.0", false}};
    for (const auto& [text, ok] : modes) {
        TCornerMode m = TCornerMode::Concentric;
        EXPECT_EQ(TextToCornerMode(text, m), ok) << testing_support::U8(text);
        EXPECT_EQ(m, text == u"1" ? TCornerMode::Concentric : TCornerMode::RowRadii);
    }
    struct FillCase {
        std::u16string text;
        TFillKind kind;
        int32_t value;        // colour or RGB
        std::u16string back;  // what writing it gives
    };
    const std::vector<FillCase> fills = {
        {u"0", TFillKind::None, 0, u"0"},
        {u"1", TFillKind::Colour, 1, u"1"},
        {u"9", TFillKind::Colour, 9, u"9"},
        {u"rgb:FF0000", TFillKind::Rgb, 0x0000FF, u"rgb:FF0000"},
        {u"rgb:00ff00", TFillKind::Rgb, 0x00FF00, u"rgb:00FF00"},
        {u"rgb:123456", TFillKind::Rgb, 0x563412, u"rgb:123456"},
        {u"10", TFillKind::None, 0, u"0"},
        {u"-1", TFillKind::None, 0, u"0"},
        {u"rgb:12345", TFillKind::None, 0, u"0"},
        {u"rgb:1234567", TFillKind::None, 0, u"0"},
        {u"rgb:GG0000", TFillKind::None, 0, u"0"},
        {u"#FF0000", TFillKind::None, 0, u"0"},
        {u"RGB:FF0000", TFillKind::None, 0, u"0"},
        {u" 1", TFillKind::None, 0, u"0"},
        {u"", TFillKind::None, 0, u"0"},
        {U16("１"), TFillKind::None, 0, u"0"},
    };
    for (const FillCase& c : fills) {
        TLineTable t;
        t.Fill = TFillKind::Colour;
        TextToFill(c.text, t);
        SCOPED_TRACE(testing_support::U8(c.text));
        EXPECT_EQ(t.Fill, c.kind);
        if (c.kind == TFillKind::Colour) {
            EXPECT_EQ(t.FillColour, c.value);
        }
        if (c.kind == TFillKind::Rgb) {
            EXPECT_EQ(t.FillRgb, c.value);
        }
        EXPECT_EQ(FillToText(t), c.back);
    }
    TLineTable t;
    t.Fill = TFillKind::Colour;
    t.FillColour = 10;  // not a line colour: stored as no fill
    EXPECT_EQ(FillToText(t), u"0");
}

TEST(SettingsBlock, Version2RoundTripAndLayout) {
    TempDir dir("blk");
    const TLineSettings in = SettingsV2();
    ASSERT_TRUE(SaveDatFile(dir.File(u"m.dat"), in));
    TLineSettings out;
    OpenDatFile(dir.File(u"m.dat"), out);
    EXPECT_EQ(out, in);

    const std::vector<std::string> lines = FileLines(ReadBytes(dir.path() / "m.dat"));
    ASSERT_EQ(lines.size(), static_cast<size_t>(kDatFileLines + kDatAddedBlockLines));
    auto line = [&](int n) { return lines[static_cast<size_t>(n) - 1]; };
    EXPECT_EQ(line(3244), "[multiline extension 2]");
    // The caps where version 1 has them, then three lines per table.
    for (int t = 1; t <= kTableCount; ++t) {
        EXPECT_EQ(line(3243 + 2 * t), std::to_string(t % 3)) << t;
        EXPECT_EQ(line(3244 + 2 * t), std::to_string((t / 3) % 3)) << t;
        EXPECT_EQ(line(CornerLine(t)), t % 2 ? "1" : "0") << t;
    }
    EXPECT_EQ(CornerLine(1), 3325);
    EXPECT_EQ(line(CornerLine(1) + 1), "-199.75");     // 1 x 100.25 - 300
    EXPECT_EQ(line(CornerLine(1) + 2), "2");           // line colour 1 % 9 + 1
    EXPECT_EQ(line(CornerLine(2) + 2), "rgb:AC6824");  // 0x2468AC: red AC, green 68, blue 24
    EXPECT_EQ(line(CornerLine(3) + 2), "0");
    EXPECT_EQ(line(CornerLine(4) + 1), "0");
    EXPECT_EQ(line(CornerLine(40) + 2), "5");  // 40 % 3 == 1: colour 40 % 9 + 1
}

TEST(SettingsBlock, Version1RulesReadAVersion2FileWithTheSameCapsAndTables) {
    TempDir dir("blk");
    ASSERT_TRUE(SaveDatFile(dir.File(u"w.dat"), SettingsV2()));
    std::vector<std::u16string> lines;
    ASSERT_TRUE(LoadLines(dir.File(u"w.dat"), lines));
    // A build of version 1 reads the fixed lines, then the caps of a block of any version.
    TLineSettings v1;
    ApplyDatFixedLines(lines, v1);
    ApplyCapsBlock(lines, static_cast<size_t>(kDatFileLines), &v1.LinTbl[1],
                   static_cast<size_t>(kTableCount));
    ExpectCaps(v1, SettingsV2());
    ExpectSameTablesWithoutCaps(v1, Settings(true));
    // It keeps the version-2 values as a later version's lines: exactly what follows its caps.
    EXPECT_EQ(lines.size(),
              static_cast<size_t>(kDatFileLines + kDatVersion1BlockLines + 3 * kTableCount));
}

TEST(SettingsBlock, FilesOfVersion1AndWithoutBlockGiveDefaultCornersAndFills) {
    TempDir dir("blk");
    ASSERT_TRUE(SaveDatFile(dir.File(u"w.dat"), SettingsV2()));
    const std::vector<std::string> v2 = FileLines(ReadBytes(dir.path() / "w.dat"));
    // Version 1: its marker and caps; lines after them (here the version-2 values, and then some)
    // are no values of its.
    std::vector<std::string> v1 = v2;
    v1[static_cast<size_t>(kDatFileLines)] = "[multiline extension 1]";
    const TLineSettings s1 = Load(dir, v1);
    ExpectCaps(s1, SettingsV2());
    ExpectCornersAndFills(s1, TLineSettings{});
    EXPECT_EQ(s1.Kept.Damage, (TDatDamage{.Extra = 3 * kTableCount}));
    EXPECT_EQ(s1.Kept.LaterVersion, 0);
    v1.resize(static_cast<size_t>(kDatFileLines + kDatVersion1BlockLines));
    const TLineSettings s1cut = Load(dir, v1);
    ExpectCaps(s1cut, SettingsV2());
    ExpectCornersAndFills(s1cut, TLineSettings{});
    // No block at all.
    v1.resize(static_cast<size_t>(kDatFileLines));
    const TLineSettings s0 = Load(dir, v1);
    ExpectCaps(s0, TLineSettings{});
    ExpectCornersAndFills(s0, TLineSettings{});
}

TEST(SettingsBlock, DamagedCornerAndFillValuesStayLocal) {
    TempDir dir("blk");
    ASSERT_TRUE(SaveDatFile(dir.File(u"w.dat"), SettingsV2()));
    const std::vector<std::string> full = FileLines(ReadBytes(dir.path() / "w.dat"));
    std::vector<std::string> lines = full;
    auto at = [&](int n) -> std::string& { return lines[static_cast<size_t>(n) - 1]; };
    at(CornerLine(1)) = "2";          // table 1: mode damaged
    at(CornerLine(3) + 1) = "1,5";    // table 3: radius damaged
    at(CornerLine(5) + 1) = "";       // table 5: empty radius reads as 0, mode kept
    at(CornerLine(7) + 2) = "rgb:1";  // table 7: fill damaged
    at(CornerLine(8) + 2) = "線色2";  // table 8: fill damaged
    const TLineSettings s = Load(dir, lines);
    TLineSettings want = SettingsV2();
    ASSERT_EQ(want.LinTbl[1].CornerMode, TCornerMode::Concentric);
    ASSERT_EQ(want.LinTbl[3].CornerMode, TCornerMode::Concentric);
    ASSERT_NE(want.LinTbl[7].Fill, TFillKind::None);
    ASSERT_NE(want.LinTbl[8].Fill, TFillKind::None);
    for (int t : {1, 3}) {
        want.LinTbl[static_cast<size_t>(t)].CornerMode = TCornerMode::RowRadii;
        want.LinTbl[static_cast<size_t>(t)].CentreR = 0.0;
    }
    want.LinTbl[5].CentreR = 0.0;
    want.LinTbl[7].Fill = TFillKind::None;
    want.LinTbl[8].Fill = TFillKind::None;
    ExpectCornersAndFills(s, want);
    ExpectCaps(s, want);
    // A block cut inside the version-2 values: tables after the cut get the defaults, and a
    // table cut after its radius keeps its corners but has no fill.
    lines = full;
    lines.resize(static_cast<size_t>(CornerLine(10) + 1));
    const TLineSettings cut = Load(dir, lines);
    want = SettingsV2();
    for (int t = 10; t <= kTableCount; ++t) {
        TLineTable& w = want.LinTbl[static_cast<size_t>(t)];
        w.Fill = TFillKind::None;
        if (t > 10) w.CornerMode = TCornerMode::RowRadii, w.CentreR = 0.0;
    }
    ExpectCornersAndFills(cut, want);
    ExpectCaps(cut, SettingsV2());
}

TEST(SettingsBlock, WrittenForConcentricCornersOrAFillAlone) {
    TempDir dir("blk");
    struct Case {
        const char* what;
        void (*change)(TLineTable&);
        bool block;
    };
    const Case cases[] = {
        {"nothing", [](TLineTable&) {}, false},
        {"concentric", [](TLineTable& t) { t.CornerMode = TCornerMode::Concentric; }, true},
        {"radius kept while row radii", [](TLineTable& t) { t.CentreR = 12.5; }, true},
        {"colour fill", [](TLineTable& t) { t.Fill = TFillKind::Colour, t.FillColour = 4; }, true},
        {"rgb fill", [](TLineTable& t) { t.Fill = TFillKind::Rgb; }, true},
        {"rgb value without fill", [](TLineTable& t) { t.FillRgb = 0xFF; }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TLineSettings s = Settings(false);
        c.change(s.LinTbl[17]);
        ASSERT_TRUE(SaveDatFile(dir.File(u"m.dat"), s));
        const std::vector<std::string> lines = FileLines(ReadBytes(dir.path() / "m.dat"));
        EXPECT_EQ(lines.size(),
                  static_cast<size_t>(kDatFileLines + (c.block ? kDatAddedBlockLines : 0)));
        TLineSettings back;
        OpenDatFile(dir.File(u"m.dat"), back);
        ExpectCornersAndFills(back, s);
    }
}
