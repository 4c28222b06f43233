// Concentric corners: every row's corner arc about the one centre of the centre line's arc, on
// paths that turn left first and right first, with rows of mixed intervals, rows in drawing-size
// millimetres, and radii that come to nothing.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "common/PathPoints.h"
#include "exchange/IndicatedPoints.h"
#include "exchange/JwwGaibu.h"
#include "multiline/MultiLineGeometry.h"
#include "util/MyFunc.h"

namespace {

using testing_support::Path;
using testing_support::Points;

constexpr double kEps = 1e-9;

// A concentric table; each row's interval, and whether it is in drawing-size millimetres. The
// rows' own radii are set to values that must not be used.
TLineTable Concentric(double centreR, const std::vector<std::pair<double, bool>>& rows) {
    TLineTable t;
    t.CornerMode = TCornerMode::Concentric;
    t.CentreR = centreR;
    for (size_t i = 0; i < rows.size(); ++i) {
        t.pa[i + 1] = {true, rows[i].first, 777, 555, rows[i].second, 1, 1, -1};
    }
    return t;
}

std::vector<TMlArc> Arcs(const TMlRow& row) {
    std::vector<TMlArc> arcs;
    for (const TMlElement& e : row.Elements) {
        if (e.IsArc && WriterDraws(e)) arcs.push_back(e.Arc);
    }
    return arcs;
}

// The corner of the centre line: its centre and whether the path turns left there.
struct Corner {
    double cx, cy;
    bool left;
};

}  // namespace

TEST(ConcentricCorners, EveryRowsArcSharesTheCentreLinesCentreAtEveryCorner) {
    struct Case {
        const char* what;
        Path path;
        std::vector<Corner> corners;  // the centres of the centre line's arcs (radius 30)
    };
    const std::vector<Case> cases = {
        {"left first",
         {{0, 0}, {100, 0}, {100, 100}, {200, 100}},
         {{70, 30, true}, {130, 70, false}}},
        {"right first",
         {{0, 0}, {100, 0}, {100, -100}, {200, -100}},
         {{70, -30, false}, {130, -70, true}}},
        {"right first, two rights then a left",
         {{0, 0}, {0, -100}, {-100, -100}, {-100, 0}, {-300, 0}},
         {{-30, -70, false}, {-70, -70, false}, {-130, -30, true}}},
    };
    // Mixed intervals on both sides and on the path; row 4 in drawing-size millimetres at scale
    // 1 is the same as real size.
    const TLineTable table = Concentric(30, {{10, false}, {-5, false}, {0, false}, {2.5, true}});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto pts = Points(c.path);
        const TMlGeometry g = BuildMultiLine(table, IndicatedPoints(pts), 1.0, 98);
        ASSERT_EQ(g.Rows.size(), 4u);
        for (const TMlRow& row : g.Rows) {
            SCOPED_TRACE(row.Row);
            const std::vector<TMlArc> arcs = Arcs(row);
            ASSERT_EQ(arcs.size(), c.corners.size());
            for (size_t i = 0; i < arcs.size(); ++i) {
                const Corner& k = c.corners[i];
                EXPECT_NEAR(arcs[i].cx, k.cx, kEps);
                EXPECT_NEAR(arcs[i].cy, k.cy, kEps);
                // R - interval inside a left turn, R + interval outside a right one.
                EXPECT_NEAR(arcs[i].r, k.left ? 30 - row.Kankaku : 30 + row.Kankaku, kEps);
            }
        }
    }
}

TEST(ConcentricCorners, DrawingSizeRowsScaleTheCentreLineRadiusAsTheirOwnLengths) {
    // At scale 50: rows in drawing-size millimetres take R x 50 and their interval x 50; a
    // table of such rows shares one centre, 50 times the real-size one.
    const auto pts = Points({{0, 0}, {10000, 0}, {10000, 10000}, {20000, 10000}});
    const TLineTable all = Concentric(30, {{2, true}, {-1, true}});
    const TMlGeometry g = BuildMultiLine(all, IndicatedPoints(pts), 50.0, 98);
    ASSERT_EQ(g.Rows.size(), 2u);
    for (const TMlRow& row : g.Rows) {
        const std::vector<TMlArc> arcs = Arcs(row);
        ASSERT_EQ(arcs.size(), 2u);
        EXPECT_NEAR(arcs[0].cx, 10000 - 1500, kEps);
        EXPECT_NEAR(arcs[0].cy, 1500, kEps);
        EXPECT_NEAR(arcs[0].r, 1500 - row.Kankaku, kEps);
        EXPECT_NEAR(arcs[1].cx, 10000 + 1500, kEps);
        EXPECT_NEAR(arcs[1].cy, 10000 - 1500, kEps);
        EXPECT_NEAR(arcs[1].r, 1500 + row.Kankaku, kEps);
    }
    // A real-size row beside them keeps R as it stands (each row scales R with its own lengths).
    const TLineTable mixed = Concentric(1500, {{100, true}, {-50, false}});
    const TMlGeometry m = BuildMultiLine(mixed, IndicatedPoints(pts), 50.0, 98);
    ASSERT_EQ(m.Rows.size(), 2u);
    EXPECT_DOUBLE_EQ(m.Rows[0].Kankaku, 5000);
    const std::vector<TMlArc> real = Arcs(m.Rows[1]);
    ASSERT_EQ(real.size(), 2u);
    EXPECT_NEAR(real[0].r, 1550, kEps);
    EXPECT_NEAR(real[0].cx, 8500, kEps);
    // The drawing-size row: R 75000 does not fit on segments 10000 long: sharp corners.
    EXPECT_TRUE(Arcs(m.Rows[0]).empty());
}

