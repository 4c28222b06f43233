// POSIX implementation of the platform layer (Linux): paths are converted to UTF-8, the ANSI
// code page is CP932 through iconv, and the Escape key is never down.
#include <fcntl.h>
#include <iconv.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdio>
#include <map>
#include <span>
#include <string>
#include <thread>

#include "codec/TextCodec.h"
#include "platform/NoticeLine.h"
#include "platform/platform.h"

namespace platform {
namespace {

int g_argc = 0;
char** g_argv = nullptr;
std::optional<bool> g_escapeOverride;
bool (*g_escapeProbe)() = nullptr;
void (*g_noticeHook)(std::u16string_view, std::u16string_view) = nullptr;
bool g_failWrites = false;
bool g_failTemporaryFiles = false;
unsigned g_flushes = 0;
std::optional<size_t> g_interruptAfter;
std::optional<size_t> g_diskRoom;
// How long a replacement waits for another run that holds the temporary file of the same target
// (or, written in place, the target itself): that run's write phase takes milliseconds, and a
// run that ended released its lock with its end.
constexpr std::chrono::milliseconds kLockWait{10000};
std::chrono::milliseconds g_lockWait = kLockWait;

// What identifies the content of a file as a read found it: another process that replaces the
// file gives it another inode, one that rewrites it another size or modification time.
struct Stamp {
    dev_t dev = 0;
    ino_t ino = 0;
    off_t size = 0;
    long long mtimeSec = 0;
    long mtimeNsec = 0;
    bool operator==(const Stamp&) const = default;
};
std::map<std::string, Stamp> g_readStamps;

Stamp StampOf(const struct stat& st) {
    return Stamp{st.st_dev, st.st_ino, st.st_size, static_cast<long long>(st.st_mtim.tv_sec),
                 st.st_mtim.tv_nsec};
}

std::string ToNative(const std::u16string& path) { return EncodeUtf8(path); }

std::u16string FromNative(std::string_view s) {
    if (auto text = DecodeUtf8(s)) return *text;
    // Not UTF-8: keep ASCII, mark everything else as replaced.
    std::u16string out;
    for (unsigned char c : s) out.push_back(c < 0x80 ? char16_t(c) : char16_t(0xFFFD));
    return out;
}

bool WriteAll(int fd, std::string_view bytes) {
    const char* p = bytes.data();
    size_t left = bytes.size();
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += n;
        left -= static_cast<size_t>(n);
    }
    return true;
}

using Pieces = std::span<const std::string_view>;

bool WriteAll(int fd, Pieces pieces) {
    for (const std::string_view bytes : pieces) {
        if (!WriteAll(fd, bytes)) return false;
    }
    return true;
}

// Writes the new content of a replacement. With the interruption seam set it stops after that
// many bytes, as a process killed there would: *interrupted is set and nothing else happens.
// With the disk room seam set it fails after the bytes that fit, as on a full disk.
bool WriteNew(int fd, Pieces pieces, bool* interrupted) {
    if (!g_interruptAfter && !g_diskRoom) return WriteAll(fd, pieces);
    *interrupted = g_interruptAfter.has_value();
    size_t left = g_interruptAfter ? *g_interruptAfter : *g_diskRoom;
    bool fitted = true;
    for (const std::string_view bytes : pieces) {
        const std::string_view part = bytes.substr(0, std::min(left, bytes.size()));
        if (!WriteAll(fd, part)) return false;
        left -= part.size();
        fitted = fitted && part.size() == bytes.size();
    }
    return !*interrupted && fitted;
}

// Flushes an open file to the disk when the mode asks for it.
bool FlushIfAsked(int fd, ReplaceMode mode) {
    if (!mode.flush) return true;
    ++g_flushes;
    return ::fsync(fd) == 0;
}

// Empties an open file and writes all bytes into it from its start: a process killed on the
// way leaves a prefix of the bytes, never the bytes followed by what the file held before.
bool OverwriteAll(int fd, Pieces pieces, ReplaceMode mode, bool* interrupted) {
    if (::ftruncate(fd, 0) != 0 || ::lseek(fd, 0, SEEK_SET) != 0) return false;
    return WriteNew(fd, pieces, interrupted) && FlushIfAsked(fd, mode);
}

// Empties an open file and writes the bytes into it, mending a failed write: no test seam
// stops it.
bool Refill(int fd, std::string_view bytes, ReplaceMode mode) {
    if (::ftruncate(fd, 0) != 0 || ::lseek(fd, 0, SEEK_SET) != 0) return false;
    return WriteAll(fd, bytes) && FlushIfAsked(fd, mode);
}

// Reads the rest of an open file.
bool ReadAll(int fd, std::string& data) {
    char buf[65536];
    for (;;) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        if (n == 0) return true;
        data.append(buf, static_cast<size_t>(n));
    }
}

