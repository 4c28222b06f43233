// The repeat snapshot: 379 lines with the table number, that table's block and points 1..99,
// written from a snapshot value and read back over one.
#include <gtest/gtest.h>

#include <filesystem>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "common/LineTablePrint.h"
#include "common/TestSupport.h"
#include "platform/platform.h"
#include "settings/RepeatSnapshot.h"

using testing_support::ReadBytes;
using testing_support::TempDir;
using testing_support::U16;
using testing_support::WriteBytes;

namespace {

// What a run reads a snapshot over: the settings and the snapshot of the current table with
// the exchange file's points.
struct TReading {
    // Supplies the tables that a read can fall back on. The tests expect its entries to be
    // unchanged after a read.
    TLineSettings settings;
    // Both input and output of a read: what the file does not reach keeps the value it has here.
    TRepeatSnapshot snapshot;

    // Starts the snapshot from the current table, as a run does.
    void Current(int32_t tableNo) {
        settings.LinN = tableNo;
        snapshot.TableNo = tableNo;
        // The table is copied, so settings.LinTbl has to be filled before this call; later changes
        // there do not reach the snapshot. The number is the index itself, without a shift.
        snapshot.Table = settings.LinTbl[static_cast<size_t>(tableNo)];
    }
    // The result is false for a missing, undecodable or empty file, and the snapshot is then left
    // as it was.
    bool Read(const std::u16string& path) { return ReadRepeatSnapshot(path, settings, snapshot); }
};

// The point number is the index itself, so p has to stay within 1..99, the points a snapshot file
// holds.
void SetPoint(TRepeatSnapshot& s, int p, double x, double y) {
    s.Points[static_cast<size_t>(p)] = {true, x, y};
}

// Gives each row values that depend on row and seed, so a swapped row, column or table shows up.
// With seed 7, row 2 gets Kankaku 72, MaruR 8, GyakuR 700.5, Zusun true, Col 9, Ltp 16 and Wid 23.
// The fractions are halves and quarters, which survive being written with 15 digits. Caps, corners
// and fill are not touched, so a fresh table filled here needs no block of added settings.
void FillTable(TLineTable& t, const std::u16string& comment, int seed) {
    t.Comment = comment;
    for (int r = 1; r <= kRowCount; ++r) {
        TLineItem& it = t.pa[static_cast<size_t>(r)];
        it.Flg = (r + seed) % 2 == 0;
        it.Kankaku = seed * 10.0 + r;
        it.MaruR = seed + r * 0.5;
        it.GyakuR = seed * 100.0 + r * 0.25;
        it.Zusun = (r + seed) % 3 == 0;
        it.Col = seed + r;
        it.Ltp = seed * 2 + r;
        it.Wid = seed * 3 + r;
    }
}

// A snapshot text: line 0, then a block whose comment is `comment`, row 1 flagged with
// interval 5, then `points` lines of point data (point 1 at (1, 2), the others unset).
std::string SnapshotText(const std::string& line0, const std::string& comment, int pointLines) {
    // The block goes column by column, not row by row: all ten Flg lines, then all ten Kankaku
    // lines and so on. With the number and the comment that makes 2 + 8 * 10 = 82 lines before the
    // first point.
    std::vector<std::string> l = {line0, comment};
    for (int r = 1; r <= 10; ++r) l.push_back(r == 1 ? "1" : "0");  // Flg
    for (int r = 1; r <= 10; ++r) l.push_back(r == 1 ? "5" : "0");  // Kankaku
    for (int i = 0; i < 20; ++i) l.push_back("0");                  // MaruR, GyakuR
    for (int i = 0; i < 10; ++i) l.push_back("0");                  // Zusun
    for (int i = 0; i < 20; ++i) l.push_back("0");                  // Col, Ltp
    // -1 is also what an untouched row has for Wid, so a table read from this text can be compared
    // with a fresh TLineTable.
    for (int i = 0; i < 10; ++i) l.push_back("-1");                 // Wid
    // Three lines a point: flag, x, y. i = 4 gives p = 2 and k = 1, the x of point 2. All 99
    // points take 297 lines, and a smaller count cuts the text at any place within a point.
    for (int i = 0; i < pointLines; ++i) {
        const int p = i / 3 + 1;
        const int k = i % 3;
        l.push_back(p == 1 ? (k == 0 ? "1" : k == 1 ? "1" : "2") : "0");
    }
    std::string s = "\xEF\xBB\xBF";
    for (const auto& x : l) s += x + "\r\n";
    return s;
}

}  // namespace

