// The fill between a table's outer rows: every solid's edges meet their neighbours' (points
// just beside each seam are covered exactly once), the solids cover the band's area, ring sectors
// at concentric corners, and the cases with nothing to fill.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/Form.h"
#include "common/PathPoints.h"
#include "common/TestSupport.h"
#include "exchange/IndicatedPoints.h"
#include "exchange/JwwGaibu.h"
#include "multiline/MultiLineFill.h"
#include "multiline/MultiLineGeometry.h"
#include "util/MyFunc.h"

namespace {

using testing_support::Path;
using testing_support::Points;

// A filled table: rows 10 to the left and 5 to the right of the path (and one between them),
// each with radius r.
TLineTable Filled(double r, bool concentric = false, double centreR = 0) {
    TLineTable t;
    t.pa[1] = {true, 10, r, r, false, 1, 1, -1};
    t.pa[2] = {true, 0, r, r, false, 2, 1, -1};
    t.pa[4] = {true, -5, r, r, false, 1, 1, -1};
    t.CornerMode = concentric ? TCornerMode::Concentric : TCornerMode::RowRadii;
    t.CentreR = centreR;
    t.Fill = TFillKind::Colour;
    t.FillColour = 3;
    return t;
}

// A filled table of two rows at intervals a and b.
TLineTable Band(double a, double b) {
    TLineTable t;
    t.pa[1] = {true, a, 0, 0, false, 1, 1, -1};
    t.pa[2] = {true, b, 0, 0, false, 1, 1, -1};
    t.Fill = TFillKind::Rgb;
    return t;
}

double AngleIn(double deg, double sa, double da) {
    double d = std::fmod(deg - sa, 360.0);
    if (d < 0) d += 360.0;
    return d <= da ? 1.0 : 0.0;
}

bool Covers(const TMlSolid& s, const TPoint& p) {
    if (s.kind == TMlSolid::Kind::Polygon) {
        bool in = false;
        for (int i = 0, j = s.Count - 1; i < s.Count; j = i++) {
            const TPoint& a = s.Pt[i];
            const TPoint& b = s.Pt[j];
            if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) {
                in = !in;
            }
        }
        return in;
    }
    const double d = std::hypot(p.x - s.cx, p.y - s.cy);
    const double inner = s.kind == TMlSolid::Kind::RingSector ? s.ri : 0.0;
    return d >= inner && d <= s.r &&
           AngleIn(VectorAngleDeg(p.x - s.cx, p.y - s.cy), s.sa, s.da) > 0;
}

int CoverCount(const TMlFill& f, const TPoint& p) {
    int n = 0;
    for (const TMlSolid& s : f.Solids) n += Covers(s, p) ? 1 : 0;
    return n;
}

double DistanceToSegment(const TPoint& p, const TPoint& a, const TPoint& b) {
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double len2 = dx * dx + dy * dy;
    double t = len2 > 0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / len2 : 0;
    t = std::fmax(0.0, std::fmin(1.0, t));
    return std::hypot(p.x - (a.x + t * dx), p.y - (a.y + t * dy));
}

double DistanceToArc(const TPoint& p, const TMlArc& a) {
    const double ang = VectorAngleDeg(p.x - a.cx, p.y - a.cy);
    double da = a.ea - a.sa;
    if (da <= 0) da += 360;
    if (AngleIn(ang, a.sa, da) > 0) return std::fabs(std::hypot(p.x - a.cx, p.y - a.cy) - a.r);
    const double s = a.sa * kPi / 180, e = a.ea * kPi / 180;
    return std::fmin(std::hypot(p.x - a.cx - a.r * std::cos(s), p.y - a.cy - a.r * std::sin(s)),
                     std::hypot(p.x - a.cx - a.r * std::cos(e), p.y - a.cy - a.r * std::sin(e)));
}

// The outline of the band: the outer rows' elements, the lines across their open ends, the caps.
struct Outline {
    std::vector<TMlElement> elements;
    double Distance(const TPoint& p) const {
        double d = INFINITY;
        for (const TMlElement& e : elements) {
            d = std::fmin(
                d, e.IsArc ? DistanceToArc(p, e.Arc)
                           : DistanceToSegment(p, {e.Line.x1, e.Line.y1}, {e.Line.x2, e.Line.y2}));
        }
        return d;
    }
};

