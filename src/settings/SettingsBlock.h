// The block of settings added after the fixed lines of the settings file and of the repeat
// snapshot. Builds that know nothing of it read the fixed lines only and ignore the lines after
// them, so a file with the block still loads there with the same tables; a file without it (any
// file written before the block existed) means the added settings' defaults.
//
// The block is a marker line that names its version, then its values one per line:
//
//     [multiline extension 1]
//     start cap of the first table     0 none, 1 line, 2 arc
//     end cap of the first table
//     start cap of the second table ...
//
// In the settings file it follows line 3243 and holds two values for each of the 40 tables; in
// the snapshot it follows line 379 and holds the two values of the snapshot's one table. A later
// version may add lines after these and keeps the meaning of these, so any version from 1 on is
// read this way; the settings file keeps such a version's marker and its lines after these when
// it is saved again (a newer build's settings survive this one). A line that is missing, or that
// is not exactly one of the values, gives that cap none; a first line that is no marker means no
// block at all.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "settings/LineTables.h"

inline constexpr int kAddedBlockVersion = 1;
inline constexpr int kCapValuesPerTable = 2;
inline constexpr int kDatAddedBlockLines = 1 + kCapValuesPerTable * kTableCount;  // 81

// "[multiline extension 1]": the marker line of the version this build writes (or of another).
std::u16string AddedBlockMarker(int version = kAddedBlockVersion);
// The version a marker line names, 0 when the line is no marker.
int AddedBlockVersion(std::u16string_view line);

std::u16string CapToText(TCapKind cap);
// "0", "1" or "2", exactly; any other text is a damaged value and gives none.
TCapKind TextToCap(std::u16string_view text);

bool TableHasCaps(const TLineTable& table);

// Appends the block for count tables from tables[0]: the marker, then each table's start and
// end cap.
void AppendCapsBlock(std::vector<std::u16string>& lines, const TLineTable* tables, size_t count);

// Sets the caps of count tables from tables[0] from the block that begins at lines[first]: each
// cap the block gives, none for the rest (no marker there, a line missing or damaged).
void ApplyCapsBlock(const std::vector<std::u16string>& lines, size_t first, TLineTable* tables,
                    size_t count);

// The settings file: the block after line 3243, for tables 1 to 40; written only when some
// table has a cap or the file held a later version's block (settings.Kept), so that a file
// without caps stays as earlier builds wrote it. A later version's marker and lines are written
// back as they were read; reading sets settings.Kept from them.
bool DatNeedsAddedBlock(const TLineSettings& settings);
void AppendDatAddedBlock(std::vector<std::u16string>& lines, const TLineSettings& settings);
void ApplyDatAddedBlock(const std::vector<std::u16string>& lines, TLineSettings& settings);
