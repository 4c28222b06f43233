// The repeat snapshot: 379 lines with the table number, that table's block and points 1..99.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "common/LineTablePrint.h"
#include "common/TestSupport.h"
#include "multiline/Form.h"
#include "platform/platform.h"

using testing_support::ReadBytes;
using testing_support::TempDir;
using testing_support::U16;
using testing_support::WriteBytes;

namespace {

std::unique_ptr<TForm1> NewForm() {
    auto f = std::make_unique<TForm1>();
    f->JG = std::make_unique<TJGdata>();
    return f;
}

void SetPoint(TForm1& f, int p, double x, double y) {
    TJwwIndPoint& pt = f.JG->IPoints[static_cast<size_t>(p)];
    pt.flg = true;
    pt.x = x;
    pt.y = y;
}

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
    std::vector<std::string> l = {line0, comment};
    for (int r = 1; r <= 10; ++r) l.push_back(r == 1 ? "1" : "0");  // Flg
    for (int r = 1; r <= 10; ++r) l.push_back(r == 1 ? "5" : "0");  // Kankaku
    for (int i = 0; i < 20; ++i) l.push_back("0");                  // MaruR, GyakuR
    for (int i = 0; i < 10; ++i) l.push_back("0");                  // Zusun
    for (int i = 0; i < 20; ++i) l.push_back("0");                  // Col, Ltp
    for (int i = 0; i < 10; ++i) l.push_back("-1");                 // Wid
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

TEST(PreFile, RoundTripRestoresTableNumberTableAndPoints) {
    TempDir dir("pre");
    const std::u16string path = dir.File(u"multiline.pre");

    auto a = NewForm();
    a->LinN = 7;
    FillTable(a->LinTbl[7], U16("外壁 7"), 7);
    a->LinTbl[7].pa[2].MaruR = 1.0 / 3.0;
    SetPoint(*a, 1, 0, 0);
    SetPoint(*a, 2, 100.5, -3);
    SetPoint(*a, 3, 1.0 / 3.0, 1e-5);
    SetPoint(*a, 4, -1e20, 2);
    SetPoint(*a, 99, 9, 99);
    a->JG->IPoints[50].x = 77;  // unset point: its coordinates are kept as written
    a->SavePreFile(path);

    auto b = NewForm();
    b->LinN = 2;
    FillTable(b->LinTbl[1], u"one", 1);
    FillTable(b->LinTbl[7], u"old seven", 3);
    for (int p = 1; p <= 10; ++p) SetPoint(*b, p, p * 1000.0, p * 1000.0);
    const TLineTable table1 = b->LinTbl[1];
    b->OpenPreFile(path);

    EXPECT_EQ(b->LinN, 7);
    TLineTable want = a->LinTbl[7];
    want.pa[2].MaruR = 0.333333333333333;  // 15 significant digits
    EXPECT_EQ(b->LinTbl[7], want);
    EXPECT_EQ(b->LinTbl[1], table1);  // other tables stay

    const auto& ip = b->JG->IPoints;
    ASSERT_EQ(ip.size(), 100u);
    EXPECT_TRUE(ip[2].flg);
    EXPECT_EQ(ip[2].x, 100.5);
    EXPECT_EQ(ip[2].y, -3.0);
    EXPECT_EQ(ip[3].x, 0.333333333333333);
    EXPECT_EQ(ip[3].y, 1e-5);
    EXPECT_EQ(ip[4].x, -1e20);
    EXPECT_TRUE(ip[99].flg);
    EXPECT_EQ(ip[99].y, 99.0);
    for (int p = 5; p <= 10; ++p) EXPECT_FALSE(ip[static_cast<size_t>(p)].flg) << p;
    EXPECT_EQ(ip[5].x, 0.0);
    EXPECT_FALSE(ip[50].flg);
    EXPECT_EQ(ip[50].x, 77.0);
}

TEST(PreFile, FileLayout) {
    TempDir dir("pre");
    auto f = NewForm();
    f->LinN = 3;
    f->LinTbl[3].Comment = u"c3";
    f->LinTbl[3].pa[1].MaruR = 20;
    f->LinTbl[3].pa[1].GyakuR = 4;
    f->LinTbl[3].pa[10].Wid = 5;
    SetPoint(*f, 1, 10, 20);
    SetPoint(*f, 99, -1.5, 0.25);
    f->SavePreFile(dir.File(u"m.pre"));
    const std::string bytes = ReadBytes(dir.path() / "m.pre");
    ASSERT_EQ(bytes.substr(0, 3), "\xEF\xBB\xBF");
    std::vector<std::string> lines;
    size_t start = 3;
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

TEST(PreFile, TableNumberOutOfRangeFillsTableOne) {
    TempDir dir("pre");
    for (const std::string line0 : {"0", "41", "x", ""}) {
        WriteBytes(dir.path() / "m.pre", SnapshotText(line0, "snap", 297));
        auto f = NewForm();
        f->LinN = 5;
        f->LinTbl[5].Comment = u"five";
        f->OpenPreFile(dir.File(u"m.pre"));
        EXPECT_EQ(f->LinN, 1) << "'" << line0 << "'";
        EXPECT_EQ(f->LinTbl[1].Comment, u"snap");
        EXPECT_TRUE(f->LinTbl[1].pa[1].Flg);
        EXPECT_EQ(f->LinTbl[1].pa[1].Kankaku, 5.0);
        EXPECT_EQ(f->LinTbl[5].Comment, u"five");
    }
}

TEST(PreFile, ShortSnapshotReplacesTheTableAndKeepsThePoints) {
    TempDir dir("pre");
    WriteBytes(dir.path() / "m.pre", SnapshotText("4", "", 0));  // 82 lines
    auto f = NewForm();
    FillTable(f->LinTbl[4], u"before", 4);
    SetPoint(*f, 1, 11, 12);
    SetPoint(*f, 2, 21, 22);
    f->OpenPreFile(dir.File(u"m.pre"));
    EXPECT_EQ(f->LinN, 4);
    TLineTable want;
    want.pa[1].Flg = true;
    want.pa[1].Kankaku = 5;
    EXPECT_EQ(f->LinTbl[4], want);
    EXPECT_TRUE(f->JG->IPoints[1].flg);
    EXPECT_EQ(f->JG->IPoints[1].x, 11.0);
    EXPECT_TRUE(f->JG->IPoints[2].flg);
    EXPECT_EQ(f->JG->IPoints[2].y, 22.0);
}

TEST(PreFile, SnapshotCutInsideThePointsAppliesWhatIsThere) {
    TempDir dir("pre");
    WriteBytes(dir.path() / "m.pre", SnapshotText("2", "c", 5));  // point 1, flg and x of 2
    auto f = NewForm();
    SetPoint(*f, 1, -1, -1);
    SetPoint(*f, 2, -2, -2);
    SetPoint(*f, 3, -3, -3);
    f->OpenPreFile(dir.File(u"m.pre"));
    EXPECT_EQ(f->JG->IPoints[1].x, 1.0);
    EXPECT_EQ(f->JG->IPoints[1].y, 2.0);
    EXPECT_FALSE(f->JG->IPoints[2].flg);
    EXPECT_EQ(f->JG->IPoints[2].x, 0.0);
    EXPECT_EQ(f->JG->IPoints[2].y, -2.0);
    EXPECT_TRUE(f->JG->IPoints[3].flg);
}

TEST(PreFile, LinesAfterTheLastPointAreIgnored) {
    TempDir dir("pre");
    std::string text = SnapshotText("6", "c", 297);
    for (int i = 0; i < 21; ++i) text += "1\r\n";  // 400 lines: would be points 100..106
    WriteBytes(dir.path() / "m.pre", text);
    auto f = NewForm();
    f->OpenPreFile(dir.File(u"m.pre"));
    EXPECT_EQ(f->LinN, 6);
    ASSERT_EQ(f->JG->IPoints.size(), 100u);
    EXPECT_TRUE(f->JG->IPoints[1].flg);
    EXPECT_FALSE(f->JG->IPoints[99].flg);
    EXPECT_FALSE(f->JG->IPoints[0].flg);
}

TEST(PreFile, MissingOrUndecodableFileChangesNothing) {
    TempDir dir("pre");
    WriteBytes(dir.path() / "bad.pre",
               "\xEF\xBB\xBF"
               "9\r\n\xC3\x28\r\n");
    for (const std::u16string name : {u"none.pre", u"bad.pre"}) {
        auto f = NewForm();
        f->LinN = 3;
        FillTable(f->LinTbl[3], u"keep", 3);
        SetPoint(*f, 1, 5, 6);
        const TLineTable before = f->LinTbl[3];
        f->OpenPreFile(dir.File(name));
        EXPECT_EQ(f->LinN, 3);
        EXPECT_EQ(f->LinTbl[3], before);
        EXPECT_TRUE(f->JG->IPoints[1].flg);
        EXPECT_EQ(f->JG->IPoints[1].x, 5.0);
    }
}

TEST(PreFile, WithoutStoreOnlyTheTableIsWrittenAndRead) {
    TempDir dir("pre");
    TForm1 a;  // JG is null
    a.LinN = 2;
    FillTable(a.LinTbl[2], u"two", 2);
    a.SavePreFile(dir.File(u"m.pre"));
    TForm1 b;
    b.OpenPreFile(dir.File(u"m.pre"));
    EXPECT_EQ(b.LinN, 2);
    EXPECT_EQ(b.LinTbl[2], a.LinTbl[2]);
    // The points were written as unset.
    auto c = NewForm();
    SetPoint(*c, 1, 1, 1);
    c->OpenPreFile(dir.File(u"m.pre"));
    EXPECT_FALSE(c->JG->IPoints[1].flg);
}

TEST(PreFile, FailedWriteLeavesNoSnapshot) {
    TempDir dir("pre");
    const std::u16string path = dir.File(u"m.pre");
    auto f = NewForm();
    SetPoint(*f, 1, 1, 1);
    f->SavePreFile(path);
    ASSERT_TRUE(std::filesystem::exists(dir.path() / "m.pre"));
    platform::SetWriteFailureForTests(true);
    f->SavePreFile(path);
    platform::SetWriteFailureForTests(false);
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "m.pre"));
    EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}