Outline OutlineOf(const TMlGeometry& g, const std::vector<TMlElement>& extra = {}) {
    Outline o;
    const TMlRow* left = nullptr;
    const TMlRow* right = nullptr;
    for (const TMlRow& r : g.Rows) {
        if (!left || r.Kankaku > left->Kankaku) left = &r;
        if (!right || r.Kankaku < right->Kankaku) right = &r;
    }
    for (const TMlRow* r : {left, right}) {
        for (const TMlElement& e : r->Elements) {
            if (WriterDraws(e)) o.elements.push_back(e);
        }
    }
    if (!g.Closed) {
        TMlElement a, b;
        a.Line = {left->Ends.First.x, left->Ends.First.y, right->Ends.First.x, right->Ends.First.y};
        b.Line = {left->Ends.Last.x, left->Ends.Last.y, right->Ends.Last.x, right->Ends.Last.y};
        o.elements.push_back(a);
        o.elements.push_back(b);
    }
    o.elements.insert(o.elements.end(), extra.begin(), extra.end());
    return o;
}

// Points just beside every edge of every solid, on both sides: each is covered by exactly one
// solid, except on the band's outline (within `onOutline`: the chords that follow an arc bulging
// into the band lie that far from it), where the outer side is covered by none.
void ExpectSeamsClosed(const TMlFill& f, const Outline& outline, double step,
                       double onOutline = 1e-6) {
    int seams = 0;
    auto check = [&](const TPoint& p, const TPoint& n) {
        if (outline.Distance(p) < onOutline) return;
        ++seams;
        const TPoint a{p.x + step * n.x, p.y + step * n.y};
        const TPoint b{p.x - step * n.x, p.y - step * n.y};
        EXPECT_EQ(CoverCount(f, a), 1) << "beside (" << p.x << ", " << p.y << ")";
        EXPECT_EQ(CoverCount(f, b), 1) << "beside (" << p.x << ", " << p.y << ")";
    };
    for (const TMlSolid& s : f.Solids) {
        for (int k = 1; k < 20; ++k) {
            const double t = k / 20.0;
            if (s.kind == TMlSolid::Kind::Polygon) {
                for (int i = 0; i < s.Count; ++i) {
                    const TPoint& a = s.Pt[i];
                    const TPoint& b = s.Pt[(i + 1) % s.Count];
                    const double len = std::hypot(b.x - a.x, b.y - a.y);
                    if (len < 1e-9) continue;
                    check({a.x + t * (b.x - a.x), a.y + t * (b.y - a.y)},
                          {-(b.y - a.y) / len, (b.x - a.x) / len});
                }
            } else {
                for (const double ang : {s.sa, s.sa + s.da}) {
                    const double rad = ang * kPi / 180;
                    const TPoint u{std::cos(rad), std::sin(rad)};
                    const double rr = s.ri + t * (s.r - s.ri);
                    check({s.cx + rr * u.x, s.cy + rr * u.y}, {-u.y, u.x});
                }
                const double rad = (s.sa + t * s.da) * kPi / 180;
                const TPoint u{std::cos(rad), std::sin(rad)};
                check({s.cx + s.r * u.x, s.cy + s.r * u.y}, u);
                if (s.ri > 0) check({s.cx + s.ri * u.x, s.cy + s.ri * u.y}, u);
            }
        }
    }
    EXPECT_GT(seams, 0);
}

double Area(const TMlFill& f) {
    double a = 0;
    for (const TMlSolid& s : f.Solids) {
        if (s.kind == TMlSolid::Kind::Polygon) {
            double t = 0;
            for (int i = 0; i < s.Count; ++i) {
                const TPoint& p = s.Pt[i];
                const TPoint& q = s.Pt[(i + 1) % s.Count];
                t += p.x * q.y - q.x * p.y;
            }
            a += std::fabs(t) / 2;
        } else {
            a += s.da / 360 * kPi * (s.r * s.r - s.ri * s.ri);
        }
    }
    return a;
}

int CountKind(const TMlFill& f, TMlSolid::Kind k) {
    int n = 0;
    for (const TMlSolid& s : f.Solids) n += s.kind == k ? 1 : 0;
    return n;
}

TMlGeometry Build(const TLineTable& t, const Path& path, double scale = 1.0) {
    const auto pts = Points(path);
    return BuildMultiLine(t, IndicatedPoints(pts), TMlScale(scale), 98);
}

}  // namespace

