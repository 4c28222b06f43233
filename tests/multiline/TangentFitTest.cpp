// Which corners are rounded: a corner's arc takes its tangent length r tan(turn / 2) from each
// neighbouring piece, so a gentle bend holds a radius longer than its legs and a sharp one needs
// legs longer than its radius; concentric corners round every row about the one centre.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "common/PathPoints.h"
#include "exchange/IndicatedPoints.h"
#include "exchange/JwwGaibu.h"
#include "multiline/ElementOffset.h"
#include "multiline/EntityPaths.h"
#include "multiline/MultiLineGeometry.h"
#include "util/MyFunc.h"

namespace {

using testing_support::Path;
using testing_support::Points;

TMlGeometry AlongPoints(const TLineTable& table, const Path& path) {
    const auto pts = Points(path);
    return BuildMultiLine(table, IndicatedPoints(pts.data(), pts.size()), TMlScale(), 98);
}

TMlGeometry AlongLines(const TLineTable& table, const Path& path) {
    std::vector<TPathElement> lines;
    for (size_t i = 0; i + 1 < path.size(); ++i) {
        lines.push_back(
            PathLine({path[i].first, path[i].second}, {path[i + 1].first, path[i + 1].second}));
    }
    const TEntityPaths paths = ChainEntityPaths(lines);
    EXPECT_EQ(paths.Paths.size(), 1u);
    return BuildMultiLineAlong(table, CurvePathOf(lines, paths.Paths[0], paths.Tolerance),
                               TMlScale());
}

std::vector<TMlArc> Arcs(const TMlRow& row) {
    std::vector<TMlArc> arcs;
    for (const TMlElement& e : row.Elements) {
        if (e.IsArc && WriterDraws(e)) arcs.push_back(e.Arc);
    }
    return arcs;
}

TLineTable OneRow(double k, double r) {
    TLineTable t;
    t.pa[1] = {true, k, r, r, false, 1, 1, -1};
    return t;
}

// A path that turns left by `turnDeg` at each of its inner points; `legs` are its pieces.
Path Turning(const std::vector<double>& legs, double turnDeg) {
    Path p{{0, 0}};
    double a = 0;
    for (double leg : legs) {
        p.push_back({p.back().first + leg * std::cos(a), p.back().second + leg * std::sin(a)});
        a += turnDeg * kOneDegree;
    }
    return p;
}

}  // namespace

TEST(TangentFit, ConcentricBendOf45DegreesIsRoundedOnEveryRowAboutOneCentre) {
    // The centre line's radius 12000 needs 12000 tan 22.5 = 4971 of each 11900 leg; the rows
    // 3000 to each side need 3728 and 6213 of theirs.
    TLineTable t;
    t.CornerMode = TCornerMode::Concentric;
    t.CentreR = 12000;
    t.pa[1] = {true, 3000, 0, 0, false, 1, 1, -1};
    t.pa[2] = {true, 0, 0, 0, false, 1, 1, -1};
    t.pa[3] = {true, -3000, 0, 0, false, 1, 1, -1};
    const Path path{{0, 0}, {11900, 0}, {20314.571, 8414.571}};
    for (const TMlGeometry& g : {AlongPoints(t, path), AlongLines(t, path)}) {
        ASSERT_EQ(g.Rows.size(), 3u);
        const double radii[] = {9000, 12000, 15000};
        for (size_t j = 0; j < 3; ++j) {
            const std::vector<TMlArc> arcs = Arcs(g.Rows[j]);
            ASSERT_EQ(arcs.size(), 1u) << "row " << j;
            EXPECT_NEAR(arcs[0].r, radii[j], 1e-9) << "row " << j;
            // The centre of the centre line's arc: 12000 left of the first leg.
            EXPECT_NEAR(arcs[0].cx, 11900 - 12000 * std::tan(22.5 * kOneDegree), 1e-3);
            EXPECT_NEAR(arcs[0].cy, 12000, 1e-6);
        }
    }
}

TEST(TangentFit, CornersChargeTheirTangentLengthNotTheirRadius) {
    struct Case {
        const char* what;
        std::vector<double> legs;
        double turnDeg;
        double r;
        int arcs;
    };
    const Case cases[] = {
        // 2000 tan 15 = 536 fits on legs of 1000; 4000 tan 15 = 1072 does not.
        {"gentle bend, radius longer than its legs", {1000, 1000}, 30, 2000, 1},
        {"gentle bend, tangent longer than its legs", {1000, 1000}, 30, 4000, 0},
        // 600 tan 60 = 1039 does not fit on legs of 1000, although 600 does.
        {"sharp turn, radius shorter than its legs", {1000, 1000}, 120, 600, 0},
        {"sharp turn that fits", {1000, 1000}, 120, 500, 1},
        // Two corners of 60 degrees on a piece of 600: 500 tan 30 = 289 twice fits, 600 tan 30
        // = 346 twice does not, and the later corner stays sharp.
        {"two corners that share a piece", {1000, 600, 1000}, 60, 500, 2},
        {"two corners that do not both fit", {1000, 600, 1000}, 60, 600, 1},
        // A square corner charges its radius.
        {"square corner, just fits", {100, 100}, 90, 99.999999, 1},
        {"square corner, just too large", {100, 100}, 90, 100, 0},
    };
    for (const Case& c : cases) {
        const Path path = Turning(c.legs, c.turnDeg);
        for (const TMlGeometry& g :
             {AlongPoints(OneRow(0, c.r), path), AlongLines(OneRow(0, c.r), path)}) {
            EXPECT_EQ(Arcs(g.Rows[0]).size(), static_cast<size_t>(c.arcs)) << c.what;
        }
    }
}

TEST(TangentFit, TangentLengthIsRadiusTimesTanOfHalfTheTurn) {
    for (const double turn : {1.0, 30.0, 45.0, 90.0, 120.0, 179.0}) {
        const double a = turn * kOneDegree;
        const TPoint d1{3, 0};
        const TPoint d2{2 * std::cos(a), 2 * std::sin(a)};
        EXPECT_NEAR(TangentLength(10, d1, d2), 10 * std::tan(a / 2), 1e-9 * (1 + std::tan(a / 2)))
            << turn;
        const TPoint d2r{2 * std::cos(a), -2 * std::sin(a)};  // the same turn to the right
        EXPECT_NEAR(TangentLength(10, d1, d2r), 10 * std::tan(a / 2), 1e-9 * (1 + std::tan(a / 2)))
            << turn;
    }
    EXPECT_EQ(TangentLength(10, {1, 0}, {0, 1}), 10.0);
    EXPECT_EQ(TangentLength(10, {1, 0}, {5, 0}), 0.0);
}
