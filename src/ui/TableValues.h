// What the controls of the settings window hold for one table, and the copy between a line table
// and those values: ShowLinTbl's forms (general form for distances, decimal for the width, list
// positions) and ReadLinTbl's parsing and limits. The Win32 layer only moves these values in and
// out of its controls.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "settings/LineTables.h"

namespace ui {

// The values of one row editor's eight controls, in their tab order (CH1, Edit1, Edit2, Edit3,
// CH2, CB1, CB2, CB3).
struct TRowValues {
    bool Drawn = false;            // the line is drawn
    std::u16string Interval;       // the interval box's text
    std::u16string Radius;         // the rounding radius box's text
    std::u16string ReverseRadius;  // the reverse-direction radius box's text
    bool DrawingSize = false;      // the three lengths are drawing-size millimetres
    int Colour = 0;                // selected position of the colour list, -1: none
    int LineType = 0;              // selected position of the line-type list, -1: none
    std::u16string Width;          // the width box's text
    friend bool operator==(const TRowValues&, const TRowValues&) = default;
};

// The values of the comment box and the ten row editors (rows[0] is row 1).
struct TTableValues {
    std::u16string EditC;
    std::array<TRowValues, kRowCount> rows{};
    // The selected positions of the pane's cap lists "始端" and "終端" (ui/CapLists.h).
    int StartCap = 0;
    int EndCap = 0;
    // The pane's corner-mode list (0 each row's radii, 1 concentric) and the centre-line radius
    // box's text.
    int CornerMode = 0;
    std::u16string CentreR = u"0";
    // The fill list's position (ui::FillList) and the colours it stands for: FillColour is the
    // line colour kept while another entry is chosen, FillRgb the colour of "任意色…".
    int Fill = 0;
    int32_t FillColour = 1;
    int32_t FillRgb = 0;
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

// The four number boxes of a row, in tab order: the interval (Edit1, Kankaku), the rounding
// radius (Edit2, MaruR), the reverse-direction radius (Edit3, GyakuR) and the width (CB3, Wid).
enum class NumberBox { Interval, Radius, ReverseRadius, Width };
inline constexpr int kNumberBoxCount = 4;

// The column heading of a number box as the window names it ("間隔", "丸めＲ", "逆方向R", "線幅").
std::u16string NumberBoxName(NumberBox box);

// True when the text of a number box reads as a number (ui/TypedNumbers: blanks around it and
// full-width forms allowed; the width box takes whole numbers only).
bool BoxHoldsNumber(NumberBox box, std::u16string_view text);

// The number boxes of a row whose text is no number, by NumberBox.
std::array<bool, kNumberBoxCount> WrongBoxes(const TRowValues& values);
bool AnyWrongBox(const TRowValues& values);

// What LabelM says while a number box of the shown table holds no number: the row and column
// of the first such box (in Tab order) and how many more there are; empty when every box reads.
std::u16string WrongBoxMessage(const TTableValues& values);

// A number box whose number lies outside the row's limits (a negative radius, a width outside
// -1..30000): stored at the limit's value, and shown like a wrong box meanwhile.
bool BoxOutOfRange(NumberBox box, std::u16string_view text);
std::array<bool, kNumberBoxCount> OutOfRangeBoxes(const TRowValues& values);
// What the row stores differs from what its boxes say: a wrong box or one out of range.
bool RowMarked(const TRowValues& values);

// The centre-line radius box holds a number, or does not count: the table is not concentric.
bool CentreRHoldsNumber(const TTableValues& values);

// The first box (in Tab order) that holds no number: row 1..10 with its box, or row 0 for the
// centre-line radius box; row -1 when every box reads.
struct TWrongBox {
    int row = -1;
    NumberBox box = NumberBox::Interval;
};
TWrongBox FirstWrongBox(const TTableValues& values);

// What LabelM says when OK is pressed while a box holds no number (the window stays open).
std::u16string RefusedOkMessage(const TTableValues& values);

// What LabelM says about the first box out of its row's limits, naming the limit; empty when
// none.
std::u16string OutOfRangeMessage(const TTableValues& values);

// What LabelM says: the wrong boxes while there are any, then the boxes out of range; otherwise,
// when the settings file at datFile could not be read or was damaged (settings.Kept), what was
// wrong and that OK keeps it under its ".bak" name before it saves over it; empty when neither.
std::u16string StatusMessage(const TTableValues& values, const TLineSettings& settings,
                             const std::u16string& datFile);

// What LabelM and a message box say when OK could not save the settings file at datFile (why is
// not Saved; readOnly: the file is marked read-only): why, and that every edit is still there.
std::u16string SaveFailedMessage(TDatSave why, bool readOnly, const std::u16string& datFile);

// ReadLinTbl: a row read from the controls' values, limits applied (radii not above 0 become 0,
// widths outside -1..30000 become -1). A box whose text is no number keeps the field's value in
// previous (for a row that has none: the empty row's).
TLineItem ValuesToRow(const TRowValues& values, const TLineItem& previous = TLineItem{});
TLineTable ValuesToTable(const TTableValues& values, const TLineTable& previous = TLineTable{});

// The table the preview pane draws from the controls' values: the table ValuesToTable would
// store over previous, every row at the values it would be stored with.
TLineTable PictureTable(const TTableValues& values, const TLineTable& previous = TLineTable{});

// The limits ReadLinTbl applies to a row.
void ApplyRowLimits(TLineItem& row);

// ShowLinTbl(n): the values the controls show for LinTbl[n], n in 1..40 (any other n: the
// values of an empty table).
TTableValues ShowLinTbl(const TLineSettings& settings, int n);

// ReadLinTbl(n): LinTbl[n] := the table read from the controls' values, limits applied, a box
// that holds no number keeping the value LinTbl[n] had, the caps as the lists show them; n in 1..40
// (any other n changes nothing).
void ReadLinTbl(TLineSettings& settings, int n, const TTableValues& values);

}  // namespace ui
