// The operating-system layer: everything the portable core needs from the OS and nothing more.
// Two implementations exist, posix/platform_posix.cpp and win32/platform_win32.cpp; exactly one
// is linked into a build. Paths are UTF-16 everywhere; on Windows they go to the wide (W) APIs,
// elsewhere they are converted to UTF-8. No function here throws.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// Full path of the running executable (e.g. "C:\tools\multiline.exe").
std::u16string ExecutablePath();

// Command-line arguments after the program name, as UTF-16.
std::vector<std::u16string> Arguments();

// Stores argc/argv for Arguments() and ExecutablePath() on POSIX (no-op on Windows, which asks
// the OS directly).
void SetCommandLine(int argc, char** argv);

// Reads a whole file. std::nullopt when it cannot be opened or read.
[[nodiscard]] std::optional<std::string> ReadFileBytes(const std::u16string& path);

// Reads a file in pieces of pieceSize bytes (the last one shorter), handing each to take in
// order, so that a large file is never held whole; take returns false to stop reading. False
// when the file cannot be opened or read.
[[nodiscard]] bool ReadFilePieces(const std::u16string& path, size_t pieceSize,
                                  const std::function<bool(std::string_view)>& take);

// Creates or truncates the file and writes all bytes. False on any failure.
[[nodiscard]] bool WriteFileBytes(const std::u16string& path, std::string_view bytes);

// What a replacement promises beyond being atomic.
struct ReplaceMode {
    // The new bytes reach the disk before the rename, so that a power cut leaves the old file
    // or the new one whole. Without it the rename alone is atomic for the processes of a
    // running system, and the disk is written when the system sees fit.
    bool flush = true;
    // A target with the read-only attribute (Windows) is replaced too, its attribute cleared
    // first; otherwise such a target is not replaced. (Elsewhere a file's own permissions never
    // stop a rename over it, and its mode is kept.)
    bool overReadOnly = false;
};

// A file the user keeps (the settings file): flushed to disk before it replaces the old one, and
// left alone when the user made it read-only.
inline constexpr ReplaceMode kLasting{true, false};
// The tool's own scratch file, whose loss costs little (the repeat snapshot): not flushed, and
// replaced even when read-only, as everywhere a rename replaces it.
inline constexpr ReplaceMode kTransient{false, true};
// The host's scratch file (the exchange file, replaced by the reply, which the host reads at
// once): not flushed, and replaced even when read-only.
inline constexpr ReplaceMode kScratch{false, true};

// Replaces the file atomically: writes a temporary file in the same folder, flushes it when the
// mode asks for it and renames it over the target. The temporary file has one fixed name per
// target, the target's name followed by ".tmp", and is held exclusively (locked, or opened
// without sharing on Windows) from its creation to its rename. A leftover of a run that ended
// before its rename is taken over; one that a live run holds is never removed: the replacement
// waits for it (a few seconds at most) and, should it stay held, writes nothing and returns
// false, leaving the target to that run. On failure the temporary file is removed, the target
// is left as it was (but for a read-only attribute cleared for it), and the result is false.
// When the temporary file cannot be created (a folder in which files may be changed but not
// created) and the target exists and is writable, the target is emptied and the bytes written
// into it in place, so that a run killed meanwhile leaves a prefix of them; should that write
// fail, the old bytes are written back (into the room the emptying gave back), and the result
// is false.
[[nodiscard]] bool ReplaceFileBytes(const std::u16string& path, std::string_view bytes,
                                    ReplaceMode mode = kLasting);
// The same for bytes given in pieces, which the file holds one after the other (a large text
// kept in blocks is written without being joined first).
[[nodiscard]] bool ReplaceFileBytes(const std::u16string& path,
                                    std::span<const std::string_view> pieces,
                                    ReplaceMode mode = kLasting);

// A replacement whose bytes are handed over as they are produced, so that a large file is never
// held whole. Beside the target (the usual way) it is ReplaceFileBytes in steps: the same
// temporary file, held the same way from the constructor to Commit, the same seams; Commit puts
// it in the target's place, and a replacement that fails or is never committed removes it and
// leaves the target as it was. In place, it writes over the target's own bytes from its start
// and never past the target's size when opened (an append that would go past fails and writes
// nothing), so that it needs no room the file does not already hold; Commit cuts the file to
// what was written. What an uncommitted write in place has written stays.
class StreamedReplacement {
  public:
    enum class Where { Beside, InPlace };
    StreamedReplacement(const std::u16string& path, ReplaceMode mode, Where where = Where::Beside);
    ~StreamedReplacement();
    StreamedReplacement(const StreamedReplacement&) = delete;
    StreamedReplacement& operator=(const StreamedReplacement&) = delete;