// ---- The caps in the block of added settings after the 379 fixed lines ----

namespace {

std::vector<std::string> SnapshotLines(const std::string& bytes) {
    std::vector<std::string> lines;
    size_t start = 3;
    for (size_t e; (e = bytes.find("\r\n", start)) != std::string::npos; start = e + 2) {
        lines.push_back(bytes.substr(start, e - start));
    }
    return lines;
}

std::string Utf8Lines(const std::vector<std::string>& lines) {
    std::string s = "\xEF\xBB\xBF";
    for (const auto& l : lines) s += l + "\r\n";
    return s;
}

// The snapshot lines of table 6 with the given caps and points 1, 2.
std::vector<std::string> SavedSnapshot(const TempDir& dir, TCapKind start, TCapKind end) {
    auto f = NewForm();
    f->LinN = 6;
    FillTable(f->LinTbl[6], u"six", 6);
    f->LinTbl[6].StartCap = start;
    f->LinTbl[6].EndCap = end;
    SetPoint(*f, 1, 0, 0);
    SetPoint(*f, 2, 100, 0);
    f->SavePreFile(dir.File(u"s.pre"));
    return SnapshotLines(ReadBytes(dir.path() / "s.pre"));
}

// Reads the snapshot lines into a form whose table 6 has caps of its own (from the settings).
std::unique_ptr<TForm1> ReadSnapshot(const TempDir& dir, const std::vector<std::string>& lines) {
    WriteBytes(dir.path() / "r.pre", Utf8Lines(lines));
    auto f = NewForm();
    f->LinTbl[6].StartCap = TCapKind::Line;
    f->LinTbl[6].EndCap = TCapKind::Arc;
    f->LinTbl[1].StartCap = TCapKind::Arc;
    f->OpenPreFile(dir.File(u"r.pre"));
    return f;
}

}  // namespace

