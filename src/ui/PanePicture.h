// What the settings window's preview pane draws, free of any toolkit: the shown table's picture
// (ui/TablePicture.h) fitted into the pane, as a list of pen strokes in pixels. The Win32 pane
// only draws these strokes.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "exchange/JwwGaibu.h"
#include "ui/Layout.h"
#include "ui/TablePicture.h"
#include "util/Point.h"

namespace ui {

// Drawing coordinates (y up) to the pane's pixels (y down), one scale for both axes.
struct TPaneView {
    double scale = 1.0;  // pixels per drawing unit
    double x0 = 0.0;     // the pixel column of drawing x = 0
    double y0 = 0.0;     // the pixel row of drawing y = 0
    double PixelX(double x) const { return x0 + x * scale; }
    double PixelY(double y) const { return y0 - y * scale; }
};

// The bounding box of the finite drawing points added to it.
struct TDrawBox {
    double x1 = std::numeric_limits<double>::infinity(), y1 = x1;
    double x2 = -x1, y2 = -x1;
    void Add(double x, double y);
    bool Empty() const { return x1 > x2; }
};

// The view that shows the box as large as it fits into area with margin pixels free on every
// side, centred. A box of no width or no height is fitted by its other side; a single point (or
// an empty box) is shown at 1 pixel per unit in the middle of area. A view whose scale would not
// be a finite positive number is returned with scale 0.
TPaneView FitView(const TDrawBox& box, const Rect& area, int margin);

// One polyline of the picture, in pixels: a base path, or one dash (or a whole element when its
// line type has no dashes) of a row's line or arc.
struct TPaneStroke {
    int row = 0;          // 1..10; 0 for a base path
    bool cap = false;     // a cap, drawn in the style of row
    bool marked = false;  // its row stores other values than its boxes say (drawn highlighted)
    uint32_t colour = 0;  // 0x00BBGGRR, as Win32 COLORREF
    int width = 1;        // pen width in pixels
    size_t first = 0;     // its points: TPanePicture::points[first .. first + count)
    size_t count = 0;
};

// One solid of the fill, in pixels: a polygon (arcs followed by chords) filled in its colour,
// drawn before every stroke.
struct TPaneFill {
    uint32_t colour = 0;  // 0x00BBGGRR, as Win32 COLORREF
    size_t first = 0;     // its points: TPanePicture::fillPoints[first .. first + count)
    size_t count = 0;
};

// The pane draws the table picture of these values; the marked rows (1..10) are drawn at the
// values they would be stored with while their boxes say otherwise, and are highlighted.
struct TPaneInput : TTablePictureInput {
    std::array<bool, kRowCount + 1> markedRows{};
};

// A bar of a round length in drawing units under the picture, so that tables drawn at different
// scales can be compared: its ends in pixels and its text ("1000 mm").
struct TScaleBar {
    bool shown = false;
    TPoint from;
    TPoint to;
    std::u16string text;
};

struct TPanePicture {
    TPaneView view;
    std::vector<TPoint> points;
    std::vector<TPaneStroke> strokes;  // the base paths first, the rows in row order, the caps
    std::vector<TPoint> fillPoints;
    std::vector<TPaneFill> fills;  // the table's fill along each path, under the strokes
    bool alongLastPoints = false;  // drawn along lastPoints (else the sample path)
    std::u16string note;           // a line the pane shows over the picture, or empty
    TScaleBar scaleBar;
};

// The rows kept free at the bottom of the pane for the scale bar and its text.
inline constexpr int kScaleBarHeight = 18;

// The scale bar for a view in an area: the longest of 1, 2 and 5 times a power of ten drawing
// units that is at most a third of the area's width, at the area's bottom left.
TScaleBar ScaleBarFor(const TPaneView& view, const Rect& area);

inline constexpr uint32_t kBasePathColour = 0x00A0A0A0;
inline constexpr int kPaneMargin = 8;

// The pen width in pixels for a row's width: 1 for the host's current width (-1) and for widths
// up to 49, then one more for every 50, at most 4.
int PenWidth(int32_t wid);

// The number of base points the construction takes from these point slots (a run in mode 2 or
// 4 takes at most 99); the pane offers the last path when there are at least two.
size_t BasePointCount(const std::vector<TJwwIndPoint>& slots);

// The table picture in pixels, fitted into area (pixels of the pane's picture) above the scale
// bar: its base paths, its rows' and caps' lines and arcs as polylines cut into their dashes.
TPanePicture BuildPanePicture(const TTablePicture& picture, const Rect& area);
// The same for the picture of in (BuildTablePicture).
TPanePicture BuildPanePicture(const TPaneInput& in, const Rect& area);

// The line that names the scale the picture shows ("縮尺 1/50").
std::u16string PaneScaleText(double scale);

}  // namespace ui
