// The copy between a line table and the values of the settings window's controls.
#include "ui/TableValues.h"

#include <optional>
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

// A stored value with no place in the list becomes -1. With a count of 10, 9 stays 9 while 10
// gives -1, and ValuesToRow later writes that -1 back.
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
    // The control values count rows from 0 and the table from 1, so row 1 of the table lands in
    // rows[0].
    for (int i = 1; i <= kRowCount; ++i)
        v.rows[static_cast<size_t>(i - 1)] = RowToValues(table.pa[static_cast<size_t>(i)]);
    v.StartCap = CapPosition(table.StartCap);
    v.EndCap = CapPosition(table.EndCap);
    v.CornerMode = table.CornerMode == TCornerMode::Concentric ? 1 : 0;
    v.CentreR = FloatToText(table.CentreR);
    // Colour number and RGB value are carried along whatever the fill kind is, so ValuesToTable
    // can put back the one not in use.
    v.FillColour = table.FillColour;
    v.FillRgb = table.FillRgb;
    switch (table.Fill) {
        case TFillKind::Colour:
            // A colour number outside the list's range is shown as position 0, the same as no
            // fill. Copying the values back then stores the kind None, though the number itself
            // survives in FillColour.
            v.Fill = table.FillColour >= 1 && table.FillColour < kFillRgbPosition
                         ? static_cast<int>(table.FillColour)
                         : 0;
            break;
        case TFillKind::Rgb:
            v.Fill = kFillRgbPosition;
            break;
        case TFillKind::None:
            v.Fill = 0;
            break;
    }
    return v;
}

