// The reply file: its lines, line ends, encodings, and what a failed write leaves behind.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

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

TEST(ReplyFile, FailedWriteDeletesTheExchangeFileAndReturnsNormally) {
    TempDir dir;
    const auto fn = dir.File(kReplyName);
    WriteBytes(dir.path() / "JWC_TEMP.TXT", "hp1 0 0\r\nhp2 100 0\r\n");
    TJGdata jg;
    jg.S_Line(0, 0, 100, 0);
    {
        WriteFailure failing;
        EXPECT_FALSE(jg.SaveTempFile(fn));
    }
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "JWC_TEMP.TXT"))
        << "the host must not read its own exchange file back as commands";
    EXPECT_EQ(jg.t_MemN, 1);

    // Without an old file the failure leaves nothing behind either.
    {
        WriteFailure failing;
        EXPECT_FALSE(jg.SaveTempFile(fn));
    }
    EXPECT_TRUE(std::filesystem::is_empty(dir.path()));

    // Writes work again once the failure is gone.
    EXPECT_TRUE(jg.SaveTempFile(fn));
    EXPECT_EQ(ReadBytes(dir.path() / "JWC_TEMP.TXT"), "0 0 100 0\r\n");
}

TEST(ReplyFile, FailedWriteKeepsAReplyAnotherRunHasWrittenMeanwhile) {
    // Two runs read the same exchange file; the other one's reply lands first, then this run's
    // write fails. Deleting the file now would throw the other run's reply away.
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

    // Its own exchange file, unchanged since it was read, is still deleted.
    WriteBytes(dir.path() / "JWC_TEMP.TXT", "hp1 0 0\r\n");
    TJGdata again;
    ASSERT_TRUE(again.OpenTempFile(fn));
    {
        WriteFailure failing;
        EXPECT_FALSE(again.SaveTempFile(fn));
    }
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "JWC_TEMP.TXT"));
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

TEST(ReplyFile, AReplyThatCannotBeWrittenInPlaceLeavesHqAlone) {
    // The exchange file can only be written in place, and the reply does not fit: the host must
    // find a reply that draws nothing there, never its own exchange file.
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
            EXPECT_FALSE(jg.SaveTempFile(fn));
        }
        EXPECT_EQ(ReadBytes(dir.path() / "JWC_TEMP.TXT"),
                  std::string(utf8 ? "\xEF\xBB\xBF" : "") + "hq\r\n");
        // Room enough: the reply itself.
        {
            FullDiskInAReadOnlyFolder roomy(100000);
            EXPECT_TRUE(jg.SaveTempFile(fn));
        }
        EXPECT_NE(ReadBytes(dir.path() / "JWC_TEMP.TXT").find("0 99 100 99\r\n"),
                  std::string::npos);
    }
}