// The reading side starts from other data throughout: table 2 is current, the settings hold
// another table 7, and points 1 to 10 are set. Whatever survives of that would fail a comparison
// below.
TEST(RepeatSnapshot, RoundTripRestoresTableNumberTableAndPoints) {
    TempDir dir("pre");
    const std::u16string path = dir.File(u"multiline.pre");

    TRepeatSnapshot a;
    a.TableNo = 7;
    FillTable(a.Table, U16("外壁 7"), 7);
    // One third has no exact decimal form, so it shows how many digits the file carries.
    a.Table.pa[2].MaruR = 1.0 / 3.0;
    SetPoint(a, 1, 0, 0);
    SetPoint(a, 2, 100.5, -3);
    SetPoint(a, 3, 1.0 / 3.0, 1e-5);
    SetPoint(a, 4, -1e20, 2);
    SetPoint(a, 99, 9, 99);
    a.Points[50].x = 77;  // unset point: its coordinates are kept as written
    ASSERT_TRUE(WriteRepeatSnapshot(path, a));

    TReading b;
    FillTable(b.settings.LinTbl[1], u"one", 1);
    FillTable(b.settings.LinTbl[7], u"old seven", 3);
    b.Current(2);
    // Points 5 to 10 are set here but unset in the file, so the read has to clear their flags and
    // not merely add points.
    for (int p = 1; p <= 10; ++p) SetPoint(b.snapshot, p, p * 1000.0, p * 1000.0);
    ASSERT_TRUE(b.Read(path));

    EXPECT_EQ(b.snapshot.TableNo, 7);
    // Everything but the one value that rounding changes has to come back equal.
    TLineTable want = a.Table;
    want.pa[2].MaruR = 0.333333333333333;  // 15 significant digits
    EXPECT_EQ(b.snapshot.Table, want);

    const auto& ip = b.snapshot.Points;
    EXPECT_TRUE(ip[2].Set);
    EXPECT_EQ(ip[2].x, 100.5);
    EXPECT_EQ(ip[2].y, -3.0);
    EXPECT_EQ(ip[3].x, 0.333333333333333);
    EXPECT_EQ(ip[3].y, 1e-5);
    EXPECT_EQ(ip[4].x, -1e20);
    EXPECT_TRUE(ip[99].Set);
    EXPECT_EQ(ip[99].y, 99.0);
    for (int p = 5; p <= 10; ++p) EXPECT_FALSE(ip[static_cast<size_t>(p)].Set) << p;
    EXPECT_EQ(ip[5].x, 0.0);
    EXPECT_FALSE(ip[50].Set);
    EXPECT_EQ(ip[50].x, 77.0);
}

// Only rows 1 and 10 and points 1 and 99 get values, so the line indexes below fix both ends of
// the blocks. The table has no added settings, which is why the file stops at 379 lines.
TEST(RepeatSnapshot, FileLayout) {
    TempDir dir("pre");
    TRepeatSnapshot f;
    f.TableNo = 3;
    f.Table.Comment = u"c3";
    f.Table.pa[1].MaruR = 20;
    f.Table.pa[1].GyakuR = 4;
    f.Table.pa[10].Wid = 5;
    SetPoint(f, 1, 10, 20);
    SetPoint(f, 99, -1.5, 0.25);
    ASSERT_TRUE(WriteRepeatSnapshot(dir.File(u"m.pre"), f));
    const std::string bytes = ReadBytes(dir.path() / "m.pre");
    ASSERT_EQ(bytes.substr(0, 3), "\xEF\xBB\xBF");
    std::vector<std::string> lines;
    size_t start = 3;
    // Starts behind the three mark bytes. After the loop start lies just past the last CR LF,
    // which equals the file size only if no text follows that break.
    for (size_t e; (e = bytes.find("\r\n", start)) != std::string::npos; start = e + 2) {
        lines.push_back(bytes.substr(start, e - start));
    }
    EXPECT_EQ(start, bytes.size());  // ends with CR LF
    ASSERT_EQ(lines.size(), 379u);
    EXPECT_EQ(lines[0], "3");
    EXPECT_EQ(lines[1], "c3");
    EXPECT_EQ(lines[22], "20");  // MaruR of row 1
    EXPECT_EQ(lines[32], "4");   // GyakuR of row 1
    EXPECT_EQ(lines[72], "-1");  // Wid of row 1
    EXPECT_EQ(lines[81], "5");   // Wid of row 10
    EXPECT_EQ(lines[82], "1");
    EXPECT_EQ(lines[83], "10");
    EXPECT_EQ(lines[84], "20");
    EXPECT_EQ(lines[85], "0");  // point 2 unset
    EXPECT_EQ(lines[376], "1");
    EXPECT_EQ(lines[377], "-1.5");
    EXPECT_EQ(lines[378], "0.25");
}