void ApplyRowLimits(TLineItem& row) {
    // Written as a negated test so that a radius that is no number also becomes 0, not just a
    // negative one.
    if (!(row.MaruR > 0)) row.MaruR = 0;
    if (!(row.GyakuR > 0)) row.GyakuR = 0;
    // A width outside the range is not moved to the nearest limit: -5 and kMaxLineWidth + 1 both
    // become -1.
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
    // The order must follow the values of NumberBox, because callers cast an index of this array
    // back to a box.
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

// Names only the first wrong box in row order and counts the rest: with three wrong boxes the text
// ends with two others. The result is empty when every row box holds a number, which StatusMessage
// relies on to move on to its next check.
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

bool BoxOutOfRange(NumberBox box, std::u16string_view text) {
    if (box == NumberBox::Width) {
        const std::optional<int32_t> w = TypedInt(text);
        // Text that is no number counts as in range here, since WrongBoxes already reports it. The
        // limits are the ones ApplyRowLimits enforces.
        return w && (*w < -1 || *w > kMaxLineWidth);
    }
    // An interval may be negative, so no number is out of range for it.
    if (box == NumberBox::Interval) return false;
    const std::optional<double> r = TypedFloat(text);
    return r && *r < 0;
}

std::array<bool, kNumberBoxCount> OutOfRangeBoxes(const TRowValues& values) {
    // The leading false keeps the interval's place, so that indexes match those of WrongBoxes.
    return {false, BoxOutOfRange(NumberBox::Radius, values.Radius),
            BoxOutOfRange(NumberBox::ReverseRadius, values.ReverseRadius),
            BoxOutOfRange(NumberBox::Width, values.Width)};
}

// A row is marked when ValuesToRow would store something other than its boxes say: a limit changes
// the number, or unreadable text leaves the previous one.
bool RowMarked(const TRowValues& values) {
    for (bool b : OutOfRangeBoxes(values))
        if (b) return true;
    return AnyWrongBox(values);
}

bool CentreRHoldsNumber(const TTableValues& values) {
    // Its box is closed (and its stored value kept) while the rows round with their own radii.
    return values.CornerMode != 1 || TypedFloat(values.CentreR).has_value();
}

// Rows are searched before the concentric radius, which is reported as row 0. The default result
// must carry a negative row, as RefusedOkMessage takes that to mean nothing is wrong.
TWrongBox FirstWrongBox(const TTableValues& values) {
    for (int i = 1; i <= kRowCount; ++i) {
        const auto wrong = WrongBoxes(values.rows[static_cast<size_t>(i - 1)]);
        for (int b = 0; b < kNumberBoxCount; ++b)
            if (wrong[static_cast<size_t>(b)]) return {i, static_cast<NumberBox>(b)};
    }
    if (!CentreRHoldsNumber(values)) return {0, NumberBox::Radius};
    return {};
}

std::u16string RefusedOkMessage(const TTableValues& values) {
    const TWrongBox first = FirstWrongBox(values);
    if (first.row < 0) return std::u16string();
    const std::u16string where = first.row == 0
                                     ? std::u16string(u"同心のR")
                                     : IntToText(first.row) + u"行目の" + NumberBoxName(first.box);
    return u"保存できません：" + where + u"が数値ではありません。直してからOKを押してください";
}

// Stops at the first box found, row by row. Widths get their own text because they fall back to
// -1, while radii fall back to 0.
std::u16string OutOfRangeMessage(const TTableValues& values) {
    for (int i = 1; i <= kRowCount; ++i) {
        const auto out = OutOfRangeBoxes(values.rows[static_cast<size_t>(i - 1)]);
        for (int b = 0; b < kNumberBoxCount; ++b) {
            if (!out[static_cast<size_t>(b)]) continue;
            const NumberBox box = static_cast<NumberBox>(b);
            const std::u16string where = IntToText(i) + u"行目の" + NumberBoxName(box);
            if (box == NumberBox::Width)
                return where + u"が範囲外です（-1～" + IntToText(kMaxLineWidth) +
                       u"。範囲外は-1として保存されます）";
            return where + u"が範囲外です（0以上。負の値は0として保存されます）";
        }
    }
    return std::u16string();
}

namespace {

// The name of the file at path, without its folder.
std::u16string FileName(const std::u16string& path) {
    // Either slash ends the folder part, so "a/b\c.dat" gives "c.dat"; a path without one is
    // returned whole.
    const size_t cut = path.find_last_of(u"\\/");
    return cut == std::u16string::npos ? path : path.substr(cut + 1);
}

// What was wrong with a damaged settings file, each kind once.
std::u16string DamageText(const TDatDamage& damage) {
    std::u16string text;
    auto add = [&text](const std::u16string& what) {
        // The separator goes in only before a second or later item, so a single kind of damage
        // stands alone.
        if (!text.empty()) text += u"、";
        text += what;
    };
    if (damage.Mark) add(u"先頭のUTF-8の印が壊れています");
    if (damage.Bytes) add(u"文字として読めないバイトがあります");
    if (damage.Missing != 0) add(IntToText(damage.Missing) + u"行足りません");
    if (damage.Extra != 0) add(u"余分な行が" + IntToText(damage.Extra) + u"行あります");
    return text;
}

}  // namespace

// Shows one message by urgency: a row box that is no number, then the concentric radius, then a
// value out of range. News about the settings file waits until the boxes have nothing to report.
std::u16string StatusMessage(const TTableValues& values, const TLineSettings& settings,
                             const std::u16string& datFile) {
    std::u16string wrong = WrongBoxMessage(values);
    if (wrong.empty() && !CentreRHoldsNumber(values))
        wrong = u"同心のRが数値ではありません（前の値のまま残ります）";
    if (wrong.empty()) wrong = OutOfRangeMessage(values);
    if (!wrong.empty() || !settings.Kept.KeepsBackup()) return wrong;
    const std::u16string keep =
        u"OKで保存する前に元のファイルを" + FileName(DatBackupPath(datFile)) + u"として残します";
    // An unreadable file is tested first, so its message never lists damage details.
    if (settings.Kept.Unreadable) return u"設定ファイルを読めませんでした。" + keep;
    return u"設定ファイルが壊れています（" + DamageText(settings.Kept.Damage) + u"）。" + keep;
}

std::u16string SaveFailedMessage(TDatSave why, bool readOnly, const std::u16string& datFile) {
    const std::u16string kept = u"表の変更はそのまま残っています";
    // A failed backup takes precedence over the read-only flag, so the message names the step that
    // stopped the save.
    if (why == TDatSave::BackupFailed)
        return u"元の設定ファイルを" + FileName(DatBackupPath(datFile)) +
               u"として残せなかったため、保存しませんでした（ディスクの空きとフォルダーへの書き込み"
               u"を確かめてください）。" +
               kept;
    if (readOnly)
        return u"設定ファイル" + FileName(datFile) +
               u"が読み取り専用のため保存できませんでした。読み取り専用を外してからもう一度OKを押"
               u"してください（" +
               kept + u"）";
    return u"設定ファイル" + FileName(datFile) +
           u"を保存できませんでした（ディスクの空きが足りないか、フォルダーに書き込めません）。" +
           kept;
}

TLineItem ValuesToRow(const TRowValues& values, const TLineItem& previous) {
    TLineItem row;
    row.Flg = values.Drawn;
    // Unreadable text falls back to the previous row's number, field by field, so one bad box does
    // not disturb its neighbours.
    row.Kankaku = TypedFloat(values.Interval).value_or(previous.Kankaku);
    row.MaruR = TypedFloat(values.Radius).value_or(previous.MaruR);
    row.GyakuR = TypedFloat(values.ReverseRadius).value_or(previous.GyakuR);
    row.Zusun = values.DrawingSize;
    row.Col = values.Colour < 0 ? -1 : values.Colour;
    row.Ltp = values.LineType < 0 ? -1 : values.LineType;
    row.Wid = TypedInt(values.Width).value_or(previous.Wid);
    // Runs after the fallbacks, so a number kept from the previous row is limited too. A typed
    // radius of -5 is stored as 0.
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
    table.CornerMode = values.CornerMode == 1 ? TCornerMode::Concentric : TCornerMode::RowRadii;
    // The previous radius also stands in when the row radii are in use and the box holds no
    // number, a case CentreRHoldsNumber lets pass.
    table.CentreR = TypedFloat(values.CentreR).value_or(previous.CentreR);
    table.FillColour = values.FillColour;
    table.FillRgb = values.FillRgb;
    if (values.Fill >= 1 && values.Fill < kFillRgbPosition) {
        table.Fill = TFillKind::Colour;
        // Replaces the number copied above with the chosen list position: position 3 stores colour
        // 3. The other two branches leave the copied number alone.
        table.FillColour = values.Fill;
    } else if (values.Fill == kFillRgbPosition) {
        table.Fill = TFillKind::Rgb;
    } else {
        table.Fill = TFillKind::None;
    }
    return table;
}

// Shares the conversion used for storing, so the picture shows fallbacks and limits exactly as
// they would be saved.
TLineTable PictureTable(const TTableValues& values, const TLineTable& previous) {
    return ValuesToTable(values, previous);
}

TTableValues ShowLinTbl(const TLineSettings& settings, int n) {
    // A number outside 1..kTableCount shows a default table and never reaches the array.
    if (n < 1 || n > kTableCount) return TableToValues(TLineTable{});
    return TableToValues(settings.LinTbl[static_cast<size_t>(n)]);
}

void ReadLinTbl(TLineSettings& settings, int n, const TTableValues& values) {
    if (n < 1 || n > kTableCount) return;
    TLineTable& table = settings.LinTbl[static_cast<size_t>(n)];
    // The table is both the fallback and the target. This works because ValuesToTable builds a
    // separate result and finishes reading the old values before the assignment replaces them.
    table = ValuesToTable(values, table);
}

}  // namespace ui