// Takes the lock of an open file, waiting while another process holds it, up to the lock wait.
// False when the wait ran out (*busy set) or the lock cannot be had at all.
bool LockWithin(int fd, std::chrono::steady_clock::time_point deadline, bool* busy) {
    for (;;) {
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return true;
        if (errno == EINTR) continue;
        if (errno != EWOULDBLOCK) return false;
        if (std::chrono::steady_clock::now() >= deadline) {
            *busy = true;
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

// Opens the temporary file of a replacement, empty and locked. Its name is fixed per target, so
// a run that ended before its rename leaves at most one behind; a live run holds the lock of its
// temporary file until it has renamed it, so a file whose lock can be taken is such a leftover
// and is taken over, and one whose lock is held is waited for, never removed. -1 when no
// temporary file can be had (*busy set when another run held it all the lock wait).
int TakeTemporary(const std::string& tmp, bool* busy) {
    if (g_failTemporaryFiles) return -1;
    const auto deadline = std::chrono::steady_clock::now() + g_lockWait;
    for (;;) {
        const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (fd < 0) return -1;
        if (!LockWithin(fd, deadline, busy)) {
            ::close(fd);
            return -1;
        }
        // The lock belongs to the file opened; the name may meanwhile have gone to the target
        // (the run that held the lock renamed it) or to a new file: then the name is taken anew.
        struct stat opened {};
        struct stat named {};
        if (::fstat(fd, &opened) == 0 && ::stat(tmp.c_str(), &named) == 0 &&
            opened.st_dev == named.st_dev && opened.st_ino == named.st_ino) {
            if (S_ISREG(opened.st_mode) && ::ftruncate(fd, 0) == 0) return fd;
            ::close(fd);
            return -1;
        }
        ::close(fd);
        if (std::chrono::steady_clock::now() >= deadline) {
            *busy = true;
            return -1;
        }
    }
}

// Writes the bytes over an existing regular file in place, for a folder in which no file may be
// created. The file is locked meanwhile, so that two runs do not write it at once. Should the
// write fail, the old bytes are put back as far as possible.
bool RewriteInPlace(const std::string& target, Pieces pieces, ReplaceMode mode) {
    int fd = ::open(target.c_str(), O_RDWR | O_CLOEXEC);
    // A file without write permission is written when the mode replaces read-only targets; it
    // keeps the permission given to it, as Windows keeps the read-only attribute cleared.
    struct stat before {};
    if (fd < 0 && errno == EACCES && mode.overReadOnly && ::stat(target.c_str(), &before) == 0 &&
        S_ISREG(before.st_mode) && ::chmod(target.c_str(), (before.st_mode & 07777) | S_IWUSR) == 0)
        fd = ::open(target.c_str(), O_RDWR | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat st {};
    std::string old;
    bool busy = false;
    bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) &&
              LockWithin(fd, std::chrono::steady_clock::now() + g_lockWait, &busy) &&
              ReadAll(fd, old);
    bool interrupted = false;
    if (ok) {
        ok = OverwriteAll(fd, pieces, mode, &interrupted);
        // The new bytes did not all go in: the file gets the old ones back.
        if (!ok && !interrupted) Refill(fd, old, mode);
    }
    if (::close(fd) != 0) ok = false;
    return ok;
}

// Runs iconv over the whole input. Where it meets a sequence it cannot convert, bad(at, left,
// out) appends what stands for it and returns how many input bytes it covers (at least one).
template <typename Bad>
std::string Iconv(const char* to, const char* from, std::string_view in, Bad bad) {
    std::string out;
    iconv_t cd = ::iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1)) return out;
    char* inp = const_cast<char*>(in.data());
    size_t inLeft = in.size();
    std::string buf(4096, '\0');
    while (inLeft > 0) {
        char* outp = buf.data();
        size_t outLeft = buf.size();
        size_t r = ::iconv(cd, &inp, &inLeft, &outp, &outLeft);
        out.append(buf.data(), buf.size() - outLeft);
        if (r == static_cast<size_t>(-1)) {
            const int err = errno;
            if (err == E2BIG) continue;
            // An incomplete sequence at the end (EINVAL) stands for the rest of the input.
            const size_t covered = std::min(bad(inp, inLeft, out), inLeft);
            const size_t step = err == EINVAL ? inLeft : covered;
            inp += step;
            inLeft -= step;
            ::iconv(cd, nullptr, nullptr, nullptr, nullptr);
        }
    }
    ::iconv_close(cd);
    return out;
}

// Windows' code page 932 has five single bytes that glibc's CP932 lacks: 0x80 is U+0080, and
// 0xA0, 0xFD, 0xFE, 0xFF are the private-use characters U+F8F0 to U+F8F3. None of them is a
// lead byte, so each always stands alone where iconv stops on it.
struct ExtraSingleByte {
    unsigned char byte;
    char16_t unit;
};
constexpr ExtraSingleByte kExtraSingleBytes[] = {
    {0x80, 0x0080}, {0xA0, 0xF8F0}, {0xFD, 0xF8F1}, {0xFE, 0xF8F2}, {0xFF, 0xF8F3}};

// glibc writes these characters as the nearest ones the code page holds (a best fit: the yen
// sign as a backslash, the overline as a tilde, the em dash as the horizontal bar); Windows,
// asked for no best fit, writes them as '?' like every other character it cannot hold.
bool BestFitOnly(char16_t c) { return c == 0x00A5 || c == 0x203E || c == 0x2014; }

void AppendUtf16Le(std::string& out, char16_t c) {
    out.push_back(static_cast<char>(c & 0xFF));
    out.push_back(static_cast<char>(c >> 8));
}

}  // namespace

