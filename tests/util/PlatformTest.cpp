// The operating-system layer as the core uses it: whole-file access, atomic replacement, file
// tests, the ANSI code page, and paths with Japanese names. Also the file helpers of MyFunc.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#if defined(_WIN32)
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#endif

#include <chrono>
#include <thread>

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

// A folder in which files may be changed but not created.
struct NoNewFiles {
    NoNewFiles() { platform::SetTemporaryFileFailureForTests(true); }
    ~NoNewFiles() { platform::SetTemporaryFileFailureForTests(false); }
};

// A replacement that stops after so many bytes of its new content, as a process killed there.
struct Interruption {
    explicit Interruption(size_t afterBytes) { platform::SetInterruptionForTests(afterBytes); }
    ~Interruption() { platform::SetInterruptionForTests(std::nullopt); }
};

// A disk with room for so many bytes of a replacement's new content.
struct DiskRoom {
    explicit DiskRoom(size_t bytes) { platform::SetDiskRoomForTests(bytes); }
    ~DiskRoom() { platform::SetDiskRoomForTests(std::nullopt); }
};

// A short wait for the lock of another run, so that giving up is quick.
struct ShortLockWait {
    ShortLockWait() { platform::SetLockWaitForTests(std::chrono::milliseconds(200)); }
    ~ShortLockWait() { platform::SetLockWaitForTests(std::nullopt); }
};