// Numbers on both sides of the range 1..40, text and an empty line are all taken as table 1. The
// read still succeeds: the block in the file becomes the snapshot's table under that number, and
// the table that was current stays as it was in the settings.
TEST(RepeatSnapshot, TableNumberOutOfRangeFillsTableOne) {
    TempDir dir("pre");
    for (const std::string line0 : {"0", "41", "x", ""}) {
        WriteBytes(dir.path() / "m.pre", SnapshotText(line0, "snap", 297));
        TReading f;
        f.settings.LinTbl[5].Comment = u"five";
        f.Current(5);
        ASSERT_TRUE(f.Read(dir.File(u"m.pre")));
        EXPECT_EQ(f.snapshot.TableNo, 1) << "'" << line0 << "'";
        EXPECT_EQ(f.snapshot.Table.Comment, u"snap");
        EXPECT_TRUE(f.snapshot.Table.pa[1].Flg);
        EXPECT_EQ(f.snapshot.Table.pa[1].Kankaku, 5.0);
        EXPECT_EQ(f.settings.LinTbl[5].Comment, u"five");
    }
}

// The block is complete and the point lines are absent, so the two parts behave differently. The
// table is replaced as a whole, its empty comment and zeros included, while the points set
// beforehand stay.
TEST(RepeatSnapshot, ShortSnapshotReplacesTheTableAndKeepsThePoints) {
    TempDir dir("pre");
    WriteBytes(dir.path() / "m.pre", SnapshotText("4", "", 0));  // 82 lines
    TReading f;
    // Filled so that a table taken from the settings instead of the file would be noticed.
    FillTable(f.settings.LinTbl[4], u"before", 4);
    SetPoint(f.snapshot, 1, 11, 12);
    SetPoint(f.snapshot, 2, 21, 22);
    ASSERT_TRUE(f.Read(dir.File(u"m.pre")));
    EXPECT_EQ(f.snapshot.TableNo, 4);
    TLineTable want;
    want.pa[1].Flg = true;
    want.pa[1].Kankaku = 5;
    EXPECT_EQ(f.snapshot.Table, want);
    EXPECT_TRUE(f.snapshot.Points[1].Set);
    EXPECT_EQ(f.snapshot.Points[1].x, 11.0);
    EXPECT_TRUE(f.snapshot.Points[2].Set);
    EXPECT_EQ(f.snapshot.Points[2].y, 22.0);
}

// With no table block in the file, the table comes from the settings under the number read, here
// 8, and not from table 2, which was current.
TEST(RepeatSnapshot, TableNumberAloneTakesThatTableOfTheSettings) {
    TempDir dir("pre");
    WriteBytes(dir.path() / "m.pre",
               "\xEF\xBB\xBF"
               "8\r\n");
    TReading f;
    FillTable(f.settings.LinTbl[8], u"eight", 8);
    f.settings.LinTbl[8].StartCap = TCapKind::Arc;
    f.Current(2);
    ASSERT_TRUE(f.Read(dir.File(u"m.pre")));
    EXPECT_EQ(f.snapshot.TableNo, 8);
    TLineTable want = f.settings.LinTbl[8];
    want.StartCap = TCapKind::None;  // no caps block: none, as the snapshot's run drew
    EXPECT_EQ(f.snapshot.Table, want);
}

