// Win32 implementation of the platform layer. Every path goes through the wide (W) APIs; the
// ANSI code page is the system's (CP_ACP).
// windows.h must come first.
#include <windows.h>
//
#include <fcntl.h>
#include <io.h>
#include <shellapi.h>

#include <cstdio>
#include <string>

#include "platform/platform.h"

namespace platform {
namespace {

std::optional<bool> g_escapeOverride;
bool (*g_escapeProbe)() = nullptr;
bool g_failWrites = false;
bool g_failTemporaryFiles = false;
unsigned g_flushes = 0;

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

// Flushes an open file to the disk when the mode asks for it.
bool FlushIfAsked(HANDLE h, ReplaceMode mode) {
    if (!mode.flush) return true;
    ++g_flushes;
    return ::FlushFileBuffers(h) != 0;
}

// Writes all bytes at the start of an open file and cuts the file to their length.
bool OverwriteAll(HANDLE h, std::string_view bytes, ReplaceMode mode) {
    LARGE_INTEGER zero{};
    return ::SetFilePointerEx(h, zero, nullptr, FILE_BEGIN) && WriteAll(h, bytes) &&
           ::SetEndOfFile(h) && FlushIfAsked(h, mode);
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

// Creates the temporary file of a replacement exclusively. Its name is fixed per target, so a
// leftover of a run that ended before its rename is the only one there can be: it is removed
// and the file created anew.
HANDLE CreateTemporary(const std::u16string& tmp) {
    if (g_failTemporaryFiles) return INVALID_HANDLE_VALUE;
    HANDLE h = ::CreateFileW(W(tmp), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL,
                             nullptr);
    if (h != INVALID_HANDLE_VALUE) return h;
    const DWORD err = ::GetLastError();
    if (err != ERROR_FILE_EXISTS && err != ERROR_ALREADY_EXISTS) return INVALID_HANDLE_VALUE;
    if (!::DeleteFileW(W(tmp))) return INVALID_HANDLE_VALUE;
    return ::CreateFileW(W(tmp), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL,
                         nullptr);
}

// Writes the bytes over an existing file in place, for a folder in which no file may be
// created. Should the write fail, the old bytes are put back as far as possible.
bool RewriteInPlace(const std::u16string& path, std::string_view bytes, ReplaceMode mode) {
    Handle h(::CreateFileW(W(path), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                           FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!h.Valid()) return false;
    std::string old;
    bool ok = ReadAll(h.Get(), old);
    if (ok) {
        ok = OverwriteAll(h.Get(), bytes, mode);
        if (!ok) OverwriteAll(h.Get(), old, mode);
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

char16_t PathSeparator() { return u'\\'; }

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
    Handle h(::CreateFileW(W(path), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                           OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!h.Valid()) return std::nullopt;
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

bool WriteFileBytes(const std::u16string& path, std::string_view bytes) {
    if (path.empty() || g_failWrites) return false;
    Handle h(::CreateFileW(W(path), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL,
                           nullptr));
    if (!h.Valid()) return false;
    bool ok = WriteAll(h.Get(), bytes);
    return h.Close() && ok;
}

bool ReplaceFileBytes(const std::u16string& path, std::string_view bytes, ReplaceMode mode) {
    if (path.empty() || g_failWrites) return false;
    // A read-only target is not replaced (Windows refuses the rename; Wine would replace it).
    const DWORD attrs = ::GetFileAttributesW(W(path));
    if (attrs != INVALID_FILE_ATTRIBUTES && (attrs & FILE_ATTRIBUTE_READONLY) != 0) return false;
    const std::u16string tmp = path + u".tmp";
    Handle h(CreateTemporary(tmp));
    if (!h.Valid()) return RewriteInPlace(path, bytes, mode);
    bool ok = WriteAll(h.Get(), bytes) && FlushIfAsked(h.Get(), mode);
    ok = h.Close() && ok;
    const DWORD how = MOVEFILE_REPLACE_EXISTING | (mode.flush ? MOVEFILE_WRITE_THROUGH : 0);
    if (ok && ::MoveFileExW(W(tmp), W(path), how)) return true;
    ::DeleteFileW(W(tmp));
    return false;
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
            text.push_back(u'\uFFFD');
            len = 1;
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

bool EscapeKeyDown() {
    if (g_escapeProbe != nullptr) return g_escapeProbe();
    if (g_escapeOverride) return *g_escapeOverride;
    return (::GetAsyncKeyState(VK_ESCAPE) & 0x8000) != 0;
}

void SetEscapeKeyOverride(std::optional<bool> down) { g_escapeOverride = down; }

void SetEscapeKeyProbe(bool (*probe)()) { g_escapeProbe = probe; }

void SetWriteFailureForTests(bool fail) { g_failWrites = fail; }

void SetTemporaryFileFailureForTests(bool fail) { g_failTemporaryFiles = fail; }

unsigned FlushCountForTests() { return g_flushes; }

}  // namespace platform
