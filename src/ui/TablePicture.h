// The picture of one line table, free of any toolkit and of any output form: the paths it is
// drawn along (the sample path, or the last run's points), what each drawn row and the caps put
// along them, in drawing units, and the texts of its legend. `preview --table` writes it as SVG;
// the settings window's preview pane fits it into its pixels (ui/PanePicture.h).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "exchange/JwwGaibu.h"
#include "multiline/MultiLineGeometry.h"
#include "settings/LineTables.h"
#include "util/Point.h"

namespace ui {

struct TTablePictureInput {
    TLineTable table;    // the table to draw (in the window: as its controls stand)
    int number = 0;      // its number (1..40), which the title names (the pane shows no title)
    double scale = 1.0;  // layer group scale for the rows in drawing-size millimetres
    // The store read at start: the host's current colour and line type stand for list position
    // 0, as in a run. nullptr: a store without exchange file.
    const TJGdata* host = nullptr;
    // The last run's indicated points (slots 0..99 of the snapshot). The picture follows them
    // when they give at least two base points, else the sample path.
    std::vector<TJwwIndPoint> lastPoints;
    // The sample path mirrored: its first corner turns right (ui/SamplePath.h).
    bool rightFirst = false;
};

// How a row's (or the caps') lines are drawn: the colour and line type the host would give them.
struct TStrokeStyle {
    int row = 0;           // 1..10: the row, or the row whose attributes the caps take
    bool cap = false;      // the caps
    int32_t colour = 0;    // display colour value (red in the low byte, blue in the third)
    int32_t lineType = 0;  // host line-type code, for ui::DashPattern
    int32_t width = -1;    // the row's width (-1: the host's current width)
};

// What one row puts along one path, or the caps of one path: only the elements the reply
// writer draws, in drawing units.
struct TPictureStrokes {
    TStrokeStyle style;
    size_t path = 0;  // index into TTablePicture::paths
    std::vector<TMlElement> elements;
    bool startCap = false;  // caps: the first element closes the path's start, the rest its end
};

// The fill along one path: the solids between the outer rows, in the fill's display colour.
struct TPictureFill {
    size_t path = 0;     // index into TTablePicture::paths
    int32_t colour = 0;  // display colour value (red in the low byte, blue in the third)
    std::vector<TMlSolid> solids;
};

// The outline of a solid as one polygon in drawing units: its corners, or its arcs followed by
// chords of at most stepDeg degrees (counterclockwise for a sector or ring sector: the outer arc,
// then the inner one backwards or the centre).
std::vector<TPoint> SolidOutline(const TMlSolid& solid, double stepDeg = 5.0);

// One line of the legend: a drawn row, the line saying there is none, or the caps; the text,
// and the style shown as a short line before it.
enum class TLegendKind { Row, NoRows, Caps };
struct TLegendLine {
    TLegendKind kind = TLegendKind::Row;
    std::u16string text;
    bool hasStyle = false;  // false: the text alone (no rows; caps without an open end to close)
    TStrokeStyle style;
};

inline constexpr char16_t kNoRowsText[] = u"描く線がありません";

struct TTablePicture {
    bool alongLastPoints = false;  // drawn along the input's lastPoints (else the sample path)
    // The sample path's unit (ui/SamplePath.h), 1 along the last points. A table whose
    // intervals or radii make it too large to be a finite number has no paths at all.
    double unit = 1.0;
    // The base paths: the open path then the square, or the last run's points.
    std::vector<std::vector<TPoint>> paths;
    // The fill of each path that has any, drawn first: the lines lie on it.
    std::vector<TPictureFill> fills;
    // The rows in row order, each along every path in turn, then the caps of each path that has
    // any.
    std::vector<TPictureStrokes> strokes;
    bool anyRow = false;  // the table has a drawn row
    // The table's number and comment, the scale, and its concentric corners and fill if any.
    std::u16string title;
    // One line per drawn row (kNoRowsText alone without any), then the caps' line when the
    // table has caps.
    std::vector<TLegendLine> legend;
};

// The picture of the input's table.
TTablePicture BuildTablePicture(const TTablePictureInput& in);

// The texts of the legend: a row's values as the settings window shows them, and the caps.
std::u16string RowLegendText(int row, const TLineItem& item);
std::u16string CapsLegendText(const TLineTable& table, bool anyOpenEnd);

}  // namespace ui