// The text has 82 + 5 = 87 lines. Point 1 is complete, point 2 has its flag and x but no y line,
// and point 3 has nothing. Values are applied line by line, so point 2 ends up with the new flag
// and x next to its old y of -2.
TEST(RepeatSnapshot, SnapshotCutInsideThePointsAppliesWhatIsThere) {
    TempDir dir("pre");
    WriteBytes(dir.path() / "m.pre", SnapshotText("2", "c", 5));  // point 1, flg and x of 2
    TReading f;
    SetPoint(f.snapshot, 1, -1, -1);
    SetPoint(f.snapshot, 2, -2, -2);
    SetPoint(f.snapshot, 3, -3, -3);
    ASSERT_TRUE(f.Read(dir.File(u"m.pre")));
    EXPECT_EQ(f.snapshot.Points[1].x, 1.0);
    EXPECT_EQ(f.snapshot.Points[1].y, 2.0);
    EXPECT_FALSE(f.snapshot.Points[2].Set);
    EXPECT_EQ(f.snapshot.Points[2].x, 0.0);
    EXPECT_EQ(f.snapshot.Points[2].y, -2.0);
    EXPECT_TRUE(f.snapshot.Points[3].Set);
}

TEST(RepeatSnapshot, LinesAfterTheLastPointAreIgnored) {
    TempDir dir("pre");
    std::string text = SnapshotText("6", "c", 297);
    // These lines stand where the block of added settings would begin. A "1" is not its marker, so
    // they must neither count as settings nor run on into the point array.
    for (int i = 0; i < 21; ++i) text += "1\r\n";  // 400 lines: would be points 100..106
    WriteBytes(dir.path() / "m.pre", text);
    TReading f;
    ASSERT_TRUE(f.Read(dir.File(u"m.pre")));
    EXPECT_EQ(f.snapshot.TableNo, 6);
    EXPECT_TRUE(f.snapshot.Points[1].Set);
    EXPECT_FALSE(f.snapshot.Points[99].Set);
    EXPECT_FALSE(f.snapshot.Points[0].Set);
}

TEST(RepeatSnapshot, AJunkTailOfAnySizeReadsAsTheWholeSnapshot) {
    // A snapshot with its block, then 24 MB of junk lines, or of junk without a line break: only
    // the lines used are read, and they read as written.
    TempDir dir("pre");
    TRepeatSnapshot snap;
    snap.TableNo = 4;
    FillTable(snap.Table, U16("外壁"), 4);
    // Caps and fill make the writer add its block, so the junk begins behind the last line of the
    // block and not directly behind the points.
    snap.Table.StartCap = TCapKind::Arc;
    snap.Table.Fill = TFillKind::Colour;
    snap.Table.FillColour = 3;
    SetPoint(snap, 1, 10, 20);
    SetPoint(snap, 99, -5, 7.5);
    ASSERT_TRUE(WriteRepeatSnapshot(dir.File(u"m.pre"), snap));
    const std::string whole = ReadBytes(dir.path() / "m.pre");
    std::string lines;
    while (lines.size() < (24u << 20)) lines += "0\r\n";
    // The junk lines would test a bound on the lines read, the unbroken run a bound on the bytes.
    // The snapshot ends with CR LF, so in both cases the junk starts on a line of its own.
    for (const std::string& junk : {lines, std::string(24u << 20, 'x')}) {
        WriteBytes(dir.path() / "m.pre", whole + junk);
        TReading f;
        f.Current(1);
        ASSERT_TRUE(f.Read(dir.File(u"m.pre")));
        EXPECT_EQ(f.snapshot, snap);
    }
}

// A refused file must not leave a half-applied snapshot. The first line of bad.pre would be a
// valid table number, 9, so taking over what could be decoded before the odd byte would show. An
// empty file can be read but has no table number, and counts as a failure too.
TEST(RepeatSnapshot, MissingUndecodableOrEmptyFileChangesNothing) {
    TempDir dir("pre");
    // UTF-16 with an odd number of bytes after its mark.
    WriteBytes(dir.path() / "bad.pre", std::string("\xFF\xFE"
                                                   "9\0\r\0\n\0"
                                                   "5",
                                                   9));
    WriteBytes(dir.path() / "empty.pre", "");
    for (const std::u16string name : {u"none.pre", u"bad.pre", u"empty.pre"}) {
        TReading f;
        FillTable(f.settings.LinTbl[3], u"keep", 3);
        f.Current(3);
        SetPoint(f.snapshot, 1, 5, 6);
        // A copy of the whole state, so that the comparison after the read covers number, table
        // and points together.
        const TRepeatSnapshot before = f.snapshot;
        EXPECT_FALSE(f.Read(dir.File(name)));
        EXPECT_EQ(f.snapshot, before);
    }
}

