// The preview pane's picture without a window: the sample path, the fit into the pane, and the
// pen strokes for the shown table's rows.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <set>
#include <string>
#include <vector>

#include "common/PathPoints.h"
#include "common/TestSupport.h"
#include "exchange/JwwGaibu.h"
#include "ui/DashPatterns.h"
#include "ui/PanePicture.h"
#include "ui/SamplePath.h"

using testing_support::U8;

namespace {

const ui::Rect kArea{0, 0, 300, 256};

TLineItem Row(double k, int col, int ltp = 1, int wid = -1, double r1 = 0, double r2 = 0) {
    TLineItem r;
    r.Flg = true;
    r.Kankaku = k;
    r.MaruR = r1;
    r.GyakuR = r2;
    r.Col = col;
    r.Ltp = ltp;
    r.Wid = wid;
    return r;
}

ui::TPanePicture Picture(const TLineTable& t, double scale = 1.0,
                         const std::vector<TJwwIndPoint>& last = {},
                         const TJGdata* host = nullptr) {
    ui::TPaneInput in;
    in.table = t;
    in.scale = scale;
    in.host = host;
    in.lastPoints = last;
    return ui::BuildPanePicture(in, kArea);
}

std::vector<ui::TPaneStroke> StrokesOf(const ui::TPanePicture& p, int row) {
    std::vector<ui::TPaneStroke> out;
    for (const auto& s : p.strokes)
        if (s.row == row) out.push_back(s);
    return out;
}

double Length(const ui::TPanePicture& p, const ui::TPaneStroke& s) {
    double len = 0;
    for (size_t i = s.first + 1; i < s.first + s.count; ++i)
        len += std::hypot(p.points[i].x - p.points[i - 1].x, p.points[i].y - p.points[i - 1].y);
    return len;
}

TEST(SamplePath, OpenPathAndSquareInUnits) {
    const auto open = ui::SampleOpenPath(10);
    ASSERT_EQ(open.size(), 5u);
    EXPECT_EQ(open[2].x, 40);
    EXPECT_EQ(open[2].y, 30);
    EXPECT_EQ(open[4].x, 50);
    const auto square = ui::SampleSquare(10);
    ASSERT_EQ(square.size(), 5u);
    EXPECT_EQ(square.front().x, square.back().x);
    EXPECT_EQ(square.front().y, square.back().y);
    EXPECT_EQ(ui::BasePointCount(testing_support::SlotsOf(square)), 5u);
}

TEST(PaneView, FitsTheBoxIntoTheAreaCentred) {
    struct Case {
        double x1, y1, x2, y2;
        double scale;
    };
    const Case cases[] = {
        {0, 0, 284, 100, 1},     // width decides
        {0, 0, 100, 240, 1},     // height decides
        {-10, -10, 10, 10, 12},  // 240 / 20
        {0, 5, 568, 5, 0.5},     // no height: the width decides
        {7, 0, 7, 24, 10},       // no width: the height decides
    };
    for (const Case& c : cases) {
        ui::TDrawBox box;
        box.Add(c.x1, c.y1);
        box.Add(c.x2, c.y2);
        const ui::TPaneView v = ui::FitView(box, kArea, 8);
        EXPECT_DOUBLE_EQ(v.scale, c.scale) << c.x2;
        // The middle of the box is the middle of the area, y upwards.
        EXPECT_DOUBLE_EQ(v.PixelX((c.x1 + c.x2) / 2), 150) << c.x2;
        EXPECT_DOUBLE_EQ(v.PixelY((c.y1 + c.y2) / 2), 128) << c.x2;
        EXPECT_LT(v.PixelY(c.y2), v.PixelY(c.y1) + 1e-9);
    }
    // A single point, or nothing: 1 pixel per unit in the middle.
    ui::TDrawBox point;
    point.Add(3, 4);
    const ui::TPaneView p = ui::FitView(point, kArea, 8);
    EXPECT_EQ(p.scale, 1);
    EXPECT_DOUBLE_EQ(p.PixelX(3), 150);
    EXPECT_EQ(ui::FitView(ui::TDrawBox{}, kArea, 8).scale, 1);
    // Points that are not finite are not added; a box wider than the largest double cannot be
    // shown.
    ui::TDrawBox wide;
    wide.Add(NAN, 1);
    wide.Add(std::numeric_limits<double>::infinity(), 1);
    EXPECT_TRUE(wide.Empty());
    wide.Add(-1.7e308, 0);
    wide.Add(1.7e308, 1);
    EXPECT_EQ(ui::FitView(wide, kArea, 8).scale, 0);
}

TEST(PanePicture, FitsThePaneWhateverTheIntervalsAndRadii) {
    struct Case {
        double k1, k2, r1, r2;
        double scale;
    };
    const Case cases[] = {
        {10, -40, 0, 0, 1}, {1e-6, 0, 0, 0, 1},  {1e6, -1e6, 5e5, 2e5, 1}, {75, -75, 150, 75, 1},
        {2, 0, 3, 0, 1000}, {0, 0, 1e9, 1e9, 1}, {-300, 300, 40, 900, 1},  {5, 5, 1e-9, 0, 1},
    };
    for (const Case& c : cases) {
        TLineTable t;
        t.pa[1] = Row(c.k1, 2, 1, -1, c.r1, c.r2);
        t.pa[2] = Row(c.k2, 5, 1, -1, c.r2, c.r1);
        t.pa[2].Zusun = true;
        const ui::TPanePicture p = Picture(t, c.scale);
        ASSERT_GT(p.view.scale, 0) << c.k1;
        EXPECT_TRUE(p.note.empty()) << c.k1;
        ASSERT_FALSE(StrokesOf(p, 1).empty()) << c.k1;
        double x1 = 1e9, y1 = 1e9, x2 = -1e9, y2 = -1e9;
        for (const auto& q : p.points) {
            x1 = std::min(x1, q.x), y1 = std::min(y1, q.y);
            x2 = std::max(x2, q.x), y2 = std::max(y2, q.y);
        }
        const double slack = 1e-6;
        EXPECT_GE(x1, 8 - slack) << c.k1;
        EXPECT_GE(y1, 8 - slack) << c.k1;
        EXPECT_LE(x2, 292 + slack) << c.k1;
        // The rows under the picture are the scale bar's.
        const double bottom = kArea.height - ui::kScaleBarHeight - 8;
        EXPECT_LE(y2, bottom + slack) << c.k1;
        // As large as it fits: one side touches the margins.
        const bool fullWidth = std::fabs(x1 - 8) < 1e-6 && std::fabs(x2 - 292) < 1e-6;
        const bool fullHeight = std::fabs(y1 - 8) < 1e-6 && std::fabs(y2 - bottom) < 1e-6;
        EXPECT_TRUE(fullWidth || fullHeight) << c.k1;
    }
}

TEST(PanePicture, BasePathsFirstThenTheRowsInTheirColoursAndPens) {
    TLineTable t;
    t.pa[2] = Row(10, 2);            // black, solid, the current width
    t.pa[5] = Row(-20, 11, 1, 140);  // SXF red, a heavy pen
    t.pa[7] = Row(30, 6);
    t.pa[7].Flg = false;  // not drawn
    const ui::TPanePicture p = Picture(t);
    ASSERT_GE(p.strokes.size(), 2u);
    EXPECT_EQ(p.strokes[0].row, 0);
    EXPECT_EQ(p.strokes[0].colour, ui::kBasePathColour);
    EXPECT_EQ(p.strokes[0].count, 5u);  // the open path's five points
    EXPECT_EQ(p.strokes[1].row, 0);
    EXPECT_EQ(p.strokes[1].count, 5u);  // the square, closed
    EXPECT_FALSE(p.alongLastPoints);
    std::vector<int> order;
    for (const auto& s : p.strokes)
        if (order.empty() || order.back() != s.row) order.push_back(s.row);
    EXPECT_EQ(order, (std::vector<int>{0, 2, 5}));
    for (const auto& s : StrokesOf(p, 2)) {
        EXPECT_EQ(s.colour, static_cast<uint32_t>(TJGdata::GetColorDisp(2)));
        EXPECT_EQ(s.width, 1);
    }
    for (const auto& s : StrokesOf(p, 5)) {
        EXPECT_EQ(s.colour, static_cast<uint32_t>(TJGdata::GetColorDisp(102)));
        EXPECT_EQ(s.width, 3);
    }
    // Row 2's first line: from the path's start offset by 10 to the corner (4u - 10, 10).
    const double u = ui::SampleUnit(t, 1);
    const ui::TPaneStroke first = StrokesOf(p, 2).front();
    ASSERT_EQ(first.count, 2u);
    EXPECT_NEAR(p.points[first.first].x, p.view.PixelX(0), 1e-9);
    EXPECT_NEAR(p.points[first.first].y, p.view.PixelY(10), 1e-9);
    EXPECT_NEAR(p.points[first.first + 1].x, p.view.PixelX(4 * u - 10), 1e-9);
    // Without a drawn row the base paths alone, and a note.
    TLineTable none;
    const ui::TPanePicture empty = Picture(none);
    EXPECT_EQ(empty.strokes.size(), 2u);
    EXPECT_FALSE(empty.note.empty());
}

TEST(PanePicture, PositionZeroTakesTheHostsCurrentColourAndLineType) {
    TJGdata host;
    host.CurCol = 5;
    host.CurLtp = 4;  // dotted 3: dashes of 2 and gaps of 2 pixels
    TLineTable t;
    t.pa[1] = Row(10, 0, 0);
    const ui::TPanePicture p = Picture(t, 1, {}, &host);
    const auto strokes = StrokesOf(p, 1);
    ASSERT_GT(strokes.size(), 20u);
    for (const auto& s : strokes) {
        EXPECT_EQ(s.colour, static_cast<uint32_t>(TJGdata::GetColorDisp(5)));
        EXPECT_LE(Length(p, s), 2.0 + 1e-9);
    }
    // The dashes of a straight line keep their rhythm: dash starts 4 pixels apart.
    const ui::TPaneStroke& a = strokes[1];
    const ui::TPaneStroke& b = strokes[2];
    EXPECT_NEAR(std::hypot(p.points[b.first].x - p.points[a.first].x,
                           p.points[b.first].y - p.points[a.first].y),
                4.0, 1e-9);
}

TEST(PanePicture, DashesFollowTheSharedPatternsScaledByThePen) {
    for (int ltp : {2, 5, 8, 9}) {  // list positions 2, 5, 8, 9: host codes the same
        TLineTable t;
        t.pa[1] = Row(10, 2, ltp, 100);  // a pen 3 pixels wide
        const ui::TPanePicture p = Picture(t);
        const auto pattern = ui::DashPattern(ltp);
        ASSERT_FALSE(pattern.empty());
        const double longest = *std::max_element(pattern.begin(), pattern.end());
        std::set<long> lengths;
        for (const auto& s : StrokesOf(p, 1)) {
            EXPECT_EQ(s.width, 3);
            const double len = Length(p, s);
            EXPECT_LE(len, 3 * longest + 1e-6) << ltp;
            lengths.insert(std::lround(len));
        }
        // Every dash length of the pattern appears (at the pen's scale).
        for (size_t i = 0; i < pattern.size(); i += 2)
            EXPECT_TRUE(lengths.count(std::lround(3 * pattern[i]))) << ltp << " " << i;
    }
    // A solid line: one stroke per line or arc.
    TLineTable t;
    t.pa[1] = Row(10, 2, 1);
    EXPECT_EQ(StrokesOf(Picture(t), 1).size(), 4u + 4u);  // open path 4 lines, square 4 lines
}

TEST(PanePicture, ArcsAreSmoothPolylinesThroughTheirEnds) {
    TLineTable t;
    t.pa[1] = Row(10, 2, 1, -1, 40, 20);
    const ui::TPanePicture p = Picture(t);
    int arcs = 0;
    for (const auto& s : StrokesOf(p, 1)) {
        if (s.count <= 2) continue;
        ++arcs;
        for (size_t i = s.first + 1; i < s.first + s.count; ++i)
            EXPECT_LT(
                std::hypot(p.points[i].x - p.points[i - 1].x, p.points[i].y - p.points[i - 1].y),
                10.0);
    }
    EXPECT_GE(arcs, 3);
}

TEST(PanePicture, PenWidths) {
    const std::pair<int, int> cases[] = {{-1, 1}, {0, 1},   {13, 1},  {49, 1},  {50, 2},
                                         {70, 2}, {100, 3}, {140, 3}, {150, 4}, {30000, 4}};
    for (const auto& [wid, px] : cases) EXPECT_EQ(ui::PenWidth(wid), px) << wid;
}

TEST(PanePicture, DrawingSizeRowsAtTheScale) {
    TLineTable t;
    t.pa[1] = Row(2, 2);
    t.pa[1].Zusun = true;
    const ui::TPanePicture p = Picture(t, 50);
    const ui::TPaneStroke first = StrokesOf(p, 1).front();
    EXPECT_NEAR(p.points[first.first].y, p.view.PixelY(100), 1e-9);
    EXPECT_EQ(ui::PaneScaleText(50), u"縮尺 1/50");
    EXPECT_EQ(ui::PaneScaleText(1), u"縮尺 1/1");
    EXPECT_EQ(ui::PaneScaleText(0.5), u"縮尺 1/0.5");
}

TEST(PanePicture, AlongTheLastPointsWhenThereAreAtLeastTwo) {
    TLineTable t;
    t.pa[1] = Row(10, 2);
    std::vector<TJwwIndPoint> last(100);
    last[1].flg = true;
    last[1].x = 1000;
    last[1].y = 500;
    const ui::TPanePicture one = Picture(t, 1, last);
    EXPECT_FALSE(one.alongLastPoints);  // one point: the sample path
    last[2].flg = true;
    last[2].x = 3000;
    last[2].y = 500;
    last[4].flg = true;  // after a gap: not a base point
    last[4].x = -9000;
    EXPECT_EQ(ui::BasePointCount(last), 2u);
    const ui::TPanePicture p = Picture(t, 1, last);
    EXPECT_TRUE(p.alongLastPoints);
    ASSERT_EQ(p.strokes.size(), 2u);  // base path and row 1's line
    EXPECT_EQ(p.strokes[0].count, 2u);
    EXPECT_NEAR(p.points[p.strokes[0].first].x, 8, 1e-9);
    EXPECT_NEAR(p.points[p.strokes[0].first + 1].x, 292, 1e-9);
}

TEST(PanePicture, IntervalsTooLargeToDrawGiveANote) {
    TLineTable t;
    t.pa[1] = Row(1e307, 2);
    const ui::TPanePicture p = Picture(t);
    EXPECT_TRUE(p.strokes.empty());
    EXPECT_FALSE(p.note.empty());
}

TEST(PanePicture, CapsCloseTheOpenPathInTheLeftRowsStyle) {
    TLineTable t;
    t.pa[1] = Row(10, 2, 1, 120);  // left: the caps take its colour and pen
    t.pa[2] = Row(-10, 3);
    const ui::TPanePicture without = Picture(t);
    EXPECT_TRUE(std::none_of(without.strokes.begin(), without.strokes.end(),
                             [](const ui::TPaneStroke& s) { return s.cap; }));
    t.StartCap = TCapKind::Line;
    t.EndCap = TCapKind::Arc;
    const ui::TPanePicture p = Picture(t);
    std::vector<ui::TPaneStroke> caps, left, right;
    for (const auto& s : p.strokes) {
        if (s.cap)
            caps.push_back(s);
        else if (s.row == 1)
            left.push_back(s);
        else if (s.row == 2)
            right.push_back(s);
    }
    // One stroke per end of the open path (solid line type); the closed square has none.
    ASSERT_EQ(caps.size(), 2u);
    ASSERT_FALSE(left.empty());
    ASSERT_FALSE(right.empty());
    for (const auto& c : caps) {
        EXPECT_EQ(c.row, 1);
        EXPECT_EQ(c.colour, left.front().colour);
        EXPECT_EQ(c.width, left.front().width);
        EXPECT_NE(c.colour, right.front().colour);
    }
    auto near = [&](const TPoint& a, const TPoint& b) {
        return std::hypot(a.x - b.x, a.y - b.y) < 1e-6;
    };
    // The start line joins the rows' first points; the end arc runs from the right row's last
    // point to the left row's, bulging beyond the path's end.
    const ui::TPaneStroke& line = caps[0];
    EXPECT_EQ(line.count, 2u);
    EXPECT_TRUE(near(p.points[line.first], p.points[left.front().first]));
    EXPECT_TRUE(near(p.points[line.first + 1], p.points[right.front().first]));
    const ui::TPaneStroke& arc = caps[1];
    EXPECT_GT(arc.count, 2u);
    auto endsSomeStroke = [&](const TPoint& q, const std::vector<ui::TPaneStroke>& in) {
        return std::any_of(in.begin(), in.end(), [&](const ui::TPaneStroke& s) {
            return near(p.points[s.first + s.count - 1], q);
        });
    };
    EXPECT_TRUE(endsSomeStroke(p.points[arc.first], right));
    EXPECT_TRUE(endsSomeStroke(p.points[arc.first + arc.count - 1], left));
}

}  // namespace