    // False when the temporary file (or, in place, the target) could not be had: nothing else
    // then does anything.
    [[nodiscard]] bool Open() const;
    // Appends the bytes. False, now and for every later call until Restart, once a write has
    // failed (a full disk).
    bool Append(std::string_view bytes);
    // Drops what was appended: the next bytes go to the start again.
    bool Restart();
    // Bytes appended since the start (or the last Restart), those of a failed write included.
    [[nodiscard]] uint64_t Appended() const;
    // Ends the replacement as described above. False when anything failed.
    [[nodiscard]] bool Commit();

  private:
    struct State;
    std::unique_ptr<State> state_;
};

// The size of the file in bytes; std::nullopt when it does not exist or is no regular file.
[[nodiscard]] std::optional<uint64_t> FileSize(const std::u16string& path);

// Test seam: how many times this process has flushed a file to disk (ReplaceFileBytes).
unsigned FlushCountForTests();

// Test seam: while set, ReplaceFileBytes (and a StreamedReplacement, over all its appends)
// stops after writing that many bytes of the new content (all of them when there are fewer) and
// returns false at once, cleaning nothing up and putting nothing back: the files are left as a
// process killed at that point would leave them.
void SetInterruptionForTests(std::optional<size_t> afterBytes);

// Test seam: how long ReplaceFileBytes waits for another run that holds the temporary file (or
// the target written in place) before it gives up; std::nullopt restores the usual wait.
void SetLockWaitForTests(std::optional<std::chrono::milliseconds> wait);

// Writes the bytes to standard output unchanged (binary, no newline translation) and flushes.
// False when they could not all be written.
[[nodiscard]] bool WriteStandardOutput(std::string_view bytes);

// True when a regular file (not a folder) exists at path; symbolic links are followed.
[[nodiscard]] bool FileExists(const std::u16string& path);

// Deletes the file. False when it does not exist or cannot be deleted.
bool RemoveFilePath(const std::u16string& path);

// Deletes the file unless another process has replaced or changed it since this process last
// read it with ReadFileBytes or ReadFilePieces (a run that cleans up after its own failed write
// must not delete what another run has written meanwhile). A file this process never read is
// deleted as by RemoveFilePath. False when nothing was deleted.
bool RemoveFileUnlessChanged(const std::u16string& path);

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

// Tells the user something the run cannot say in its reply: on Windows a message box with an
// OK button (the call returns when the user closes it); when the environment variable
// MULTILINE_NOTICE_TO_STDERR is set to a non-empty value, or on POSIX, one line "title: text"
// in UTF-8 on standard error instead, so that an unattended run never waits for a click.
void ShowNotice(std::u16string_view title, std::u16string_view text);

// Test seam: while set (not nullptr), ShowNotice hands each notice to hook instead of showing
// it or writing it anywhere.
void SetNoticeHookForTests(void (*hook)(std::u16string_view title, std::u16string_view text));

// Test seam: while set, WriteFileBytes and ReplaceFileBytes fail as on a full disk, without
// touching any file, and a StreamedReplacement is not open.
void SetWriteFailureForTests(bool fail);

// Test seam: while set, ReplaceFileBytes (and a StreamedReplacement beside its target) cannot
// create its temporary file, as in a folder without the right to create files; the target
// itself can still be written.
void SetTemporaryFileFailureForTests(bool fail);

// Test seam: while set, the disk has room for that many bytes of a replacement's new content:
// writing more fails there, as on a full disk, after the bytes that fitted (for a
// StreamedReplacement beside its target: over all its appends). The old bytes that a failed
// write in place writes back find room, as in the pages that emptying the target gave back, and
// a StreamedReplacement in place needs none. std::nullopt: room as the disk has it.
void SetDiskRoomForTests(std::optional<size_t> bytes);

}  // namespace platform