// An unset point is written as three lines of its own, not left out. Reading therefore clears
// point 1, which was set beforehand, and the two snapshots are equal in full.
TEST(RepeatSnapshot, UnsetPointsAreWrittenAndReadAsUnset) {
    TempDir dir("pre");
    TRepeatSnapshot a;  // no point set
    a.TableNo = 2;
    FillTable(a.Table, u"two", 2);
    ASSERT_TRUE(WriteRepeatSnapshot(dir.File(u"m.pre"), a));
    TReading b;
    SetPoint(b.snapshot, 1, 1, 1);
    ASSERT_TRUE(b.Read(dir.File(u"m.pre")));
    EXPECT_EQ(b.snapshot, a);
}

TEST(RepeatSnapshot, FailedWriteKeepsThePreviousSnapshot) {
    // A write that fails at once, or on a full disk half way: mode 4 still repeats the last
    // snapshot written whole.
    for (const bool halfWay : {false, true}) {
        SCOPED_TRACE(halfWay ? "full disk half way" : "no write at all");
        TempDir dir("pre");
        const std::u16string path = dir.File(u"m.pre");
        TRepeatSnapshot a;
        SetPoint(a, 1, 1, 1);
        ASSERT_TRUE(WriteRepeatSnapshot(path, a));
        // The bytes are kept rather than the values, as the old file has to remain identical, not
        // just readable.
        const std::string before = ReadBytes(dir.path() / "m.pre");
        TRepeatSnapshot b;
        SetPoint(b, 1, 7, 7);
        if (halfWay) {
            // Room for half of the first snapshot. The second is nearly the same size, so its
            // write starts and then runs out of space.
            platform::SetDiskRoomForTests(before.size() / 2);
        } else {
            platform::SetWriteFailureForTests(true);
        }
        EXPECT_FALSE(WriteRepeatSnapshot(path, b));
        // Both hooks are set back whichever was used, since the next round starts with a write
        // that has to succeed. The check above is an EXPECT and not an ASSERT, so a failure there
        // still gets here.
        platform::SetDiskRoomForTests(std::nullopt);
        platform::SetWriteFailureForTests(false);
        EXPECT_EQ(ReadBytes(dir.path() / "m.pre"), before);
        // Exactly one entry: a failed write must not leave a partly written file beside the
        // snapshot.
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()),
                                std::filesystem::directory_iterator()),
                  1);
    }
}

// ---- The caps in the block of added settings after the 379 fixed lines ----

namespace {

// Steps over the three bytes of the mark without looking at them, and drops text after the last CR
// LF. It is therefore meant for files that WriteRepeatSnapshot made.
std::vector<std::string> SnapshotLines(const std::string& bytes) {
    std::vector<std::string> lines;
    size_t start = 3;
    for (size_t e; (e = bytes.find("\r\n", start)) != std::string::npos; start = e + 2) {
        lines.push_back(bytes.substr(start, e - start));
    }
    return lines;
}

// The reverse of SnapshotLines. Every line gets its CR LF, so removing entries from the vector
// gives a file cut exactly between two lines.
std::string Utf8Lines(const std::vector<std::string>& lines) {
    std::string s = "\xEF\xBB\xBF";
    for (const auto& l : lines) s += l + "\r\n";
    return s;
}

// The snapshot lines of table 6 with the given caps and points 1, 2.
std::vector<std::string> SavedSnapshot(const TempDir& dir, TCapKind start, TCapKind end) {
    // With both caps None the table has no added settings at all, and the result is the plain 379
    // lines.
    TRepeatSnapshot f;
    f.TableNo = 6;
    FillTable(f.Table, u"six", 6);
    f.Table.StartCap = start;
    f.Table.EndCap = end;
    SetPoint(f, 1, 0, 0);
    SetPoint(f, 2, 100, 0);
    // An EXPECT, because the ASSERT macros return without a value and cannot be used in a function
    // that returns one.
    EXPECT_TRUE(WriteRepeatSnapshot(dir.File(u"s.pre"), f));
    return SnapshotLines(ReadBytes(dir.path() / "s.pre"));
}

// Reads the snapshot lines over settings whose table 6 has caps of its own.
TReading ReadSnapshot(const TempDir& dir, const std::vector<std::string>& lines) {
    WriteBytes(dir.path() / "r.pre", Utf8Lines(lines));
    TReading f;
    // Caps in the settings for table 6, which the file names, and for table 1, which is current.
    // If the reader took caps from either instead of the file, the tests would see them.
    f.settings.LinTbl[6].StartCap = TCapKind::Line;
    f.settings.LinTbl[6].EndCap = TCapKind::Arc;
    f.settings.LinTbl[1].StartCap = TCapKind::Arc;
    f.Current(1);
    EXPECT_TRUE(f.Read(dir.File(u"r.pre")));
    return f;
}

}  // namespace