TEST(PanePicture, TheFillAsPolygonsInPixelsInsideThePane) {
    TLineTable t;
    t.pa[1] = Row(20, 2);
    t.pa[2] = Row(-10, 2);
    t.CornerMode = TCornerMode::Concentric;
    t.CentreR = 40;
    t.Fill = TFillKind::Rgb;
    t.FillRgb = 0x0080FF;  // red FF, green 80
    const ui::TPanePicture p = Picture(t);
    ui::TTablePictureInput in;
    in.table = t;
    const ui::TTablePicture table = ui::BuildTablePicture(in);
    ASSERT_EQ(table.fills.size(), 2u);
    ASSERT_EQ(p.fills.size(), table.fills[0].solids.size() + table.fills[1].solids.size());
    for (const ui::TPaneFill& f : p.fills) {
        EXPECT_EQ(f.colour, 0x0080FFu);
        EXPECT_GE(f.count, 3u);
        for (size_t i = f.first; i < f.first + f.count; ++i) {
            EXPECT_GE(p.fillPoints[i].x, kArea.left);
            EXPECT_LE(p.fillPoints[i].x, kArea.left + kArea.width);
            EXPECT_GE(p.fillPoints[i].y, kArea.top);
            EXPECT_LE(p.fillPoints[i].y, kArea.top + kArea.height);
        }
    }
    t.Fill = TFillKind::None;
    const ui::TPanePicture none = Picture(t);
    EXPECT_TRUE(none.fills.empty());
    EXPECT_TRUE(none.fillPoints.empty());
}

