// One line table as a file of its own, to hand a table to someone else or keep it apart from
// the settings file: a small UTF-8 text file (CR LF), one value per line.
//
//     [multiline table 1]            the marker, naming the version
//     comment                        the table's 81-line block as the settings file holds it:
//     Flg of rows 1..10              the comment, then each field for rows 1 to 10
//     ...
//     Wid of rows 1..10
//     start cap                      0 none, 1 line, 2 arc
//     end cap
//     corner mode                    0 each row's radii, 1 concentric
//     centre-line radius             a number
//     fill                           0 none, 1..9 a line colour, rgb:RRGGBB any colour
//
// Reading is strict: a file that is not such a table or is damaged (a line missing, a value out
// of its range, bytes that are not UTF-8) is refused as a whole, with a text that names what is
// wrong, so that the table it was to replace stays as it was.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "settings/LineTables.h"

inline constexpr int kTableFileVersion = 1;
// The marker, the 81-line block, caps, corner mode, centre radius and fill.
inline constexpr int kTableFileLines = 1 + kTableBlockLines + 5;

// "[multiline table 1]": the marker line of a version.
std::u16string TableFileMarker(int version = kTableFileVersion);

// The lines of the file for a table, in order.
std::vector<std::u16string> TableFileLines(const TLineTable& table);
// The file's bytes: the lines in UTF-8, each ended by CR LF, without a byte order mark.
std::string TableFileBytes(const TLineTable& table);

struct TTableFileResult {
    bool ok = false;
    TLineTable table;      // the table read (when ok)
    std::u16string error;  // what is wrong (when not ok), for the user
};

// The table a file's bytes hold. A byte order mark and line ends of LF alone are accepted; a
// later version's file is read by the lines this version knows (it keeps their meaning).
TTableFileResult ParseTableFile(std::string_view bytes);

// Writes the table's file, replacing any file at path atomically. False on failure.
[[nodiscard]] bool WriteTableFile(const std::u16string& path, const TLineTable& table);
// Reads the table's file at path; a file that cannot be read is refused like a damaged one.
TTableFileResult ReadTableFile(const std::u16string& path);
