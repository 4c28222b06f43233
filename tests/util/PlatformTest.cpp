// The operating-system layer as the core uses it: whole-file access, atomic replacement, file
// tests, the ANSI code page, and paths with Japanese names. Also the file helpers of MyFunc.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "common/TestSupport.h"
#include "platform/platform.h"
#include "util/LineFile.h"
#include "util/MyFunc.h"

using testing_support::ReadBytes;
using testing_support::TempDir;
using testing_support::U16;
using testing_support::WriteBytes;
namespace fs = std::filesystem;

namespace {

struct WriteFailure {
    WriteFailure() { platform::SetWriteFailureForTests(true); }
    ~WriteFailure() { platform::SetWriteFailureForTests(false); }
};

using Names = std::vector<std::u16string>;

Names FileNames(const fs::path& folder) {
    Names names;
    for (const auto& e : fs::directory_iterator(folder)) {
        names.push_back(e.path().filename().u16string());
    }
    return names;
}

const std::string kBinary("\0\x01\xFF\xFE\r\n\x82\xA0 end", 12);

TEST(Platform, WriteAndReadWholeFiles) {
    TempDir dir;
    const std::u16string path = dir.File(u"bytes.bin");
    ASSERT_TRUE(platform::WriteFileBytes(path, kBinary));
    EXPECT_EQ(platform::ReadFileBytes(path), kBinary);
    ASSERT_TRUE(platform::WriteFileBytes(path, "x"));  // truncates
    EXPECT_EQ(platform::ReadFileBytes(path), "x");
    ASSERT_TRUE(platform::WriteFileBytes(path, ""));
    EXPECT_EQ(platform::ReadFileBytes(path), "");

    EXPECT_FALSE(platform::ReadFileBytes(dir.File(u"missing")).has_value());
    EXPECT_FALSE(platform::ReadFileBytes(u"").has_value());
    EXPECT_FALSE(platform::WriteFileBytes(u"", "x"));
    EXPECT_FALSE(
        platform::WriteFileBytes((dir.path() / "no-such-folder" / "f.txt").u16string(), "x"));
}

TEST(Platform, ReplaceFileBytesReplacesWholeAndLeavesNoTemporaryFile) {
    TempDir dir;
    WriteBytes(dir.path() / "target.txt", std::string(5000, 'o'));
    ASSERT_TRUE(platform::ReplaceFileBytes(dir.File(u"target.txt"), kBinary));
    EXPECT_EQ(ReadBytes(dir.path() / "target.txt"), kBinary);
    EXPECT_EQ(FileNames(dir.path()), Names{u"target.txt"});

    // A new file is created the same way.
    ASSERT_TRUE(platform::ReplaceFileBytes(dir.File(u"new.txt"), "n"));
    EXPECT_EQ(ReadBytes(dir.path() / "new.txt"), "n");
    EXPECT_EQ(FileNames(dir.path()).size(), 2u);
}

TEST(Platform, FailedReplaceKeepsTheOldFileByteForByte) {
    TempDir dir;
    WriteBytes(dir.path() / "target.txt", kBinary);
    {
        WriteFailure failing;
        EXPECT_FALSE(platform::ReplaceFileBytes(dir.File(u"target.txt"), "replacement"));
        EXPECT_FALSE(platform::WriteFileBytes(dir.File(u"target.txt"), "replacement"));
        EXPECT_FALSE(platform::ReplaceFileBytes(dir.File(u"other.txt"), "replacement"));
    }
    EXPECT_EQ(ReadBytes(dir.path() / "target.txt"), kBinary);
    EXPECT_EQ(FileNames(dir.path()), Names{u"target.txt"});

    // Writing works again once the failure is lifted.
    EXPECT_TRUE(platform::ReplaceFileBytes(dir.File(u"target.txt"), "replacement"));
    EXPECT_EQ(ReadBytes(dir.path() / "target.txt"), "replacement");
}

TEST(Platform, ReplacingAFolderFailsAndLeavesNoTemporaryFile) {
    TempDir dir;
    fs::create_directory(dir.path() / "folder");
    EXPECT_FALSE(platform::ReplaceFileBytes(dir.File(u"folder"), "x"));
    EXPECT_TRUE(fs::is_directory(dir.path() / "folder"));
    EXPECT_EQ(FileNames(dir.path()), Names{u"folder"});
}

TEST(Platform, FileExistsOnlyForFiles) {
    TempDir dir;
    WriteBytes(dir.path() / "f.txt", "x");
    fs::create_directory(dir.path() / "sub");
    EXPECT_TRUE(platform::FileExists(dir.File(u"f.txt")));
    EXPECT_FALSE(platform::FileExists(dir.File(u"sub")));
    EXPECT_FALSE(platform::FileExists(dir.File(u"missing.txt")));
    EXPECT_FALSE(platform::FileExists(u""));
    EXPECT_TRUE(ExistsFile(dir.File(u"f.txt")));
    EXPECT_FALSE(ExistsFile(dir.File(u"sub")));
    EXPECT_FALSE(ExistsFile(u""));
}

TEST(Platform, RemoveFilePath) {
    TempDir dir;
    WriteBytes(dir.path() / "f.txt", "x");
    WriteBytes(dir.path() / "g.txt", "x");
    fs::create_directory(dir.path() / "sub");
    EXPECT_TRUE(platform::RemoveFilePath(dir.File(u"f.txt")));
    EXPECT_FALSE(fs::exists(dir.path() / "f.txt"));
    EXPECT_FALSE(platform::RemoveFilePath(dir.File(u"f.txt")));  // gone already
    EXPECT_FALSE(platform::RemoveFilePath(dir.File(u"sub")));
    EXPECT_TRUE(fs::is_directory(dir.path() / "sub"));
    EXPECT_FALSE(platform::RemoveFilePath(u""));

    EXPECT_TRUE(RemoveFile(dir.File(u"g.txt")));
    EXPECT_FALSE(fs::exists(dir.path() / "g.txt"));
    EXPECT_FALSE(RemoveFile(dir.File(u"g.txt")));
    EXPECT_FALSE(RemoveFile(dir.File(u"sub")));
    EXPECT_FALSE(RemoveFile(u""));
}

TEST(Platform, JapaneseFolderAndFileNames) {
    TempDir dir;
    const fs::path folder = dir.path() / fs::path(u8"図面");
    ASSERT_TRUE(fs::create_directory(folder));
    const std::u16string path = (folder / fs::path(u8"線種表.dat")).u16string();

    ASSERT_TRUE(platform::WriteFileBytes(path, "abc"));
    EXPECT_TRUE(fs::is_regular_file(folder / fs::path(u8"線種表.dat")));
    EXPECT_EQ(platform::ReadFileBytes(path), "abc");
    EXPECT_TRUE(platform::FileExists(path));

    ASSERT_TRUE(SaveLines(path, {u"多重線", u"1.5"}, true));
    std::vector<std::u16string> lines;
    ASSERT_TRUE(LoadLines(path, lines));
    EXPECT_EQ(lines, (std::vector<std::u16string>{u"多重線", u"1.5"}));
    EXPECT_EQ(FileNames(folder).size(), 1u);

    EXPECT_TRUE(platform::RemoveFilePath(path));
    EXPECT_FALSE(platform::FileExists(path));
    EXPECT_TRUE(fs::is_empty(folder));
}

TEST(Platform, AnsiCodePageIsShiftJis) {
    using namespace std::string_literals;
    EXPECT_EQ(platform::DecodeAnsi("\x82\xA0"s), u"あ");
    EXPECT_EQ(platform::DecodeAnsi("abc 1.5\r\n"s), u"abc 1.5\r\n");
    EXPECT_EQ(platform::DecodeAnsi("\xB1\x95\x5C\x8E\xA6"s), u"ｱ表示");
    EXPECT_EQ(platform::DecodeAnsi(""s), u"");
    EXPECT_EQ(platform::EncodeAnsi(u"あｱ表示 x"), "\x82\xA0\xB1\x95\x5C\x8E\xA6 x"s);
    EXPECT_EQ(platform::EncodeAnsi(u""), ""s);
}

TEST(Platform, UndecodableAnsiBytesBecomeReplacementCharacters) {
    using namespace std::string_literals;
    // A lead byte with nothing after it cannot be decoded; the text before it stays.
    EXPECT_EQ(platform::DecodeAnsi("a\x82\xA0z\x82"s), u"aあz\uFFFD");
}

TEST(Platform, CharactersOutsideTheAnsiCodePageBecomeQuestionMarks) {
    // Thai and an emoji have no place (and no near equivalent) in Shift-JIS.
    for (const char* c : {"\xE0\xB8\x81", "\xF0\x9F\x98\x80"}) {
        const std::string out = platform::EncodeAnsi(u"a" + U16(c) + u"b");
        ASSERT_GE(out.size(), 3u) << c;
        EXPECT_EQ(out.front(), 'a');
        EXPECT_EQ(out.back(), 'b');
        EXPECT_EQ(out.substr(1, out.size() - 2).find_first_not_of('?'), std::string::npos) << out;
    }
    EXPECT_EQ(platform::EncodeAnsi(U16("x\xC4\x80y")).size(), 3u);  // U+0100: one byte at most
}

}  // namespace