// A file held as a live run holds its temporary file: open and locked (natively), open without
// sharing (Windows). Another open file description in this process stands for the other run.
class Held {
  public:
    explicit Held(const std::filesystem::path& p) {
#if defined(_WIN32)
        h_ = ::CreateFileW(p.wstring().c_str(), GENERIC_WRITE, 0, nullptr, OPEN_ALWAYS,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
        ok_ = h_ != INVALID_HANDLE_VALUE;
#else
        fd_ = ::open(p.c_str(), O_WRONLY | O_CREAT, 0600);
        ok_ = fd_ >= 0 && ::flock(fd_, LOCK_EX | LOCK_NB) == 0;
#endif
    }
    ~Held() { Release(); }
    Held(const Held&) = delete;
    Held& operator=(const Held&) = delete;
    bool ok() const { return ok_; }
    void Release() {
#if defined(_WIN32)
        if (h_ != INVALID_HANDLE_VALUE) ::CloseHandle(h_);
        h_ = INVALID_HANDLE_VALUE;
#else
        if (fd_ >= 0) ::close(fd_);
        fd_ = -1;
#endif
    }

  private:
#if defined(_WIN32)
    HANDLE h_ = INVALID_HANDLE_VALUE;
#else
    int fd_ = -1;
#endif
    bool ok_ = false;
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

#if !defined(_WIN32)
// Whether it is flushed or not (a file that is not is swapped in rather than renamed over the
// old one), a replacement does what a rename does: the name gets the new bytes with the old
// file's permissions, another hard link keeps the old file, a symbolic link is replaced by the
// file and its destination left alone, and a target locked by another run is replaced too.
TEST(Platform, EveryModeReplacesTheTargetAsARenameWould) {
    const platform::ReplaceMode modes[] = {platform::kLasting, platform::kTransient,
                                           platform::kScratch};
    for (const platform::ReplaceMode mode : modes) {
        const std::string what = mode.flush ? "flushed" : "not flushed";
        TempDir dir;
        const fs::path target = dir.path() / "target.txt";
        WriteBytes(target, "old");
        ::chmod(target.c_str(), 0640);
        fs::create_hard_link(target, dir.path() / "other.txt");
        ASSERT_TRUE(platform::ReplaceFileBytes(target.u16string(), kBinary, mode)) << what;
        EXPECT_EQ(ReadBytes(target), kBinary) << what;
        EXPECT_EQ(fs::status(target).permissions() & fs::perms::all,
                  fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read)
            << what;
        EXPECT_EQ(ReadBytes(dir.path() / "other.txt"), "old") << what;
        Names names = FileNames(dir.path());
        std::sort(names.begin(), names.end());
        EXPECT_EQ(names, (Names{u"other.txt", u"target.txt"})) << what;

        WriteBytes(dir.path() / "real.txt", "destination");
        fs::create_symlink(dir.path() / "real.txt", dir.path() / "link.txt");
        ASSERT_TRUE(platform::ReplaceFileBytes(dir.File(u"link.txt"), "new", mode)) << what;
        EXPECT_FALSE(fs::is_symlink(dir.path() / "link.txt")) << what;
        EXPECT_EQ(ReadBytes(dir.path() / "link.txt"), "new") << what;
        EXPECT_EQ(ReadBytes(dir.path() / "real.txt"), "destination") << what;

        Held lockedTarget(target);
        ASSERT_TRUE(lockedTarget.ok());
        ASSERT_TRUE(platform::ReplaceFileBytes(target.u16string(), "again", mode)) << what;
        EXPECT_EQ(ReadBytes(target), "again") << what;
        EXPECT_FALSE(fs::exists(dir.path() / "target.txt.tmp")) << what;
    }
}
#endif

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

TEST(Platform, LeftoverTemporaryFileOfACrashIsReplacedByTheNextWrite) {
    // A run that ends between creating its temporary file and renaming it leaves the target's
    // temporary file behind, under its one fixed name. The next replacement of that target takes
    // the name over, so the leftover goes, however many runs crashed before.
    TempDir dir;
    const std::u16string target = dir.File(u"JWC_TEMP.TXT");
    WriteBytes(dir.path() / "JWC_TEMP.TXT", "exchange");
    for (int run = 0; run < 3; ++run) {
        WriteBytes(dir.path() / "JWC_TEMP.TXT.tmp", std::string(100000 + run, 'c'));
        ASSERT_TRUE(platform::ReplaceFileBytes(target, "reply " + std::to_string(run))) << run;
        EXPECT_EQ(ReadBytes(dir.path() / "JWC_TEMP.TXT"), "reply " + std::to_string(run));
        EXPECT_EQ(FileNames(dir.path()), Names{u"JWC_TEMP.TXT"}) << run;
    }

    // The same for a target that does not exist yet.
    WriteBytes(dir.path() / "multiline.pre.tmp", "half a snapshot");
    ASSERT_TRUE(platform::ReplaceFileBytes(dir.File(u"multiline.pre"), "snapshot"));
    EXPECT_EQ(ReadBytes(dir.path() / "multiline.pre"), "snapshot");
    EXPECT_FALSE(fs::exists(dir.path() / "multiline.pre.tmp"));
}

TEST(Platform, ReplacementTriesNoTemporaryNameButItsOwn) {
    // While the fixed temporary name is blocked by a folder, no other name is tried: an
    // existing target is written in place, a missing one is not written, and the folder holds
    // no new entry.
    TempDir dir;
    WriteBytes(dir.path() / "multiline.dat", "old settings");
    fs::create_directory(dir.path() / "multiline.dat.tmp");
    fs::create_directory(dir.path() / "multiline.pre.tmp");
    EXPECT_TRUE(platform::ReplaceFileBytes(dir.File(u"multiline.dat"), "new settings"));
    EXPECT_EQ(ReadBytes(dir.path() / "multiline.dat"), "new settings");
    EXPECT_FALSE(platform::ReplaceFileBytes(dir.File(u"multiline.pre"), "snapshot"));
    Names names = FileNames(dir.path());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (Names{u"multiline.dat", u"multiline.dat.tmp", u"multiline.pre.tmp"}));
    EXPECT_TRUE(fs::is_directory(dir.path() / "multiline.dat.tmp"));
}

TEST(Platform, WithoutRightToCreateFilesAnExistingTargetIsWrittenInPlace) {
    TempDir dir;
    WriteBytes(dir.path() / "JWC_TEMP.TXT", std::string(70000, 'x'));  // longer than the reply
    WriteBytes(dir.path() / "short.txt", "ab");
    fs::create_directory(dir.path() / "folder");
    {
        NoNewFiles noNewFiles;
        EXPECT_TRUE(platform::ReplaceFileBytes(dir.File(u"JWC_TEMP.TXT"), kBinary));
        EXPECT_TRUE(platform::ReplaceFileBytes(dir.File(u"short.txt"), std::string(70000, 'y')));
        // Nothing to write over: no file, and no folder replaced.
        EXPECT_FALSE(platform::ReplaceFileBytes(dir.File(u"missing.txt"), "x"));
        EXPECT_FALSE(platform::ReplaceFileBytes(dir.File(u"folder"), "x"));
        // A failing write is still a failure.
        WriteFailure failing;
        EXPECT_FALSE(platform::ReplaceFileBytes(dir.File(u"short.txt"), "z"));
    }
    EXPECT_EQ(ReadBytes(dir.path() / "JWC_TEMP.TXT"), kBinary);
    EXPECT_EQ(ReadBytes(dir.path() / "short.txt"), std::string(70000, 'y'));
    Names names = FileNames(dir.path());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (Names{u"JWC_TEMP.TXT", u"folder", u"short.txt"}));
    EXPECT_TRUE(fs::is_directory(dir.path() / "folder"));

