// The block of settings added after the fixed lines of the settings file and of the repeat
// snapshot. Builds that know nothing of it read the fixed lines only and ignore the lines after
// them, so a file with the block still loads there with the same tables; a file without it (any
// file written before the block existed) means the added settings' defaults.
//
// The block is a marker line that names its version, then its values one per line:
//
//     [multiline extension 2]
//     start cap of the first table     0 none, 1 line, 2 arc                    (version 1 on)
//     end cap of the first table
//     start cap of the second table ...  (two lines for each table)
//     corner mode of the first table   0 each row's radii, 1 concentric         (version 2 on)
//     centre-line radius of the first table, in the number form of the rows' lengths
//     fill of the first table          0 none, 1 .. 9 a line colour, rgb:RRGGBB any colour
//     corner mode of the second table ...  (three lines for each table)
//
// In the settings file it follows line 3243 and holds the values of the 40 tables; in the
// snapshot it follows line 379 and holds the values of the snapshot's one table. Each version
// keeps the lines of the earlier ones where they are and adds its own after them, so a build
// reads any version from 1 on up to the lines it knows (the caps of a version-2 block are where
// version 1 has them); the settings file keeps a later version's marker and its lines after the
// known ones when it is saved again (a newer build's settings survive this one). A cap line that
// is missing or not exactly one of the values gives that cap none; a corner mode or radius that
// is missing or damaged gives the table each row's radii and radius 0; a fill that is missing or
// damaged gives no fill; a first line that is no marker means no block at all.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "settings/LineTables.h"

inline constexpr int kAddedBlockVersion = 2;
inline constexpr int kCapValuesPerTable = 2;
inline constexpr int kCornerFillValuesPerTable = 3;
// The lines of a block of version 1 and of this build's version, marker included.
inline constexpr int kDatVersion1BlockLines = 1 + kCapValuesPerTable * kTableCount;  // 81
inline constexpr int kDatAddedBlockLines =
    kDatVersion1BlockLines + kCornerFillValuesPerTable * kTableCount;  // 201

// "[multiline extension 1]": the marker line of the version this build writes (or of another).
std::u16string AddedBlockMarker(int version = kAddedBlockVersion);
// The version a marker line names, 0 when the line is no marker.
int AddedBlockVersion(std::u16string_view line);

std::u16string CapToText(TCapKind cap);
// "0", "1" or "2", exactly; any other text is a damaged value and gives none.
TCapKind TextToCap(std::u16string_view text);

// "0" or "1"; reading gives false for any other text (a damaged value).
std::u16string CornerModeToText(TCornerMode mode);
[[nodiscard]] bool TextToCornerMode(std::u16string_view text, TCornerMode& mode);

// "0" for no fill, "1" .. "9" for a line colour, "rgb:RRGGBB" (six hexadecimal digits, red first,
// either case when read) for an RGB colour. Reading sets the fill's kind and value; any other
// text gives no fill.
std::u16string FillToText(const TLineTable& table);
void TextToFill(std::u16string_view text, TLineTable& table);

// True when the table has what only the block keeps: a cap, concentric corners or a centre-line
// radius, or a fill.
bool TableNeedsBlock(const TLineTable& table);
bool TableHasCaps(const TLineTable& table);

// Appends the block for count tables from tables[0]: the marker, each table's start and end cap,
// then each table's corner mode, centre-line radius and fill.
void AppendTablesBlock(std::vector<std::u16string>& lines, const TLineTable* tables, size_t count);

// Sets the caps of count tables from tables[0] from the block that begins at lines[first] as a
// build of version 1 reads it: each cap the block gives, none for the rest (no marker there, a
// line missing or damaged).
void ApplyCapsBlock(const std::vector<std::u16string>& lines, size_t first, TLineTable* tables,
                    size_t count);

// Sets everything the block keeps for count tables from tables[0]: the caps as above, then the
// corner modes, radii and fills of a block of version 2 or later (defaults for a block of
// version 1, for no block, and for missing or damaged lines).
void ApplyTablesBlock(const std::vector<std::u16string>& lines, size_t first, TLineTable* tables,
                      size_t count);

// The settings file: the block after line 3243, for tables 1 to 40; written only when some
// table needs it (TableNeedsBlock) or the file held a later version's block (settings.Kept), so
// that a file without those settings stays as earlier builds wrote it. A later version's marker and
// lines are written back as they were read; reading sets settings.Kept from them.
bool DatNeedsAddedBlock(const TLineSettings& settings);
void AppendDatAddedBlock(std::vector<std::u16string>& lines, const TLineSettings& settings);
// The block is read from lines[first] on, where the reader found its marker.
void ApplyDatAddedBlock(const std::vector<std::u16string>& lines, TLineSettings& settings,
                        size_t first = static_cast<size_t>(kDatFileLines));
