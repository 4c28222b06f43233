// Whole runs on a full disk (the platform's disk-room seam): the exchange file, which in mode 3
// holds the only copy of what the host erased, and the repeat snapshot are never lost; the user
// is told what happened instead.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/RunModes.h"
#include "common/TestSupport.h"
#include "platform/platform.h"
#include "settings/LineTables.h"

using testing_support::ReadBytes;
using testing_support::TempDir;
using testing_support::WriteBytes;
namespace fs = std::filesystem;

namespace {

std::vector<std::u16string> g_notices;

void CatchNotice(std::u16string_view title, std::u16string_view text) {
    g_notices.push_back(std::u16string(title) + u": " + std::u16string(text));
}

// The notice hook, the disk room and the Escape key, for the lifetime of the guard.
class Seams {
  public:
    Seams() {
        g_notices.clear();
        platform::SetNoticeHookForTests(&CatchNotice);
    }
    ~Seams() {
        platform::SetNoticeHookForTests(nullptr);
        platform::SetDiskRoomForTests(std::nullopt);
        platform::SetEscapeKeyOverride(std::nullopt);
    }
    Seams(const Seams&) = delete;
    Seams& operator=(const Seams&) = delete;
};

// Table 1 with seven rows, or with none drawn (a run then replies what it writes back alone).
void WriteSettings(const TempDir& dir, int rows) {
    TLineSettings s;
    s.LinN = 1;
    for (int r = 1; r <= 7; ++r) {
        TLineItem& row = s.LinTbl[1].pa[static_cast<size_t>(r)];
        row.Flg = r <= rows;
        row.Kankaku = 2.0 * r - 8;
        row.Col = r;
        row.MaruR = 3;
        row.GyakuR = 3;
    }
    ASSERT_TRUE(::SaveDatFile(dir.File(u"multiline.dat"), s));
}

// An exchange file as the host writes it for mode 3: its head, then a selection of lines along a
// zig-zag (written with a number form the reply writes longer when long is set).
std::string SelectionExchange(int lines, bool longNumbers = false) {
    std::string s =
        "hk 0\r\nhs 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1\r\nhzs 420 297\r\nlg0\r\nly1\r\n"
        "lc3\r\nlt1\r\n";
    for (int i = 0; i < lines; ++i) {
        // Long: the same zig-zag 1000 times larger, "3e4" where the reply writes "30000".
        const std::string e = longNumbers ? "e4" : "0";
        const std::string x1 = std::to_string(i) + e;
        const std::string x2 = std::to_string(i + 1) + e;
        const std::string y1 = i % 2 ? "5" + e : "0";
        const std::string y2 = i % 2 ? "0" : "5" + e;
        s += x1 + " " + y1 + " " + x2 + " " + y2 + "\r\n";
    }
    return s;
}

std::string PointsExchange() { return "hq\r\nhp1 0 0\r\nhp2 100 0\r\nhp3 100 50\r\nhp4 0 80\r\n"; }

// The reply of one run in a folder of its own with room as the disk has it.
std::string ReplyOf(const std::string& exchange, int rows, const char16_t* mode) {
    TempDir dir("full");
    WriteSettings(dir, rows);
    WriteBytes(dir.path() / "JWC_TEMP.TXT", exchange);
    RunTool(dir.File(u"multiline"), {mode});
    return ReadBytes(dir.path() / "JWC_TEMP.TXT");
}

std::vector<std::string> Names(const fs::path& dir) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

bool Mentions(const std::u16string& notice, std::u16string_view what) {
    return notice.find(what) != std::u16string::npos;
}

}  // namespace

