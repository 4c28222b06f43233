// The block of added settings after the settings file's fixed lines: the caps of the 40 tables.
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
    EXPECT_EQ(AddedBlockMarker(), u"[multiline extension 1]");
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
    EXPECT_EQ(line(3244), "[multiline extension 1]");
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
        const TLineSettings s = Load(dir, lines);
        TLineSettings want = Settings(true);
        for (int t = 1; t <= kTableCount; ++t) {
            TLineTable& w = want.LinTbl[static_cast<size_t>(t)];
            if (static_cast<size_t>(2 * t - 1) > values) w.StartCap = TCapKind::None;
            if (static_cast<size_t>(2 * t) > values) w.EndCap = TCapKind::None;
        }
        SCOPED_TRACE(values);
        ExpectSameTablesWithoutCaps(s, Settings(true));
        ExpectCaps(s, want);
    }
}

TEST(SettingsBlock, DamagedBlock) {
    TempDir dir("blk");
    const std::vector<std::string> full = LinesWithCaps(dir);
    const size_t marker = static_cast<size_t>(kDatFileLines);
    // A damaged marker, or a block that does not follow the fixed lines at once: no caps.
    for (const std::string bad :
         {"[multiline extension 0]", "[multiline extension x]", "multiline extension 1", "", "2"}) {
        std::vector<std::string> lines = full;
        lines[marker] = bad;
        ExpectCaps(Load(dir, lines), TLineSettings{});
    }
    {
        std::vector<std::string> lines = full;
        lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(marker), "");
        ExpectCaps(Load(dir, lines), TLineSettings{});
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
    // A file of a later build: its marker names version 2, and lines of its own follow the caps
    // (Japanese, an empty line, one that looks like a marker, blanks and tabs).
    TempDir dir("blk");
    std::vector<std::string> lines = LinesWithCaps(dir);
    const size_t marker = static_cast<size_t>(kDatFileLines);
    lines[marker] = "[multiline extension 2]";
    const std::vector<std::string> later = {
        "7", "", "未来の設定 = ☃", "[multiline extension 1]", "2", "\t spaced \t"};
    lines.insert(lines.end(), later.begin(), later.end());
    const std::string original = Utf8File(lines);
    WriteBytes(dir.path() / "m.dat", original);

    TLineSettings s;
    OpenDatFile(dir.File(u"m.dat"), s);
    EXPECT_EQ(s.Kept.LaterVersion, 2);
    ASSERT_EQ(s.Kept.LaterLines.size(), later.size());
    // OK changes a table and a cap this build knows.
    s.LinTbl[3].Comment = u"changed";
    s.LinTbl[4].StartCap = TCapKind::Arc;
    s.LinTbl[4].EndCap = TCapKind::None;
    ASSERT_TRUE(SaveDatFile(dir.File(u"m.dat"), s));

    const std::string saved = ReadBytes(dir.path() / "m.dat");
    const std::vector<std::string> out = FileLines(saved);
    ASSERT_EQ(out.size(), lines.size());
    EXPECT_EQ(out[marker], "[multiline extension 2]");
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
    EXPECT_EQ(s.Kept, TDatFileKeep{});
}