    // The reply of the store takes the same way: SaveLines writes the lines over the file.
    {
        NoNewFiles noNewFiles;
        ASSERT_TRUE(SaveLines(dir.File(u"JWC_TEMP.TXT"), {u"lg0", u"ly0"}, true));
    }
    EXPECT_EQ(ReadBytes(dir.path() / "JWC_TEMP.TXT"), "\xEF\xBB\xBFlg0\r\nly0\r\n");
}

TEST(Platform, AWriteInPlaceKilledOnTheWayLeavesAPrefixOfTheNewBytes) {
    // The exchange file is longer than the reply: a reply written over it and cut afterwards
    // would, killed in between, be followed by the rest of the host's file.
    const std::string exchange = "hp1 0 0\r\n" + std::string(6000, 'e');
    std::string reply = "lg0\r\nly0\r\n";
    for (int i = 0; i < 100; ++i) reply += "0 5 95 5\r\n";
    for (const size_t cut : {size_t{0}, size_t{1}, size_t{400}, reply.size() - 1, reply.size()}) {
        SCOPED_TRACE(cut);
        TempDir dir;
        WriteBytes(dir.path() / "JWC_TEMP.TXT", exchange);
        {
            NoNewFiles noNewFiles;
            Interruption killed(cut);
            EXPECT_FALSE(
                platform::ReplaceFileBytes(dir.File(u"JWC_TEMP.TXT"), reply, platform::kScratch));
        }
        EXPECT_EQ(ReadBytes(dir.path() / "JWC_TEMP.TXT"), reply.substr(0, cut));
        EXPECT_EQ(FileNames(dir.path()), Names{u"JWC_TEMP.TXT"});
    }
}

TEST(Platform, OnAFullDiskAWriteInPlaceLeavesTheOldBytes) {
    // The folder refuses new files and the disk has room for less than the reply: the write in
    // place fails half way. The file then holds its old bytes again (the exchange file is the
    // only copy of what the host erased).
    const std::string exchange = "hp1 0 0\r\nhp2 100 0\r\n" + std::string(300, 'e');
    std::string reply;
    for (int i = 0; i < 200; ++i) reply += "0 5 95 5\r\n";
    struct Case {
        const char* what;
        platform::ReplaceMode mode;
        std::string left;
    };
    const std::vector<Case> cases = {
        {"reply", platform::kScratch, exchange},
        {"settings", platform::kLasting, exchange},
        {"snapshot", platform::kTransient, exchange},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        WriteBytes(dir.path() / "JWC_TEMP.TXT", exchange);
        {
            NoNewFiles noNewFiles;
            DiskRoom full(exchange.size());
            EXPECT_FALSE(platform::ReplaceFileBytes(dir.File(u"JWC_TEMP.TXT"), reply, c.mode));
        }
        EXPECT_EQ(ReadBytes(dir.path() / "JWC_TEMP.TXT"), c.left);
        EXPECT_EQ(FileNames(dir.path()), Names{u"JWC_TEMP.TXT"});
        // With room for it the reply is written, the fallback unused.
        {
            NoNewFiles noNewFiles;
            DiskRoom room(reply.size());
            EXPECT_TRUE(platform::ReplaceFileBytes(dir.File(u"JWC_TEMP.TXT"), reply, c.mode));
        }
        EXPECT_EQ(ReadBytes(dir.path() / "JWC_TEMP.TXT"), reply);
        // Where new files may be created, a full disk leaves the target as it was and no
        // temporary file.
        WriteBytes(dir.path() / "JWC_TEMP.TXT", exchange);
        {
            DiskRoom full(exchange.size());
            EXPECT_FALSE(platform::ReplaceFileBytes(dir.File(u"JWC_TEMP.TXT"), reply, c.mode));
        }
        EXPECT_EQ(ReadBytes(dir.path() / "JWC_TEMP.TXT"), exchange);
        EXPECT_EQ(FileNames(dir.path()), Names{u"JWC_TEMP.TXT"});
    }
}

