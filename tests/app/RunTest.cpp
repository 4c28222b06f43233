// Whole runs through RunTool in a folder of their own: what each mode leaves in the folder, and
// which files reach the disk before they replace the old ones.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/Form.h"
#include "common/TestSupport.h"
#include "platform/platform.h"
#include "settings/LineTables.h"

using testing_support::ReadBytes;
using testing_support::TempDir;
using testing_support::WriteBytes;
namespace fs = std::filesystem;

namespace {

// A settings file whose table 1 draws one line 5 to the left of the path.
void WriteSettings(const TempDir& dir) {
    TLineSettings s;
    s.LinN = 1;
    TLineItem& row = s.LinTbl[1].pa[1];
    row.Flg = true;
    row.Kankaku = 5;
    row.Col = 2;
    ASSERT_TRUE(::SaveDatFile(dir.File(u"multiline.dat"), s));
}

std::string Exchange(const std::vector<std::string>& lines) {
    std::string s;
    for (const std::string& l : lines) s += l + "\r\n";
    return s;
}

int RunIn(const TempDir& dir, const char16_t* mode) {
    return RunTool(dir.File(u"multiline"), {mode});
}

TEST(Run, OnlyTheSettingsFileIsFlushedToDisk) {
    TempDir dir("run");
    const unsigned before = platform::FlushCountForTests();
    WriteSettings(dir);
    EXPECT_EQ(platform::FlushCountForTests(), before + 1);

    // A mode-2 run replaces the exchange file and the snapshot, neither flushed.
    WriteBytes(dir.path() / "JWC_TEMP.TXT", Exchange({"hp1 0 0", "hp2 100 0", "hp3 100 50"}));
    ASSERT_EQ(RunIn(dir, u"2"), 2);
    EXPECT_EQ(platform::FlushCountForTests(), before + 1);
    const std::string reply = ReadBytes(dir.path() / "JWC_TEMP.TXT");
    EXPECT_NE(reply.find("\r\n0 5 95 5\r\n"), std::string::npos) << reply;
    EXPECT_TRUE(fs::exists(dir.path() / "multiline.pre"));

    // Mode 4 reads the snapshot and replaces the exchange file, again without a flush.
    WriteBytes(dir.path() / "JWC_TEMP.TXT", "");
    ASSERT_EQ(RunIn(dir, u"4"), 4);
    EXPECT_EQ(platform::FlushCountForTests(), before + 1);
    EXPECT_EQ(ReadBytes(dir.path() / "JWC_TEMP.TXT"), reply);
}

TEST(Run, ModeTwoWithoutAPathKeepsThePreviousSnapshot) {
    // Fewer than two base points, as the construction counts them: the run draws nothing and
    // the snapshot of the last run that had a path stays, for the next repeat to draw.
    const std::vector<std::string> withoutPath[] = {
        {},                                                   // no points at all
        {"hp1 10 20"},                                        // one point
        {"hp1 10 20", "hp3 110 20"},                          // point 2 missing
        {"hp1 10 20", "hp2 10 20", "hp3 10.00000000001 20"},  // all in one place
    };
    for (const auto& points : withoutPath) {
        SCOPED_TRACE(points.empty() ? std::string("none") : points.back());
        TempDir dir("run");
        WriteSettings(dir);
        WriteBytes(dir.path() / "JWC_TEMP.TXT", Exchange({"hp1 0 0", "hp2 100 0", "hp3 100 50"}));
        ASSERT_EQ(RunIn(dir, u"2"), 2);
        const std::string drawn = ReadBytes(dir.path() / "JWC_TEMP.TXT");
        const std::string snapshot = ReadBytes(dir.path() / "multiline.pre");

        WriteBytes(dir.path() / "JWC_TEMP.TXT", Exchange(points));
        ASSERT_EQ(RunIn(dir, u"2"), 2);
        const std::string reply = ReadBytes(dir.path() / "JWC_TEMP.TXT");
        EXPECT_EQ(reply.find("\r\n0 5 95 5\r\n"), std::string::npos) << reply;
        EXPECT_EQ(ReadBytes(dir.path() / "multiline.pre"), snapshot);

        // The repeat draws the path of the earlier run.
        WriteBytes(dir.path() / "JWC_TEMP.TXT", "");
        ASSERT_EQ(RunIn(dir, u"4"), 4);
        EXPECT_EQ(ReadBytes(dir.path() / "JWC_TEMP.TXT"), drawn);
    }
}

TEST(Run, ModeTwoWithAPathReplacesTheSnapshot) {
    TempDir dir("run");
    WriteSettings(dir);
    WriteBytes(dir.path() / "JWC_TEMP.TXT", Exchange({"hp1 0 0", "hp2 100 0", "hp3 100 50"}));
    ASSERT_EQ(RunIn(dir, u"2"), 2);
    const std::string first = ReadBytes(dir.path() / "multiline.pre");
    // Two points, the second one apart from the first by just more than the path's tolerance
    // (1e-8 x (1 + its largest coordinate)).
    WriteBytes(dir.path() / "JWC_TEMP.TXT", Exchange({"hp1 0 0", "hp2 0 0", "hp3 0.00000002 0"}));
    ASSERT_EQ(RunIn(dir, u"2"), 2);
    const std::string second = ReadBytes(dir.path() / "multiline.pre");
    EXPECT_NE(second, first);
    EXPECT_NE(second.find("\r\n2E-8\r\n"), std::string::npos);
}

}  // namespace