TEST(RepeatSnapshotCaps, RoundTripAndLayout) {
    TempDir dir("pre");
    const std::vector<std::pair<TCapKind, TCapKind>> cases = {
        {TCapKind::Arc, TCapKind::Line},
        {TCapKind::Line, TCapKind::None},
        {TCapKind::None, TCapKind::Arc},
    };
    for (const auto& [start, end] : cases) {
        const std::vector<std::string> lines = SavedSnapshot(dir, start, end);
        // 379 fixed lines, the marker and five values: start cap, end cap, corner mode, centre
        // radius and fill. One cap other than None is enough for the whole block to be written.
        ASSERT_EQ(lines.size(), 385u);
        EXPECT_EQ(lines[379], "[multiline extension 2]");
        EXPECT_EQ(lines[380], std::to_string(static_cast<int>(start)));
        EXPECT_EQ(lines[381], std::to_string(static_cast<int>(end)));
        const TReading f = ReadSnapshot(dir, lines);
        EXPECT_EQ(f.snapshot.TableNo, 6);
        EXPECT_EQ(f.snapshot.Table.StartCap, start);
        EXPECT_EQ(f.snapshot.Table.EndCap, end);
        EXPECT_EQ(f.settings.LinTbl[6].StartCap, TCapKind::Line);  // the settings keep theirs
    }
}

// The added settings may only follow the fixed lines and never change them, so a reader that knows
// just the first 379 gets the same table and points.
TEST(RepeatSnapshotCaps, FixedLinesAreThoseOfASnapshotWithoutCaps) {
    TempDir dir("pre");
    const std::vector<std::string> plain = SavedSnapshot(dir, TCapKind::None, TCapKind::None);
    const std::vector<std::string> caps = SavedSnapshot(dir, TCapKind::Arc, TCapKind::Arc);
    ASSERT_EQ(plain.size(), 379u);  // no caps: no block
    ASSERT_EQ(caps.size(), 385u);
    EXPECT_EQ(std::vector<std::string>(caps.begin(), caps.begin() + 379), plain);
    // The same table and points as the snapshot without caps.
    const TReading a = ReadSnapshot(dir, plain);
    const TReading b = ReadSnapshot(dir, caps);
    TLineTable withoutCaps = b.snapshot.Table;
    // The caps are the only difference allowed between the two tables, so they are levelled before
    // comparing.
    withoutCaps.StartCap = withoutCaps.EndCap = TCapKind::None;
    EXPECT_EQ(a.snapshot.Table, withoutCaps);
    EXPECT_EQ(a.snapshot.Points, b.snapshot.Points);
    EXPECT_TRUE(b.snapshot.Points[2].Set);
}

TEST(RepeatSnapshotCaps, MissingCutOrDamagedBlockGivesNoCapsForWhatIsMissing) {
    TempDir dir("pre");
    const std::vector<std::string> full = SavedSnapshot(dir, TCapKind::Arc, TCapKind::Line);
    struct Case {
        const char* what;
        size_t keep;          // lines kept
        // Has to be below keep, since the line is replaced after the cut.
        int damaged;          // index of a line replaced by "x", or -1
        TCapKind start, end;  // the caps read
    };
    // Without its marker the block is ignored as a whole. Behind a good marker each value stands
    // alone: a damaged start cap reads as None while the end cap still reads as Line. The last
    // case keeps 82 + 18 lines, so it ends after point 6 and never reaches the block.
    const std::vector<Case> cases = {
        {"no block: the table's caps from the settings do not stay", 379, -1, TCapKind::None,
         TCapKind::None},
        {"marker only", 380, -1, TCapKind::None, TCapKind::None},
        {"marker and start", 381, -1, TCapKind::Arc, TCapKind::None},
        {"damaged marker", 385, 379, TCapKind::None, TCapKind::None},
        {"damaged start", 385, 380, TCapKind::None, TCapKind::Line},
        {"damaged end", 385, 381, TCapKind::Arc, TCapKind::None},
        {"cut inside the points", 100, -1, TCapKind::None, TCapKind::None},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> lines(full.begin(),
                                       full.begin() + static_cast<std::ptrdiff_t>(c.keep));
        if (c.damaged >= 0) lines[static_cast<size_t>(c.damaged)] = "x";
        const TReading f = ReadSnapshot(dir, lines);
        EXPECT_EQ(f.snapshot.TableNo, 6);
        EXPECT_EQ(f.snapshot.Table.Comment, u"six");
        EXPECT_EQ(f.snapshot.Table.StartCap, c.start);
        EXPECT_EQ(f.snapshot.Table.EndCap, c.end);
    }
}

