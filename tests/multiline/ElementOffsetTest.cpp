// The construction along picked lines and arcs: true offset arcs, tangent joints, corners of
// every kind pair with both radii, closed paths, full circles, collapsing arcs, reversed input
// and reversed paths. Checked on the geometry value.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "exchange/IndicatedPoints.h"
#include "exchange/JwwGaibu.h"
#include "multiline/ElementOffset.h"
#include "multiline/EntityPaths.h"
#include "multiline/MultiLineGeometry.h"
#include "util/MyFunc.h"

namespace {

using Elements = std::vector<TPathElement>;
using Row = std::vector<TMlElement>;

struct TRowResult {
    Row elements;
    TMlRowEnds ends;
};

// The rows of one interval along every path of the elements.
std::vector<TRowResult> Rows(const Elements& el, double k, double r1, double r2,
                             bool reversed = false) {
    const TEntityPaths paths = ChainEntityPaths(el, reversed);
    std::vector<TRowResult> out;
    for (const TEntityPath& p : paths.Paths) {
        TRowResult r;
        r.elements = OffsetCurveRow(CurvePathOf(el, p, paths.Tolerance), k, r1, r2, r.ends);
        out.push_back(r);
    }
    return out;
}

Row OneRow(const Elements& el, double k, double r1, double r2, bool reversed = false) {
    const std::vector<TRowResult> rows = Rows(el, k, r1, r2, reversed);
    EXPECT_EQ(rows.size(), 1u);
    return rows.empty() ? Row{} : rows.front().elements;
}

TPoint ArcPoint(const TMlArc& a, double deg) {
    return {a.cx + a.r * std::cos(deg * kPi / 180.0), a.cy + a.r * std::sin(deg * kPi / 180.0)};
}

// The two ends of an element (an arc's counterclockwise start and end).
std::pair<TPoint, TPoint> Ends(const TMlElement& e) {
    if (!e.IsArc) return {{e.Line.x1, e.Line.y1}, {e.Line.x2, e.Line.y2}};
    return {ArcPoint(e.Arc, e.Arc.sa), ArcPoint(e.Arc, e.Arc.ea)};
}

bool Near(TPoint p, TPoint q, double tol = 1e-7) {
    return std::fabs(p.x - q.x) <= tol && std::fabs(p.y - q.y) <= tol;
}

bool Share(const TMlElement& a, const TMlElement& b) {
    const auto [a1, a2] = Ends(a);
    const auto [b1, b2] = Ends(b);
    return Near(a1, b1) || Near(a1, b2) || Near(a2, b1) || Near(a2, b2);
}

// Consecutive elements meet (and the last meets the first on a closed row).
void ExpectChain(const Row& row, bool closed) {
    ASSERT_FALSE(row.empty());
    for (size_t i = 0; i + 1 < row.size(); ++i) {
        EXPECT_TRUE(Share(row[i], row[i + 1])) << "elements " << i << " and " << i + 1;
    }
    if (closed && row.size() > 1) {
        EXPECT_TRUE(Share(row.back(), row.front()));
    }
}

std::string Kinds(const Row& row) {
    std::string s;
    for (const TMlElement& e : row) s += e.IsArc ? (e.Arc.Full ? "O" : "A") : "L";
    return s;
}

void ExpectLine(const TMlElement& e, TPoint a, TPoint b) {
    ASSERT_FALSE(e.IsArc);
    EXPECT_TRUE(Near({e.Line.x1, e.Line.y1}, a, 1e-9)) << e.Line.x1 << " " << e.Line.y1;
    EXPECT_TRUE(Near({e.Line.x2, e.Line.y2}, b, 1e-9)) << e.Line.x2 << " " << e.Line.y2;
}

void ExpectArc(const TMlElement& e, TPoint c, double r, double sa, double ea) {
    ASSERT_TRUE(e.IsArc);
    EXPECT_NEAR(e.Arc.cx, c.x, 1e-9);
    EXPECT_NEAR(e.Arc.cy, c.y, 1e-9);
    EXPECT_NEAR(e.Arc.r, r, 1e-9);
    EXPECT_NEAR(e.Arc.sa, sa, 1e-9);
    EXPECT_NEAR(e.Arc.ea, ea, 1e-9);
}

// A road bend: a line, a quarter arc turning left, a line, all tangent.
Elements RoadBend() {
    return {PathLine({0, 0}, {100, 0}), PathArc({100, 50}, 50, 270, 0),
            PathLine({150, 50}, {150, 150})};
}

TEST(ElementOffset, TangentRoadBendOffsetsTheArcConcentrically) {
    const Elements el = RoadBend();
    // Inside the bend the arc shrinks, outside it grows; no corner arcs, whatever the radii.
    const Row inner = OneRow(el, 5, 30, 30);
    ASSERT_EQ(Kinds(inner), "LAL");
    ExpectLine(inner[0], {0, 5}, {100, 5});
    ExpectArc(inner[1], {100, 50}, 45, 270, 0);
    ExpectLine(inner[2], {145, 50}, {145, 150});
    const Row outer = OneRow(el, -5, 30, 30);
    ASSERT_EQ(Kinds(outer), "LAL");
    ExpectLine(outer[0], {0, -5}, {100, -5});
    ExpectArc(outer[1], {100, 50}, 55, 270, 0);
    ExpectLine(outer[2], {155, 50}, {155, 150});
}

TEST(ElementOffset, SCurveOfTwoArcsMeetsWithoutACorner) {
    // Counterclockwise round (0,0) up to (10,0), then clockwise round (20,0): the second arc is
    // stored counterclockwise from 90 to 180, so the path runs along it backwards.
    const Elements el = {PathArc({0, 0}, 10, 270, 0), PathArc({20, 0}, 10, 90, 180)};
    const Row row = OneRow(el, 2, 5, 5);
    ASSERT_EQ(Kinds(row), "AA");
    ExpectArc(row[0], {0, 0}, 8, 270, 0);
    ExpectArc(row[1], {20, 0}, 12, 90, 180);
    ExpectChain(row, false);
}

// Every rounded corner's arc touches both neighbours: its ends are theirs.
TEST(ElementOffset, CornersOfEveryKindPairAreRoundedWithTheTurnRule) {
    struct Case {
        const char* name;
        Elements el;
        std::string kinds;          // of the row at interval 2 with radii 3 and 4
        std::vector<double> radii;  // the corner arcs' radii in path order
    };
    const std::vector<Case> cases = {
        // Left turn, then right turn: r1 then r2.
        {"line-line",
         {PathLine({0, 0}, {50, 0}), PathLine({50, 0}, {50, 50}), PathLine({50, 50}, {100, 50})},
         "LALAL",
         {3, 4}},
        // A line, then an arc heading straight down from its end (a right turn).
        {"line-arc", {PathLine({0, 0}, {50, 0}), PathArc({80, 0}, 30, 180, 270)}, "LAA", {3}},
        {"arc-line", {PathArc({0, 0}, 30, 0, 90), PathLine({0, 30}, {0, 80})}, "AAL", {3}},
        {"arc-arc", {PathArc({0, 0}, 30, 0, 90), PathArc({-30, 30}, 30, 0, 60)}, "AAA", {3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Row row = OneRow(c.el, 2, 3, 4);
        EXPECT_EQ(Kinds(row), c.kinds);
        ExpectChain(row, false);
        std::vector<double> radii;
        for (size_t i = 1; i + 1 < row.size(); ++i) {
            // A corner arc lies between two elements of the path's own offsets.
            if (row[i].IsArc && (row[i].Arc.r == 3 || row[i].Arc.r == 4)) {
                radii.push_back(row[i].Arc.r);
            }
        }
        EXPECT_EQ(radii, c.radii);
    }
}

TEST(ElementOffset, CornerArcIsTangentToBothNeighbours) {
    // Heading east along a line, then down an arc round (80,0) counterclockwise: a right turn.
    const Elements el = {PathLine({0, 0}, {50, 0}), PathArc({80, 0}, 30, 180, 270)};
    const Row row = OneRow(el, 2, 3, 3);
    ASSERT_EQ(Kinds(row), "LAA");
    const TMlArc& f = row[1].Arc;
    // The fillet lies inside the turn, to the right of the offset line y = 2: 3 below it.
    EXPECT_NEAR(f.cy, 2 - 3, 1e-9);
    // The offset arc shrinks on its centre's side, to the left of travel; the fillet touches it
    // from outside: the centres lie 28 + 3 apart.
    const TMlArc& a = row[2].Arc;
    EXPECT_NEAR(a.r, 28, 1e-9);
    EXPECT_NEAR(std::hypot(f.cx - a.cx, f.cy - a.cy), 28 + 3, 1e-9);
    ExpectChain(row, false);
}

TEST(ElementOffset, PolylineGivesWhatTheSamePointsClickedGive) {
    const std::vector<TPoint> pts = {{0, 0}, {100, 0}, {100, 80}, {30, 120}, {-20, 60}};
    Elements el;
    for (size_t i = 0; i + 1 < pts.size(); ++i) el.push_back(PathLine(pts[i], pts[i + 1]));
    std::vector<TJwwIndPoint> slots(100);
    for (size_t i = 0; i < pts.size(); ++i) slots[i + 1] = {true, pts[i].x, pts[i].y, 0};
    for (const double k : {-7.0, 5.0, 12.0}) {
        SCOPED_TRACE(k);
        const Row along = OneRow(el, k, 6, 9);
        const TMlBasePath base = BasePoints(IndicatedPoints(slots.data(), slots.size()), 98);
        const Row clicked = RowElements(OffsetRow(base, k, 6, 9));
        ASSERT_EQ(Kinds(along), Kinds(clicked));
        for (size_t i = 0; i < along.size(); ++i) {
            const auto [a1, a2] = Ends(along[i]);
            const auto [c1, c2] = Ends(clicked[i]);
            EXPECT_TRUE(Near(a1, c1, 1e-9) && Near(a2, c2, 1e-9)) << "element " << i;
        }
    }
}

TEST(ElementOffset, SharpCornersBevelUnlessTheirArcStaysNearTheCorner) {
    // A hairpin of two lines 20 degrees apart, as clicked points and as a polyline: the outer
    // row's mitre lies beyond 4 intervals. Without a radius it is bevelled; with one that fits
    // the corner is rounded, as along clicked points.
    const double a = 20.0 * kPi / 180.0;
    const std::vector<TPoint> pts = {
        {0, 0}, {100, 0}, {100 - 100 * std::cos(a), 100 * std::sin(a)}};
    const Elements el = {PathLine(pts[0], pts[1]), PathLine(pts[1], pts[2])};
    std::vector<TJwwIndPoint> slots(100);
    for (size_t i = 0; i < pts.size(); ++i) slots[i + 1] = {true, pts[i].x, pts[i].y, 0};
    const TMlBasePath base = BasePoints(IndicatedPoints(slots.data(), slots.size()), 98);
    for (const double r : {0.0, 1.0}) {
        SCOPED_TRACE(r);
        const Row along = OneRow(el, -3, r, r);
        const Row clicked = RowElements(OffsetRow(base, -3, r, r));
        EXPECT_EQ(Kinds(along), r == 0 ? "LLL" : "LAL");
        ASSERT_EQ(Kinds(along), Kinds(clicked));
        for (size_t i = 0; i < along.size(); ++i) {
            const auto [a1, a2] = Ends(along[i]);
            const auto [c1, c2] = Ends(clicked[i]);
            EXPECT_TRUE(Near(a1, c1, 1e-9) && Near(a2, c2, 1e-9)) << "element " << i;
        }
    }
}

TEST(ElementOffset, RoundedRectangleIsClosedAndConcentric) {
    // 4 lines and 4 quarter arcs of radius 10 round a 100 x 60 rectangle, counterclockwise.
    const Elements el = {
        PathLine({10, 0}, {90, 0}),     PathArc({90, 10}, 10, 270, 0),
        PathLine({100, 10}, {100, 50}), PathArc({90, 50}, 10, 0, 90),
        PathLine({90, 60}, {10, 60}),   PathArc({10, 50}, 10, 90, 180),
        PathLine({0, 50}, {0, 10}),     PathArc({10, 10}, 10, 180, 270),
    };
    for (const double k : {4.0, -4.0}) {
        SCOPED_TRACE(k);
        const std::vector<TRowResult> rows = Rows(el, k, 50, 50);
        ASSERT_EQ(rows.size(), 1u);
        const Row& row = rows[0].elements;
        ASSERT_EQ(Kinds(row), "LALALALA");
        ExpectChain(row, true);
        for (size_t i = 1; i < row.size(); i += 2) EXPECT_NEAR(row[i].Arc.r, 10 - k, 1e-9);
        EXPECT_FALSE(rows[0].ends.FirstKnown);  // a closed row has no ends to cap
    }
    // Inside by more than the corner radius: the arcs collapse, the lines meet at sharp
    // corners (no radius given).
    const Row inside = OneRow(el, 12, 0, 0);
    EXPECT_EQ(Kinds(inside), "LLLL");
    ExpectChain(inside, true);
}

TEST(ElementOffset, FullCircleIsAConcentricCircleOrNothing) {
    const Elements el = {PathCircle({5, 5}, 10)};
    const Row in = OneRow(el, 3, 1, 1);
    ASSERT_EQ(Kinds(in), "O");
    EXPECT_DOUBLE_EQ(in[0].Arc.r, 7);
    EXPECT_EQ(Kinds(OneRow(el, -3, 1, 1)), "O");
    EXPECT_DOUBLE_EQ(OneRow(el, -3, 1, 1)[0].Arc.r, 13);
    // Reversed, the left side is outside.
    EXPECT_DOUBLE_EQ(OneRow(el, 3, 1, 1, true)[0].Arc.r, 13);
    EXPECT_TRUE(OneRow(el, 10, 1, 1).empty());
    EXPECT_TRUE(OneRow(el, 11, 1, 1).empty());
}

TEST(ElementOffset, ElementsStoredTheOtherWayGiveTheSameRows) {
    const Elements forward = RoadBend();
    // The same road with the second line stored backwards and the first line last in the file:
    // the path runs in the direction of the file's first element (now the arc).
    const Elements mixed = {PathArc({100, 50}, 50, 270, 0), PathLine({150, 150}, {150, 50}),
                            PathLine({0, 0}, {100, 0})};
    const Row a = OneRow(forward, 5, 0, 0);
    const Row b = OneRow(mixed, 5, 0, 0);
    ASSERT_EQ(Kinds(a), Kinds(b));
    for (size_t i = 0; i < a.size(); ++i) {
        const auto [a1, a2] = Ends(a[i]);
        const auto [b1, b2] = Ends(b[i]);
        EXPECT_TRUE(Near(a1, b1) && Near(a2, b2)) << i;
    }
}

TEST(ElementOffset, ReversedPathsPutTheRowOnTheOtherSide) {
    const Elements el = RoadBend();
    for (const double k : {5.0, -5.0}) {
        const Row fwd = OneRow(el, -k, 0, 0);
        const Row rev = OneRow(el, k, 0, 0, true);
        ASSERT_EQ(fwd.size(), rev.size());
        // The same elements in the opposite order.
        for (size_t i = 0; i < fwd.size(); ++i) {
            const auto [f1, f2] = Ends(fwd[i]);
            const auto [r1, r2] = Ends(rev[rev.size() - 1 - i]);
            EXPECT_TRUE((Near(f1, r1) && Near(f2, r2)) || (Near(f1, r2) && Near(f2, r1))) << i;
        }
    }
}

TEST(ElementOffset, BranchEndsEveryPathAndGapsFollowTheTolerance) {
    // Three lines meeting at (0,0): three paths of one line each.
    const Elements branch = {PathLine({0, 0}, {10, 0}), PathLine({0, 0}, {0, 10}),
                             PathLine({0, 0}, {-10, -10})};
    EXPECT_EQ(Rows(branch, 1, 0, 0).size(), 3u);
    // A gap between a line and an arc just under and just over the tolerance 1e-8 x (1 + 150).
    const double tol = 1e-8 * 151;
    for (const auto& [gap, paths] : {std::pair{0.5 * tol, 1u}, std::pair{2.0 * tol, 2u}}) {
        const Elements el = {PathLine({0, 0}, {100 - gap, 0}), PathArc({100, 50}, 50, 270, 0)};
        EXPECT_EQ(Rows(el, 1, 0, 0).size(), paths) << gap;
    }
}

TEST(ElementOffset, ArcCollapsingForOneRowJoinsItsNeighbours) {
    // A hairpin: up a line, round a half circle of radius 3, down a line.
    const Elements el = {PathLine({0, 0}, {0, 50}), PathArc({3, 50}, 3, 0, 180),
                         PathLine({6, 50}, {6, 0})};
    // The path turns right (clockwise round (3,50)): on the right (negative k) the arc shrinks.
    const Row kept = OneRow(el, -2, 0, 0);
    ASSERT_EQ(Kinds(kept), "LAL");
    EXPECT_NEAR(kept[1].Arc.r, 1, 1e-9);
    for (const double k : {-3.0, -5.0}) {
        SCOPED_TRACE(k);
        const Row row = OneRow(el, k, 1, 1);
        // No arc of the path is left: the lines are joined straight (a bevel at the U-turn).
        EXPECT_EQ(Kinds(row).find('A'), std::string::npos) << Kinds(row);
        ExpectChain(row, false);
        for (const TMlElement& e : row) {
            // Nothing strays from the path by more than the mitre limit.
            for (const TPoint p : {TPoint{e.Line.x1, e.Line.y1}, TPoint{e.Line.x2, e.Line.y2}}) {
                EXPECT_GE(p.x, -4 * std::fabs(k));
                EXPECT_LE(p.y, 50 + 4 * std::fabs(k));
            }
        }
    }
}

// The rows of a table are built one after the other along the same path; each row is what it
// is when built alone, number for number, whatever the rows before it kept, left out or rounded:
// an arc collapsing for one row, pieces running backwards for a wide row, corners rounded for
// some rows only, a closed path.
TEST(ElementOffset, EveryRowOfATableIsTheRowBuiltAlone) {
    const Elements hairpin = {PathLine({0, 0}, {0, 50}), PathArc({3, 50}, 3, 0, 180),
                              PathLine({6, 50}, {6, 0})};
    const Elements zigzag = {PathLine({0, 0}, {10, 0}),   PathLine({10, 0}, {11, 1}),
                             PathLine({11, 1}, {12, 0}),  PathLine({12, 0}, {30, 0}),
                             PathLine({30, 0}, {30, 20}), PathArc({20, 20}, 10, 0, 90)};
    // A rectangle with corners of radius 2, counterclockwise: rows on the left lose the arcs.
    const Elements rounded = {PathLine({2, 0}, {38, 0}),   PathArc({38, 2}, 2, 270, 0),
                              PathLine({40, 2}, {40, 28}), PathArc({38, 28}, 2, 0, 90),
                              PathLine({38, 30}, {2, 30}), PathArc({2, 28}, 2, 90, 180),
                              PathLine({0, 28}, {0, 2}),   PathArc({2, 2}, 2, 180, 270)};
    struct TRowEntry {
        double k, r1, r2;
    };
    const std::vector<TRowEntry> entries = {{-5, 1, 1},  {-2, 0, 0},  {4, 0.5, 2}, {0, 1, 1},
                                            {-8, 0, 3},  {12, 1, 0},  {3, 0, 0},   {-3, 2, 2},
                                            {1.5, 3, 0}, {-0.5, 0, 1}};
    TLineTable table;
    for (size_t j = 0; j < entries.size(); ++j) {
        TLineItem& item = table.pa[j + 1];
        item.Flg = true;
        item.Kankaku = entries[j].k;
        item.MaruR = entries[j].r1;
        item.GyakuR = entries[j].r2;
    }
    for (const Elements* el : {&hairpin, &zigzag, &rounded}) {
        const TEntityPaths paths = ChainEntityPaths(*el);
        ASSERT_EQ(paths.Paths.size(), 1u);
        const TMlCurvePath path = CurvePathOf(*el, paths.Paths[0], paths.Tolerance);
        const TMlGeometry g = BuildMultiLineAlong(table, path, TMlScale());
        ASSERT_EQ(g.Rows.size(), entries.size());
        std::string kinds;
        for (size_t j = 0; j < entries.size(); ++j) {
            SCOPED_TRACE(j);
            TMlRowEnds ends;
            const Row alone =
                OffsetCurveRow(path, entries[j].k, entries[j].r1, entries[j].r2, ends);
            const TMlRow& row = g.Rows[j];
            kinds += Kinds(row.Elements) + " ";
            ASSERT_EQ(row.Elements.size(), alone.size());
            for (size_t m = 0; m < alone.size(); ++m) {
                const TMlElement& a = row.Elements[m];
                const TMlElement& b = alone[m];
                EXPECT_EQ(a.IsArc, b.IsArc);
                EXPECT_EQ(a.Arc.Full, b.Arc.Full);
                const std::vector<double> x = {a.Line.x1, a.Line.y1, a.Line.x2, a.Line.y2, a.Arc.cx,
                                               a.Arc.cy,  a.Arc.r,   a.Arc.sa,  a.Arc.ea};
                const std::vector<double> y = {b.Line.x1, b.Line.y1, b.Line.x2, b.Line.y2, b.Arc.cx,
                                               b.Arc.cy,  b.Arc.r,   b.Arc.sa,  b.Arc.ea};
                EXPECT_EQ(x, y) << "element " << m;
            }
            EXPECT_EQ(row.Ends.Drawn, ends.Drawn);
            EXPECT_EQ(row.Ends.FirstKnown, ends.FirstKnown);
            EXPECT_EQ(row.Ends.LastKnown, ends.LastKnown);
            const std::vector<double> e1 = {
                row.Ends.First.x, row.Ends.First.y, row.Ends.FirstDir.x, row.Ends.FirstDir.y,
                row.Ends.Last.x,  row.Ends.Last.y,  row.Ends.LastDir.x,  row.Ends.LastDir.y};
            const std::vector<double> e2 = {ends.First.x,    ends.First.y,  ends.FirstDir.x,
                                            ends.FirstDir.y, ends.Last.x,   ends.Last.y,
                                            ends.LastDir.x,  ends.LastDir.y};
            EXPECT_EQ(e1, e2);
        }
        // The table varies what the rows keep: some rows lose pieces or arcs others keep.
        SCOPED_TRACE(kinds);
        std::vector<size_t> sizes;
        for (const TMlRow& row : g.Rows) sizes.push_back(row.Elements.size());
        EXPECT_NE(*std::min_element(sizes.begin(), sizes.end()),
                  *std::max_element(sizes.begin(), sizes.end()));
    }
}

TEST(ElementOffset, OpenEndsAreKnownForTheCaps) {
    const std::vector<TRowResult> rows = Rows(RoadBend(), 5, 0, 0);
    ASSERT_EQ(rows.size(), 1u);
    const TMlRowEnds& e = rows[0].ends;
    EXPECT_TRUE(e.Drawn && e.FirstKnown && e.LastKnown);
    EXPECT_TRUE(Near(e.First, {0, 5}));
    EXPECT_TRUE(Near(e.FirstDir, {1, 0}));
    EXPECT_TRUE(Near(e.Last, {145, 150}));
    EXPECT_TRUE(Near(e.LastDir, {0, 1}));
    // A path that ends in an arc has its end on the arc, with the arc's direction.
    const Elements arcEnd = {PathLine({0, 0}, {100, 0}), PathArc({100, 50}, 50, 270, 0)};
    const std::vector<TRowResult> r2 = Rows(arcEnd, -5, 0, 0);
    ASSERT_EQ(r2.size(), 1u);
    EXPECT_TRUE(r2[0].ends.LastKnown);
    EXPECT_TRUE(Near(r2[0].ends.Last, {155, 50}));
    EXPECT_TRUE(Near(r2[0].ends.LastDir, {0, 1}));
}

// Every element's ends within the box of the path widened by the mitre limit and the radius.
void ExpectWithin(const std::vector<TRowResult>& rows, double x1, double y1, double x2, double y2,
                  double reach) {
    size_t outside = 0;
    for (const TRowResult& row : rows) {
        for (const TMlElement& e : row.elements) {
            const auto [a, b] = Ends(e);
            for (const TPoint p : {a, b}) {
                if (!(p.x >= x1 - reach && p.x <= x2 + reach && p.y >= y1 - reach &&
                      p.y <= y2 + reach)) {
                    ++outside;
                }
            }
        }
    }
    EXPECT_EQ(outside, 0u);
}

TEST(ElementOffset, TinySegmentsAndDuplicatesStayNextToThePath) {
    // A circle of radius 50 drawn as 5000 segments, each shorter than the row's radii: a
    // closed path whose corners cannot be rounded; inside and outside it stays a ring.
    Elements ring;
    constexpr int kSegments = 5000;
    for (int i = 0; i < kSegments; ++i) {
        const double a0 = 2 * kPi * i / kSegments, a1 = 2 * kPi * (i + 1) / kSegments;
        ring.push_back(PathLine({50 * std::cos(a0), 50 * std::sin(a0)},
                                {50 * std::cos(a1), 50 * std::sin(a1)}));
    }
    for (const double k : {5.0, -5.0, 49.0}) {
        SCOPED_TRACE(k);
        const std::vector<TRowResult> rows = Rows(ring, k, 3, 3);
        ASSERT_EQ(rows.size(), 1u);
        ExpectChain(rows[0].elements, true);
        ExpectWithin(rows, -50, -50, 50, 50, std::fabs(k) + 1e-6);
        for (const TMlElement& e : rows[0].elements) {
            const auto [a, b] = Ends(e);
            EXPECT_NEAR(std::hypot(a.x, a.y), 50 - k, 1e-3);
        }
    }
    // The same line selected twice, and a line with an arc on top of part of it: bounded.
    const Elements dup = {PathLine({0, 0}, {100, 0}), PathLine({0, 0}, {100, 0}),
                          PathLine({100, 0}, {100, 50}), PathArc({100, 50}, 50, 270, 0),
                          PathArc({100, 50}, 50, 270, 0)};
    for (const double k : {5.0, -5.0}) {
        ExpectWithin(Rows(dup, k, 2, 2), 0, 0, 150, 50, 4 * std::fabs(k) + 2);
    }
}

TEST(ElementOffset, HostileInputStaysFiniteAndBounded) {
    // A spiral of 2000 quarter arcs, each continuing the last with a slightly larger radius
    // about a shifted centre; a row 30 inside collapses the small ones.
    Elements spiral;
    TPoint start{1, 0};
    double r = 1;
    for (int i = 0; i < 2000; ++i) {
        const double sa = 90.0 * (i % 4);
        const TPoint dirToStart{std::cos(sa * kPi / 180), std::sin(sa * kPi / 180)};
        const TPoint c = start - r * dirToStart;
        spiral.push_back(PathArc(c, r, sa, sa + 90));
        const double ea = (sa + 90) * kPi / 180;
        start = {c.x + r * std::cos(ea), c.y + r * std::sin(ea)};
        r += 0.05;
    }
    for (const double k : {30.0, -30.0, 1e6}) {
        const std::vector<TRowResult> rows = Rows(spiral, k, 2, 3);
        for (const TRowResult& row : rows) {
            for (const TMlElement& e : row.elements) {
                const auto [a, b] = Ends(e);
                EXPECT_TRUE(std::isfinite(a.x) && std::isfinite(b.y));
                EXPECT_LE(std::fabs(a.x), 1e7);
            }
        }
    }
    // Coordinates near the largest doubles: nothing that is not finite.
    const Elements huge = {PathLine({-1e300, 0}, {1e300, 0}), PathLine({1e300, 0}, {1e300, 1e300}),
                           PathArc({0, 0}, 1e300, 0, 90)};
    for (const std::vector<TRowResult>& rows : {Rows(huge, 5, 1, 1), Rows(huge, 1e300, 1, 1)}) {
        for (const TRowResult& row : rows) {
            for (const TMlElement& e : row.elements) {
                const auto [a, b] = Ends(e);
                const double sum = e.IsArc ? e.Arc.r + e.Arc.cx + e.Arc.cy : a.x + a.y + b.x + b.y;
                EXPECT_TRUE(std::isfinite(sum));
            }
        }
    }
}

}  // namespace

namespace {

// A table of rows (interval, colour) with concentric corners about R and a fill.
TLineTable ConcentricTable(std::initializer_list<double> intervals, double centreR,
                           TFillKind fill = TFillKind::None) {
    TLineTable t;
    int j = 1;
    for (const double k : intervals)
        t.pa[static_cast<size_t>(j++)] = {true, k, 0, 0, false, 2, 1, -1};
    t.CornerMode = TCornerMode::Concentric;
    t.CentreR = centreR;
    t.Fill = fill;
    t.FillColour = 7;
    return t;
}

TMlGeometry Along(const TLineTable& table, const Elements& el, bool reversed = false) {
    const TEntityPaths paths = ChainEntityPaths(el, reversed);
    EXPECT_EQ(paths.Paths.size(), 1u);
    return BuildMultiLineAlong(table, CurvePathOf(el, paths.Paths.at(0), paths.Tolerance),
                               TMlScale());
}

TEST(ElementOffsetTable, ConcentricCornersShareOneCentreWhicheverWayThePathTurns) {
    // A left turn, then a right turn, as a polyline; and the same path reversed (right, then
    // left).
    const Elements el = {PathLine({0, 0}, {100, 0}), PathLine({100, 0}, {100, 100}),
                         PathLine({100, 100}, {200, 100})};
    const TLineTable table = ConcentricTable({6, 2, -4}, 20);
    for (const bool reversed : {false, true}) {
        SCOPED_TRACE(reversed);
        const TMlGeometry g = Along(table, el, reversed);
        ASSERT_EQ(g.Rows.size(), 3u);
        std::vector<std::vector<TMlArc>> arcs(3);
        for (size_t r = 0; r < 3; ++r) {
            for (const TMlElement& e : g.Rows[r].Elements) {
                if (e.IsArc) arcs[r].push_back(e.Arc);
            }
            ASSERT_EQ(arcs[r].size(), 2u) << "row " << r;
        }
        for (size_t c = 0; c < 2; ++c) {
            for (size_t r = 1; r < 3; ++r) {
                EXPECT_NEAR(arcs[r][c].cx, arcs[0][c].cx, 1e-9);
                EXPECT_NEAR(arcs[r][c].cy, arcs[0][c].cy, 1e-9);
            }
            // The radii are R minus the interval inside the turn, plus it outside.
            const double spread = arcs[0][c].r - arcs[2][c].r;
            EXPECT_NEAR(std::fabs(spread), 10, 1e-9);
        }
    }
}

TEST(ElementOffsetTable, FillFollowsLinesAndArcsAsQuadsAndRingSectors) {
    // The road bend with its two edges 5 either side: quadrilateral, ring sector, quadrilateral.
    const TMlGeometry g = Along(ConcentricTable({5, -5}, 0, TFillKind::Colour), RoadBend());
    const std::vector<TMlSolid>& s = g.Fill.Solids;
    ASSERT_EQ(s.size(), 3u);
    EXPECT_EQ(s[0].kind, TMlSolid::Kind::Polygon);
    EXPECT_EQ(s[1].kind, TMlSolid::Kind::RingSector);
    EXPECT_NEAR(s[1].r, 55, 1e-9);
    EXPECT_NEAR(s[1].ri, 45, 1e-9);
    EXPECT_NEAR(s[1].sa, 270, 1e-9);
    EXPECT_NEAR(s[1].da, 90, 1e-9);
    EXPECT_EQ(s[2].kind, TMlSolid::Kind::Polygon);
    // The quadrilaterals' edges across the path meet the ring sector's ends exactly.
    EXPECT_TRUE(Near(s[0].Pt[1], {100, 5}) && Near(s[0].Pt[2], {100, -5}));
    EXPECT_TRUE(Near(s[2].Pt[0], {145, 50}) && Near(s[2].Pt[3], {155, 50}));
    EXPECT_EQ(g.Fill.Colour, 7);

    // A full circle fills as a whole ring; one row, or rows at one interval, fill nothing.
    const TMlGeometry ring =
        Along(ConcentricTable({2, -3}, 0, TFillKind::Colour), {PathCircle({0, 0}, 10)});
    ASSERT_EQ(ring.Fill.Solids.size(), 1u);
    EXPECT_EQ(ring.Fill.Solids[0].kind, TMlSolid::Kind::RingSector);
    EXPECT_NEAR(ring.Fill.Solids[0].da, 360, 1e-9);
    EXPECT_NEAR(ring.Fill.Solids[0].ri, 8, 1e-9);
    EXPECT_TRUE(Along(ConcentricTable({2}, 0, TFillKind::Colour), RoadBend()).Fill.Solids.empty());
    EXPECT_TRUE(
        Along(ConcentricTable({2, 2}, 0, TFillKind::Colour), RoadBend()).Fill.Solids.empty());
}

TEST(ElementOffsetTable, FillClosesRoundedCornersOfAPolyline) {
    // A left and a right corner, concentric about R 20: each corner a ring sector between the
    // outer rows' arcs, so that the fill has no gap: its area is the band's.
    const Elements el = {PathLine({0, 0}, {100, 0}), PathLine({100, 0}, {100, 100}),
                         PathLine({100, 100}, {200, 100})};
    const TMlGeometry g = Along(ConcentricTable({5, -5}, 20, TFillKind::Colour), el);
    size_t rings = 0;
    double area = 0;
    for (const TMlSolid& s : g.Fill.Solids) {
        if (s.kind == TMlSolid::Kind::RingSector) {
            ++rings;
            area += (s.r * s.r - s.ri * s.ri) * s.da * kPi / 360.0;
        } else {
            double twice = 0;
            for (int i = 0; i < s.Count; ++i) {
                const TPoint& a = s.Pt[i];
                const TPoint& b = s.Pt[(i + 1) % s.Count];
                twice += a.x * b.y - b.x * a.y;
            }
            area += std::fabs(twice) / 2.0;
        }
    }
    EXPECT_EQ(rings, 2u);
    // The band is 10 wide along the centre line, whose length is 300 less the corners' cut-offs
    // (2 x 20 each) plus their quarter arcs (pi / 2 x 20 each).
    const double centre = 300 - 4 * 20 + 2 * (kPi / 2 * 20);
    EXPECT_NEAR(area, 10 * centre, 1e-6);
}

}  // namespace