TEST(FullDisk, ModeThreeWritesTheSelectionBackInItsPlaceWhenTheReplyDoesNotFit) {
    const std::string exchange = SelectionExchange(200);
    const std::string writeBack = ReplyOf(exchange, 0, u"3");
    ASSERT_LT(writeBack.size(), exchange.size());
    for (const char16_t* mode : {u"3", u"3r"}) {
        const std::string whole = ReplyOf(exchange, 7, mode);
        ASSERT_EQ(whole.rfind(writeBack, 0), 0u) << "the reply begins with the write-back";
        const size_t rooms[] = {
            0, 1, writeBack.size() / 2, writeBack.size(), whole.size() - 1, whole.size()};
        // In a folder where no file may be created the reply is held and written in place;
        // its failed write puts the selection back before the write-back goes over it.
        for (const bool readOnlyFolder : {false, true})
            for (const size_t room : rooms) {
                SCOPED_TRACE(std::to_string(room) + (mode[1] ? " 3r" : " 3") +
                             (readOnlyFolder ? " read-only folder" : ""));
                TempDir dir("full");
                WriteSettings(dir, 7);
                WriteBytes(dir.path() / "JWC_TEMP.TXT", exchange);
                Seams seams;
                platform::SetDiskRoomForTests(room);
                platform::SetTemporaryFileFailureForTests(readOnlyFolder);
                RunTool(dir.File(u"multiline"), {mode});
                platform::SetTemporaryFileFailureForTests(false);
                platform::SetDiskRoomForTests(std::nullopt);
                const std::string left = ReadBytes(dir.path() / "JWC_TEMP.TXT");
                EXPECT_EQ(Names(dir.path()),
                          (std::vector<std::string>{"JWC_TEMP.TXT", "multiline.dat"}));
                if (room >= whole.size()) {
                    EXPECT_EQ(left.rfind(writeBack, 0), 0u);
                    EXPECT_GT(left.size(), writeBack.size());
                    EXPECT_TRUE(g_notices.empty());
                    continue;
                }
                EXPECT_EQ(left, writeBack);
                ASSERT_EQ(g_notices.size(), 1u);
                EXPECT_TRUE(
                    Mentions(g_notices.front(), u"選択した図形だけを元どおりに書き戻しました"))
                    << testing_support::U8(g_notices.front());
            }
    }
}

TEST(FullDisk, ModeThreeLeavesTheExchangeFileWhenTheWriteBackIsLargerThanIt) {
    // The host's numbers are written shorter than the reply writes them: the write-back needs
    // more bytes than the file holds, so the file stays as the host wrote it.
    const std::string exchange = SelectionExchange(200, true);
    const std::string writeBack = ReplyOf(exchange, 0, u"3");
    ASSERT_GT(writeBack.size(), exchange.size());
    for (const size_t room : {size_t{0}, writeBack.size()}) {
        SCOPED_TRACE(room);
        TempDir dir("full");
        WriteSettings(dir, 7);
        WriteBytes(dir.path() / "JWC_TEMP.TXT", exchange);
        Seams seams;
        platform::SetDiskRoomForTests(room);
        RunTool(dir.File(u"multiline"), {u"3"});
        platform::SetDiskRoomForTests(std::nullopt);
        EXPECT_EQ(ReadBytes(dir.path() / "JWC_TEMP.TXT"), exchange);
        ASSERT_EQ(g_notices.size(), 1u);
        EXPECT_TRUE(Mentions(g_notices.front(), u"JWC_TEMP.TXT は元のままです"));
        EXPECT_EQ(Names(dir.path()), (std::vector<std::string>{"JWC_TEMP.TXT", "multiline.dat"}));
    }
}

TEST(FullDisk, EscapeDuringTheWriteBackLeavesTheExchangeFileAsItWas) {
    // The host reads back the selection it sent, and nothing new: nothing is told, the user
    // asked for it.
    const std::string exchange = SelectionExchange(200);
    TempDir dir("full");
    WriteSettings(dir, 7);
    WriteBytes(dir.path() / "JWC_TEMP.TXT", exchange);
    Seams seams;
    platform::SetEscapeKeyOverride(true);
    RunTool(dir.File(u"multiline"), {u"3"});
    EXPECT_EQ(ReadBytes(dir.path() / "JWC_TEMP.TXT"), exchange);
    EXPECT_TRUE(g_notices.empty());
    EXPECT_EQ(Names(dir.path()), (std::vector<std::string>{"JWC_TEMP.TXT", "multiline.dat"}));
}

