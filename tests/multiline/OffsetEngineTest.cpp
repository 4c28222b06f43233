// The offset engine on paths drafters really click: hairpins against the mitre limit, U-turns,
// a second click a hair off a corner, short zigzags, and drawing-size input. Checked on the
// geometry value, each row against its own base path.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "exchange/IndicatedPoints.h"
#include "exchange/JwwGaibu.h"
#include "multiline/MultiLineGeometry.h"
#include "util/MyFunc.h"

namespace {

using Path = std::vector<TPoint>;

std::vector<TJwwIndPoint> Slots(const Path& path) {
    std::vector<TJwwIndPoint> pts(100);
    for (size_t i = 0; i < path.size(); ++i) {
        pts[i + 1].flg = true;
        pts[i + 1].x = path[i].x;
        pts[i + 1].y = path[i].y;
    }
    return pts;
}

struct TRowSpec {
    double k;
    double r1;
    double r2;
    bool zusun = false;
};

TLineTable Table(const std::vector<TRowSpec>& rows) {
    TLineTable t;
    for (size_t i = 0; i < rows.size(); ++i) {
        t.pa[i + 1] = {true, rows[i].k, rows[i].r1, rows[i].r2, rows[i].zusun, 1, 1, -1};
    }
    return t;
}

TMlGeometry Build(const std::vector<TRowSpec>& rows, const Path& path, TMlScale scale = 1.0) {
    const auto pts = Slots(path);
    return BuildMultiLine(Table(rows), IndicatedPoints(pts.data(), pts.size()), scale, 98);
}

std::vector<TMlLine> Lines(const TMlRow& row) {
    std::vector<TMlLine> out;
    for (const TMlElement& e : row.Elements) {
        if (!e.IsArc && WriterDraws(e)) out.push_back(e.Line);
    }
    return out;
}

int Arcs(const TMlRow& row) {
    return static_cast<int>(std::count_if(row.Elements.begin(), row.Elements.end(),
                                          [](const TMlElement& e) { return e.IsArc; }));
}

double Dist(TPoint a, TPoint b) { return std::hypot(b.x - a.x, b.y - a.y); }

// Distance of p from the segment a-b.
double SegDist(TPoint p, TPoint a, TPoint b) {
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double l2 = dx * dx + dy * dy;
    double t = l2 > 0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / l2 : 0;
    t = std::clamp(t, 0.0, 1.0);
    return Dist(p, {a.x + t * dx, a.y + t * dy});
}

double PathDist(TPoint p, const Path& path) {
    double d = INFINITY;
    for (size_t i = 0; i + 1 < path.size(); ++i) d = std::min(d, SegDist(p, path[i], path[i + 1]));
    return d;
}

// Every element finite and within 4 |k| + r of the path, and no line that lies on the offset
// line of a base segment (parallel to it and |k| from its line) runs against that segment. A
// bevel lies on no such line.
::testing::AssertionResult Sound(const TMlRow& row, const Path& path, double r) {
    const double bound = 4 * std::fabs(row.Kankaku) + r + 1e-6;
    for (const TMlElement& e : row.Elements) {
        if (e.IsArc) {
            const TMlArc& a = e.Arc;
            if (!std::isfinite(a.cx + a.cy + a.r + a.sa + a.ea))
                return ::testing::AssertionFailure() << "arc not finite";
            if (PathDist({a.cx, a.cy}, path) > bound + a.r)
                return ::testing::AssertionFailure() << "arc centre far " << a.cx << " " << a.cy;
            continue;
        }
        const TMlLine& l = e.Line;
        const TPoint p{l.x1, l.y1}, q{l.x2, l.y2};
        if (!std::isfinite(p.x + p.y + q.x + q.y))
            return ::testing::AssertionFailure() << "line not finite";
        if (PathDist(p, path) > bound || PathDist(q, path) > bound)
            return ::testing::AssertionFailure()
                   << "line far: " << p.x << " " << p.y << " " << q.x << " " << q.y;
        if (!WriterDraws(e)) continue;
        for (size_t i = 0; i + 1 < path.size(); ++i) {
            const TPoint d{path[i + 1].x - path[i].x, path[i + 1].y - path[i].y};
            const double len = std::hypot(d.x, d.y);
            if (len == 0) continue;
            // Signed distances of both ends from the base line: the offset line is at k.
            auto side = [&](TPoint x) {
                return ((x.x - path[i].x) * -d.y + (x.y - path[i].y) * d.x) / -len;
            };
            const double tol = 1e-6 * (1 + std::fabs(row.Kankaku));
            if (std::fabs(-side(p) - row.Kankaku) > tol || std::fabs(-side(q) - row.Kankaku) > tol)
                continue;
            const double along = ((q.x - p.x) * d.x + (q.y - p.y) * d.y) / len;
            if (along < -1e-6)
                return ::testing::AssertionFailure()
                       << "line runs backwards along segment " << i << ": " << p.x << " " << p.y
                       << " " << q.x << " " << q.y;
        }
    }
    return ::testing::AssertionSuccess();
}

// A hairpin: 1000 east, then back at `deg` degrees from the way out, turning left (sign +1) or
// right (-1).
Path Hairpin(double deg, double sign) {
    const double a = deg * kPi / 180;
    return {{0, 0}, {1000, 0}, {1000 - 1000 * std::cos(a), sign * 1000 * std::sin(a)}};
}

TEST(OffsetEngine, HairpinsBevelBelowTheMitreLimitAndMitreAbove) {
    // The offset lines of a corner with inner angle a meet |k| / sin(a / 2) from the vertex:
    // beyond 4 |k| below a = 28.955 degrees.
    for (const double deg : {1.0, 5.0, 10.0, 20.0, 28.0, 30.0}) {
        for (const double sign : {1.0, -1.0}) {
            for (const double k : {10.0, -10.0}) {
                const Path path = Hairpin(deg, sign);
                const TMlGeometry g = Build({{k, 0, 0}}, path);
                const std::vector<TMlLine> l = Lines(g.Rows[0]);
                const std::string name = std::to_string(deg) + " deg, turn " +
                                         std::to_string(sign) + ", k " + std::to_string(k);
                EXPECT_TRUE(Sound(g.Rows[0], path, 0)) << name;
                const double a = std::atan2(path[2].y, path[2].x - 1000);
                const TPoint ownEnd{1000, k};
                const TPoint nextStart{1000 - k * std::sin(a), k * std::cos(a)};
                if (deg < 28.955) {
                    ASSERT_EQ(l.size(), 3u) << name;
                    EXPECT_NEAR(l[0].x2, ownEnd.x, 1e-9) << name;
                    EXPECT_NEAR(l[0].y2, ownEnd.y, 1e-9) << name;
                    EXPECT_NEAR(l[1].x1, ownEnd.x, 1e-9) << name;
                    EXPECT_NEAR(l[1].y1, ownEnd.y, 1e-9) << name;
                    EXPECT_NEAR(l[1].x2, nextStart.x, 1e-9) << name;
                    EXPECT_NEAR(l[1].y2, nextStart.y, 1e-9) << name;
                    EXPECT_NEAR(l[2].x1, nextStart.x, 1e-9) << name;
                    EXPECT_NEAR(l[2].y1, nextStart.y, 1e-9) << name;
                } else {
                    ASSERT_EQ(l.size(), 2u) << name;
                    EXPECT_DOUBLE_EQ(l[0].x2, l[1].x1) << name;
                    EXPECT_DOUBLE_EQ(l[0].y2, l[1].y1) << name;
                    const double reach = Dist({l[0].x2, l[0].y2}, {1000, 0});
                    EXPECT_NEAR(reach, 10 / std::sin(deg * kPi / 360), 1e-9) << name;
                }
            }
        }
    }
}

TEST(OffsetEngine, RoundedHairpinKeepsItsArc) {
    // A 20 degree corner between segments 10000 long: its mitre lies beyond the limit, but an
    // arc of radius 50 fits (its tangent points 50 cot(10 degrees) = 284 from the mitre) and
    // bounds the corner: the row draws line, arc, line.
    const double a = 20 * kPi / 180;
    const Path path = {{0, 0}, {10000, 0}, {10000 - 10000 * std::cos(a), 10000 * std::sin(a)}};
    for (const double k : {10.0, -10.0}) {
        const TMlGeometry g = Build({{k, 50, 50}}, path);
        ASSERT_EQ(g.Rows[0].Elements.size(), 3u) << k;
        EXPECT_TRUE(g.Rows[0].Elements[1].IsArc) << k;
        EXPECT_DOUBLE_EQ(g.Rows[0].Elements[1].Arc.r, 50) << k;
        EXPECT_TRUE(Sound(g.Rows[0], path, 50)) << k;
    }
}

TEST(OffsetEngine, UTurnsOnBothSidesStayNextToThePath) {
    // The reported sidewalk: intervals +-1000 and +-1150 with radii in the thousands, an exact
    // U-turn and one 0.14 degrees off it, turning either way.
    const std::vector<TRowSpec> rows = {
        {1000, 3000, 2000}, {1150, 2850, 2150}, {-1000, 2000, 3000}, {-1150, 2150, 2850}};
    const Path paths[] = {
        {{0, 0}, {20000, 0}, {10000, 0}},
        {{0, 0}, {20000, 0}, {0, 50}},
        {{0, 0}, {20000, 0}, {0, -50}},
    };
    for (const Path& path : paths) {
        const TMlGeometry g = Build(rows, path);
        for (size_t j = 0; j < rows.size(); ++j) {
            EXPECT_TRUE(Sound(g.Rows[j], path, 3000)) << "row " << j << " to " << path[2].y;
            EXPECT_EQ(Arcs(g.Rows[j]), 0) << "row " << j;
            const std::vector<TMlLine> l = Lines(g.Rows[j]);
            ASSERT_EQ(l.size(), 3u) << "row " << j;
            // The way out ends at its own offset end over the turning point.
            EXPECT_NEAR(l[0].x2, 20000, 1e-9);
            EXPECT_NEAR(l[0].y2, rows[j].k, 1e-9);
        }
    }
}

TEST(OffsetEngine, SecondClickBesideACornerDrawsTheCornerAsIfClickedOnce) {
    // A second click about a pixel off the corner makes a 22-unit segment. Every row rounds the
    // corner with the radius it has on the path without the extra point, its arc centred within
    // the extra point's reach of that path's arc, and nothing runs backwards.
    const std::vector<TRowSpec> rows = {{1000, 3000, 2000},
                                        {1150, 2850, 2150},
                                        {-1000, 2000, 3000},
                                        {-1150, 2150, 2850},
                                        {0, 2500, 2500}};
    const Path with = {{0, 0}, {20000, 0}, {20020, 10}, {20000, 15000}};
    const Path without = {{0, 0}, {20000, 0}, {20000, 15000}};
    const TMlGeometry g = Build(rows, with);
    const TMlGeometry ref = Build(rows, without);
    for (size_t j = 0; j < rows.size(); ++j) {
        EXPECT_TRUE(Sound(g.Rows[j], with, 3000)) << "row " << j;
        ASSERT_EQ(Arcs(g.Rows[j]), 1) << "row " << j;
        ASSERT_EQ(g.Rows[j].Elements.size(), 3u) << "row " << j;
        const TMlArc& a = g.Rows[j].Elements[1].Arc;
        const TMlArc& b = ref.Rows[j].Elements[1].Arc;
        EXPECT_DOUBLE_EQ(a.r, b.r) << "row " << j;
        EXPECT_LT(Dist({a.cx, a.cy}, {b.cx, b.cy}), 25) << "row " << j;
    }
}

TEST(OffsetEngine, ShortMiddleSegmentNeverRunsBackwards) {
    // The middle segment is turned round by its two sharp corners at interval 20 (its offset
    // 65.36 20 -> 77.5 -1.03 ran against it): it is left out and its neighbours meet.
    const Path path = {{0, 0}, {100, 0}, {77.5, 38.971143}, {27.5, -47.631397}};
    for (const TRowSpec& row : {TRowSpec{20, 0, 0}, TRowSpec{20, 10, 2}, TRowSpec{5, 10, 2},
                                TRowSpec{-5, 2, 2}, TRowSpec{-20, 0, 0}}) {
        const TMlGeometry g = Build({row}, path);
        EXPECT_TRUE(Sound(g.Rows[0], path, std::max(row.r1, row.r2))) << row.k << " " << row.r1;
        EXPECT_FALSE(Lines(g.Rows[0]).empty());
    }
}

TEST(OffsetEngine, ZigzagOfShortSegmentsStaysSound) {
    Path zigzag;
    for (int i = 0; i <= 50; ++i) zigzag.push_back({i * 10.0, (i % 2) * 10.0});
    for (const TRowSpec& row :
         {TRowSpec{20, 5, 5}, TRowSpec{-20, 5, 0}, TRowSpec{3, 1, 1}, TRowSpec{50, 0, 0}}) {
        const TMlGeometry g = Build({row}, zigzag);
        EXPECT_TRUE(Sound(g.Rows[0], zigzag, 5)) << row.k;
        EXPECT_FALSE(Lines(g.Rows[0]).empty()) << row.k;
    }
}

TEST(OffsetEngine, DrawingSizeInputScalesRealSizeRows) {
    // The same sidewalk at 1/500: once in real size, once in paper millimetres with "bz". Real
    // size rows are divided by the scale, a drawing-size row (2.3 paper mm) stands as it is.
    const std::vector<TRowSpec> rows = {{1150, 3000, 2000}, {-1000, 2000, 3000}, {2.3, 6, 4, true}};
    const Path real = {{0, 0}, {20000, 0}, {20000, 15000}, {35000, 20000}};
    Path paper;
    for (const TPoint& p : real) paper.push_back({p.x / 500, p.y / 500});
    const TMlGeometry r = Build(rows, real, TMlScale(500, false));
    const TMlGeometry d = Build(rows, paper, TMlScale(500, true));
    ASSERT_EQ(r.Rows.size(), d.Rows.size());
    for (size_t j = 0; j < r.Rows.size(); ++j) {
        ASSERT_EQ(r.Rows[j].Elements.size(), d.Rows[j].Elements.size()) << j;
        EXPECT_NEAR(d.Rows[j].Kankaku * 500, r.Rows[j].Kankaku, 1e-9) << j;
        for (size_t e = 0; e < r.Rows[j].Elements.size(); ++e) {
            const TMlElement& a = r.Rows[j].Elements[e];
            const TMlElement& b = d.Rows[j].Elements[e];
            ASSERT_EQ(a.IsArc, b.IsArc);
            if (a.IsArc) {
                EXPECT_NEAR(b.Arc.cx * 500, a.Arc.cx, 1e-6);
                EXPECT_NEAR(b.Arc.cy * 500, a.Arc.cy, 1e-6);
                EXPECT_NEAR(b.Arc.r * 500, a.Arc.r, 1e-6);
            } else {
                EXPECT_NEAR(b.Line.x1 * 500, a.Line.x1, 1e-6);
                EXPECT_NEAR(b.Line.y2 * 500, a.Line.y2, 1e-6);
            }
        }
    }
    EXPECT_DOUBLE_EQ(d.Rows[2].Kankaku, 2.3);
    EXPECT_DOUBLE_EQ(d.Rows[0].Kankaku, 1150.0 / 500);
}

}  // namespace
