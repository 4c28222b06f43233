// Win32 implementation of the platform layer. Every path goes through the wide (W) APIs; the
// ANSI code page is the system's (CP_ACP).
// windows.h must come first.
#include <windows.h>
//
#include <fcntl.h>
#include <io.h>
#include <shellapi.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <thread>

#include "codec/TextCodec.h"
#include "platform/NoticeLine.h"
#include "platform/platform.h"

namespace platform {
namespace {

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
// run that ended closed its handles with its end.
constexpr std::chrono::milliseconds kLockWait{10000};
std::chrono::milliseconds g_lockWait = kLockWait;

// What identifies the content of a file as a read found it: another process that replaces the
// file gives it another file index, one that rewrites it another size or last write time.
struct Stamp {
    DWORD volume = 0;
    DWORD indexHigh = 0, indexLow = 0;
    DWORD sizeHigh = 0, sizeLow = 0;
    DWORD writeHigh = 0, writeLow = 0;
    bool operator==(const Stamp&) const = default;
};
// The stamp of each file read, by path. Any thread may read a file, so the map is guarded; it is
// never destroyed, so that a thread still running while the process ends (a common dialog's
// helper under Wine) never meets it half torn down.
class TReadStamps {
  public:
    void Keep(const std::u16string& path, const Stamp& stamp) {
        const std::lock_guard<std::mutex> lock(mutex_);
        stamps_[path] = stamp;
    }
    std::optional<Stamp> Find(const std::u16string& path) {
        const std::lock_guard<std::mutex> lock(mutex_);
        const auto it = stamps_.find(path);
        if (it == stamps_.end()) return std::nullopt;
        return it->second;
    }

  private:
    std::mutex mutex_;
    std::map<std::u16string, Stamp> stamps_;
};

TReadStamps& ReadStamps() {
    static TReadStamps* const stamps = new TReadStamps;
    return *stamps;
}

bool StampOf(HANDLE h, Stamp& stamp) {
    BY_HANDLE_FILE_INFORMATION info{};
    if (!::GetFileInformationByHandle(h, &info)) return false;
    stamp = Stamp{info.dwVolumeSerialNumber,
                  info.nFileIndexHigh,
                  info.nFileIndexLow,
                  info.nFileSizeHigh,
                  info.nFileSizeLow,
                  info.ftLastWriteTime.dwHighDateTime,
                  info.ftLastWriteTime.dwLowDateTime};
    return true;
}

const wchar_t* W(const std::u16string& s) { return reinterpret_cast<const wchar_t*>(s.c_str()); }

class Handle {
  public:
    explicit Handle(HANDLE h) : h_(h) {}
    ~Handle() { Close(); }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    bool Valid() const { return h_ != INVALID_HANDLE_VALUE; }
    HANDLE Get() const { return h_; }
    bool Close() {
        if (!Valid()) return true;
        BOOL ok = ::CloseHandle(h_);
        h_ = INVALID_HANDLE_VALUE;
        return ok != 0;
    }