void SetCommandLine(int argc, char** argv) {
    g_argc = argc;
    g_argv = argv;
}

std::u16string ExecutablePath() {
    std::string buf(PATH_MAX, '\0');
    ssize_t n = ::readlink("/proc/self/exe", buf.data(), buf.size());
    if (n > 0) {
        buf.resize(static_cast<size_t>(n));
        return FromNative(buf);
    }
    if (g_argc > 0 && g_argv != nullptr && g_argv[0] != nullptr) return FromNative(g_argv[0]);
    return u"multiline";
}

std::vector<std::u16string> Arguments() {
    std::vector<std::u16string> args;
    for (int i = 1; i < g_argc; ++i) args.push_back(FromNative(g_argv[i] ? g_argv[i] : ""));
    return args;
}

std::optional<std::string> ReadFileBytes(const std::u16string& path) {
    if (path.empty()) return std::nullopt;
    int fd = ::open(ToNative(path).c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    // Read straight into a string of the file's size, so that the bytes are held once; a file
    // that grows meanwhile is read on to its end.
    struct stat st {};
    size_t size = 0;
    if (::fstat(fd, &st) == 0) {
        g_readStamps[ToNative(path)] = StampOf(st);
        if (S_ISREG(st.st_mode) && st.st_size > 0) size = static_cast<size_t>(st.st_size);
    }
    std::string data(size, '\0');
    size_t got = 0;
    char more[65536];  // what follows the expected size: usually nothing, the end is seen here
    for (;;) {
        const bool full = got == data.size();
        char* to = full ? more : data.data() + got;
        const size_t room = full ? sizeof more : data.size() - got;
        ssize_t n = ::read(fd, to, room);
        if (n < 0) {
            if (errno == EINTR) continue;
            ::close(fd);
            return std::nullopt;
        }
        if (n == 0) break;
        if (full) data.append(more, static_cast<size_t>(n));
        got += static_cast<size_t>(n);
    }
    ::close(fd);
    data.resize(got);
    return data;
}

bool ReadFilePieces(const std::u16string& path, size_t pieceSize,
                    const std::function<bool(std::string_view)>& take) {
    if (path.empty() || pieceSize == 0) return false;
    int fd = ::open(ToNative(path).c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat st {};
    if (::fstat(fd, &st) == 0) g_readStamps[ToNative(path)] = StampOf(st);
    std::string piece(pieceSize, '\0');
    bool ok = true;
    bool more = true;
    while (ok && more) {
        // A piece is filled up to its size unless the file ends.
        size_t got = 0;
        while (got < pieceSize) {
            const ssize_t n = ::read(fd, piece.data() + got, pieceSize - got);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) ok = false;
            if (n <= 0) break;
            got += static_cast<size_t>(n);
        }
        more = ok && got == pieceSize;
        if (ok && got > 0 && !take(std::string_view(piece.data(), got))) more = false;
    }
    ::close(fd);
    return ok;
}

bool WriteFileBytes(const std::u16string& path, std::string_view bytes) {
    if (path.empty() || g_failWrites) return false;
    int fd = ::open(ToNative(path).c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0) return false;
    bool ok = WriteAll(fd, bytes);
    if (::close(fd) != 0) ok = false;
    return ok;
}

bool ReplaceFileBytes(const std::u16string& path, std::string_view bytes, ReplaceMode replace) {
    return ReplaceFileBytes(path, Pieces(&bytes, 1), replace);
}

namespace {

// Puts the temporary file in the target's place. A file that is not flushed is swapped in
// (RENAME_EXCHANGE) and the old file, now under the temporary name, removed: a rename over an
// existing file makes ext4 write the new file's data out at once (its guard for files replaced
// without a flush), which makes the replacement about ten times slower, and those files are
// the ones the design lets go unflushed. The old file is locked before the swap, so that a run
// waiting for the temporary name cannot take the old file over before it is removed (it finds
// the name gone or new once it gets the lock, and starts again). Where the swap is not to be had
// (no target, a target that cannot be opened or is locked, a file system without it) the plain
// rename does the replacement. The target's name refers to the old file or the new one at every
// moment either way.
bool Install(const std::string& tmp, const std::string& target, ReplaceMode mode) {
    if (!mode.flush) {
        const int old = ::open(target.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
        if (old >= 0) {
            struct stat st {};
            const bool swapped =
                ::fstat(old, &st) == 0 && S_ISREG(st.st_mode) &&
                ::flock(old, LOCK_EX | LOCK_NB) == 0 &&
                ::renameat2(AT_FDCWD, tmp.c_str(), AT_FDCWD, target.c_str(), RENAME_EXCHANGE) == 0;
            if (swapped) ::unlink(tmp.c_str());
            ::close(old);
            if (swapped) return true;
        }
    }
    return ::rename(tmp.c_str(), target.c_str()) == 0;
}

}  // namespace

bool ReplaceFileBytes(const std::u16string& path, Pieces pieces, ReplaceMode replace) {
    if (path.empty() || g_failWrites) return false;
    const std::string target = ToNative(path);
    const std::string tmp = target + ".tmp";
    bool busy = false;
    const int fd = TakeTemporary(tmp, &busy);
    // Another run is replacing the target right now: its result stands, nothing is written.
    if (busy) return false;
    if (fd < 0) return RewriteInPlace(target, pieces, replace);
    // Keep the mode of the file being replaced; a new file gets the usual mode.
    struct stat st {};
    mode_t mode;
    if (::stat(target.c_str(), &st) == 0) {
        mode = st.st_mode & 07777;
    } else {
        mode_t mask = ::umask(0);
        ::umask(mask);
        mode = 0666 & ~mask;
    }
    bool interrupted = false;
    bool ok =
        ::fchmod(fd, mode) == 0 && WriteNew(fd, pieces, &interrupted) && FlushIfAsked(fd, replace);
    if (interrupted) {
        ::close(fd);
        return false;
    }
    // Renamed, or removed after a failure, while the lock is still held: no other run can have
    // taken the name over in between.
    ok = ok && Install(tmp, target, replace);
    if (!ok) ::unlink(tmp.c_str());
    ::close(fd);
    return ok;
}

// ---- A replacement written as its bytes come ----

struct StreamedReplacement::State {
    std::string target;
    std::string tmp;  // empty in place
    ReplaceMode mode;
    int fd = -1;
    uint64_t appended = 0;        // bytes handed over since the start
    uint64_t limit = UINT64_MAX;  // in place: the target's size when opened
    bool failed = false;          // a write failed since the start
    bool interrupted = false;     // the interruption seam stopped the writing
};

namespace {

// Opens an existing regular file for writing in place, locked, as RewriteInPlace does; -1 when
// it cannot be had.
int OpenInPlace(const std::string& target, ReplaceMode mode, uint64_t* size) {
    int fd = ::open(target.c_str(), O_RDWR | O_CLOEXEC);
    struct stat before {};
    if (fd < 0 && errno == EACCES && mode.overReadOnly && ::stat(target.c_str(), &before) == 0 &&
        S_ISREG(before.st_mode) && ::chmod(target.c_str(), (before.st_mode & 07777) | S_IWUSR) == 0)
        fd = ::open(target.c_str(), O_RDWR | O_CLOEXEC);
    if (fd < 0) return -1;
    struct stat st {};
    bool busy = false;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) ||
        !LockWithin(fd, std::chrono::steady_clock::now() + g_lockWait, &busy)) {
        ::close(fd);
        return -1;
    }
    *size = static_cast<uint64_t>(st.st_size);
    return fd;
}

}  // namespace