// The settings window's close with OK, as the window calls it: FormShow without a mode, the
// tables changed, OKflag set, FormClose with the window's position.
TEST(Run, OkOverASettingsFileThatCouldNotBeReadKeepsItAsBak) {
    TempDir dir("run");
    const std::string unreadable(
        "\xFF\xFE"
        "5\0"
        "0",
        5);
    WriteBytes(dir.path() / "multiline.dat", unreadable);
    TForm1 form;
    ASSERT_EQ(form.FormShow(dir.File(u"multiline.exe"), {}), 0);
    ASSERT_TRUE(form.Kept.Unreadable);
    form.LinTbl[1].Comment = u"entered in the window";
    form.OKflag = true;
    form.FormClose(120, 80);
    EXPECT_EQ(ReadBytes(dir.path() / "multiline.dat.bak"), unreadable);
    TLineSettings saved;
    ::OpenDatFile(dir.File(u"multiline.dat"), saved);
    EXPECT_EQ(saved.Fmx, 120);
    EXPECT_EQ(saved.LinTbl[1].Comment, u"entered in the window");

    // Cancel saves nothing and keeps nothing.
    fs::remove(dir.path() / "multiline.dat.bak");
    WriteBytes(dir.path() / "multiline.dat", unreadable);
    TForm1 cancelled;
    ASSERT_EQ(cancelled.FormShow(dir.File(u"multiline.exe"), {}), 0);
    cancelled.FormClose(1, 1);
    EXPECT_EQ(ReadBytes(dir.path() / "multiline.dat"), unreadable);
    EXPECT_FALSE(fs::exists(dir.path() / "multiline.dat.bak"));
}

// OK saves at once (SaveOk), so that a save that fails leaves the window open: the previous
// file stays, nothing is marked as saved, and closing afterwards saves nothing. A save that
// works is not repeated when the window closes, so the .bak of a damaged file stays the
// damaged file.
TEST(Run, OkSavesAtOnceAndAFailedSaveChangesNothing) {
    TempDir dir("run");
    TLineSettings s;
    s.LinTbl[1].Comment = u"before";
    ASSERT_TRUE(::SaveDatFile(dir.File(u"multiline.dat"), s));
    // Damaged: one bit flipped in the mark.
    std::string damaged = ReadBytes(dir.path() / "multiline.dat");
    damaged[2] = static_cast<char>(damaged[2] ^ 0x01);
    WriteBytes(dir.path() / "multiline.dat", damaged);

    TForm1 form;
    ASSERT_EQ(form.FormShow(dir.File(u"multiline.exe"), {}), 0);
    ASSERT_TRUE(form.Kept.Damage.Mark);
    form.LinTbl[1].Comment = u"edited";
    platform::SetWriteFailureForTests(true);
    const TDatSave failed = form.SaveOk(120, 80);
    platform::SetWriteFailureForTests(false);
    EXPECT_EQ(failed, TDatSave::BackupFailed);  // the .bak is written first, and could not be
    EXPECT_FALSE(form.OKflag);
    EXPECT_EQ(ReadBytes(dir.path() / "multiline.dat"), damaged);
    EXPECT_EQ(form.LinTbl[1].Comment, u"edited");

    // Written, then saved: the damaged bytes kept, the edit saved.
    ASSERT_EQ(form.SaveOk(130, 90), TDatSave::Saved);
    EXPECT_TRUE(form.OKflag);
    const unsigned flushes = platform::FlushCountForTests();
    form.FormClose(1, 1);
    EXPECT_EQ(platform::FlushCountForTests(), flushes) << "saved again";
    EXPECT_EQ(ReadBytes(dir.path() / "multiline.dat.bak"), damaged);
    TLineSettings saved;
    ::OpenDatFile(dir.File(u"multiline.dat"), saved);
    EXPECT_EQ(saved.Fmx, 130);
    EXPECT_EQ(saved.LinTbl[1].Comment, u"edited");
    EXPECT_FALSE(saved.Kept.KeepsBackup());

    // A whole file whose save fails: the file as it was, and closing without OK saves nothing.
    TForm1 again;
    ASSERT_EQ(again.FormShow(dir.File(u"multiline.exe"), {}), 0);
    const std::string whole = ReadBytes(dir.path() / "multiline.dat");
    again.LinTbl[2].Comment = u"lost on purpose";
    platform::SetWriteFailureForTests(true);
    EXPECT_EQ(again.SaveOk(0, 0), TDatSave::WriteFailed);
    platform::SetWriteFailureForTests(false);
    again.FormClose(0, 0);
    EXPECT_EQ(ReadBytes(dir.path() / "multiline.dat"), whole);
}