TEST(MultiLineFill, StraightPathIsOneQuadrilateralBetweenTheOuterRows) {
    const TMlGeometry g = Build(Filled(0), {{0, 0}, {100, 0}});
    EXPECT_EQ(g.Fill.Kind, TFillKind::Colour);
    EXPECT_EQ(g.Fill.Colour, 3);
    ASSERT_EQ(g.Fill.Solids.size(), 1u);
    const TMlSolid& s = g.Fill.Solids[0];
    ASSERT_EQ(s.Count, 4);
    const TPoint want[] = {{0, 10}, {100, 10}, {100, -5}, {0, -5}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(s.Pt[i].x, want[i].x, 1e-12);
        EXPECT_NEAR(s.Pt[i].y, want[i].y, 1e-12);
    }
    // Drawing-size rows at scale 50: the band 50 times as wide.
    TLineTable z = Filled(0);
    for (const int j : {1, 2, 4}) z.pa[static_cast<size_t>(j)].Zusun = true;
    const TMlGeometry gz = Build(z, {{0, 0}, {10000, 0}, {10000, 10000}}, 50);
    EXPECT_NEAR(Area(gz.Fill), 750 * (10000 - 125 + 10000 - 125), 1e-6);
    ExpectSeamsClosed(gz.Fill, OutlineOf(gz), 1e-4);
}

