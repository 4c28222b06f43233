// The preview pane's picture: the table picture fitted into the pane, each line and arc turned
// into pixel polylines cut into its dashes.
#include "ui/PanePicture.h"

#include <algorithm>
#include <cmath>
#include <span>

#include "exchange/IndicatedPoints.h"
#include "multiline/MultiLineGeometry.h"
#include "ui/DashPatterns.h"
#include "util/HostLimits.h"
#include "util/MyFunc.h"

namespace ui {

namespace {

// An arc is drawn as a polyline whose chords stray at most this many pixels from it.
constexpr double kArcTolerance = 0.25;
constexpr int kMaxArcChords = 512;

// The counterclockwise sweep of an arc from sa to ea, in degrees (0 < sweep <= 360).
double SweepDeg(const TMlArc& a) {
    double sweep = a.ea - a.sa;
    while (sweep <= 0) sweep += 360;
    return sweep;
}

// The ends of the arc and its extreme points in x and y that lie on it.
void AddArc(TDrawBox& box, const TMlArc& a) {
    const double sweep = SweepDeg(a);
    auto at = [&](double deg) {
        const double t = deg * kOneDegree;
        box.Add(a.cx + a.r * std::cos(t), a.cy + a.r * std::sin(t));
    };
    at(a.sa);
    at(a.sa + sweep);
    for (int k = 0; k < 4; ++k) {
        const double d = std::fmod(90.0 * k - a.sa + 720.0, 360.0);
        if (d <= sweep) at(90.0 * k);
    }
}

TDrawBox BoxOf(const TTablePicture& picture) {
    TDrawBox box;
    for (const std::vector<TPoint>& path : picture.paths)
        for (const TPoint& q : path) box.Add(q.x, q.y);
    for (const TPictureStrokes& strokes : picture.strokes) {
        for (const TMlElement& e : strokes.elements) {
            if (e.IsArc) {
                AddArc(box, e.Arc);
            } else {
                box.Add(e.Line.x1, e.Line.y1);
                box.Add(e.Line.x2, e.Line.y2);
            }
        }
    }
    return box;
}

// Collects the strokes of the picture.
class TStrokeWriter {
  public:
    explicit TStrokeWriter(TPanePicture& picture) : pic_(picture) {}

    // A polyline in pixels cut into the dashes of pattern (lengths in units of `unit` pixels);
    // without a pattern one stroke.
    void Add(const std::vector<TPoint>& poly, const TPaneStroke& style,
             std::span<const double> pattern, double unit) {
        if (poly.size() < 2) return;
        double period = 0;
        for (double d : pattern) period += d;
        if (pattern.empty() || !(period > 0)) {
            Begin(style, poly.front());
            for (size_t i = 1; i < poly.size(); ++i) Point(poly[i]);
            End();
            return;
        }
        size_t idx = 0;
        bool on = true;
        double left = pattern[0] * unit;
        Begin(style, poly.front());
        for (size_t i = 1; i < poly.size(); ++i) {
            const TPoint a = poly[i - 1];
            const TPoint b = poly[i];
            const double len = std::hypot(b.x - a.x, b.y - a.y);
            double pos = 0;
            while (len - pos > left) {
                pos += left;
                const TPoint q{a.x + (b.x - a.x) * pos / len, a.y + (b.y - a.y) * pos / len};
                if (on) {
                    Point(q);
                    End();
                } else {
                    Begin(style, q);
                }
                on = !on;
                idx = (idx + 1) % pattern.size();
                left = pattern[idx] * unit;
            }
            left -= len - pos;
            if (on) Point(b);
        }
        if (on) End();
    }

  private:
    void Begin(const TPaneStroke& style, TPoint p) {
        open_ = style;
        open_.first = pic_.points.size();
        pic_.points.push_back(p);
    }
    void Point(TPoint p) { pic_.points.push_back(p); }
    void End() {
        open_.count = pic_.points.size() - open_.first;
        if (open_.count >= 2) {
            pic_.strokes.push_back(open_);
        } else {
            pic_.points.resize(open_.first);
        }
    }

