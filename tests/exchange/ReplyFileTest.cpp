// The reply file: its lines, line ends, encodings, and what a failed write leaves behind.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "common/TestSupport.h"
#include "exchange/JwwGaibu.h"
#include "platform/platform.h"

using testing_support::ReadBytes;
using testing_support::TempDir;
using testing_support::U16;
using testing_support::WriteBytes;

namespace {

const std::u16string kReplyName = u"JWC_TEMP.TXT";

// Makes every file write fail for the lifetime of the guard.
class WriteFailure {
  public:
    WriteFailure() { platform::SetWriteFailureForTests(true); }
    ~WriteFailure() { platform::SetWriteFailureForTests(false); }
    WriteFailure(const WriteFailure&) = delete;
    WriteFailure& operator=(const WriteFailure&) = delete;
};

// A folder in which files may be changed but not created, on a disk with room for so many
// bytes of new content, for the lifetime of the guard.
class FullDiskInAReadOnlyFolder {
  public:
    explicit FullDiskInAReadOnlyFolder(size_t room) {
        platform::SetTemporaryFileFailureForTests(true);
        platform::SetDiskRoomForTests(room);
    }
    ~FullDiskInAReadOnlyFolder() {
        platform::SetTemporaryFileFailureForTests(false);
        platform::SetDiskRoomForTests(std::nullopt);
    }
    FullDiskInAReadOnlyFolder(const FullDiskInAReadOnlyFolder&) = delete;
    FullDiskInAReadOnlyFolder& operator=(const FullDiskInAReadOnlyFolder&) = delete;
};

}  // namespace

TEST(ReplyFile, EmptyBufferWritesHq) {
    TempDir dir;
    const auto fn = dir.File(kReplyName);
    TJGdata jg;
    EXPECT_TRUE(jg.SaveTempFile(fn));
    EXPECT_EQ(ReadBytes(dir.path() / "JWC_TEMP.TXT"), "hq\r\n");

    // A buffer that was discarded counts as empty.
    jg.SendMem(u"0 0 1 1");
    jg.StopJwwGaibu();
    jg.MojiCode = true;
    EXPECT_TRUE(jg.SaveTempFile(fn));
    EXPECT_EQ(ReadBytes(dir.path() / "JWC_TEMP.TXT"), "\xEF\xBB\xBFhq\r\n");
}

TEST(ReplyFile, WritesEveryLineWithCrLfAndReplacesTheExchangeFile) {
    TempDir dir;
    const auto fn = dir.File(kReplyName);
    WriteBytes(dir.path() / "JWC_TEMP.TXT",
               std::string(5000, 'x') + "\r\nhp1 0 0\r\nlong exchange file\r\n");
    TJGdata jg;
    jg.S_LGrp(1);
    jg.S_Text(0, 0, 0, 1, 0, u" ends with a quote\"");
    jg.S_Line(0, 0, 10, 0);
    jg.SendMem(u"");
    EXPECT_TRUE(jg.SaveTempFile(fn));
    EXPECT_EQ(ReadBytes(dir.path() / "JWC_TEMP.TXT"),
              "lg1\r\nch 0 0 1 0 \" ends with a quote\"\r\n0 0 10 0\r\n\r\n");
    EXPECT_EQ(jg.t_MemN, 4) << "writing keeps the buffer";
}