  private:
    HANDLE h_;
};

bool WriteAll(HANDLE h, std::string_view bytes) {
    const char* p = bytes.data();
    size_t left = bytes.size();
    while (left > 0) {
        DWORD chunk = left > 0x40000000 ? 0x40000000 : static_cast<DWORD>(left);
        DWORD written = 0;
        if (!::WriteFile(h, p, chunk, &written, nullptr) || written == 0) return false;
        p += written;
        left -= written;
    }
    return true;
}

using Pieces = std::span<const std::string_view>;

bool WriteAll(HANDLE h, Pieces pieces) {
    for (const std::string_view bytes : pieces) {
        if (!WriteAll(h, bytes)) return false;
    }
    return true;
}

// Writes the new content of a replacement. With the interruption seam set it stops after that
// many bytes, as a process killed there would: *interrupted is set and nothing else happens.
// With the disk room seam set it fails after the bytes that fit, as on a full disk.
bool WriteNew(HANDLE h, Pieces pieces, bool* interrupted) {
    if (!g_interruptAfter && !g_diskRoom) return WriteAll(h, pieces);
    *interrupted = g_interruptAfter.has_value();
    size_t left = g_interruptAfter ? *g_interruptAfter : *g_diskRoom;
    bool fitted = true;
    for (const std::string_view bytes : pieces) {
        const std::string_view part = bytes.substr(0, std::min(left, bytes.size()));
        if (!WriteAll(h, part)) return false;
        left -= part.size();
        fitted = fitted && part.size() == bytes.size();
    }
    return !*interrupted && fitted;
}

// Flushes an open file to the disk when the mode asks for it.
bool FlushIfAsked(HANDLE h, ReplaceMode mode) {
    if (!mode.flush) return true;
    ++g_flushes;
    return ::FlushFileBuffers(h) != 0;
}

// Empties an open file and writes all bytes into it from its start: a process killed on the
// way leaves a prefix of the bytes, never the bytes followed by what the file held before.
bool OverwriteAll(HANDLE h, Pieces pieces, ReplaceMode mode, bool* interrupted) {
    LARGE_INTEGER zero{};
    return ::SetFilePointerEx(h, zero, nullptr, FILE_BEGIN) && ::SetEndOfFile(h) &&
           WriteNew(h, pieces, interrupted) && FlushIfAsked(h, mode);
}

// Empties an open file and writes the bytes into it, mending a failed write: no test seam
// stops it.
bool Refill(HANDLE h, std::string_view bytes, ReplaceMode mode) {
    LARGE_INTEGER zero{};
    return ::SetFilePointerEx(h, zero, nullptr, FILE_BEGIN) && ::SetEndOfFile(h) &&
           WriteAll(h, bytes) && FlushIfAsked(h, mode);
}

// Opens a file for reading, shared with writers and with a handle that may delete or rename it:
// another run's reply renamed into place is still open, with delete access, in that run for a
// moment, and is read all the same (the file read stays whole whatever happens to its name).
HANDLE OpenForReading(const std::u16string& path) {
    return ::CreateFileW(W(path), GENERIC_READ,
                         FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                         OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
}

// Reads the rest of an open file.
bool ReadAll(HANDLE h, std::string& data) {
    char buf[65536];
    for (;;) {
        DWORD got = 0;
        if (!::ReadFile(h, buf, sizeof buf, &got, nullptr)) return false;
        if (got == 0) return true;
        data.append(buf, got);
    }
}

// True when the error of an open or a rename can stem from another process that has the file
// open for a moment: Windows refuses to replace or delete a file that is open without
// FILE_SHARE_DELETE, and Wine refuses to rename over any file that is open at all (another run
// reading the exchange file, checking it or holding its own reply just renamed into place), both
// as access denied or a sharing violation. A file that is read-only or a folder refuses for good.
bool HeldForAMoment(const std::u16string& path, DWORD err) {
    if (err == ERROR_SHARING_VIOLATION || err == ERROR_LOCK_VIOLATION) return true;
    if (err != ERROR_ACCESS_DENIED) return false;
    const DWORD a = ::GetFileAttributesW(W(path));
    return a != INVALID_FILE_ATTRIBUTES &&
           (a & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY)) == 0;
}

// Opens a file as CreateFileW does, waiting while another process holds it without sharing,
// up to the lock wait (*busy set when the wait ran out). A file being deleted (access denied
// while it still looks like a plain file) is waited for as well.
HANDLE OpenWaiting(const std::u16string& path, DWORD access, DWORD share, DWORD disposition,
                   bool* busy) {
    const auto deadline = std::chrono::steady_clock::now() + g_lockWait;
    for (;;) {
        HANDLE h = ::CreateFileW(W(path), access, share, nullptr, disposition,
                                 FILE_ATTRIBUTE_NORMAL, nullptr);
        if (h != INVALID_HANDLE_VALUE) return h;
        if (!HeldForAMoment(path, ::GetLastError())) return INVALID_HANDLE_VALUE;
        if (std::chrono::steady_clock::now() >= deadline) {
            *busy = true;
            return INVALID_HANDLE_VALUE;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

// Opens the temporary file of a replacement, empty, shared with readers and the rename (delete
// access) but with no other writer: the handle stays open on the reply renamed into the
// target's place until the replacement ends, and a run started meanwhile reads that reply. Its name
// is fixed per target, so a run that ended before its rename leaves at most one behind; a live run
// holds its temporary file open until it has renamed it, so a file that can be opened is such a
// leftover and is taken over, and one that is held is waited for, never removed.
HANDLE TakeTemporary(const std::u16string& tmp, bool* busy) {
    if (g_failTemporaryFiles) return INVALID_HANDLE_VALUE;
    HANDLE h = OpenWaiting(tmp, GENERIC_WRITE | DELETE, FILE_SHARE_READ | FILE_SHARE_DELETE,
                           OPEN_ALWAYS, busy);
    if (h == INVALID_HANDLE_VALUE) return h;
    LARGE_INTEGER zero{};
    if (::SetFilePointerEx(h, zero, nullptr, FILE_BEGIN) && ::SetEndOfFile(h)) return h;
    ::CloseHandle(h);
    return INVALID_HANDLE_VALUE;
}

// Renames the temporary file over the target, trying again while another process holds the
// target for a moment, up to the lock wait.
bool RenameOver(const std::u16string& tmp, const std::u16string& path, DWORD how) {
    const auto deadline = std::chrono::steady_clock::now() + g_lockWait;
    for (;;) {
        if (::MoveFileExW(W(tmp), W(path), how)) return true;
        if (!HeldForAMoment(path, ::GetLastError()) || std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

// Marks the open file for deletion when its last handle closes: the file deleted is the one
// opened, whatever has been renamed into its name meanwhile.
bool DeleteOnClose(HANDLE h) {
    FILE_DISPOSITION_INFO disposition{};
    disposition.DeleteFile = TRUE;
    return ::SetFileInformationByHandle(h, FileDispositionInfo, &disposition, sizeof disposition) !=
           0;
}

// Writes the bytes over an existing file in place, for a folder in which no file may be
// created. The file is held without sharing meanwhile, so that two runs do not write it at
// once. Should the write fail, the old bytes are put back as far as possible.
bool RewriteInPlace(const std::u16string& path, Pieces pieces, ReplaceMode mode) {
    bool busy = false;
    Handle h(OpenWaiting(path, GENERIC_READ | GENERIC_WRITE, 0, OPEN_EXISTING, &busy));
    if (!h.Valid()) return false;
    std::string old;
    bool ok = ReadAll(h.Get(), old);
    bool interrupted = false;
    if (ok) {
        ok = OverwriteAll(h.Get(), pieces, mode, &interrupted);
        // The new bytes did not all go in: the file gets the old ones back.
        if (!ok && !interrupted) Refill(h.Get(), old, mode);
    }
    return h.Close() && ok;
}

}  // namespace

void SetCommandLine(int, char**) {}

std::u16string ExecutablePath() {
    std::wstring buf(MAX_PATH, L'\0');
    for (;;) {
        DWORD n = ::GetModuleFileNameW(nullptr, buf.data(), static_cast<DWORD>(buf.size()));
        if (n == 0) return u"multiline.exe";
        if (n < buf.size()) {
            buf.resize(n);
            break;
        }
        buf.resize(buf.size() * 2);
    }
    return std::u16string(buf.begin(), buf.end());
}

std::vector<std::u16string> Arguments() {
    std::vector<std::u16string> args;
    int argc = 0;
    LPWSTR* argv = ::CommandLineToArgvW(::GetCommandLineW(), &argc);
    if (argv == nullptr) return args;
    for (int i = 1; i < argc; ++i) {
        std::wstring a(argv[i]);
        args.emplace_back(a.begin(), a.end());
    }
    ::LocalFree(argv);
    return args;
}

std::optional<std::string> ReadFileBytes(const std::u16string& path) {
    if (path.empty()) return std::nullopt;
    Handle h(OpenForReading(path));
    if (!h.Valid()) return std::nullopt;
    Stamp stamp;
    if (StampOf(h.Get(), stamp)) ReadStamps().Keep(path, stamp);
    // Read straight into a string of the file's size, so that the bytes are held once; a file
    // that grows meanwhile is read on to its end.
    LARGE_INTEGER size{};
    size_t expected = 0;
    if (::GetFileSizeEx(h.Get(), &size) && size.QuadPart > 0)
        expected = static_cast<size_t>(size.QuadPart);
    std::string data(expected, '\0');
    size_t got = 0;
    char more[65536];  // what follows the expected size: usually nothing, the end is seen here
    for (;;) {
        const bool full = got == data.size();
        char* to = full ? more : data.data() + got;
        const size_t room = full ? sizeof more : data.size() - got;
        const DWORD chunk = room > 0x40000000 ? 0x40000000 : static_cast<DWORD>(room);
        DWORD n = 0;
        if (!::ReadFile(h.Get(), to, chunk, &n, nullptr)) return std::nullopt;
        if (n == 0) break;
        if (full) data.append(more, n);
        got += n;
    }
    data.resize(got);
    return data;
}

bool ReadFilePieces(const std::u16string& path, size_t pieceSize,
                    const std::function<bool(std::string_view)>& take) {
    if (path.empty() || pieceSize == 0) return false;
    Handle h(OpenForReading(path));
    if (!h.Valid()) return false;
    Stamp stamp;
    if (StampOf(h.Get(), stamp)) ReadStamps().Keep(path, stamp);
    std::string piece(pieceSize, '\0');
    bool ok = true;
    bool more = true;
    while (ok && more) {
        // A piece is filled up to its size unless the file ends.
        size_t got = 0;
        while (got < pieceSize) {
            const size_t room = pieceSize - got;
            const DWORD chunk = room > 0x40000000 ? 0x40000000 : static_cast<DWORD>(room);
            DWORD n = 0;
            if (!::ReadFile(h.Get(), piece.data() + got, chunk, &n, nullptr)) ok = false;
            if (!ok || n == 0) break;
            got += n;
        }
        more = ok && got == pieceSize;
        if (ok && got > 0 && !take(std::string_view(piece.data(), got))) more = false;
    }
    return ok;
}

bool WriteFileBytes(const std::u16string& path, std::string_view bytes) {
    if (path.empty() || g_failWrites) return false;
    Handle h(::CreateFileW(W(path), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL,
                           nullptr));
    if (!h.Valid()) return false;
    bool ok = WriteAll(h.Get(), bytes);
    return h.Close() && ok;
}

bool ReplaceFileBytes(const std::u16string& path, std::string_view bytes, ReplaceMode mode) {
    return ReplaceFileBytes(path, Pieces(&bytes, 1), mode);
}

namespace {

// A read-only target is replaced only when the mode says so (Windows refuses the rename
// otherwise; Wine would replace it): its attribute is cleared first. False when the target stays
// read-only.
bool MakeReplaceable(const std::u16string& path, ReplaceMode mode) {
    const DWORD attrs = ::GetFileAttributesW(W(path));
    if (attrs != INVALID_FILE_ATTRIBUTES && (attrs & FILE_ATTRIBUTE_DIRECTORY) == 0 &&
        (attrs & FILE_ATTRIBUTE_READONLY) != 0) {
        if (!mode.overReadOnly) return false;
        // Another run may clear the attribute at the same time, or put its reply (which has
        // none) in the target's place: what counts is that the target is no longer read-only.
        const DWORD writable = attrs & ~static_cast<DWORD>(FILE_ATTRIBUTE_READONLY);
        if (!::SetFileAttributesW(W(path), writable != 0 ? writable : FILE_ATTRIBUTE_NORMAL)) {
            const DWORD now = ::GetFileAttributesW(W(path));
            if (now != INVALID_FILE_ATTRIBUTES && (now & FILE_ATTRIBUTE_READONLY) != 0)
                return false;
        }
    }
    return true;
}

}  // namespace

bool ReplaceFileBytes(const std::u16string& path, Pieces pieces, ReplaceMode mode) {
    if (path.empty() || g_failWrites) return false;
    if (!MakeReplaceable(path, mode)) return false;
    const std::u16string tmp = path + u".tmp";
    bool busy = false;
    Handle h(TakeTemporary(tmp, &busy));
    // Another run is replacing the target right now: its result stands, nothing is written.
    if (busy) return false;
    if (!h.Valid()) return RewriteInPlace(path, pieces, mode);
    bool interrupted = false;
    bool ok = WriteNew(h.Get(), pieces, &interrupted) && FlushIfAsked(h.Get(), mode);
    if (interrupted) return false;
    // Renamed, or deleted through its own handle after a failure, while the handle is still
    // open: no other run can have taken the name over in between.
    const DWORD how = MOVEFILE_REPLACE_EXISTING | (mode.flush ? MOVEFILE_WRITE_THROUGH : 0);
    ok = ok && RenameOver(tmp, path, how);
    if (!ok) DeleteOnClose(h.Get());
    h.Close();
    return ok;
}

// ---- A replacement written as its bytes come ----

struct StreamedReplacement::State {
    std::u16string target;
    std::u16string tmp;  // empty in place
    ReplaceMode mode;
    HANDLE h = INVALID_HANDLE_VALUE;
    uint64_t appended = 0;        // bytes handed over since the start
    uint64_t limit = UINT64_MAX;  // in place: the target's size when opened
    bool failed = false;          // a write failed since the start
    bool interrupted = false;     // the interruption seam stopped the writing
};

StreamedReplacement::StreamedReplacement(const std::u16string& path, ReplaceMode mode, Where where)
    : state_(std::make_unique<State>()) {
    State& s = *state_;
    s.mode = mode;
    if (path.empty() || g_failWrites || !MakeReplaceable(path, mode)) return;
    s.target = path;
    bool busy = false;
    if (where == Where::InPlace) {
        // Held without sharing meanwhile, as RewriteInPlace holds it.
        HANDLE h = OpenWaiting(path, GENERIC_READ | GENERIC_WRITE, 0, OPEN_EXISTING, &busy);
        LARGE_INTEGER size{};
        if (h != INVALID_HANDLE_VALUE && !::GetFileSizeEx(h, &size)) {
            ::CloseHandle(h);
            h = INVALID_HANDLE_VALUE;
        }
        s.limit = static_cast<uint64_t>(size.QuadPart);
        s.h = h;
        return;
    }
    s.tmp = path + u".tmp";
    s.h = TakeTemporary(s.tmp, &busy);
}

StreamedReplacement::~StreamedReplacement() {
    State& s = *state_;
    if (s.h == INVALID_HANDLE_VALUE) return;
    // Never committed: the temporary file goes, unless a seam stopped the run's writing (a run
    // killed there leaves it).
    if (!s.tmp.empty() && !s.interrupted) DeleteOnClose(s.h);
    ::CloseHandle(s.h);
}

bool StreamedReplacement::Open() const { return state_->h != INVALID_HANDLE_VALUE; }

uint64_t StreamedReplacement::Appended() const { return state_->appended; }

bool StreamedReplacement::Append(std::string_view bytes) {
    State& s = *state_;
    if (s.h == INVALID_HANDLE_VALUE || s.interrupted) return false;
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
    if (!room && g_diskRoom && !s.tmp.empty()) room = *g_diskRoom;
    std::string_view part = bytes;
    if (room)
        part = bytes.substr(0, static_cast<size_t>(std::min<uint64_t>(
                                   bytes.size(), *room > before ? *room - before : 0)));
    if (!WriteAll(s.h, part)) s.failed = true;
    if (part.size() < bytes.size()) {
        if (g_interruptAfter) s.interrupted = true;
        s.failed = true;
    }
    return !s.failed;
}

bool StreamedReplacement::Restart() {
    State& s = *state_;
    if (s.h == INVALID_HANDLE_VALUE || s.interrupted) return false;
    // In place the file keeps its length: the next bytes go over the old ones.
    LARGE_INTEGER zero{};
    if (!::SetFilePointerEx(s.h, zero, nullptr, FILE_BEGIN) ||
        (!s.tmp.empty() && !::SetEndOfFile(s.h))) {
        s.failed = true;
        return false;
    }
    s.appended = 0;
    s.failed = false;
    return true;
}

bool StreamedReplacement::Commit() {
    State& s = *state_;
    if (s.h == INVALID_HANDLE_VALUE) return false;
    if (s.interrupted) {
        ::CloseHandle(s.h);
        s.h = INVALID_HANDLE_VALUE;
        return false;
    }
    bool ok = !s.failed;
    if (s.tmp.empty()) {
        LARGE_INTEGER end{};
        end.QuadPart = static_cast<LONGLONG>(s.appended);
        ok = ok && ::SetFilePointerEx(s.h, end, nullptr, FILE_BEGIN) && ::SetEndOfFile(s.h) &&
             FlushIfAsked(s.h, s.mode);
    } else {
        // Renamed, or deleted through its own handle after a failure, while the handle is still
        // open, as in ReplaceFileBytes.
        const DWORD how = MOVEFILE_REPLACE_EXISTING | (s.mode.flush ? MOVEFILE_WRITE_THROUGH : 0);
        ok = ok && FlushIfAsked(s.h, s.mode) && RenameOver(s.tmp, s.target, how);
        if (!ok) DeleteOnClose(s.h);
    }
    if (!::CloseHandle(s.h)) ok = false;
    s.h = INVALID_HANDLE_VALUE;
    return ok;
}

std::optional<uint64_t> FileSize(const std::u16string& path) {
    if (path.empty()) return std::nullopt;
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (!::GetFileAttributesExW(W(path), GetFileExInfoStandard, &data) ||
        (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
        return std::nullopt;
    return (static_cast<uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
}

bool FileExists(const std::u16string& path) {
    if (path.empty()) return false;
    DWORD a = ::GetFileAttributesW(W(path));
    return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

bool RemoveFilePath(const std::u16string& path) {
    if (path.empty()) return false;
    return ::DeleteFileW(W(path)) != 0;
}

bool RemoveFileUnlessChanged(const std::u16string& path) {
    if (path.empty()) return false;
    const std::optional<Stamp> read = ReadStamps().Find(path);
    if (!read) return RemoveFilePath(path);
    // The file is checked and deleted through one handle, so that the file deleted is the one
    // found unchanged: a reply another run renames into the name after the check stays. A run
    // reading the file or replacing it holds it for a moment and is waited for.
    bool busy = false;
    Handle h(OpenWaiting(path, DELETE | FILE_READ_ATTRIBUTES,
                         FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, OPEN_EXISTING,
                         &busy));
    Stamp now;
    if (!h.Valid() || !StampOf(h.Get(), now) || !(now == *read)) return false;
    return DeleteOnClose(h.Get()) && h.Close();
}

namespace {
// Strict conversion of a piece of ANSI text; false when it holds an undecodable sequence.
bool DecodeAnsiStrict(std::string_view bytes, std::u16string& out) {
    if (bytes.empty()) return true;
    const int len = static_cast<int>(bytes.size());
    int n = ::MultiByteToWideChar(CP_ACP, MB_ERR_INVALID_CHARS, bytes.data(), len, nullptr, 0);
    if (n <= 0) return false;
    std::wstring w(static_cast<size_t>(n), L'\0');
    ::MultiByteToWideChar(CP_ACP, MB_ERR_INVALID_CHARS, bytes.data(), len, w.data(), n);
    out.append(w.begin(), w.end());
    return true;
}
}  // namespace

namespace {
// Code page 932 gives the single bytes 0xA0 and 0xFD to 0xFF characters of the private use area
// (U+F8F0 to U+F8F3) that a strict conversion refuses; they read as those characters, and write
// back as the same bytes. Any other byte that does not decode is U+FFFD.
char16_t SingleByteOfItsOwn(char byte) {
    wchar_t w = 0;
    if (::MultiByteToWideChar(CP_ACP, 0, &byte, 1, &w, 1) == 1 && w >= 0xE000 && w <= 0xF8FF)
        return static_cast<char16_t>(w);
    return u'\uFFFD';
}
}  // namespace

std::u16string DecodeAnsi(std::string_view bytes) {
    std::u16string text;
    if (DecodeAnsiStrict(bytes, text)) return text;
    // Some sequence is undecodable: go character by character, each bad one becoming U+FFFD.
    text.clear();
    size_t i = 0;
    while (i < bytes.size()) {
        size_t len = 1;
        if (::IsDBCSLeadByteEx(CP_ACP, static_cast<BYTE>(bytes[i])) && i + 1 < bytes.size())
            len = 2;
        if (!DecodeAnsiStrict(bytes.substr(i, len), text)) {
            len = 1;
            text.push_back(SingleByteOfItsOwn(bytes[i]));
        }
        i += len;
    }
    return text;
}

std::string EncodeAnsi(std::u16string_view text) {
    if (text.empty()) return {};
    const wchar_t* w = reinterpret_cast<const wchar_t*>(text.data());
    int len = static_cast<int>(text.size());
    int n = ::WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, w, len, nullptr, 0, "?", nullptr);
    if (n <= 0) return {};
    std::string out(static_cast<size_t>(n), '\0');
    ::WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, w, len, out.data(), n, "?", nullptr);
    return out;
}

bool WriteStandardOutput(std::string_view bytes) {
    std::fflush(stdout);
    const int old = ::_setmode(::_fileno(stdout), _O_BINARY);
    const size_t n = std::fwrite(bytes.data(), 1, bytes.size(), stdout);
    const bool ok = std::fflush(stdout) == 0 && n == bytes.size();
    if (old != -1) ::_setmode(::_fileno(stdout), old);
    return ok;
}

namespace {

// True when the environment asks for notices on standard error (an unattended run: no one is
// there to close a message box).
bool NoticesToStandardError() {
    wchar_t value[2] = {};
    return ::GetEnvironmentVariableW(L"MULTILINE_NOTICE_TO_STDERR", value, 2) > 0;
}

}  // namespace

void ShowNotice(std::u16string_view title, std::u16string_view text) {
    if (g_noticeHook != nullptr) {
        g_noticeHook(title, text);
        return;
    }
    if (NoticesToStandardError()) {
        const std::string line = NoticeLine(title, text);
        const HANDLE err = ::GetStdHandle(STD_ERROR_HANDLE);
        DWORD written = 0;
        if (err != nullptr && err != INVALID_HANDLE_VALUE)
            (void)::WriteFile(err, line.data(), static_cast<DWORD>(line.size()), &written, nullptr);
        return;
    }
    const std::wstring wideTitle(title.begin(), title.end());
    const std::wstring wideText(text.begin(), text.end());
    (void)::MessageBoxW(nullptr, wideText.c_str(), wideTitle.c_str(),
                        MB_OK | MB_ICONINFORMATION | MB_SETFOREGROUND | MB_TOPMOST);
}

void SetNoticeHookForTests(void (*hook)(std::u16string_view title, std::u16string_view text)) {
    g_noticeHook = hook;
}

bool EscapeKeyDown() {
    if (g_escapeProbe != nullptr) return g_escapeProbe();
    if (g_escapeOverride) return *g_escapeOverride;
    return (::GetAsyncKeyState(VK_ESCAPE) & 0x8000) != 0;
}

void SetEscapeKeyOverride(std::optional<bool> down) { g_escapeOverride = down; }

void SetEscapeKeyProbe(bool (*probe)()) { g_escapeProbe = probe; }

void SetWriteFailureForTests(bool fail) { g_failWrites = fail; }

void SetTemporaryFileFailureForTests(bool fail) { g_failTemporaryFiles = fail; }

void SetDiskRoomForTests(std::optional<size_t> bytes) { g_diskRoom = bytes; }

unsigned FlushCountForTests() { return g_flushes; }

void SetInterruptionForTests(std::optional<size_t> afterBytes) { g_interruptAfter = afterBytes; }

void SetLockWaitForTests(std::optional<std::chrono::milliseconds> wait) {
    g_lockWait = wait.value_or(kLockWait);
}

}  // namespace platform