    TPanePicture& pic_;
    TPaneStroke open_;
};

std::vector<TPoint> LinePixels(const TMlLine& l, const TPaneView& v) {
    return {{v.PixelX(l.x1), v.PixelY(l.y1)}, {v.PixelX(l.x2), v.PixelY(l.y2)}};
}

std::vector<TPoint> ArcPixels(const TMlArc& a, const TPaneView& v) {
    const double sweep = SweepDeg(a) * kOneDegree;
    const double rPx = a.r * v.scale;
    int chords = kMaxArcChords;
    if (rPx > kArcTolerance) {
        const double step = 2.0 * std::acos(1.0 - kArcTolerance / rPx);
        if (step > 0)
            chords = static_cast<int>(std::min<double>(std::ceil(sweep / step), kMaxArcChords));
    } else {
        chords = 1;
    }
    chords = std::max(chords, 1);
    std::vector<TPoint> out;
    out.reserve(static_cast<size_t>(chords) + 1);
    const double s0 = a.sa * kOneDegree;
    for (int i = 0; i <= chords; ++i) {
        const double t = s0 + sweep * i / chords;
        out.push_back({v.PixelX(a.cx + a.r * std::cos(t)), v.PixelY(a.cy + a.r * std::sin(t))});
    }
    return out;
}

// The pen of a row's (or the caps') lines.
TPaneStroke PenOf(const TStrokeStyle& style) {
    TPaneStroke pen;
    pen.row = style.row;
    pen.cap = style.cap;
    pen.colour = static_cast<uint32_t>(style.colour);
    pen.width = PenWidth(style.width);
    return pen;
}

}  // namespace

void TDrawBox::Add(double x, double y) {
    if (!std::isfinite(x) || !std::isfinite(y)) return;
    x1 = std::min(x1, x), y1 = std::min(y1, y);
    x2 = std::max(x2, x), y2 = std::max(y2, y);
}

TPaneView FitView(const TDrawBox& box, const Rect& area, int margin) {
    const double w = std::max(area.width - 2 * margin, 1);
    const double h = std::max(area.height - 2 * margin, 1);
    const double cx = area.left + area.width / 2.0;
    const double cy = area.top + area.height / 2.0;
    TPaneView v;
    if (box.Empty()) {
        v.x0 = cx;
        v.y0 = cy;
        return v;
    }
    const double bw = box.x2 - box.x1;
    const double bh = box.y2 - box.y1;
    if (bw > 0 && bh > 0) {
        v.scale = std::min(w / bw, h / bh);
    } else if (bw > 0) {
        v.scale = w / bw;
    } else if (bh > 0) {
        v.scale = h / bh;
    }
    if (!std::isfinite(v.scale) || !(v.scale > 0)) v.scale = 0;
    // The middle of the box at the middle of the area; computed from the halves, so that boxes
    // near the largest doubles do not overflow.
    const double mx = box.x1 / 2 + box.x2 / 2;
    const double my = box.y1 / 2 + box.y2 / 2;
    v.x0 = cx - mx * v.scale;
    v.y0 = cy + my * v.scale;
    if (!std::isfinite(v.x0) || !std::isfinite(v.y0)) v.scale = 0;
    return v;
}

int PenWidth(int32_t wid) {
    if (wid < 50) return 1;
    return std::min(1 + wid / 50, 4);
}

size_t BasePointCount(const std::vector<TJwwIndPoint>& slots) {
    return BasePoints(IndicatedPoints(slots), kMaxBaseSegments).P.size();
}

TPanePicture BuildPanePicture(const TTablePicture& picture, const Rect& area) {
    TPanePicture pic;
    pic.alongLastPoints = picture.alongLastPoints;
    if (picture.paths.empty()) {
        pic.note = u"間隔や半径が大きすぎて描けません";
        return pic;
    }
    Rect above = area;
    above.height = std::max(area.height - kScaleBarHeight, 1);
    pic.view = FitView(BoxOf(picture), above, kPaneMargin);
    if (pic.view.scale == 0) {
        pic.note = u"大きすぎて描けません";
        return pic;
    }
    const TPaneView& v = pic.view;
    for (const TPictureFill& fill : picture.fills) {
        for (const TMlSolid& solid : fill.solids) {
            TPaneFill f;
            f.colour = static_cast<uint32_t>(fill.colour) & 0x00FFFFFFu;
            f.first = pic.fillPoints.size();
            for (const TPoint& q : SolidOutline(solid))
                pic.fillPoints.push_back({v.PixelX(q.x), v.PixelY(q.y)});
            f.count = pic.fillPoints.size() - f.first;
            pic.fills.push_back(f);
        }
    }
    TStrokeWriter out(pic);
    TPaneStroke base;
    base.colour = kBasePathColour;
    for (const std::vector<TPoint>& path : picture.paths) {
        std::vector<TPoint> poly;
        for (const TPoint& q : path) poly.push_back({v.PixelX(q.x), v.PixelY(q.y)});
        out.Add(poly, base, {}, 1);
    }
    for (const TPictureStrokes& strokes : picture.strokes) {
        const TPaneStroke pen = PenOf(strokes.style);
        const auto pattern = DashPattern(strokes.style.lineType);
        for (const TMlElement& e : strokes.elements)
            out.Add(e.IsArc ? ArcPixels(e.Arc, v) : LinePixels(e.Line, v), pen, pattern, pen.width);
    }
    if (!picture.anyRow) pic.note = kNoRowsText;
    pic.scaleBar = ScaleBarFor(v, area);
    return pic;
}

TPanePicture BuildPanePicture(const TPaneInput& in, const Rect& area) {
    TPanePicture pic = BuildPanePicture(BuildTablePicture(in), area);
    std::u16string marked;
    for (TPaneStroke& st : pic.strokes)
        if (st.row >= 1 && st.row <= kRowCount && in.markedRows[static_cast<size_t>(st.row)])
            st.marked = true;
    for (int j = 1; j <= kRowCount; ++j)
        if (in.markedRows[static_cast<size_t>(j)] && in.table.pa[static_cast<size_t>(j)].Flg)
            marked += (marked.empty() ? u"" : u"・") + IntToText(j);
    if (!marked.empty() && pic.note.empty())
        pic.note = marked + u"行目は保存される値で表示（赤い縁）";
    return pic;
}

TScaleBar ScaleBarFor(const TPaneView& view, const Rect& area) {
    TScaleBar bar;
    if (!(view.scale > 0) || !std::isfinite(view.scale)) return bar;
    const double most = area.width / 3.0 / view.scale;  // drawing units
    if (!(most > 0) || !std::isfinite(most)) return bar;
    const double p = std::pow(10.0, std::floor(std::log10(most)));
    double length = p;
    for (double m : {2.0, 5.0})
        if (m * p <= most) length = m * p;
    const double y = area.top + area.height - 5.0;
    bar.shown = true;
    bar.from = {area.left + 8.0, y};
    bar.to = {area.left + 8.0 + length * view.scale, y};
    bar.text = FloatToText(length) + u" mm";
    return bar;
}

std::u16string PaneScaleText(double scale) { return u"縮尺 1/" + FloatToText(scale); }

}  // namespace ui