StreamedReplacement::StreamedReplacement(const std::u16string& path, ReplaceMode mode, Where where)
    : state_(std::make_unique<State>()) {
    State& s = *state_;
    s.mode = mode;
    if (path.empty() || g_failWrites) return;
    s.target = ToNative(path);
    if (where == Where::InPlace) {
        s.fd = OpenInPlace(s.target, mode, &s.limit);
        return;
    }
    s.tmp = s.target + ".tmp";
    bool busy = false;
    const int fd = TakeTemporary(s.tmp, &busy);
    if (fd < 0) return;
    // Keep the mode of the file being replaced; a new file gets the usual mode.
    struct stat st {};
    mode_t bits;
    if (::stat(s.target.c_str(), &st) == 0) {
        bits = st.st_mode & 07777;
    } else {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        bits = 0666 & ~mask;
    }
    if (::fchmod(fd, bits) != 0) {
        ::unlink(s.tmp.c_str());
        ::close(fd);
        return;
    }
    s.fd = fd;
}

StreamedReplacement::~StreamedReplacement() {
    State& s = *state_;
    if (s.fd < 0) return;
    // Never committed: the temporary file goes, unless a seam stopped the run's writing (a run
    // killed there leaves it).
    if (!s.tmp.empty() && !s.interrupted) ::unlink(s.tmp.c_str());
    ::close(s.fd);
}