TEST(RepeatSnapshotCaps, ABadByteCostsAtMostTheFieldItIsIn) {
    // The Shift_JIS bytes of the full-width one (82 50), no UTF-8, added to one line at a time:
    // the rest of the snapshot reads as written.
    TempDir dir("pre");
    const std::vector<std::string> full = SavedSnapshot(dir, TCapKind::Arc, TCapKind::Line);
    ASSERT_EQ(full.size(), 385u);
    const std::string sjisOne = "\x82\x50";
    struct Case {
        const char* what;
        size_t line;
        // A plain function pointer is enough, since the lambdas below capture nothing. Each one
        // edits a copy of the intact snapshot into what the damaged file should give.
        void (*expect)(TRepeatSnapshot&);
    };
    const std::vector<Case> cases = {
        {"the comment", 1, [](TRepeatSnapshot& s) { s.Table.Comment += u"\uFFFDP"; }},
        {"a row value: the reverse radius of row 4", 1 + 30 + 4,
         [](TRepeatSnapshot& s) { s.Table.pa[4].GyakuR = 0; }},
        {"a point's x: point 2", 82 + 3 + 1, [](TRepeatSnapshot& s) { s.Points[2].x = 0; }},
        {"the start cap", 380, [](TRepeatSnapshot& s) { s.Table.StartCap = TCapKind::None; }},
        {"the end cap", 381, [](TRepeatSnapshot& s) { s.Table.EndCap = TCapKind::None; }},
        {"a line after the block", 385, [](TRepeatSnapshot&) {}},
    };
    const TReading intact = ReadSnapshot(dir, full);
    // Makes sure that the baseline has a start cap, as the case that loses it would otherwise
    // prove nothing.
    ASSERT_EQ(intact.snapshot.Table.StartCap, TCapKind::Arc);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> lines = full;
        // Index 385 is one past the last line, so that case appends a line instead of damaging
        // one.
        if (c.line < lines.size()) {
            lines[c.line] += sjisOne;
        } else {
            lines.push_back(sjisOne + "\xFF\xC0 after");
        }
        const TReading f = ReadSnapshot(dir, lines);
        TRepeatSnapshot want = intact.snapshot;
        c.expect(want);
        EXPECT_EQ(f.snapshot.TableNo, 6);
        EXPECT_EQ(f.snapshot.Table, want.Table);
        EXPECT_EQ(f.snapshot.Points, want.Points);
    }
}