TEST(PreFileCaps, RoundTripAndLayout) {
    TempDir dir("pre");
    const std::vector<std::pair<TCapKind, TCapKind>> cases = {
        {TCapKind::Arc, TCapKind::Line},
        {TCapKind::Line, TCapKind::None},
        {TCapKind::None, TCapKind::Arc},
    };
    for (const auto& [start, end] : cases) {
        const std::vector<std::string> lines = SavedSnapshot(dir, start, end);
        ASSERT_EQ(lines.size(), 382u);
        EXPECT_EQ(lines[379], "[multiline extension 1]");
        EXPECT_EQ(lines[380], std::to_string(static_cast<int>(start)));
        EXPECT_EQ(lines[381], std::to_string(static_cast<int>(end)));
        auto f = ReadSnapshot(dir, lines);
        EXPECT_EQ(f->LinN, 6);
        EXPECT_EQ(f->LinTbl[6].StartCap, start);
        EXPECT_EQ(f->LinTbl[6].EndCap, end);
        EXPECT_EQ(f->LinTbl[1].StartCap, TCapKind::Arc);  // other tables keep theirs
    }
}

TEST(PreFileCaps, FixedLinesAreThoseOfASnapshotWithoutCaps) {
    TempDir dir("pre");
    const std::vector<std::string> plain = SavedSnapshot(dir, TCapKind::None, TCapKind::None);
    const std::vector<std::string> caps = SavedSnapshot(dir, TCapKind::Arc, TCapKind::Arc);
    ASSERT_EQ(plain.size(), 379u);  // no caps: no block
    ASSERT_EQ(caps.size(), 382u);
    EXPECT_EQ(std::vector<std::string>(caps.begin(), caps.begin() + 379), plain);
    // The same table and points as the snapshot without caps.
    auto a = ReadSnapshot(dir, plain);
    auto b = ReadSnapshot(dir, caps);
    TLineTable withoutCaps = b->LinTbl[6];
    withoutCaps.StartCap = withoutCaps.EndCap = TCapKind::None;
    EXPECT_EQ(a->LinTbl[6], withoutCaps);
    EXPECT_EQ(a->JG->IPoints[2].x, b->JG->IPoints[2].x);
    EXPECT_TRUE(b->JG->IPoints[2].flg);
}