TEST(Run, OkKeepsTheLinesOfALaterBuildByteForByte) {
    TempDir dir("run");
    TLineSettings s;
    s.LinTbl[2].EndCap = TCapKind::Arc;
    ASSERT_TRUE(::SaveDatFile(dir.File(u"multiline.dat"), s));
    std::string bytes = ReadBytes(dir.path() / "multiline.dat");
    const std::string marker = "[multiline extension 2]\r\n";
    const size_t at = bytes.find(marker);
    ASSERT_NE(at, std::string::npos);
    bytes.replace(at, marker.size(), "[multiline extension 4]\r\n");
    const std::string later = "new setting\r\n\xE6\x96\xB0\r\n\r\n";
    WriteBytes(dir.path() / "multiline.dat", bytes + later);

    TForm1 form;
    ASSERT_EQ(form.FormShow(dir.File(u"multiline.exe"), {}), 0);
    form.LinN = 2;
    form.OKflag = true;
    form.FormClose(50, 50);
    // The same bytes but for the current table's number.
    std::string expected = bytes + later;
    const std::string head =
        "\xEF\xBB\xBF"
        "50\r\n50\r\n1\r\n";
    ASSERT_EQ(expected.compare(0, head.size(), head), 0);
    expected.replace(0, head.size(),
                     "\xEF\xBB\xBF"
                     "50\r\n50\r\n2\r\n");
    EXPECT_EQ(ReadBytes(dir.path() / "multiline.dat"), expected);
}

// A mode-2 run whose current table draws no row tells the user so once (through the platform's
// notice, caught here) and still writes its reply as always; every other run tells nothing.
namespace {

std::vector<std::u16string> g_notices;

void CatchNotice(std::u16string_view title, std::u16string_view text) {
    g_notices.push_back(std::u16string(title) + u": " + std::u16string(text));
}

struct NoticeCase {
    const char* name;
    int current;  // the current table; 0: no settings file at all
    bool ticked;  // the current table's first row is drawn (otherwise it has values only)
    const char16_t* mode;
    const char16_t* named;  // the table the notice names, nullptr: no notice
};

TEST(Run, ModeTwoWithATableWithoutDrawnRowsNoticesOnceAndRepliesAsAlways) {
    const NoticeCase cases[] = {
        {"fresh install, mode 2", 0, false, u"2", u"線テーブル 1 "},
        {"unticked rows, mode 2", 3, false, u"2", u"線テーブル 3 "},
        {"a drawn row, mode 2", 3, true, u"2", nullptr},
        {"unticked rows, mode 1", 3, false, u"1", nullptr},
        {"unticked rows, mode 4", 3, false, u"4", nullptr},
    };
    const std::string exchange = Exchange({"hq", "hp1 0 0", "hp2 100 0", "hp3 100 50"});
    platform::SetNoticeHookForTests(&CatchNotice);
    for (const NoticeCase& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir("run");
        if (c.current != 0) {
            // Every other table draws, so that only the current one can be the reason.
            TLineSettings s;
            for (int t = 1; t <= kTableCount; ++t) {
                TLineItem& row = s.LinTbl[static_cast<size_t>(t)].pa[1];
                row.Flg = t != c.current || c.ticked;
                row.Kankaku = 5;
            }
            s.LinN = c.current;
            ASSERT_TRUE(::SaveDatFile(dir.File(u"multiline.dat"), s));
        }
        WriteBytes(dir.path() / "JWC_TEMP.TXT", exchange);
        g_notices.clear();
        ASSERT_EQ(RunTool(dir.File(u"multiline"), {c.mode}), c.mode[0] - u'0');
        const std::string reply = ReadBytes(dir.path() / "JWC_TEMP.TXT");
        if (c.named == nullptr) {
            EXPECT_TRUE(g_notices.empty());
            continue;
        }
        ASSERT_EQ(g_notices.size(), 1u);
        const std::u16string& notice = g_notices.front();
        EXPECT_EQ(notice.rfind(u"multiline: ", 0), 0u);
        EXPECT_NE(notice.find(c.named), std::u16string::npos);
        EXPECT_NE(notice.find(u"multiline-0.bat"), std::u16string::npos);
        // The reply is the one of a run that draws nothing: the layer commands alone.
        EXPECT_EQ(reply, Exchange({"lg0", "ly0"}));
    }
    platform::SetNoticeHookForTests(nullptr);
}

}  // namespace