TEST(FullDisk, ModesTwoAndFourKeepTheExchangeFileAndThePreviousSnapshot) {
    const std::string exchange = PointsExchange();
    for (const char16_t* mode : {u"2", u"4"}) {
        for (const size_t room : {size_t{0}, size_t{5}, size_t{60}}) {
            SCOPED_TRACE(std::to_string(room) + (mode[0] == u'2' ? " mode 2" : " mode 4"));
            TempDir dir("full");
            WriteSettings(dir, 7);
            // A snapshot of an earlier run along other points.
            WriteBytes(dir.path() / "JWC_TEMP.TXT", "hp1 0 0\r\nhp2 0 100\r\n");
            RunTool(dir.File(u"multiline"), {u"2"});
            const std::string snapshot = ReadBytes(dir.path() / "multiline.pre");
            ASSERT_FALSE(snapshot.empty());
            WriteBytes(dir.path() / "JWC_TEMP.TXT", exchange);
            Seams seams;
            platform::SetDiskRoomForTests(room);
            RunTool(dir.File(u"multiline"), {mode});
            platform::SetDiskRoomForTests(std::nullopt);
            EXPECT_EQ(ReadBytes(dir.path() / "JWC_TEMP.TXT"), exchange);
            EXPECT_EQ(ReadBytes(dir.path() / "multiline.pre"), snapshot);
            EXPECT_EQ(Names(dir.path()),
                      (std::vector<std::string>{"JWC_TEMP.TXT", "multiline.dat", "multiline.pre"}));
            ASSERT_EQ(g_notices.size(), 1u);
            EXPECT_TRUE(Mentions(g_notices.front(), u"JWC_TEMP.TXT は元のままです"));
            // Mode 2 could not keep its snapshot either, and says so in the same notice.
            EXPECT_EQ(Mentions(g_notices.front(), u"multiline.pre を書けなかった"),
                      mode[0] == u'2');
        }
    }
}

TEST(FullDisk, ModeTwoWhoseSnapshotAloneFailsRepliesAndSaysSo) {
    // Room for the reply but not for the snapshot written before it... the snapshot is written
    // first, so the room is taken by a snapshot that is larger than the reply: a run along two
    // points with seven rows writes a reply of some hundred bytes and a snapshot of kilobytes.
    const std::string exchange = "hp1 0 0\r\nhp2 100 0\r\n";
    const std::string reply = ReplyOf(exchange, 7, u"2");
    TempDir dir("full");
    WriteSettings(dir, 7);
    WriteBytes(dir.path() / "JWC_TEMP.TXT", exchange);
    RunTool(dir.File(u"multiline"), {u"2"});
    const std::string snapshot = ReadBytes(dir.path() / "multiline.pre");
    ASSERT_GT(snapshot.size(), reply.size());
    WriteBytes(dir.path() / "JWC_TEMP.TXT", exchange);
    WriteBytes(dir.path() / "multiline.pre", "earlier");
    Seams seams;
    platform::SetDiskRoomForTests(reply.size());
    RunTool(dir.File(u"multiline"), {u"2"});
    platform::SetDiskRoomForTests(std::nullopt);
    EXPECT_EQ(ReadBytes(dir.path() / "JWC_TEMP.TXT"), reply);
    EXPECT_EQ(ReadBytes(dir.path() / "multiline.pre"), "earlier");
    ASSERT_EQ(g_notices.size(), 1u);
    EXPECT_TRUE(Mentions(g_notices.front(), u"multiline.pre を書けなかった"));
    EXPECT_FALSE(Mentions(g_notices.front(), u"JWC_TEMP.TXT"));
}
