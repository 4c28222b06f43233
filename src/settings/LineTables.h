// The 40 line tables, the current table number and the window position, and the settings file
// that keeps them. Free of any user-interface toolkit: the settings window and the run side
// both use it.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

inline constexpr int kTableCount = 40;
inline constexpr int kRowCount = 10;

// One line row of a table.
struct TLineItem {
    bool Flg = false;      // this line is drawn
    double Kankaku = 0.0;  // interval from the base path, positive to the left
    double MaruR = 0.0;    // rounding radius
    double GyakuR = 0.0;   // reverse-direction radius
    bool Zusun = false;    // the three lengths are drawing-size millimetres
    int32_t Col = 0;       // colour list position (0: the host's current colour)
    int32_t Ltp = 0;       // line-type list position (0: the host's current line type)
    int32_t Wid = -1;      // line width, -1: the host's current width

    bool operator==(const TLineItem&) const = default;
};

// What closes an open end of a table's lines: nothing (today's drawing), one straight line
// across all drawn lines, or a half circle joining the two outermost lines. The values are the
// ones the settings file and the snapshot keep.
enum class TCapKind : int32_t { None = 0, Line = 1, Arc = 2 };

// How a table rounds its corners: each row with its own two radii (the first corner's turn
// picks the rounding radius, the other turn the reverse-direction radius), or all rows
// concentrically about one centre-line radius (R - interval at a left turn, R + interval at a
// right turn).
enum class TCornerMode : int32_t { RowRadii = 0, Concentric = 1 };

// What fills the band between a table's two outermost drawn rows: nothing (today's drawing), one
// of the host's line colours 1..9, or any RGB colour.
enum class TFillKind : int32_t { None = 0, Colour = 1, Rgb = 2 };

// One line table: a comment, rows pa[1..10] (pa[0] unused), the caps of the path's start and
// end, the corner mode and the fill. Everything after the rows is kept outside the 81-line block
// (see SettingsBlock.h).
struct TLineTable {
    std::u16string Comment;
    std::array<TLineItem, kRowCount + 1> pa{};
    TCapKind StartCap = TCapKind::None;
    TCapKind EndCap = TCapKind::None;
    TCornerMode CornerMode = TCornerMode::RowRadii;
    double CentreR = 0.0;  // the centre-line radius of concentric corners (real size or drawing
                           // size as each row says, like the row's interval)
    TFillKind Fill = TFillKind::None;
    int32_t FillColour = 1;  // the host's line colour 1..9, when Fill is Colour
    int32_t FillRgb = 0;     // red | green << 8 | blue << 16, when Fill is Rgb

    bool operator==(const TLineTable&) const = default;
};

inline constexpr int kTableBlockLines = 81;
inline constexpr int kDatFileLines = 3 + kTableCount * kTableBlockLines;  // 3243

// What was wrong with a settings file that could be read: each is something saving over it
// would lose (or has read differently from what was written).
struct TDatDamage {
    // It began with a mark that is not a clean UTF-8 mark (read as UTF-8 after it).
    bool Mark = false;
    // It held bytes that are no text (invalid UTF-8, NUL), each part read as U+FFFD.
    bool Bytes = false;
    // Lines missing: the fixed lines, or the block of added settings, end before their last line
    // (a file cut short, or a line lost before the block's marker).
    int32_t Missing = 0;
    // Lines that belong nowhere: between the fixed lines and the block's marker, after the
    // block's last line, or after the fixed lines without a marker; at least one when the file
    // holds more than is read.
    int32_t Extra = 0;

    bool Any() const { return Mark || Bytes || Missing != 0 || Extra != 0; }
    bool operator==(const TDatDamage&) const = default;
};

// What opening the settings file found that saving over it must not lose.
struct TDatFileKeep {
    // A file was there that could not be read (not opened, or UTF-16 of odd length): before it
    // is saved over, its bytes are kept in the file of the same name with ".bak" added.
    bool Unreadable = false;
    // A file was read that was damaged: kept the same way before it is saved over.
    TDatDamage Damage;
    // The version of a block of added settings later than this build's (0: none), and the
    // block's lines after the values this build knows: saved back unchanged after them, under
    // that version's marker.
    int LaterVersion = 0;
    std::vector<std::u16string> LaterLines;

    // Saving over the file keeps its bytes as a ".bak" file first.
    bool KeepsBackup() const { return Unreadable || Damage.Any(); }
    bool operator==(const TDatFileKeep&) const = default;
};

// The settings the main form holds: window position, current table, LinTbl[1..40].
struct TLineSettings {
    int32_t Fmx = 50;
    int32_t Fmy = 50;
    int32_t LinN = 1;
    std::array<TLineTable, kTableCount + 1> LinTbl{};  // [1..40]; index 0 unused
    TDatFileKeep Kept;

    bool operator==(const TLineSettings&) const = default;
};

// Appends the 81-line block of one table (comment, then the ten rows field by field).
void AppendTableBlock(std::vector<std::u16string>& lines, const TLineTable& table);

// Applies one line of an 81-line block at block position pos (0..80) to the table.
void ApplyTableBlockLine(TLineTable& table, int pos, const std::u16string& line);

// Applies the fixed lines of a settings file (lines[0] is line 1) as a build without the block
// of added settings reads them: header and 40 table blocks, lines after 3243 ignored. Fields
// whose line is missing keep their value; the values of the added block are not touched.
void ApplyDatFixedLines(const std::vector<std::u16string>& lines, TLineSettings& settings);

// Sets the defaults, then loads the settings file at path (missing, unreadable or short files
// leave defaults; values are taken without range tests): the 3243 fixed lines, then the block
// of added settings (caps, corner modes and fills; the defaults where the block does not give
// them), whose marker is looked for after the last table's comment, so that a line lost or added
// in the fixed lines does not lose the block. The fixed lines end at the marker. Only the lines
// that can be used are read (kDatReadLines lines, kDatReadBytes bytes). A line that is not valid
// text is read with U+FFFD for its invalid bytes, so that it costs at most its own field.
// settings.Kept says what saving must keep, and its Damage what was wrong.
void OpenDatFile(const std::u16string& path, TLineSettings& settings);
// The same on the bytes of a settings file held in memory.
void ReadDatBytes(std::string_view bytes, TLineSettings& settings);

// What reading the settings file reads at most: the fixed lines, the block, a later version's
// lines and stray lines many times over, and comments of any length that can be typed.
inline constexpr size_t kDatReadLines = 16384;
inline constexpr size_t kDatReadBytes = 8u << 20;

// How saving the settings file ended.
enum class TDatSave {
    Saved,
    // The damaged or unreadable file could not be kept as DatBackupPath(path): nothing saved.
    BackupFailed,
    // The file could not be written (a read-only file, a full disk, a folder without the right
    // to write): the previous file stays as it was.
    WriteFailed,
};

// Writes the 3243 fixed lines in UTF-8 with mark, followed by the block of added settings when
// any table has a cap, concentric corners or a fill, or the file held a later version of it,
// replacing the file atomically. A file that could not be read or was damaged when it was opened
// (settings.Kept.KeepsBackup()) is first kept as DatBackupPath(path), and not saved over when
// that fails. On failure the previous file stays as it was.
[[nodiscard]] TDatSave WriteDatFile(const std::u16string& path, const TLineSettings& settings);
// The same: true when saved.
[[nodiscard]] bool SaveDatFile(const std::u16string& path, const TLineSettings& settings);

// Where SaveDatFile keeps a settings file it could not read or found damaged: its path with
// ".bak" added.
std::u16string DatBackupPath(const std::u16string& path);