bool StreamedReplacement::Open() const { return state_->fd >= 0; }

uint64_t StreamedReplacement::Appended() const { return state_->appended; }

bool StreamedReplacement::Append(std::string_view bytes) {
    State& s = *state_;
    if (s.fd < 0 || s.interrupted) return false;
    const uint64_t before = s.appended;
    s.appended += bytes.size();
    if (s.failed) return false;
    if (s.appended > s.limit) {
        s.failed = true;
        return false;
    }
    // The seams count the bytes of all appends together.
    std::optional<uint64_t> room;
    if (g_interruptAfter) room = *g_interruptAfter;
    if (!room && g_diskRoom && s.tmp.size() > 0) room = *g_diskRoom;
    std::string_view part = bytes;
    if (room)
        part = bytes.substr(0, static_cast<size_t>(std::min<uint64_t>(
                                   bytes.size(), *room > before ? *room - before : 0)));
    if (!WriteAll(s.fd, part)) s.failed = true;
    if (part.size() < bytes.size()) {
        if (g_interruptAfter) s.interrupted = true;
        s.failed = true;
    }
    return !s.failed;
}

bool StreamedReplacement::Restart() {
    State& s = *state_;
    if (s.fd < 0 || s.interrupted) return false;
    // In place the pages stay the file's: the next bytes go over them.
    const bool emptied = s.tmp.empty() || ::ftruncate(s.fd, 0) == 0;
    if (!emptied || ::lseek(s.fd, 0, SEEK_SET) != 0) {
        s.failed = true;
        return false;
    }
    s.appended = 0;
    s.failed = false;
    return true;
}

