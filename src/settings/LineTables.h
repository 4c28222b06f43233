// The 40 line tables, the current table number and the window position, and the settings file
// that keeps them. Free of any user-interface toolkit: the settings window and the run side
// both use it.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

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
};

// One line table: a comment and rows pa[1..10] (pa[0] unused).
struct TLineTable {
    std::u16string Comment;
    std::array<TLineItem, 11> pa{};
};

inline constexpr int kTableCount = 40;
inline constexpr int kRowCount = 10;
inline constexpr int kTableBlockLines = 81;
inline constexpr int kDatFileLines = 3 + kTableCount * kTableBlockLines;  // 3243

// The settings the main form holds: window position, current table, LinTbl[1..40].
struct TLineSettings {
    int32_t Fmx = 50;
    int32_t Fmy = 50;
    int32_t LinN = 1;
    std::array<TLineTable, kTableCount + 1> LinTbl{};  // [1..40]; index 0 unused
};

// Appends the 81-line block of one table (comment, then the ten rows field by field).
void AppendTableBlock(std::vector<std::u16string>& lines, const TLineTable& table);

// Applies one line of an 81-line block at block position pos (0..80) to the table.
void ApplyTableBlockLine(TLineTable& table, int pos, const std::u16string& line);

// Sets the defaults, then loads the settings file at path (missing, unreadable or short files
// leave defaults; lines after 3243 are ignored; values are taken without range tests).
void OpenDatFile(const std::u16string& path, TLineSettings& settings);

// Writes all 3243 lines in UTF-8 with mark, replacing the file atomically. On failure the
// previous file stays as it was and the result is false.
bool SaveDatFile(const std::u16string& path, const TLineSettings& settings);
