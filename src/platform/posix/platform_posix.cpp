// POSIX implementation of the platform layer (Linux): paths are converted to UTF-8, the ANSI
// code page is CP932 through iconv, and the Escape key is never down.
#include <fcntl.h>
#include <iconv.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <string>

#include "codec/TextCodec.h"
#include "platform/platform.h"

namespace platform {
namespace {

int g_argc = 0;
char** g_argv = nullptr;
std::optional<bool> g_escapeOverride;
bool (*g_escapeProbe)() = nullptr;
bool g_failWrites = false;
bool g_failTemporaryFiles = false;
unsigned g_flushes = 0;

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

// Flushes an open file to the disk when the mode asks for it.
bool FlushIfAsked(int fd, ReplaceMode mode) {
    if (!mode.flush) return true;
    ++g_flushes;
    return ::fsync(fd) == 0;
}

// Writes all bytes at offset 0 of an open file and cuts the file to their length.
bool OverwriteAll(int fd, std::string_view bytes, ReplaceMode mode) {
    if (::lseek(fd, 0, SEEK_SET) != 0) return false;
    if (!WriteAll(fd, bytes)) return false;
    return ::ftruncate(fd, static_cast<off_t>(bytes.size())) == 0 && FlushIfAsked(fd, mode);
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

// Creates the temporary file of a replacement exclusively. Its name is fixed per target, so a
// leftover of a run that ended before its rename is the only one there can be: it is removed
// and the file created anew.
int CreateTemporary(const std::string& tmp) {
    if (g_failTemporaryFiles) {
        errno = EACCES;
        return -1;
    }
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd >= 0 || errno != EEXIST) return fd;
    if (::unlink(tmp.c_str()) != 0) return -1;
    return ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
}

// Writes the bytes over an existing regular file in place, for a folder in which no file may be
// created. Should the write fail, the old bytes are put back as far as possible.
bool RewriteInPlace(const std::string& target, std::string_view bytes, ReplaceMode mode) {
    int fd = ::open(target.c_str(), O_RDWR | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat st {};
    std::string old;
    bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && ReadAll(fd, old);
    if (ok) {
        ok = OverwriteAll(fd, bytes, mode);
        if (!ok) OverwriteAll(fd, old, mode);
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

char16_t PathSeparator() { return u'/'; }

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
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0)
        size = static_cast<size_t>(st.st_size);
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

bool WriteFileBytes(const std::u16string& path, std::string_view bytes) {
    if (path.empty() || g_failWrites) return false;
    int fd = ::open(ToNative(path).c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0) return false;
    bool ok = WriteAll(fd, bytes);
    if (::close(fd) != 0) ok = false;
    return ok;
}

bool ReplaceFileBytes(const std::u16string& path, std::string_view bytes, ReplaceMode replace) {
    if (path.empty() || g_failWrites) return false;
    const std::string target = ToNative(path);
    const std::string tmp = target + ".tmp";
    int fd = CreateTemporary(tmp);
    if (fd < 0) return RewriteInPlace(target, bytes, replace);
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
    bool ok = ::fchmod(fd, mode) == 0 && WriteAll(fd, bytes) && FlushIfAsked(fd, replace);
    if (::close(fd) != 0) ok = false;
    if (ok && ::rename(tmp.c_str(), target.c_str()) == 0) return true;
    ::unlink(tmp.c_str());
    return false;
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

void SetWriteFailureForTests(bool fail) { g_failWrites = fail; }

void SetTemporaryFileFailureForTests(bool fail) { g_failTemporaryFiles = fail; }

unsigned FlushCountForTests() { return g_flushes; }

}  // namespace platform
