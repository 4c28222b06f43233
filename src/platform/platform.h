// The operating-system layer: everything the portable core needs from the OS and nothing more.
// Two implementations exist, posix/platform_posix.cpp and win32/platform_win32.cpp; exactly one
// is linked into a build. Paths are UTF-16 everywhere; on Windows they go to the wide (W) APIs,
// elsewhere they are converted to UTF-8. No function here throws.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// Full path of the running executable (e.g. "C:\tools\multiline.exe").
std::u16string ExecutablePath();

// The path separator of this platform ('\\' on Windows, '/' elsewhere).
char16_t PathSeparator();

// Command-line arguments after the program name, as UTF-16.
std::vector<std::u16string> Arguments();

// Stores argc/argv for Arguments() and ExecutablePath() on POSIX (no-op on Windows, which asks
// the OS directly).
void SetCommandLine(int argc, char** argv);

// Reads a whole file. std::nullopt when it cannot be opened or read.
std::optional<std::string> ReadFileBytes(const std::u16string& path);

// Creates or truncates the file and writes all bytes. False on any failure.
bool WriteFileBytes(const std::u16string& path, std::string_view bytes);

// What a replacement promises beyond being atomic.
struct ReplaceMode {
    // The new bytes reach the disk before the rename, so that a power cut leaves the old file
    // or the new one whole. Without it the rename alone is atomic for the processes of a
    // running system, and the disk is written when the system sees fit.
    bool flush = true;
};

// A file the user keeps (the settings file): flushed to disk before it replaces the old one.
inline constexpr ReplaceMode kLasting{true};
// A file that is read at once or whose loss costs nothing (the reply, the repeat snapshot).
inline constexpr ReplaceMode kTransient{false};

// Replaces the file atomically: writes a temporary file in the same folder, flushes it when the
// mode asks for it and renames it over the target. The temporary file has one fixed name per
// target, the target's name followed by ".tmp"; it is created exclusively, and a leftover of a run
// that ended before its rename is replaced. On failure the temporary file is removed, the target is
// left as it was, and the result is false. When the temporary file cannot be created (a folder in
// which files may be changed but not created) and the target exists and is writable, the bytes are
// written over the target in place instead; should that write fail, the old bytes are put back as
// far as possible.
bool ReplaceFileBytes(const std::u16string& path, std::string_view bytes,
                      ReplaceMode mode = kLasting);

// Test seam: how many times this process has flushed a file to disk (ReplaceFileBytes).
unsigned FlushCountForTests();

// Writes the bytes to standard output unchanged (binary, no newline translation) and flushes.
// False when they could not all be written.
bool WriteStandardOutput(std::string_view bytes);

// True when a regular file (not a folder) exists at path; symbolic links are followed.
bool FileExists(const std::u16string& path);

// Deletes the file. False when it does not exist or cannot be deleted.
bool RemoveFilePath(const std::u16string& path);

// Decodes bytes in the ANSI code page (CP_ACP on Windows, CP932 elsewhere). Undecodable bytes
// become U+FFFD.
std::u16string DecodeAnsi(std::string_view bytes);

// Encodes text in the ANSI code page. Characters it cannot hold are written as '?'.
std::string EncodeAnsi(std::u16string_view text);

// True while the Escape key is held down (never on POSIX unless a test sets it).
bool EscapeKeyDown();

// Test seam: forces EscapeKeyDown() to return the given value; std::nullopt restores the OS
// answer.
void SetEscapeKeyOverride(std::optional<bool> down);

// Test seam: while set (not nullptr), EscapeKeyDown() returns what probe returns, asked once per
// call; it wins over the override. Lets a test see when the key is polled and press it later.
void SetEscapeKeyProbe(bool (*probe)());

// Test seam: while set, WriteFileBytes and ReplaceFileBytes fail as on a full disk, without
// touching any file.
void SetWriteFailureForTests(bool fail);

// Test seam: while set, ReplaceFileBytes cannot create its temporary file, as in a folder
// without the right to create files; the target itself can still be written.
void SetTemporaryFileFailureForTests(bool fail);

}  // namespace platform
