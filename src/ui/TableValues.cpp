// The copy between a line table and the values of the settings window's controls.
#include "ui/TableValues.h"

#include <utility>

#include "ui/ListTexts.h"
#include "util/HostLimits.h"
#include "util/MyFunc.h"

namespace ui {

TRowValues DataInitValues() {
    TRowValues v;
    v.CH1 = false;
    v.Edit1 = v.Edit2 = v.Edit3 = u"0.0";
    v.CH2 = false;
    v.CB1 = 0;
    v.CB2 = 0;
    v.CB3 = u"-1";
    return v;
}

int ShownPosition(int32_t stored, int count) {
    return stored >= 0 && stored < count ? static_cast<int>(stored) : -1;
}

TRowValues RowToValues(const TLineItem& row) {
    TRowValues v;
    v.CH1 = row.Flg;
    v.Edit1 = FloatToText(row.Kankaku);
    v.Edit2 = FloatToText(row.MaruR);
    v.Edit3 = FloatToText(row.GyakuR);
    v.CH2 = row.Zusun;
    v.CB1 = ShownPosition(row.Col, kColourCount);
    v.CB2 = ShownPosition(row.Ltp, kLineTypeCount);
    v.CB3 = IntToText(row.Wid);
    return v;
}

TTableValues TableToValues(const TLineTable& table) {
    TTableValues v;
    v.EditC = table.Comment;
    for (int i = 1; i <= kRowCount; ++i)
        v.rows[static_cast<size_t>(i - 1)] = RowToValues(table.pa[static_cast<size_t>(i)]);
    return v;
}

void ApplyRowLimits(TLineItem& row) {
    if (!(row.MaruR > 0)) row.MaruR = 0;
    if (!(row.GyakuR > 0)) row.GyakuR = 0;
    if (row.Wid < -1 || row.Wid > kMaxLineWidth) row.Wid = -1;
}

TLineItem ValuesToRow(const TRowValues& values) {
    TLineItem row;
    row.Flg = values.CH1;
    row.Kankaku = TextToFloat(values.Edit1);
    row.MaruR = TextToFloat(values.Edit2);
    row.GyakuR = TextToFloat(values.Edit3);
    row.Zusun = values.CH2;
    row.Col = values.CB1 < 0 ? -1 : values.CB1;
    row.Ltp = values.CB2 < 0 ? -1 : values.CB2;
    row.Wid = TextToInt(values.CB3);
    ApplyRowLimits(row);
    return row;
}

TLineTable ValuesToTable(const TTableValues& values) {
    TLineTable table;
    table.Comment = values.EditC;
    for (int i = 1; i <= kRowCount; ++i)
        table.pa[static_cast<size_t>(i)] = ValuesToRow(values.rows[static_cast<size_t>(i - 1)]);
    return table;
}

TTableValues ShowLinTbl(const TLineSettings& settings, int n) {
    if (n < 1 || n > kTableCount) return TableToValues(TLineTable{});
    return TableToValues(settings.LinTbl[static_cast<size_t>(n)]);
}

void ReadLinTbl(TLineSettings& settings, int n, const TTableValues& values) {
    if (n < 1 || n > kTableCount) return;
    TLineTable& table = settings.LinTbl[static_cast<size_t>(n)];
    TLineTable read = ValuesToTable(values);
    // The caps have no controls among the rows: they stay as the table holds them.
    read.StartCap = table.StartCap;
    read.EndCap = table.EndCap;
    table = std::move(read);
}

}  // namespace ui
