// The copy between a line table and the values of the settings window's controls.
#include "ui/TableValues.h"

#include <utility>

#include "ui/CapLists.h"
#include "ui/ListTexts.h"
#include "ui/TypedNumbers.h"
#include "util/HostLimits.h"
#include "util/MyFunc.h"

namespace ui {

TRowValues DataInitValues() {
    TRowValues v;
    v.Drawn = false;
    v.Interval = v.Radius = v.ReverseRadius = u"0.0";
    v.DrawingSize = false;
    v.Colour = 0;
    v.LineType = 0;
    v.Width = u"-1";
    return v;
}

int ShownPosition(int32_t stored, int count) {
    return stored >= 0 && stored < count ? static_cast<int>(stored) : -1;
}

TRowValues RowToValues(const TLineItem& row) {
    TRowValues v;
    v.Drawn = row.Flg;
    v.Interval = FloatToText(row.Kankaku);
    v.Radius = FloatToText(row.MaruR);
    v.ReverseRadius = FloatToText(row.GyakuR);
    v.DrawingSize = row.Zusun;
    v.Colour = ShownPosition(row.Col, kColourCount);
    v.LineType = ShownPosition(row.Ltp, kLineTypeCount);
    v.Width = IntToText(row.Wid);
    return v;
}

TTableValues TableToValues(const TLineTable& table) {
    TTableValues v;
    v.EditC = table.Comment;
    for (int i = 1; i <= kRowCount; ++i)
        v.rows[static_cast<size_t>(i - 1)] = RowToValues(table.pa[static_cast<size_t>(i)]);
    v.StartCap = CapPosition(table.StartCap);
    v.EndCap = CapPosition(table.EndCap);
    return v;
}

void ApplyRowLimits(TLineItem& row) {
    if (!(row.MaruR > 0)) row.MaruR = 0;
    if (!(row.GyakuR > 0)) row.GyakuR = 0;
    if (row.Wid < -1 || row.Wid > kMaxLineWidth) row.Wid = -1;
}

std::u16string NumberBoxName(NumberBox box) {
    switch (box) {
        case NumberBox::Interval:
            return u"間隔";
        case NumberBox::Radius:
            return u"丸めＲ";
        case NumberBox::ReverseRadius:
            return u"逆方向R";
        case NumberBox::Width:
            break;
    }
    return u"線幅";
}

bool BoxHoldsNumber(NumberBox box, std::u16string_view text) {
    if (box == NumberBox::Width) return TypedInt(text).has_value();
    return TypedFloat(text).has_value();
}

std::array<bool, kNumberBoxCount> WrongBoxes(const TRowValues& values) {
    return {!BoxHoldsNumber(NumberBox::Interval, values.Interval),
            !BoxHoldsNumber(NumberBox::Radius, values.Radius),
            !BoxHoldsNumber(NumberBox::ReverseRadius, values.ReverseRadius),
            !BoxHoldsNumber(NumberBox::Width, values.Width)};
}

bool AnyWrongBox(const TRowValues& values) {
    for (bool wrong : WrongBoxes(values))
        if (wrong) return true;
    return false;
}

std::u16string WrongBoxMessage(const TTableValues& values) {
    int count = 0;
    std::u16string first;
    for (int i = 1; i <= kRowCount; ++i) {
        const auto wrong = WrongBoxes(values.rows[static_cast<size_t>(i - 1)]);
        for (int b = 0; b < kNumberBoxCount; ++b) {
            if (!wrong[static_cast<size_t>(b)]) continue;
            if (count++ == 0)
                first = IntToText(i) + u"行目の" + NumberBoxName(static_cast<NumberBox>(b)) +
                        u"が数値ではありません（前の値のまま残ります）";
        }
    }
    if (count > 1) first += u"　ほか" + IntToText(count - 1) + u"か所";
    return first;
}

std::u16string StatusMessage(const TTableValues& values, const TLineSettings& settings,
                             const std::u16string& datFile) {
    std::u16string wrong = WrongBoxMessage(values);
    if (!wrong.empty() || !settings.Kept.Unreadable) return wrong;
    const std::u16string backup = DatBackupPath(datFile);
    const size_t cut = backup.find_last_of(u"\\/");
    const std::u16string name = cut == std::u16string::npos ? backup : backup.substr(cut + 1);
    return u"設定ファイルを読めませんでした。OKで保存する前に元のファイルを" + name +
           u"として残します";
}

TLineItem ValuesToRow(const TRowValues& values, const TLineItem& previous) {
    TLineItem row;
    row.Flg = values.Drawn;
    row.Kankaku = TypedFloat(values.Interval).value_or(previous.Kankaku);
    row.MaruR = TypedFloat(values.Radius).value_or(previous.MaruR);
    row.GyakuR = TypedFloat(values.ReverseRadius).value_or(previous.GyakuR);
    row.Zusun = values.DrawingSize;
    row.Col = values.Colour < 0 ? -1 : values.Colour;
    row.Ltp = values.LineType < 0 ? -1 : values.LineType;
    row.Wid = TypedInt(values.Width).value_or(previous.Wid);
    ApplyRowLimits(row);
    return row;
}

TLineTable ValuesToTable(const TTableValues& values, const TLineTable& previous) {
    TLineTable table;
    table.Comment = values.EditC;
    for (int i = 1; i <= kRowCount; ++i)
        table.pa[static_cast<size_t>(i)] = ValuesToRow(values.rows[static_cast<size_t>(i - 1)],
                                                       previous.pa[static_cast<size_t>(i)]);
    table.StartCap = CapAtPosition(values.StartCap);
    table.EndCap = CapAtPosition(values.EndCap);
    return table;
}

TLineTable PictureTable(const TTableValues& values) {
    TLineTable table = ValuesToTable(values);
    for (int i = 1; i <= kRowCount; ++i)
        if (AnyWrongBox(values.rows[static_cast<size_t>(i - 1)]))
            table.pa[static_cast<size_t>(i)].Flg = false;
    return table;
}

TTableValues ShowLinTbl(const TLineSettings& settings, int n) {
    if (n < 1 || n > kTableCount) return TableToValues(TLineTable{});
    return TableToValues(settings.LinTbl[static_cast<size_t>(n)]);
}

void ReadLinTbl(TLineSettings& settings, int n, const TTableValues& values) {
    if (n < 1 || n > kTableCount) return;
    TLineTable& table = settings.LinTbl[static_cast<size_t>(n)];
    table = ValuesToTable(values, table);
}

}  // namespace ui