TEST(ReplyFile, EncodingFollowsMojiCode) {
    const std::u16string font = U16("<ＭＳ ゴシック>");
    struct Case {
        bool mojiCode;
        std::string expected;
    };
    const Case cases[] = {
        {true, "\xEF\xBB\xBF" + std::string("cn\"$") +
                   "<\xEF\xBC\xAD\xEF\xBC\xB3 "
                   "\xE3\x82\xB4\xE3\x82\xB7\xE3\x83\x83"
                   "\xE3\x82\xAF>\r\n"},
        // The host's ANSI code page (932): full-width letters and katakana as double bytes.
        {false, "cn\"$<\x82\x6C\x82\x72 \x83\x53\x83\x56\x83\x62\x83\x4E>\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mojiCode ? "UTF-8" : "ANSI");
        TempDir dir;
        TJGdata jg;
        jg.MojiCode = c.mojiCode;
        jg.S_Font(font);
        EXPECT_TRUE(jg.SaveTempFile(dir.File(kReplyName)));
        EXPECT_EQ(ReadBytes(dir.path() / "JWC_TEMP.TXT"), c.expected);
    }
}

TEST(ReplyFile, FailedWriteLeavesTheExchangeFileAsItWasAndReturnsNormally) {
    // The exchange file may hold the only copy of what the host erased (mode 3): a reply that
    // cannot be written leaves it untouched, streamed or held.
    for (const bool streamed : {false, true}) {
        SCOPED_TRACE(streamed ? "streamed" : "held");
        TempDir dir;
        const auto fn = dir.File(kReplyName);
        const std::string exchange = "hp1 0 0\r\nhp2 100 0\r\n0 0 100 0\r\n";
        WriteBytes(dir.path() / "JWC_TEMP.TXT", exchange);
        TJGdata jg;
        ASSERT_TRUE(jg.OpenTempFile(fn));
        {
            WriteFailure failing;
            EXPECT_FALSE(streamed && jg.BeginReply(fn));
            jg.S_Line(0, 0, 100, 0);
            EXPECT_FALSE(jg.SaveTempFile(fn));
        }
        EXPECT_EQ(ReadBytes(dir.path() / "JWC_TEMP.TXT"), exchange);
        EXPECT_EQ(jg.t_MemN, 1);

        // Without an old file the failure leaves nothing behind.
        std::filesystem::remove(dir.path() / "JWC_TEMP.TXT");
        {
            WriteFailure failing;
            EXPECT_FALSE(jg.SaveTempFile(fn));
        }
        EXPECT_TRUE(std::filesystem::is_empty(dir.path()));

        // Writes work again once the failure is gone.
        EXPECT_TRUE(jg.SaveTempFile(fn));
        EXPECT_EQ(ReadBytes(dir.path() / "JWC_TEMP.TXT"), "0 0 100 0\r\n");
    }
}

TEST(ReplyFile, FailedWriteKeepsAReplyAnotherRunHasWrittenMeanwhile) {
    // Two runs read the same exchange file; the other one's reply lands first, then this run's
    // write fails: the other run's reply stays.
    TempDir dir;
    const auto fn = dir.File(kReplyName);
    WriteBytes(dir.path() / "JWC_TEMP.TXT", "hp1 0 0\r\nhp2 100 0\r\n");
    TJGdata jg;
    ASSERT_TRUE(jg.OpenTempFile(fn));
    ASSERT_TRUE(platform::ReplaceFileBytes(fn, "lg0\r\nly0\r\n", platform::kScratch));
    jg.S_Line(0, 0, 100, 0);
    {
        WriteFailure failing;
        EXPECT_FALSE(jg.SaveTempFile(fn));
    }
    EXPECT_EQ(ReadBytes(dir.path() / "JWC_TEMP.TXT"), "lg0\r\nly0\r\n");
}

TEST(ReplyFile, PathThatIsAFolderFailsAndLeavesTheFolder) {
    TempDir dir;
    std::filesystem::create_directory(dir.path() / "JWC_TEMP.TXT");
    std::filesystem::path inner = dir.path() / "JWC_TEMP.TXT" / "keep.txt";
    WriteBytes(inner, "keep");
    TJGdata jg;
    jg.S_Line(0, 0, 1, 0);
    EXPECT_FALSE(jg.SaveTempFile(dir.File(kReplyName)));
    EXPECT_TRUE(std::filesystem::is_directory(dir.path() / "JWC_TEMP.TXT"));
    EXPECT_EQ(ReadBytes(inner), "keep");
    // No temporary file is left beside it.
    int entries = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir.path())) {
        ++entries;
    }
    EXPECT_EQ(entries, 1);
}

TEST(ReplyFile, MissingFolderFailsWithoutCreatingIt) {
    TempDir dir;
    TJGdata jg;
    const std::u16string fn =
        dir.File(u"missing") +
        std::u16string(1, static_cast<char16_t>(std::filesystem::path::preferred_separator)) +
        kReplyName;
    EXPECT_FALSE(jg.SaveTempFile(fn));
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "missing"));
}