TEST(Platform, AReplacementKilledOnTheWayLeavesTheTargetWhole) {
    const std::string reply(3000, 'r');
    for (const size_t cut : {size_t{0}, size_t{1000}, reply.size()}) {
        SCOPED_TRACE(cut);
        TempDir dir;
        WriteBytes(dir.path() / "JWC_TEMP.TXT", "exchange");
        {
            Interruption killed(cut);
            EXPECT_FALSE(
                platform::ReplaceFileBytes(dir.File(u"JWC_TEMP.TXT"), reply, platform::kScratch));
        }
        EXPECT_EQ(ReadBytes(dir.path() / "JWC_TEMP.TXT"), "exchange");
        EXPECT_EQ(ReadBytes(dir.path() / "JWC_TEMP.TXT.tmp"), reply.substr(0, cut));
        // The next run takes the leftover over.
        EXPECT_TRUE(
            platform::ReplaceFileBytes(dir.File(u"JWC_TEMP.TXT"), "reply", platform::kScratch));
        EXPECT_EQ(ReadBytes(dir.path() / "JWC_TEMP.TXT"), "reply");
        EXPECT_EQ(FileNames(dir.path()), Names{u"JWC_TEMP.TXT"});
    }
}

TEST(Platform, ATemporaryFileHeldByALiveRunIsNeverRemoved) {
    // Another run is writing its reply into the temporary file: this run waits for it, and
    // when it is still held after the wait, writes nothing and leaves both files to that run.
    TempDir dir;
    WriteBytes(dir.path() / "JWC_TEMP.TXT", "exchange");
    WriteBytes(dir.path() / "JWC_TEMP.TXT.tmp", "the other run's reply");
    Held other(dir.path() / "JWC_TEMP.TXT.tmp");
    ASSERT_TRUE(other.ok());
    {
        ShortLockWait shortWait;
        EXPECT_FALSE(
            platform::ReplaceFileBytes(dir.File(u"JWC_TEMP.TXT"), "reply", platform::kScratch));
        EXPECT_FALSE(platform::ReplaceFileBytes(dir.File(u"JWC_TEMP.TXT"), "settings"));
    }
    other.Release();
    EXPECT_EQ(ReadBytes(dir.path() / "JWC_TEMP.TXT.tmp"), "the other run's reply");
    EXPECT_EQ(ReadBytes(dir.path() / "JWC_TEMP.TXT"), "exchange");
}