// A corner mode or a fill is enough for the block to be written, even with both caps None. The
// negative radius has to come back as it was, not limited to zero.
TEST(RepeatSnapshotCaps, CornersAndFillRoundTripAndOlderSnapshotsGiveTheDefaults) {
    TempDir dir("pre");
    struct Case {
        TCornerMode mode;
        double radius;
        TFillKind fill;
        const char* radiusLine;
        const char* fillLine;
    };
    const Case cases[] = {
        {TCornerMode::Concentric, 1250.5, TFillKind::None, "1250.5", "0"},
        {TCornerMode::RowRadii, 0, TFillKind::Colour, "0", "7"},
        {TCornerMode::Concentric, -3, TFillKind::Rgb, "-3", "rgb:0A0B0C"},
    };
    for (const Case& c : cases) {
        TRepeatSnapshot f;
        f.TableNo = 6;
        FillTable(f.Table, u"six", 6);
        f.Table.CornerMode = c.mode;
        f.Table.CentreR = c.radius;
        f.Table.Fill = c.fill;
        f.Table.FillColour = 7;
        // Set in every case, though only the last one writes it. The text gives the lowest byte
        // first: 0x0C0B0A becomes "rgb:0A0B0C".
        f.Table.FillRgb = 0x0C0B0A;
        SetPoint(f, 1, 0, 0);
        SetPoint(f, 2, 100, 0);
        ASSERT_TRUE(WriteRepeatSnapshot(dir.File(u"s.pre"), f));
        std::vector<std::string> lines = SnapshotLines(ReadBytes(dir.path() / "s.pre"));
        ASSERT_EQ(lines.size(), 385u);
        EXPECT_EQ(lines[379], "[multiline extension 2]");
        EXPECT_EQ(lines[380], "0");  // no caps
        EXPECT_EQ(lines[382], c.mode == TCornerMode::Concentric ? "1" : "0");
        EXPECT_EQ(lines[383], c.radiusLine);
        EXPECT_EQ(lines[384], c.fillLine);
        const TReading back = ReadSnapshot(dir, lines);
        EXPECT_EQ(back.snapshot.Table.CornerMode, c.mode);
        EXPECT_EQ(back.snapshot.Table.CentreR, c.radius);
        EXPECT_EQ(back.snapshot.Table.Fill, c.fill);
        // A snapshot of version 1 (its caps only) and one without block: the defaults, whatever
        // the settings file says for the table.
        lines[379] = "[multiline extension 1]";
        // The sizes have to fall, as resize would otherwise fill up with empty lines. 385 keeps
        // three more values behind a version 1 marker, which must be ignored; 382 is the marker
        // with its two caps; 379 has no block.
        for (size_t keep : {size_t{385}, size_t{382}, size_t{379}}) {
            lines.resize(keep);
            WriteBytes(dir.path() / "r.pre", Utf8Lines(lines));
            TReading old;
            // Set before Current, so the snapshot itself starts with these values and the read has
            // to put the defaults in their place.
            old.settings.LinTbl[6].CornerMode = TCornerMode::Concentric;
            old.settings.LinTbl[6].Fill = TFillKind::Colour;
            old.Current(6);
            ASSERT_TRUE(old.Read(dir.File(u"r.pre")));
            EXPECT_EQ(old.snapshot.Table.CornerMode, TCornerMode::RowRadii) << keep;
            EXPECT_EQ(old.snapshot.Table.CentreR, 0.0) << keep;
            EXPECT_EQ(old.snapshot.Table.Fill, TFillKind::None) << keep;
        }
    }
}

TEST(RepeatSnapshot, AReadOnlySnapshotIsReplaced) {
    // The snapshot is the tool's own scratch file: made read-only (the attribute on Windows, no
    // write permission elsewhere), the next mode-2 run still replaces it.
    TempDir dir("pre");
    const std::u16string path = dir.File(u"multiline.pre");
    TReading a;
    FillTable(a.settings.LinTbl[2], u"old", 2);
    a.Current(2);
    SetPoint(a.snapshot, 1, 1, 1);
    ASSERT_TRUE(WriteRepeatSnapshot(path, a.snapshot));
    // Takes the write permission from owner, group and others alike, so that none of them is left
    // to let an ordinary overwrite through.
    std::filesystem::permissions(dir.path() / "multiline.pre",
                                 std::filesystem::perms::owner_write |
                                     std::filesystem::perms::group_write |
                                     std::filesystem::perms::others_write,
                                 std::filesystem::perm_options::remove);
    TReading b;
    FillTable(b.settings.LinTbl[5], u"new", 5);
    b.Current(5);
    SetPoint(b.snapshot, 1, 7, 8);
    SetPoint(b.snapshot, 2, 9, 10);
    EXPECT_TRUE(WriteRepeatSnapshot(path, b.snapshot));
    TReading c;
    // Nothing was prepared in c, so what it holds afterwards comes from the file. Table 5 with its
    // second point shows that the new snapshot is in place, not the old one of table 2.
    ASSERT_TRUE(c.Read(path));
    EXPECT_EQ(c.snapshot.TableNo, 5);
    EXPECT_EQ(c.snapshot.Table, b.snapshot.Table);
    EXPECT_EQ(c.snapshot.Points[2].x, 9.0);
    EXPECT_EQ(std::filesystem::directory_iterator(dir.path())->path().filename(), "multiline.pre");
}