TEST(ReplyFile, AReplyThatCannotBeWrittenInPlaceLeavesTheExchangeFile) {
    // The exchange file can only be written in place, and the reply does not fit: the file gets
    // its old bytes back, in the room that emptying it gave back.
    for (const bool utf8 : {false, true}) {
        SCOPED_TRACE(utf8 ? "UTF-8" : "ANSI");
        TempDir dir;
        const auto fn = dir.File(kReplyName);
        const std::string exchange =
            std::string(utf8 ? "\xEF\xBB\xBF" : "") + "hp1 0 0\r\nhp2 100 0\r\nhp3 100 100\r\n";
        WriteBytes(dir.path() / "JWC_TEMP.TXT", exchange);
        TJGdata jg;
        ASSERT_TRUE(jg.OpenTempFile(fn));
        ASSERT_EQ(jg.MojiCode, utf8);
        for (int i = 0; i < 100; ++i) jg.S_Line(0, i, 100, i);
        {
            FullDiskInAReadOnlyFolder full(exchange.size());
            EXPECT_FALSE(jg.BeginReply(fn)) << "no temporary file: the reply is held";
            EXPECT_FALSE(jg.SaveTempFile(fn));
        }
        EXPECT_EQ(ReadBytes(dir.path() / "JWC_TEMP.TXT"), exchange);
        // Room enough: the reply itself.
        {
            FullDiskInAReadOnlyFolder roomy(100000);
            EXPECT_TRUE(jg.SaveTempFile(fn));
        }
        EXPECT_NE(ReadBytes(dir.path() / "JWC_TEMP.TXT").find("0 99 100 99\r\n"),
                  std::string::npos);
    }
}

// ---- A reply streamed to its file as it is produced ----

namespace {

// The names in the folder.
std::vector<std::string> Names(const std::filesystem::path& dir) {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir))
        names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Many lines, a few of them beyond ASCII, so that the reply runs over several blocks.
void ManyLines(TJGdata& jg, int n) {
    for (int i = 0; i < n; ++i) {
        if (i % 5000 == 0) jg.S_Text(0, i, 0, 1, 0, U16("文字 ") + std::u16string(1, u'0' + i % 7));
        jg.S_Line(0, i, 100, i);
    }
}

}  // namespace

TEST(ReplyFile, AStreamedReplyHoldsTheBytesOfAHeldOne) {
    struct Case {
        const char* name;
        void (*fill)(TJGdata&);
    };
    const Case cases[] = {
        {"no line: hq", [](TJGdata&) {}},
        {"a few lines", [](TJGdata& jg) { ManyLines(jg, 3); }},
        {"blocks written out, text in the code page", [](TJGdata& jg) { ManyLines(jg, 400000); }},
        {"discarded after blocks were written out, then more",
         [](TJGdata& jg) {
             ManyLines(jg, 100000);
             jg.StopJwwGaibu();
             ManyLines(jg, 7);
         }},
        {"discarded at the end: hq",
         [](TJGdata& jg) {
             ManyLines(jg, 100000);
             jg.StopJwwGaibu();
         }},
        {"a lone surrogate", [](TJGdata& jg) {
             ManyLines(jg, 20000);
             jg.S_Text(0, 0, 0, 1, 0, std::u16string(u"a") + char16_t(0xD800) + u"b");
         }}};
    for (const Case& c : cases) {
        for (const bool utf8 : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (utf8 ? ", UTF-8" : ", ANSI"));
            TempDir dir;
            TJGdata held;
            held.MojiCode = utf8;
            c.fill(held);
            ASSERT_TRUE(held.SaveTempFile(dir.File(u"held.txt")));
            TJGdata streamed;
            streamed.MojiCode = utf8;
            ASSERT_TRUE(streamed.BeginReply(dir.File(kReplyName)));
            c.fill(streamed);
            EXPECT_EQ(streamed.t_MemN, held.t_MemN);
            ASSERT_TRUE(streamed.SaveTempFile(dir.File(kReplyName)));
            EXPECT_EQ(ReadBytes(dir.path() / "JWC_TEMP.TXT"), ReadBytes(dir.path() / "held.txt"));
            EXPECT_EQ(Names(dir.path()), (std::vector<std::string>{"JWC_TEMP.TXT", "held.txt"}));
        }
    }
}