TEST(Platform, AReplacementWaitsForARunThatHoldsAFileForAMoment) {
    struct Case {
        const char* what;
        const char* held;
    };
    const Case cases[] = {
        // The other run ends a little later; this one then takes the temporary name over.
        {"the temporary file", "JWC_TEMP.TXT.tmp"},
        // Another run has the exchange file open (reading it, or checking it before it removes
        // it): Windows and Wine refuse to rename over it meanwhile, so the rename is tried again
        // until that run lets go.
        {"the target", "JWC_TEMP.TXT"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        WriteBytes(dir.path() / "JWC_TEMP.TXT", "exchange");
        auto other = std::make_unique<Held>(dir.path() / c.held);
        ASSERT_TRUE(other->ok());
        std::thread ending([&other] {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            other->Release();
        });
        const bool ok =
            platform::ReplaceFileBytes(dir.File(u"JWC_TEMP.TXT"), "reply", platform::kScratch);
        ending.join();
        EXPECT_TRUE(ok);
        EXPECT_EQ(ReadBytes(dir.path() / "JWC_TEMP.TXT"), "reply");
        EXPECT_EQ(FileNames(dir.path()), Names{u"JWC_TEMP.TXT"});
    }
}

TEST(Platform, WrittenInPlaceTheTargetIsHeldAgainstAnotherRun) {
    TempDir dir;
    WriteBytes(dir.path() / "JWC_TEMP.TXT", "exchange");
    Held other(dir.path() / "JWC_TEMP.TXT");
    ASSERT_TRUE(other.ok());
    {
        NoNewFiles noNewFiles;
        ShortLockWait shortWait;
        EXPECT_FALSE(
            platform::ReplaceFileBytes(dir.File(u"JWC_TEMP.TXT"), "reply", platform::kScratch));
    }
    other.Release();
    EXPECT_EQ(ReadBytes(dir.path() / "JWC_TEMP.TXT"), "exchange");
}

// Makes a file read-only as a user would: the read-only attribute on Windows, no write
// permission elsewhere.
void MakeReadOnly(const fs::path& p) {
#if defined(_WIN32)
    ASSERT_TRUE(::SetFileAttributesW(p.wstring().c_str(), FILE_ATTRIBUTE_READONLY));
#else
    fs::permissions(p, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
#endif
}

bool IsReadOnly(const fs::path& p) {
#if defined(_WIN32)
    const DWORD a = ::GetFileAttributesW(p.wstring().c_str());
    return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_READONLY) != 0;
#else
    return (fs::status(p).permissions() & fs::perms::owner_write) == fs::perms::none;
#endif
}

TEST(Platform, AReadOnlyExchangeFileIsReplacedByTheReply) {
    // The exchange file is the host's scratch file: made read-only or not, the reply replaces
    // it, on Windows as natively.
    TempDir dir;
    WriteBytes(dir.path() / "JWC_TEMP.TXT", "exchange");
    MakeReadOnly(dir.path() / "JWC_TEMP.TXT");
    EXPECT_TRUE(platform::ReplaceFileBytes(dir.File(u"JWC_TEMP.TXT"), "reply", platform::kScratch));
    EXPECT_EQ(ReadBytes(dir.path() / "JWC_TEMP.TXT"), "reply");
    EXPECT_EQ(FileNames(dir.path()), Names{u"JWC_TEMP.TXT"});
    // Written in place too.
    MakeReadOnly(dir.path() / "JWC_TEMP.TXT");
    {
        NoNewFiles noNewFiles;
        EXPECT_TRUE(platform::ReplaceFileBytes(dir.File(u"JWC_TEMP.TXT"), "second reply",
                                               platform::kScratch));
    }
    EXPECT_EQ(ReadBytes(dir.path() / "JWC_TEMP.TXT"), "second reply");
}

TEST(Platform, AReadOnlySettingsFileKeepsTheRuleOfItsPlatform) {
    // The user's own file made read-only is left as it is on Windows, which refuses to rename
    // over it; natively the folder, not the file, decides, and it is replaced as before (its
    // mode kept).
    TempDir dir;
    WriteBytes(dir.path() / "multiline.dat", "settings");
    MakeReadOnly(dir.path() / "multiline.dat");
    const bool replaced =
        platform::ReplaceFileBytes(dir.File(u"multiline.dat"), "new settings", platform::kLasting);
#if defined(_WIN32)
    EXPECT_FALSE(replaced);
    EXPECT_EQ(ReadBytes(dir.path() / "multiline.dat"), "settings");
#else
    EXPECT_TRUE(replaced);
    EXPECT_EQ(ReadBytes(dir.path() / "multiline.dat"), "new settings");
#endif
    EXPECT_TRUE(IsReadOnly(dir.path() / "multiline.dat"));
    EXPECT_EQ(FileNames(dir.path()), Names{u"multiline.dat"});
}

TEST(Platform, AReadOnlySnapshotIsReplacedLikeTheExchangeFile) {
    // The snapshot is the tool's own scratch file: its read-only attribute is cleared and it is
    // replaced, on Windows as natively, also written in place.
    TempDir dir;
    WriteBytes(dir.path() / "multiline.pre", "old snapshot");
    MakeReadOnly(dir.path() / "multiline.pre");
    EXPECT_TRUE(platform::ReplaceFileBytes(dir.File(u"multiline.pre"), "new snapshot",
                                           platform::kTransient));
    EXPECT_EQ(ReadBytes(dir.path() / "multiline.pre"), "new snapshot");
    MakeReadOnly(dir.path() / "multiline.pre");
    {
        NoNewFiles noNewFiles;
        EXPECT_TRUE(platform::ReplaceFileBytes(dir.File(u"multiline.pre"), "in place",
                                               platform::kTransient));
    }
    EXPECT_EQ(ReadBytes(dir.path() / "multiline.pre"), "in place");
    EXPECT_EQ(FileNames(dir.path()), Names{u"multiline.pre"});
}

TEST(Platform, RemovingAfterAFailureSparesAFileAnotherRunHasWritten) {
    TempDir dir;
    const std::u16string path = dir.File(u"JWC_TEMP.TXT");
    // Read and then replaced by another run: kept.
    WriteBytes(dir.path() / "JWC_TEMP.TXT", "exchange");
    ASSERT_TRUE(platform::ReadFileBytes(path));
    ASSERT_TRUE(platform::ReplaceFileBytes(path, "the other run's reply", platform::kScratch));
    EXPECT_FALSE(platform::RemoveFileUnlessChanged(path));
    EXPECT_EQ(ReadBytes(dir.path() / "JWC_TEMP.TXT"), "the other run's reply");
    // Read and then rewritten in place with another length: kept.
    ASSERT_TRUE(platform::ReadFileBytes(path));
    {
        NoNewFiles noNewFiles;
        ASSERT_TRUE(platform::ReplaceFileBytes(path, "another reply", platform::kScratch));
    }
    EXPECT_FALSE(platform::RemoveFileUnlessChanged(path));
    EXPECT_EQ(ReadBytes(dir.path() / "JWC_TEMP.TXT"), "another reply");
    // Unchanged since it was read: removed.
    ASSERT_TRUE(platform::ReadFileBytes(path));
    EXPECT_TRUE(platform::RemoveFileUnlessChanged(path));
    EXPECT_FALSE(fs::exists(dir.path() / "JWC_TEMP.TXT"));
    // Never read: removed.
    WriteBytes(dir.path() / "other.txt", "x");
    EXPECT_TRUE(platform::RemoveFileUnlessChanged(dir.File(u"other.txt")));
    EXPECT_FALSE(platform::RemoveFileUnlessChanged(dir.File(u"other.txt")));
    EXPECT_FALSE(platform::RemoveFileUnlessChanged(u""));
}

#if defined(_WIN32)
// Several runs started at once on one exchange file, each a process of its own: this test
// program started again for the part of one run below. In every round each run reads the
// exchange file, replaces it with its reply and, should that fail, removes it unless another run
// has replaced it meanwhile, as a run does with its reply. Each run starts its round on its own
// event, all set together, so that the runs meet in the middle of their replacements.
constexpr wchar_t kRunVariable[] = L"ML_CONCURRENT_RUN";
constexpr DWORD kRoundWait = 60000;

const std::string kInput = "hk 0\r\nhp1 0 0\r\nhp2 100 0\r\n";

std::string ReplyOfRun(int run) {
    return "reply of run " + std::to_string(run) + "\r\n" +
           std::string(20000 + run, static_cast<char>('a' + run));
}

std::wstring RunEventName(const std::wstring& tag, int run) {
    return L"ml-run-" + tag + L"-" + std::to_wstring(run);
}

// The handles of the runs: processes that are still running when a test gives up are ended.
struct Runs {
    std::vector<HANDLE> processes;
    std::vector<HANDLE> events;
    HANDLE done = nullptr;
    HANDLE output = INVALID_HANDLE_VALUE;
    Runs() = default;
    Runs(const Runs&) = delete;
    Runs& operator=(const Runs&) = delete;
    ~Runs() {
        for (HANDLE p : processes) {
            if (::WaitForSingleObject(p, 0) == WAIT_TIMEOUT) ::TerminateProcess(p, 1);
            ::CloseHandle(p);
        }
        for (HANDLE e : events) ::CloseHandle(e);
        if (done != nullptr) ::CloseHandle(done);
        if (output != INVALID_HANDLE_VALUE) ::CloseHandle(output);
    }
};

// The part of one run, started by the test below with its orders in the environment: "<run>
// <rounds> <tag> <exchange file>".
TEST(Platform, DISABLED_OneOfTheRunsStartedTogether) {
    std::wstring orders(1024, L'\0');
    const DWORD n = ::GetEnvironmentVariableW(kRunVariable, orders.data(), 1024);
    ASSERT_TRUE(n > 0 && n < 1024);
    orders.resize(n);
    std::wistringstream in(orders);
    int run = 0;
    int rounds = 0;
    std::wstring tag;
    std::wstring exchange;
    in >> run >> rounds >> tag;
    std::getline(in >> std::ws, exchange);
    const std::u16string path(exchange.begin(), exchange.end());
    HANDLE go = ::OpenEventW(SYNCHRONIZE, FALSE, RunEventName(tag, run).c_str());
    HANDLE done = ::OpenSemaphoreW(SEMAPHORE_MODIFY_STATE, FALSE, (L"ml-done-" + tag).c_str());
    ASSERT_TRUE(go != nullptr && done != nullptr);
    const std::string reply = ReplyOfRun(run);
    for (int round = 0; round < rounds; ++round) {
        ASSERT_EQ(::WaitForSingleObject(go, kRoundWait), WAIT_OBJECT_0);
        if (platform::ReadFileBytes(path) &&
            !platform::ReplaceFileBytes(path, reply, platform::kScratch) &&
            platform::FileExists(path))
            platform::RemoveFileUnlessChanged(path);
        ::ReleaseSemaphore(done, 1, nullptr);
    }
    ::CloseHandle(go);
    ::CloseHandle(done);
}

TEST(Platform, RunsStartedTogetherLeaveTheInputOrOneWholeReply) {
    constexpr int kRuns = 4;
    constexpr int kRounds = 60;
    std::wstring self(MAX_PATH, L'\0');
    self.resize(::GetModuleFileNameW(nullptr, self.data(), MAX_PATH));
    ASSERT_FALSE(self.empty());
    for (const bool readOnly : {false, true}) {
        SCOPED_TRACE(readOnly ? "read-only exchange file" : "exchange file");
        TempDir dir;
        const fs::path exchange = dir.path() / "JWC_TEMP.TXT";
        const std::wstring tag =
            std::to_wstring(::GetCurrentProcessId()) + (readOnly ? L"-read-only" : L"");
        Runs runs;
        runs.done = ::CreateSemaphoreW(nullptr, 0, kRuns, (L"ml-done-" + tag).c_str());
        ASSERT_NE(runs.done, nullptr);
        SECURITY_ATTRIBUTES inherited{sizeof inherited, nullptr, TRUE};
        runs.output = ::CreateFileW(L"NUL", GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                    &inherited, OPEN_EXISTING, 0, nullptr);
        for (int run = 0; run < kRuns; ++run) {
            runs.events.push_back(
                ::CreateEventW(nullptr, FALSE, FALSE, RunEventName(tag, run).c_str()));
            ASSERT_NE(runs.events.back(), nullptr);
            const std::wstring orders = std::to_wstring(run) + L" " + std::to_wstring(kRounds) +
                                        L" " + tag + L" " + exchange.wstring();
            ASSERT_TRUE(::SetEnvironmentVariableW(kRunVariable, orders.c_str()));
            std::wstring command = L"\"" + self +
                                   L"\" --gtest_also_run_disabled_tests "
                                   L"--gtest_filter=Platform.DISABLED_OneOfTheRunsStartedTogether";
            STARTUPINFOW start{};
            start.cb = sizeof start;
            start.dwFlags = STARTF_USESTDHANDLES;
            start.hStdOutput = runs.output;
            start.hStdError = runs.output;
            PROCESS_INFORMATION started{};
            ASSERT_TRUE(::CreateProcessW(nullptr, command.data(), nullptr, nullptr, TRUE, 0,
                                         nullptr, nullptr, &start, &started));
            ::CloseHandle(started.hThread);
            runs.processes.push_back(started.hProcess);
        }
        ::SetEnvironmentVariableW(kRunVariable, nullptr);
        int lost = 0;
        int mixed = 0;
        int leftovers = 0;
        for (int round = 0; round < kRounds; ++round) {
            ::SetFileAttributesW(exchange.wstring().c_str(), FILE_ATTRIBUTE_NORMAL);
            WriteBytes(exchange, kInput);
            if (readOnly) MakeReadOnly(exchange);
            for (HANDLE go : runs.events) ::SetEvent(go);
            for (int run = 0; run < kRuns; ++run)
                ASSERT_EQ(::WaitForSingleObject(runs.done, kRoundWait), WAIT_OBJECT_0);
            if (!fs::exists(exchange)) {
                ++lost;
            } else {
                const std::string now = ReadBytes(exchange);
                bool whole = now == kInput;
                for (int run = 0; run < kRuns; ++run) whole = whole || now == ReplyOfRun(run);
                if (!whole) ++mixed;
            }
            if (fs::exists(dir.path() / "JWC_TEMP.TXT.tmp")) ++leftovers;
        }
        for (HANDLE p : runs.processes) {
            ASSERT_EQ(::WaitForSingleObject(p, kRoundWait), WAIT_OBJECT_0);
            DWORD code = 1;
            EXPECT_TRUE(::GetExitCodeProcess(p, &code) && code == 0);
        }
        EXPECT_EQ(lost, 0) << "rounds that end without the exchange file";
        EXPECT_EQ(mixed, 0) << "rounds that end with other bytes";
        EXPECT_EQ(leftovers, 0) << "rounds that leave the temporary file";
    }
}
#endif

#if !defined(_WIN32)
TEST(Platform, FailedWriteInPlacePutsTheOldBytesBack) {
    // A file size limit stops the write in place half way (as a full disk would); the file then
    // holds its old bytes again.
    TempDir dir;
    const std::string old(3000, 'o');
    WriteBytes(dir.path() / "multiline.dat", old);
    struct rlimit saved {};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    void (*savedHandler)(int) = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = saved;
    small.rlim_cur = 4096;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    bool ok = true;
    {
        NoNewFiles noNewFiles;
        ok = platform::ReplaceFileBytes(dir.File(u"multiline.dat"), std::string(10000, 'n'));
    }
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, savedHandler);
    EXPECT_FALSE(ok);
    EXPECT_EQ(ReadBytes(dir.path() / "multiline.dat"), old);
}
#endif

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