TEST(PreFileCaps, MissingCutOrDamagedBlockGivesNoCapsForWhatIsMissing) {
    TempDir dir("pre");
    const std::vector<std::string> full = SavedSnapshot(dir, TCapKind::Arc, TCapKind::Line);
    struct Case {
        const char* what;
        size_t keep;          // lines kept
        int damaged;          // index of a line replaced by "x", or -1
        TCapKind start, end;  // the caps read
    };
    const std::vector<Case> cases = {
        {"no block: the table's caps from the settings do not stay", 379, -1, TCapKind::None,
         TCapKind::None},
        {"marker only", 380, -1, TCapKind::None, TCapKind::None},
        {"marker and start", 381, -1, TCapKind::Arc, TCapKind::None},
        {"damaged marker", 382, 379, TCapKind::None, TCapKind::None},
        {"damaged start", 382, 380, TCapKind::None, TCapKind::Line},
        {"damaged end", 382, 381, TCapKind::Arc, TCapKind::None},
        {"cut inside the points", 100, -1, TCapKind::None, TCapKind::None},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> lines(full.begin(),
                                       full.begin() + static_cast<std::ptrdiff_t>(c.keep));
        if (c.damaged >= 0) lines[static_cast<size_t>(c.damaged)] = "x";
        auto f = ReadSnapshot(dir, lines);
        EXPECT_EQ(f->LinN, 6);
        EXPECT_EQ(f->LinTbl[6].Comment, u"six");
        EXPECT_EQ(f->LinTbl[6].StartCap, c.start);
        EXPECT_EQ(f->LinTbl[6].EndCap, c.end);
    }
}