TEST(ReplyFile, AStreamedReplyKeepsOnlyItsLastBlock) {
    TempDir dir;
    TJGdata jg;
    ASSERT_TRUE(jg.BeginReply(dir.File(kReplyName)));
    ManyLines(jg, 1000000);
    EXPECT_EQ(jg.t_Mem.Count(), 1000200u);
    EXPECT_EQ(jg.t_Mem.Line(0), u"") << "written out";
    EXPECT_EQ(jg.t_Mem.Line(jg.t_Mem.Count() - 1), u"0 999999 100 999999");
    // Line slots for the lines held (one block of 4 MB at most), not for every line.
    EXPECT_LT(jg.t_Mem.SlotCapacity(), jg.t_Mem.Count() / 2);
    // The bytes so far: what went out and what is held.
    const uint64_t bytes = jg.t_Mem.FileBytes(false);
    ASSERT_TRUE(jg.SaveTempFile(dir.File(kReplyName)));
    EXPECT_EQ(std::filesystem::file_size(dir.path() / "JWC_TEMP.TXT"), bytes);
}

TEST(ReplyFile, AStreamedReplyThatCannotBeWrittenLeavesTheExchangeFile) {
    // A full disk (room for that many bytes of the reply), or a run killed after that many:
    // the exchange file stays as it was; only the killed run leaves its temporary file.
    const std::string exchange = "hp1 0 0\r\nhp2 100 0\r\n0 0 100 0\r\n";
    std::string whole;
    {
        TempDir dir;
        TJGdata jg;
        ManyLines(jg, 50000);
        ASSERT_TRUE(jg.SaveTempFile(dir.File(kReplyName)));
        whole = ReadBytes(dir.path() / "JWC_TEMP.TXT");
    }
    struct Case {
        size_t room;
        bool killed;
    };
    const Case cases[] = {
        {0, false},   {10, false}, {70000, false}, {whole.size() - 1, false}, {whole.size(), false},
        {70000, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.room) + (c.killed ? " killed" : ""));
        TempDir dir;
        const auto fn = dir.File(kReplyName);
        WriteBytes(dir.path() / "JWC_TEMP.TXT", exchange);
        TJGdata jg;
        ASSERT_TRUE(jg.OpenTempFile(fn));
        if (c.killed) {
            platform::SetInterruptionForTests(c.room);
        } else {
            platform::SetDiskRoomForTests(c.room);
        }
        ASSERT_TRUE(jg.BeginReply(fn));
        ManyLines(jg, 50000);
        const bool written = jg.SaveTempFile(fn);
        platform::SetInterruptionForTests(std::nullopt);
        platform::SetDiskRoomForTests(std::nullopt);
        const bool fits = !c.killed && c.room >= whole.size();
        EXPECT_EQ(written, fits);
        EXPECT_EQ(ReadBytes(dir.path() / "JWC_TEMP.TXT"), fits ? whole : exchange);
        if (c.killed) {
            EXPECT_EQ(ReadBytes(dir.path() / "JWC_TEMP.TXT.tmp"), whole.substr(0, c.room));
        } else {
            EXPECT_EQ(Names(dir.path()), std::vector<std::string>{"JWC_TEMP.TXT"});
        }
    }
}

TEST(ReplyFile, AReplyInPlaceGoesOverTheFileAndNeverPastIt) {
    const std::string exchange = "hk 0\r\nhp1 0 0\r\nlg0\r\nly1\r\n0 0 100 0\r\n";
    struct Case {
        int lines;
        bool written;
    };
    // "0 0 100 0" is 11 bytes with its CR LF: two fit in the 36 bytes, four do not.
    for (const Case c : {Case{2, true}, Case{4, false}}) {
        SCOPED_TRACE(c.lines);
        TempDir dir;
        const auto fn = dir.File(kReplyName);
        WriteBytes(dir.path() / "JWC_TEMP.TXT", exchange);
        TJGdata jg;
        FullDiskInAReadOnlyFolder full(0);  // no room and no new file: in place needs neither
        ASSERT_TRUE(jg.BeginReply(fn, true));
        for (int i = 0; i < c.lines; ++i) jg.S_Line(0, 0, 100, 0);
        EXPECT_EQ(jg.SaveTempFile(fn), c.written);
        if (c.written) {
            EXPECT_EQ(ReadBytes(dir.path() / "JWC_TEMP.TXT"), "0 0 100 0\r\n0 0 100 0\r\n");
        }
        EXPECT_EQ(Names(dir.path()), std::vector<std::string>{"JWC_TEMP.TXT"});
    }
}
