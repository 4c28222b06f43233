// What the controls of the settings window hold for one table, and the copy between a line table
// and those values: ShowLinTbl's forms (general form for distances, decimal for the width, list
// positions) and ReadLinTbl's parsing and limits. The Win32 layer only moves these values in and
// out of its controls.
#pragma once

#include <array>
#include <string>

#include "settings/LineTables.h"

namespace ui {

// The values of one row editor's eight controls.
struct TRowValues {
    bool CH1 = false;
    std::u16string Edit1;
    std::u16string Edit2;
    std::u16string Edit3;
    bool CH2 = false;
    int CB1 = 0;  // selected position, -1: none
    int CB2 = 0;
    std::u16string CB3;
    friend bool operator==(const TRowValues&, const TRowValues&) = default;
};

// The values of the comment box and the ten row editors (rows[0] is row 1).
struct TTableValues {
    std::u16string EditC;
    std::array<TRowValues, 10> rows{};
    friend bool operator==(const TTableValues&, const TTableValues&) = default;
};

// A row editor's starting state (DataInit): unchecked, "0.0" in the three boxes, the first entry
// of both lists, width "-1".
TRowValues DataInitValues();

// The list position a drop-down shows for a stored position: -1 (no selection) outside 0..count-1.
int ShownPosition(int32_t stored, int count);

// ShowLinTbl: the controls' values for a row and for a whole table.
TRowValues RowToValues(const TLineItem& row);
TTableValues TableToValues(const TLineTable& table);

// ReadLinTbl: a row read from the controls' values, limits applied (radii not above 0 become 0,
// widths outside -1..30000 become -1, text that does not parse reads 0).
TLineItem ValuesToRow(const TRowValues& values);
TLineTable ValuesToTable(const TTableValues& values);

// The limits ReadLinTbl applies to a row.
void ApplyRowLimits(TLineItem& row);

// ShowLinTbl(n): the values the controls show for LinTbl[n], n in 1..40 (any other n: the
// values of an empty table).
TTableValues ShowLinTbl(const TLineSettings& settings, int n);

// ReadLinTbl(n): LinTbl[n] := the table read from the controls' values, limits applied, its
// caps kept; n in 1..40 (any other n changes nothing).
void ReadLinTbl(TLineSettings& settings, int n, const TTableValues& values);

}  // namespace ui