TEST(ConcentricCorners, ARadiusOfNothingOrOneThatDoesNotFitLeavesThatRowsCornerSharp) {
    // R 5: the row 10 to the left has -5 at the left turn (sharp, meeting at its offset corner)
    // and 15 at the right turn; the row 10 to the right has 15 and -5.
    const auto pts = Points({{0, 0}, {100, 0}, {100, 100}, {200, 100}});
    const TMlGeometry g =
        BuildMultiLine(Concentric(5, {{10, false}, {-10, false}}), IndicatedPoints(pts), 1.0, 98);
    ASSERT_EQ(g.Rows.size(), 2u);
    const std::vector<TMlArc> leftRow = Arcs(g.Rows[0]);
    ASSERT_EQ(leftRow.size(), 1u);
    EXPECT_NEAR(leftRow[0].r, 15, kEps);
    EXPECT_NEAR(leftRow[0].cx, 105, kEps);
    EXPECT_NEAR(leftRow[0].cy, 95, kEps);
    // The sharp left corner of the left row: its first line ends at (90, 10).
    const TMlElement& first = g.Rows[0].Elements.front();
    ASSERT_FALSE(first.IsArc);
    EXPECT_NEAR(first.Line.x2, 90, kEps);
    EXPECT_NEAR(first.Line.y2, 10, kEps);
    const std::vector<TMlArc> rightRow = Arcs(g.Rows[1]);
    ASSERT_EQ(rightRow.size(), 1u);
    EXPECT_NEAR(rightRow[0].r, 15, kEps);
    EXPECT_NEAR(rightRow[0].cx, 95, kEps);
    EXPECT_NEAR(rightRow[0].cy, 5, kEps);
    // R 0: each row rounds only the turn it lies outside of (0 + 10); R -20: none at all.
    for (const double r : {0.0, -20.0}) {
        const TMlGeometry z = BuildMultiLine(Concentric(r, {{10, false}, {-10, false}}),
                                             IndicatedPoints(pts), 1.0, 98);
        const size_t expected = r == 0.0 ? 1u : 0u;
        EXPECT_EQ(Arcs(z.Rows[0]).size(), expected) << r;
        EXPECT_EQ(Arcs(z.Rows[1]).size(), expected) << r;
    }
    // A radius that does not fit on the segments (100 long): sharp.
    const TMlGeometry big =
        BuildMultiLine(Concentric(200, {{10, false}}), IndicatedPoints(pts), 1.0, 98);
    EXPECT_TRUE(Arcs(big.Rows[0]).empty());
    // A sharp turn past the mitre limit with nothing to round: bevelled as with the rows' radii.
    const auto hairpin = Points({{0, 0}, {100, 0}, {0, 5}});
    const TMlGeometry bev =
        BuildMultiLine(Concentric(-10, {{-10, false}}), IndicatedPoints(hairpin), 1.0, 98);
    TLineTable rowRadii;
    rowRadii.pa[1] = {true, -10, 0, 0, false, 1, 1, -1};
    const TMlGeometry ref = BuildMultiLine(rowRadii, IndicatedPoints(hairpin), 1.0, 98);
    ASSERT_EQ(bev.Rows[0].Elements.size(), ref.Rows[0].Elements.size());
    EXPECT_EQ(ref.Rows[0].Elements.size(), 3u);  // the bevel line between the two
    for (size_t i = 0; i < ref.Rows[0].Elements.size(); ++i) {
        EXPECT_FALSE(bev.Rows[0].Elements[i].IsArc);
        EXPECT_EQ(bev.Rows[0].Elements[i].Line.x2, ref.Rows[0].Elements[i].Line.x2);
        EXPECT_EQ(bev.Rows[0].Elements[i].Line.y2, ref.Rows[0].Elements[i].Line.y2);
    }
}
