// The table picture: the construction along the sample path (or the last run's points), the
// caps of each path, and the legend, as the one value that every picture of a table draws.
#include "ui/TablePicture.h"

#include <algorithm>
#include <cmath>

#include "exchange/IndicatedPoints.h"
#include "multiline/MultiLineCaps.h"
#include "settings/SettingsBlock.h"
#include "ui/CapLists.h"
#include "ui/ListTexts.h"
#include "ui/PanePicture.h"
#include "ui/SamplePath.h"
#include "util/HostLimits.h"
#include "util/MyFunc.h"

namespace ui {

namespace {

const TJGdata& FreshStore() {
    static const TJGdata store;
    return store;
}

// One path the picture follows: its base path, its rows and its caps.
struct TPath {
    TMlBasePath base;
    TMlGeometry geometry;
    TMlCaps caps;
};

TPath BuildPath(const std::vector<TPoint>& points, const TTablePictureInput& in) {
    TPath p;
    p.base = BasePoints(points, kMaxBaseSegments);
    p.geometry = BuildMultiLine(in.table, points, in.scale, kMaxBaseSegments);
    p.caps = BuildCaps(p.geometry, in.table.StartCap, in.table.EndCap);
    return p;
}

// The paths the picture follows: the last points when they give a path, else the open sample
// path and the square; none when the sample path's unit is too large.
std::vector<TPath> PathsFor(const TTablePictureInput& in, TTablePicture& pic) {
    std::vector<TPath> paths;
    if (BasePointCount(in.lastPoints) >= 2) {
        pic.alongLastPoints = true;
        paths.push_back(BuildPath(IndicatedPoints(in.lastPoints), in));
        return paths;
    }
    pic.unit = SampleUnit(in.table, in.scale);
    if (!std::isfinite(pic.unit * 20)) return paths;  // the sample path spans about 15 units
    paths.push_back(BuildPath(SampleOpenPath(pic.unit, in.rightFirst), in));
    paths.push_back(BuildPath(SampleSquare(pic.unit, in.rightFirst), in));
    return paths;
}

TStrokeStyle StyleOf(const TMlRow& row, bool cap, const TJGdata& host) {
    TStrokeStyle s;
    s.row = row.Row;
    s.cap = cap;
    s.colour = TJGdata::GetColorDisp(host.GetColCode(row.Col));
    s.lineType = host.GetLtpCode(row.Ltp);
    s.width = row.Wid;
    return s;
}

TPictureStrokes StrokesOf(const TMlRow& row, const TStrokeStyle& style, size_t path) {
    TPictureStrokes out;
    out.style = style;
    out.path = path;
    for (const TMlElement& e : row.Elements)
        if (WriterDraws(e)) out.elements.push_back(e);  // the host never sees the others
    return out;
}

// The rows in row order, each along every path; the legend line of each row.
void AddRows(const std::vector<TPath>& paths, const TTablePictureInput& in, const TJGdata& host,
             TTablePicture& pic) {
    const size_t rows = paths.front().geometry.Rows.size();
    for (size_t r = 0; r < rows; ++r) {
        for (size_t pi = 0; pi < paths.size(); ++pi) {
            if (r >= paths[pi].geometry.Rows.size()) continue;
            const TMlRow& row = paths[pi].geometry.Rows[r];
            pic.strokes.push_back(StrokesOf(row, StyleOf(row, false, host), pi));
            pic.anyRow = true;
        }
        const int j = paths.front().geometry.Rows[r].Row;
        pic.legend.push_back({TLegendKind::Row,
                              RowLegendText(j, in.table.pa[static_cast<size_t>(j)]), true,
                              StyleOf(paths.front().geometry.Rows[r], false, host)});
    }
    if (!pic.anyRow) pic.legend.push_back({TLegendKind::NoRows, kNoRowsText, false, {}});
}

// The caps after the rows, in the style of the row they take their attributes from; the legend
// shows the style of the first path's caps.
void AddCaps(const std::vector<TPath>& paths, const TTablePictureInput& in, const TJGdata& host,
             TTablePicture& pic) {
    TLegendLine line;
    line.kind = TLegendKind::Caps;
    for (size_t pi = 0; pi < paths.size(); ++pi) {
        const TMlCaps& caps = paths[pi].caps;
        if (caps.Row.Elements.empty()) continue;
        TPictureStrokes strokes = StrokesOf(caps.Row, StyleOf(caps.Row, true, host), pi);
        strokes.startCap = caps.Start;
        if (!line.hasStyle) {
            line.hasStyle = true;
            line.style = strokes.style;
        }
        pic.strokes.push_back(std::move(strokes));
    }
    if (!TableHasCaps(in.table)) return;
    line.text = CapsLegendText(in.table, line.hasStyle);
    pic.legend.push_back(std::move(line));
}

// The fill of each path, in the colour the host shows it in.
void AddFills(const std::vector<TPath>& paths, TTablePicture& pic) {
    for (size_t pi = 0; pi < paths.size(); ++pi) {
        const TMlFill& fill = paths[pi].geometry.Fill;
        if (fill.Solids.empty()) continue;
        TPictureFill f;
        f.path = pi;
        f.colour = fill.Kind == TFillKind::Rgb ? (fill.Rgb & 0xFFFFFF)
                                               : TJGdata::GetColorDisp(fill.Colour);
        f.solids = fill.Solids;
        pic.fills.push_back(std::move(f));
    }
}

std::u16string CornerAndFillText(const TLineTable& t) {
    std::u16string s;
    if (t.CornerMode == TCornerMode::Concentric) s += u"  同心 Ｒ" + FloatToText(t.CentreR);
    if (t.Fill == TFillKind::Colour) s += u"  塗り 線色" + IntToText(t.FillColour);
    if (t.Fill == TFillKind::Rgb) s += u"  塗り " + FillToText(t);
    return s;
}

}  // namespace

std::vector<TPoint> SolidOutline(const TMlSolid& solid, double stepDeg) {
    std::vector<TPoint> out;
    if (solid.kind == TMlSolid::Kind::Polygon) {
        out.assign(solid.Pt, solid.Pt + std::clamp(solid.Count, 0, 4));
        return out;
    }
    // At most ten turns' worth of chords, also for a sweep that is no number.
    const double n = std::ceil(std::fabs(solid.da) / std::max(stepDeg, 0.1));
    const int steps = n >= 1.0 && n <= 3600.0 ? static_cast<int>(n) : (n > 1.0 ? 3600 : 1);
    auto at = [&solid](double r, double deg) {
        const double t = deg * kOneDegree;
        return TPoint{solid.cx + r * CosOf(t), solid.cy + r * SinOf(t)};
    };
    for (int i = 0; i <= steps; ++i) out.push_back(at(solid.r, solid.sa + solid.da * i / steps));
    if (solid.kind == TMlSolid::Kind::RingSector) {
        for (int i = steps; i >= 0; --i)
            out.push_back(at(solid.ri, solid.sa + solid.da * i / steps));
    } else {
        out.push_back({solid.cx, solid.cy});
    }
    return out;
}

std::u16string RowLegendText(int row, const TLineItem& item) {
    std::u16string s = IntToText(row) + u"  間隔 " + FloatToText(item.Kankaku) + u"  丸めＲ " +
                       FloatToText(item.MaruR) + u"  逆方向Ｒ " + FloatToText(item.GyakuR);
    if (item.Zusun) s += u"  図寸";
    s += u"  " + ColourListText(item.Col) + u"  " + LineTypeListText(item.Ltp) + u"  線幅 " +
         WidthText(item.Wid);
    return s;
}

std::u16string CapsLegendText(const TLineTable& table, bool anyOpenEnd) {
    std::u16string text = u"端部  " + std::u16string(kStartCapCaption) + u" " +
                          CapText(table.StartCap) + u"  " + kEndCapCaption + u" " +
                          CapText(table.EndCap);
    if (!anyOpenEnd) text += u"（閉じる端がありません）";
    return text;
}

TTablePicture BuildTablePicture(const TTablePictureInput& in) {
    TTablePicture pic;
    pic.title = u"テーブル " + IntToText(in.number);
    if (!in.table.Comment.empty()) pic.title += u"  " + in.table.Comment;
    pic.title += u"  （縮尺 1/" + FloatToText(in.scale) + u"）" + CornerAndFillText(in.table);
    const std::vector<TPath> paths = PathsFor(in, pic);
    if (paths.empty()) return pic;
    for (const TPath& p : paths) pic.paths.push_back(p.base.P);
    const TJGdata& host = in.host != nullptr ? *in.host : FreshStore();
    AddFills(paths, pic);
    AddRows(paths, in, host, pic);
    AddCaps(paths, in, host, pic);
    return pic;
}

}  // namespace ui
