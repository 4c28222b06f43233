// The repeat snapshot: what a mode-2 run drew from (the table number, that table with its caps,
// corner mode and fill, and the indicated points 1 to 99), kept in a file beside the settings file
// so that a mode-4 run draws the same lines again. The file holds one value per line, 379 lines:
//
//     0         the table number
//     1 - 81    the table's 81-line block, as in the settings file
//     82 - 378  points 1 to 99, three lines each: set or not, x, y
//
// then, when the table has a cap, concentric corners or a fill, the block of added settings with
// the table's values (SettingsBlock.h).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "settings/LineTables.h"
#include "settings/SettingsBlock.h"
#include "util/HostLimits.h"

inline constexpr int kSnapshotFirstPointLine = 1 + kTableBlockLines;              // 82
inline constexpr int kSnapshotLines = kSnapshotFirstPointLine + 3 * kLastIPoint;  // 379

// An indicated point as the snapshot keeps it.
struct TSnapshotPoint {
    bool Set = false;
    double x = 0.0;
    double y = 0.0;

    bool operator==(const TSnapshotPoint&) const = default;
};

struct TRepeatSnapshot {
    int32_t TableNo = 1;  // 1..40
    TLineTable Table;
    std::array<TSnapshotPoint, kIPointSlots> Points{};  // [1..99]; index 0 unused

    bool operator==(const TRepeatSnapshot&) const = default;
};

// The table a run draws with: table LinN of the settings, table 1 where LinN is out of range.
int32_t CurrentTableNo(const TLineSettings& settings);

// The snapshot's fixed lines, then the caps block when its table has a cap.
std::vector<std::u16string> RepeatSnapshotLines(const TRepeatSnapshot& snapshot);

// Applies the lines of a snapshot file over snapshot, as far as they go: line 0 picks the table
// (out of range: table 1) and starts it from that table of settings, lines 1 to 81 fill it, the
// points follow; lines after 378 are the caps block (none where it is missing, as the run that
// wrote the snapshot drew). Values are taken as they convert, without range tests. No lines
// change nothing.
void ApplyRepeatSnapshotLines(const std::vector<std::u16string>& lines,
                              const TLineSettings& settings, TRepeatSnapshot& snapshot);

// Writes the snapshot in UTF-8 with mark, replacing the file (not flushed: a lost snapshot only
// means nothing to repeat). A failed write leaves the previous snapshot as it was: false.
bool WriteRepeatSnapshot(const std::u16string& path, const TRepeatSnapshot& snapshot);

// What reading a snapshot reads at most: its fixed lines and the block of this version, and a
// comment of any length that can be typed (an edit box takes at most 32767 characters, under
// 96 KB in UTF-8) ten times over; the lines beyond are never used.
inline constexpr size_t kSnapshotReadLines =
    static_cast<size_t>(kSnapshotLines + 1 + kCapValuesPerTable + kCornerFillValuesPerTable);
inline constexpr size_t kSnapshotReadBytes = 1u << 20;

// Reads the snapshot at path over snapshot (ApplyRepeatSnapshotLines), only the lines it uses
// (kSnapshotReadLines lines, kSnapshotReadBytes bytes), each decoded on its own: a byte that is
// no text costs the field it is in. A missing, unreadable or empty file changes nothing: false.
bool ReadRepeatSnapshot(const std::u16string& path, const TLineSettings& settings,
                        TRepeatSnapshot& snapshot);
// The same on the bytes of a snapshot file held in memory.
bool ReadRepeatSnapshotBytes(std::string_view bytes, const TLineSettings& settings,
                             TRepeatSnapshot& snapshot);