bool StreamedReplacement::Commit() {
    State& s = *state_;
    if (s.fd < 0) return false;
    if (s.interrupted) {
        ::close(s.fd);
        s.fd = -1;
        return false;
    }
    bool ok = !s.failed;
    if (s.tmp.empty()) {
        ok = ok && ::ftruncate(s.fd, static_cast<off_t>(s.appended)) == 0 &&
             FlushIfAsked(s.fd, s.mode);
    } else {
        // Renamed, or removed after a failure, while the lock is still held, as in
        // ReplaceFileBytes.
        ok = ok && FlushIfAsked(s.fd, s.mode) && Install(s.tmp, s.target, s.mode);
        if (!ok) ::unlink(s.tmp.c_str());
    }
    if (::close(s.fd) != 0) ok = false;
    s.fd = -1;
    return ok;
}

std::optional<uint64_t> FileSize(const std::u16string& path) {
    if (path.empty()) return std::nullopt;
    struct stat st {};
    if (::stat(ToNative(path).c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
    return static_cast<uint64_t>(st.st_size);
}

bool FileExists(const std::u16string& path) {
    if (path.empty()) return false;
    struct stat st {};
    return ::stat(ToNative(path).c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool RemoveFilePath(const std::u16string& path) {
    if (path.empty()) return false;
    const std::string p = ToNative(path);
    struct stat st {};
    if (::lstat(p.c_str(), &st) != 0 || S_ISDIR(st.st_mode)) return false;
    return ::unlink(p.c_str()) == 0;
}

bool RemoveFileUnlessChanged(const std::u16string& path) {
    if (path.empty()) return false;
    const auto read = g_readStamps.find(ToNative(path));
    if (read != g_readStamps.end()) {
        struct stat st {};
        if (::stat(read->first.c_str(), &st) == 0 && !(StampOf(st) == read->second)) return false;
    }
    return RemoveFilePath(path);
}

std::u16string DecodeAnsi(std::string_view bytes) {
    // Plain ASCII, the usual content of exchange and reply files, reads the same in CP932.
    if (std::all_of(bytes.begin(), bytes.end(), [](char c) { return (c & 0x80) == 0; }))
        return std::u16string(bytes.begin(), bytes.end());
    std::string raw =
        Iconv("UTF-16LE", "CP932", bytes, [](const char* at, size_t, std::string& out) -> size_t {
            const unsigned char b = static_cast<unsigned char>(*at);
            char16_t c = 0xFFFD;
            for (const ExtraSingleByte& e : kExtraSingleBytes) {
                if (e.byte == b) c = e.unit;
            }
            AppendUtf16Le(out, c);
            return 1;
        });
    std::u16string text;
    text.reserve(raw.size() / 2);
    for (size_t i = 0; i + 1 < raw.size(); i += 2) {
        text.push_back(static_cast<char16_t>(static_cast<unsigned char>(raw[i]) |
                                             (static_cast<unsigned char>(raw[i + 1]) << 8)));
    }
    return text;
}

namespace {
// What EncodeAnsi writes where iconv stops: the byte of one of Windows' extra single bytes, or
// '?' for a character (or surrogate pair) the code page cannot hold.
size_t EncodeFallback(const char* at, size_t, std::string& out) {
    const char16_t c = static_cast<char16_t>(static_cast<unsigned char>(at[0]) |
                                             (static_cast<unsigned char>(at[1]) << 8));
    for (const ExtraSingleByte& e : kExtraSingleBytes) {
        if (e.unit == c) {
            out.push_back(static_cast<char>(e.byte));
            return 2;
        }
    }
    out.push_back('?');
    return 2;
}
}  // namespace

std::string EncodeAnsi(std::u16string_view text) {
    // ASCII runs are written as they are; only the runs between them go through iconv. The
    // characters glibc would only write by best fit are written as '?' here and end a run.
    std::string out;
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        if (text[i] < 0x80) {
            out.push_back(static_cast<char>(text[i++]));
            continue;
        }
        if (BestFitOnly(text[i])) {
            out.push_back('?');
            ++i;
            continue;
        }
        const size_t start = i;
        while (i < text.size() && text[i] >= 0x80 && !BestFitOnly(text[i])) ++i;
        std::string raw;
        raw.reserve((i - start) * 2);
        for (size_t k = start; k < i; ++k) AppendUtf16Le(raw, text[k]);
        out += Iconv("CP932", "UTF-16LE", raw, EncodeFallback);
    }
    return out;
}

bool WriteStandardOutput(std::string_view bytes) {
    const size_t n = std::fwrite(bytes.data(), 1, bytes.size(), stdout);
    return std::fflush(stdout) == 0 && n == bytes.size();
}

bool EscapeKeyDown() {
    if (g_escapeProbe != nullptr) return g_escapeProbe();
    return g_escapeOverride.value_or(false);
}

void SetEscapeKeyOverride(std::optional<bool> down) { g_escapeOverride = down; }

void SetEscapeKeyProbe(bool (*probe)()) { g_escapeProbe = probe; }

void ShowNotice(std::u16string_view title, std::u16string_view text) {
    if (g_noticeHook != nullptr) {
        g_noticeHook(title, text);
        return;
    }
    // No message box here: the one line on standard error is the notice.
    const std::string line = NoticeLine(title, text);
    (void)std::fwrite(line.data(), 1, line.size(), stderr);
    (void)std::fflush(stderr);
}

void SetNoticeHookForTests(void (*hook)(std::u16string_view title, std::u16string_view text)) {
    g_noticeHook = hook;
}

void SetWriteFailureForTests(bool fail) { g_failWrites = fail; }

void SetTemporaryFileFailureForTests(bool fail) { g_failTemporaryFiles = fail; }

void SetDiskRoomForTests(std::optional<size_t> bytes) { g_diskRoom = bytes; }

unsigned FlushCountForTests() { return g_flushes; }

void SetInterruptionForTests(std::optional<size_t> afterBytes) { g_interruptAfter = afterBytes; }

void SetLockWaitForTests(std::optional<std::chrono::milliseconds> wait) {
    g_lockWait = wait.value_or(kLockWait);
}

}  // namespace platform