TEST(Platform, CodePage932SingleBytesAsWindowsMapsThem) {
    using namespace std::string_literals;
    // Five single bytes of Windows' code page 932 beyond Shift-JIS: 0x80 and four private-use
    // characters. They read and write the same natively as in the Windows program.
    struct Single {
        std::string byte;
        char16_t unit;
    };
    const Single singles[] = {
        {"\x80"s, u'\u0080'}, {"\xA0"s, u'\uF8F0'}, {"\xFD"s, u'\uF8F1'},
        {"\xFE"s, u'\uF8F2'}, {"\xFF"s, u'\uF8F3'},
    };
    for (const Single& s : singles) {
        SCOPED_TRACE(static_cast<int>(s.unit));
        EXPECT_EQ(platform::DecodeAnsi(s.byte), std::u16string(1, s.unit));
        EXPECT_EQ(platform::EncodeAnsi(std::u16string(1, s.unit)), s.byte);
        // Among other text, alone at the end, and after a lead byte that cannot take it.
        EXPECT_EQ(platform::DecodeAnsi("\x82\xA0" + s.byte + "a\xB1" + s.byte),
                  u"あ" + std::u16string(1, s.unit) + u"aｱ" + std::u16string(1, s.unit));
        EXPECT_EQ(platform::EncodeAnsi(u"あ" + std::u16string(1, s.unit) + u"ｱ"),
                  "\x82\xA0" + s.byte + "\xB1");
    }
    // 0x80 and 0xA0 are also trail bytes of two-byte characters, which stay what they are.
    EXPECT_EQ(platform::DecodeAnsi("\x81\x80\x81\xA0"s), u"÷□");
    EXPECT_EQ(platform::EncodeAnsi(u"÷□"), "\x81\x80\x81\xA0"s);
    // After a lead byte that cannot take it, 0xFD still reads as its own character.
    EXPECT_EQ(platform::DecodeAnsi("\x81\xFD"s), u"\uFFFD\uF8F1");
    // Every byte read back and written again gives the same byte, except where no character
    // stands.
    for (int b = 0x80; b <= 0xFF; ++b) {
        const std::string byte(1, static_cast<char>(b));
        const std::u16string text = platform::DecodeAnsi(byte);
        ASSERT_EQ(text.size(), 1u) << b;
        if (text[0] != u'\uFFFD') {
            EXPECT_EQ(platform::EncodeAnsi(text), byte) << b;
        }
    }
}

TEST(Platform, CharactersWithoutTheirOwnCodeBecomeQuestionMarks) {
    // The yen sign, the overline and the em dash have no code of their own in code page 932
    // (only a nearest one: backslash, tilde, horizontal bar): they are written as '?', as the
    // Windows program does.
    EXPECT_EQ(platform::EncodeAnsi(u"a\u00A5b\u203Ec\u2014d"), "a?b?c?d");
    EXPECT_EQ(platform::EncodeAnsi(u"あ\u00A5あ"), "\x82\xA0?\x82\xA0");
    // Characters with two codes take the one Windows writes: the IBM extension, and the row of
    // the standard set before the NEC extension.
    EXPECT_EQ(platform::EncodeAnsi(u"\u2170\uFFE2\u2252"), "\xFA\x40\x81\xCA\x81\xE0");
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