namespace {

TEST(PanePicture, ScaleBarOfARoundLengthInDrawingUnits) {
    struct Case {
        double interval;
        const char* text;
    };
    // A 150 mm wall and a 2.3 m sidewalk: each fitted into the pane, told apart by their bars.
    const Case cases[] = {{75, "1000 mm"}, {1150, "10000 mm"}, {0.004, "0.05 mm"}};
    for (const Case& c : cases) {
        TLineTable t;
        t.pa[1] = Row(c.interval, 1);
        t.pa[2] = Row(-c.interval, 1);
        const ui::TPanePicture p = Picture(t);
        ASSERT_TRUE(p.scaleBar.shown) << c.interval;
        EXPECT_EQ(U8(p.scaleBar.text), c.text) << c.interval;
        const double px = p.scaleBar.to.x - p.scaleBar.from.x;
        const double length = px / p.view.scale;
        EXPECT_NEAR(length, std::stod(c.text), 1e-9 * length);
        // At most a third of the pane's width, and more than a sixth (1, 2, 5 steps).
        EXPECT_LE(px, kArea.width / 3.0 + 1e-9);
        EXPECT_GT(px, kArea.width / 6.0 - 1e-9);
        // Under the picture, inside the pane.
        EXPECT_GT(p.scaleBar.from.y, kArea.height - ui::kScaleBarHeight);
        EXPECT_LT(p.scaleBar.from.y, kArea.height);
    }
    EXPECT_FALSE(ui::ScaleBarFor(ui::TPaneView{0, 0, 0}, kArea).shown);
}

TEST(PanePicture, RightFirstMirrorsTheSamplePath) {
    TLineTable t;
    t.pa[1] = Row(10, 1, 1, -1, 20, 5);
    ui::TPaneInput in;
    in.table = t;
    const ui::TTablePicture left = ui::BuildTablePicture(in);
    in.rightFirst = true;
    const ui::TTablePicture right = ui::BuildTablePicture(in);
    ASSERT_EQ(right.paths.size(), 2u);
    ASSERT_EQ(right.paths[0].size(), left.paths[0].size());
    for (size_t i = 0; i < left.paths[0].size(); ++i) {
        EXPECT_EQ(right.paths[0][i].x, left.paths[0][i].x);
        EXPECT_EQ(right.paths[0][i].y, -left.paths[0][i].y);
    }
    // The first corner turns right: the third point lies right of the first segment.
    EXPECT_LT(right.paths[0][2].y, 0);
    // The first corner takes the rounding radius whichever way it turns; the row left of the
    // path is inside the left turn and outside the right turn, so its arc's centre lies on the
    // turn's side.
    auto firstArc = [](const ui::TTablePicture& p) {
        for (const TMlElement& e : p.strokes[0].elements)
            if (e.IsArc) return e.Arc;
        return TMlArc{};
    };
    EXPECT_NEAR(firstArc(left).r, 20, 1e-9);
    EXPECT_NEAR(firstArc(right).r, 20, 1e-9);
    EXPECT_GT(firstArc(left).cy, 0);
    EXPECT_LT(firstArc(right).cy, 0);
}

TEST(PanePicture, MarkedRowsAreHighlightedAndNamed) {
    TLineTable t;
    t.pa[1] = Row(10, 1);
    t.pa[2] = Row(-10, 2);
    t.pa[3] = Row(20, 3);
    t.pa[3].Flg = false;
    ui::TPaneInput in;
    in.table = t;
    in.markedRows[2] = true;
    in.markedRows[3] = true;  // not drawn: not named
    const ui::TPanePicture p = ui::BuildPanePicture(in, kArea);
    ASSERT_FALSE(StrokesOf(p, 2).empty());
    for (const auto& st : StrokesOf(p, 1)) EXPECT_FALSE(st.marked);
    for (const auto& st : StrokesOf(p, 2)) EXPECT_TRUE(st.marked);
    EXPECT_EQ(U8(p.note), "2行目は保存される値で表示（赤い縁）");
    in.markedRows = {};
    EXPECT_EQ(ui::BuildPanePicture(in, kArea).note, u"");
}

}  // namespace