TEST(MultiLineFill, ConcentricCornersFillARingSectorBetweenTheArcs) {
    // Left first and right first; the band's area is its width times the length of its middle
    // line (2.5 to the left), whose arcs have the radius R - 2.5 at a left turn, R + 2.5 at a
    // right.
    struct Case {
        const char* what;
        Path path;
        double arcs;  // radii of the middle line's arcs, summed
    };
    const Case cases[] = {
        {"left then right", {{0, 0}, {100, 0}, {100, 100}, {200, 100}}, 27.5 + 32.5},
        {"right then left", {{0, 0}, {100, 0}, {100, -100}, {200, -100}}, 32.5 + 27.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const TMlGeometry g = Build(Filled(0, true, 30), c.path);
        EXPECT_EQ(CountKind(g.Fill, TMlSolid::Kind::RingSector), 2);
        EXPECT_EQ(CountKind(g.Fill, TMlSolid::Kind::Sector), 0);
        for (const TMlSolid& s : g.Fill.Solids) {
            if (s.kind != TMlSolid::Kind::RingSector) continue;
            EXPECT_NEAR(s.r - s.ri, 15, 1e-9);
            EXPECT_NEAR(s.da, 90, 1e-9);
        }
        // Straight parts: 70, 40 and 70 long between the tangent points.
        EXPECT_NEAR(Area(g.Fill), 15 * (180 + kPi / 2 * c.arcs), 1e-6);
        ExpectSeamsClosed(g.Fill, OutlineOf(g), 1e-6);
    }
}

TEST(MultiLineFill, SharpCornersBevelsAndArcsAboutDifferentCentresLeaveNoSlit) {
    struct Case {
        const char* what;
        TLineTable table;
        Path path;
        double area;           // 0: not known exactly (chords of an arc)
        double chords = 1e-6;  // the chords' height where an arc bulges into the band
    };
    const Case cases[] = {
        // Width 15 times the middle line's length: 97.5 + 97.5.
        {"sharp", Filled(0), {{0, 0}, {100, 0}, {100, 100}}, 15 * 195},
        {"right turn, sharp", Filled(0), {{0, 0}, {100, 0}, {100, -100}}, 15 * (102.5 + 102.5)},
        {"arcs of one radius",
         Filled(20),
         {{0, 0}, {100, 0}, {100, 100}, {200, 100}},
         0,
         20 * (1 - std::cos(1.5 * kPi / 180)) + 1e-6},
        {"arc on the outer row only", Filled(0, true, 8), {{0, 0}, {100, 0}, {100, 100}}, 0},
        {"bevel past the mitre limit", Band(0, -10), {{0, 0}, {100, 0}, {0, 40}}, 0},
        {"arcs that do not fit", Filled(110), {{0, 0}, {100, 0}, {100, 100}}, 15 * 195},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const TMlGeometry g = Build(c.table, c.path);
        ASSERT_FALSE(g.Fill.Solids.empty());
        EXPECT_EQ(CountKind(g.Fill, TMlSolid::Kind::RingSector), 0);
        if (c.area > 0) {
            EXPECT_NEAR(Area(g.Fill), c.area, 1e-6);
        }
        ExpectSeamsClosed(g.Fill, OutlineOf(g), 1e-6, c.chords);
    }
}

TEST(MultiLineFill, ClosedPathsFillAllRound) {
    // Sharp: the middle square (2.5 inside) has sides of 95. Concentric with R 30: four ring
    // sectors, the middle line's arcs of radius 27.5.
    const Path square = {{0, 0}, {100, 0}, {100, 100}, {0, 100}, {0, 0}};
    const TMlGeometry sharp = Build(Filled(0), square);
    ASSERT_TRUE(sharp.Closed);
    EXPECT_NEAR(Area(sharp.Fill), 15 * 380, 1e-6);
    ExpectSeamsClosed(sharp.Fill, OutlineOf(sharp), 1e-6);
    const TMlGeometry round = Build(Filled(0, true, 30), square);
    EXPECT_EQ(CountKind(round.Fill, TMlSolid::Kind::RingSector), 4);
    EXPECT_NEAR(Area(round.Fill), 15 * (4 * 40 + 2 * kPi * 27.5), 1e-6);
    ExpectSeamsClosed(round.Fill, OutlineOf(round), 1e-6);
    // A closed path whose first edge is too short for the inner row: that row leaves its piece
    // out, and the gap across it closes the band there.
    const TMlGeometry notch =
        Build(Filled(0), {{0, 0}, {5, 0}, {100, 40}, {100, 100}, {0, 100}, {0, 0}});
    ASSERT_TRUE(notch.Closed);
    ASSERT_LT(notch.Rows[0].Elements.size(), notch.Rows[2].Elements.size());
    ExpectSeamsClosed(notch.Fill, OutlineOf(notch), 1e-6);
}

TEST(MultiLineFill, ArcCapsFillTheirHalfCircles) {
    TLineTable t = Filled(0);
    t.StartCap = TCapKind::Arc;
    t.EndCap = TCapKind::Arc;
    const TMlGeometry g = Build(t, {{0, 0}, {100, 0}, {100, 100}});
    ASSERT_EQ(CountKind(g.Fill, TMlSolid::Kind::Sector), 2);
    const TMlSolid& start = g.Fill.Solids.front();
    const TMlSolid& end = g.Fill.Solids.back();
    ASSERT_EQ(start.kind, TMlSolid::Kind::Sector);
    ASSERT_EQ(end.kind, TMlSolid::Kind::Sector);
    EXPECT_NEAR(start.cx, 0, 1e-12);
    EXPECT_NEAR(start.cy, 2.5, 1e-12);
    EXPECT_NEAR(start.r, 7.5, 1e-12);
    EXPECT_NEAR(start.da, 180, 1e-9);
    EXPECT_NEAR(start.sa, 90, 1e-9);  // from the left end round the back to the right end
    EXPECT_NEAR(end.cx, 97.5, 1e-12);
    EXPECT_NEAR(end.cy, 100, 1e-12);
    EXPECT_NEAR(Area(g.Fill), 15 * 195 + kPi * 7.5 * 7.5, 1e-6);
    // The caps' arcs close the outline instead of the lines across the ends.
    std::vector<TMlElement> caps(2);
    caps[0].IsArc = caps[1].IsArc = true;
    caps[0].Arc = {start.cx, start.cy, start.r, start.sa, start.sa + 180};
    caps[1].Arc = {end.cx, end.cy, end.r, end.sa, end.sa + 180};
    ExpectSeamsClosed(g.Fill, OutlineOf(g, caps), 1e-6);
    // A line cap adds nothing to the fill.
    t.StartCap = t.EndCap = TCapKind::Line;
    EXPECT_EQ(CountKind(Build(t, {{0, 0}, {100, 0}, {100, 100}}).Fill, TMlSolid::Kind::Sector), 0);
}

TEST(MultiLineFill, NothingToFill) {
    TLineTable one = Filled(0);
    one.pa[2].Flg = one.pa[4].Flg = false;
    TLineTable same = Filled(0);
    same.pa[2].Kankaku = same.pa[4].Kankaku = 10;
    TLineTable none = Filled(0);
    none.Fill = TFillKind::None;
    TLineTable badColour = Filled(0);
    badColour.FillColour = 10;
    for (const TLineTable* t : {&one, &same, &none, &badColour}) {
        EXPECT_TRUE(Build(*t, {{0, 0}, {100, 0}, {100, 100}}).Fill.Solids.empty());
    }
    EXPECT_TRUE(Build(Filled(0), {{0, 0}}).Fill.Solids.empty());
    // An RGB fill keeps its value.
    TLineTable rgb = Filled(0);
    rgb.Fill = TFillKind::Rgb;
    rgb.FillRgb = 0x00A0FF;
    const TMlGeometry g = Build(rgb, {{0, 0}, {100, 0}});
    EXPECT_EQ(g.Fill.Kind, TFillKind::Rgb);
    EXPECT_EQ(g.Fill.Rgb, 0x00A0FF);
    EXPECT_EQ(g.Fill.Solids.size(), 1u);
}

TEST(MultiLineFill, TheReplyWritesTheFillFirstInItsColourThenTheRows) {
    // Line colour 3: "lc3" (the host's colour, not a list position), then each solid as the
    // geometry holds it, then the rows from their colour on.
    TLineTable t = Filled(0, true, 30);
    t.StartCap = TCapKind::Arc;
    const Path path = {{0, 0}, {100, 0}, {100, 100}, {200, 100}};
    TForm1 form;
    form.LinN = 1;
    form.LinTbl[1] = t;
    form.JG = std::make_unique<TJGdata>();
    form.JG->S_Init();
    form.JG->IPoints = Points(path);
    form.DrawMultiLine(98);
    std::vector<std::string> actual;
    for (int32_t i = 0; i < form.JG->t_MemN; ++i)
        actual.push_back(testing_support::U8(form.JG->t_Mem[static_cast<size_t>(i)]));
    const TMlGeometry g = BuildMultiLine(t, IndicatedPoints(form.JG->IPoints), 1.0, 98);
    std::vector<std::string> expected = {"lc3"};
    for (const TMlSolid& s : g.Fill.Solids) {
        std::vector<double> v;
        std::u16string line;
        if (s.kind == TMlSolid::Kind::Polygon) {
            line = u"sl";
            for (int i = 0; i < s.Count; ++i) v.insert(v.end(), {s.Pt[i].x, s.Pt[i].y});
        } else if (s.kind == TMlSolid::Kind::RingSector) {
            line = u"so";
            v = {s.cx, s.cy, s.r, 1, 0, s.sa, s.da, s.ri};
        } else {
            line = u"sc";
            v = {s.cx, s.cy, s.r, 1, 0, s.sa, s.da, 0};
        }
        for (double x : v) line += u" " + FloatToText(x);
        expected.push_back(testing_support::U8(line));
    }
    ASSERT_GE(actual.size(), expected.size() + 1);
    EXPECT_EQ(std::vector<std::string>(actual.begin(), actual.begin() + expected.size()), expected);
    EXPECT_EQ(actual[expected.size()], "lc1");  // row 1's colour list position 1
    EXPECT_EQ(std::count_if(actual.begin(), actual.end(),
                            [](const std::string& l) { return l.rfind("so ", 0) == 0; }),
              2);
    EXPECT_EQ(actual[1].rfind("sc ", 0), 0u);  // the arc cap's half circle first
    // Without fill the reply is exactly the rows': nothing before the first row's colour.
    form.LinTbl[1].Fill = TFillKind::None;
    form.JG = std::make_unique<TJGdata>();
    form.JG->S_Init();
    form.JG->IPoints = Points(path);
    form.DrawMultiLine(98);
    EXPECT_EQ(testing_support::U8(form.JG->t_Mem[0]), "lc1");
    EXPECT_EQ(testing_support::U8(form.JG->t_Mem[2]), "0 10 70 10");
}

namespace {

// Twice the signed area enclosed by walking the elements in order (each arc in whichever
// direction continues the walk), each joined to the next by a line.
struct TWalk {
    bool started = false;
    TPoint first, pen;
    double twice = 0;

    void To(const TPoint& p) {
        if (!started) {
            first = pen = p;
            started = true;
            return;
        }
        twice += pen.x * p.y - p.x * pen.y;
        pen = p;
    }
    void Along(const TMlElement& e, bool backwards) {
        if (!e.IsArc) {
            const TPoint a{e.Line.x1, e.Line.y1}, b{e.Line.x2, e.Line.y2};
            To(backwards ? b : a);
            To(backwards ? a : b);
            return;
        }
        const TMlArc& c = e.Arc;
        double da = c.ea - c.sa;
        if (da <= 0) da += 360;
        const TPoint s{c.cx + c.r * std::cos(c.sa * kPi / 180),
                       c.cy + c.r * std::sin(c.sa * kPi / 180)};
        const TPoint t{c.cx + c.r * std::cos(c.ea * kPi / 180),
                       c.cy + c.r * std::sin(c.ea * kPi / 180)};
        const bool ccw = !started || std::hypot(pen.x - s.x, pen.y - s.y) <=
                                         std::hypot(pen.x - t.x, pen.y - t.y);
        const TPoint from = ccw ? s : t, to = ccw ? t : s;
        To(from);
        // The integral of x dy - y dx along the arc.
        twice += c.r * c.r * (ccw ? 1 : -1) * da * kPi / 180 + c.cx * (to.y - from.y) -
                 c.cy * (to.x - from.x);
        pen = to;
    }
    double Close() {
        To(first);
        return twice;
    }
};

const TMlRow& OuterRow(const TMlGeometry& g, bool left) {
    const TMlRow* out = &g.Rows.front();
    for (const TMlRow& r : g.Rows) {
        if (left ? r.Kankaku > out->Kankaku : r.Kankaku < out->Kankaku) out = &r;
    }
    return *out;
}

// The band's area, from the outer rows alone: left row forwards and right row backwards for an
// open path, the two closed outlines' difference for a closed one.
double BandArea(const TMlGeometry& g) {
    const TMlRow& left = OuterRow(g, true);
    const TMlRow& right = OuterRow(g, false);
    TWalk a;
    for (const TMlElement& e : left.Elements) {
        if (WriterDraws(e)) a.Along(e, false);
    }
    if (g.Closed) {
        TWalk b;
        for (const TMlElement& e : right.Elements) {
            if (WriterDraws(e)) b.Along(e, false);
        }
        return std::fabs(a.Close() - b.Close()) / 2;
    }
    for (auto it = right.Elements.rbegin(); it != right.Elements.rend(); ++it) {
        if (WriterDraws(*it)) a.Along(*it, true);
    }
    return std::fabs(a.Close()) / 2;
}

TLineTable TwoRows(double kl, double rl, double kr, double rr, bool concentric = false,
                   double centreR = 0) {
    TLineTable t;
    t.pa[1] = {true, kl, rl, rl, false, 1, 1, -1};
    t.pa[2] = {true, kr, rr, rr, false, 1, 1, -1};
    t.CornerMode = concentric ? TCornerMode::Concentric : TCornerMode::RowRadii;
    t.CentreR = centreR;
    t.Fill = TFillKind::Colour;
    return t;
}

}  // namespace

TEST(MultiLineFill, SolidsCoverTheBandsAreaAndNoMore) {
    struct Case {
        const char* what;
        TLineTable table;
        Path path;
        bool chords;  // an arc is followed by chords: the fill is short of the band by their gaps
    };
    const Path square = {{0, 0}, {0, 100}, {100, 100}, {100, 0}, {0, 0}};  // turning right
    const Case cases[] = {
        {"sharp corner", TwoRows(17, 0, 0, 0), {{0, 0}, {100, 0}, {100, -100}}, false},
        {"concentric corners",
         TwoRows(17, 0, -8, 0, true, 30),
         {{0, 0}, {100, 0}, {100, 100}},
         false},
        {"arc on the outer row, its centre inside the band",
         TwoRows(17, 10, 0, 0),
         {{0, 0}, {100, 0}, {100, -100}},
         false},
        {"closed square, concentric",
         TwoRows(10, 0, -5, 0, true, 30),
         {{0, 0}, {100, 0}, {100, 100}, {0, 100}, {0, 0}},
         false},
        // The arc's centre lies beyond the other outer row: no sector may spill past it.
        {"arc whose centre lies beyond the inner row",
         TwoRows(17, 47.3, 0, 0),
         {{0, 0}, {100, 0}, {100, -100}},
         true},
        {"closed square, arcs whose centres lie beyond the inner row", TwoRows(17, 47.3, 0, 0),
         square, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const TMlGeometry g = Build(c.table, c.path);
        ASSERT_FALSE(g.Fill.Solids.empty());
        const double band = BandArea(g);
        const double fill = Area(g.Fill);
        if (c.chords) {
            EXPECT_LE(fill, band * (1 + 1e-9));
            EXPECT_GE(fill, band * (1 - 1e-3));
        } else {
            EXPECT_NEAR(fill, band, 1e-9 * band);
        }
    }
}
