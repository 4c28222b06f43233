// Along the same vertices, clicking points (mode 2) and selecting lines (mode 3) draw the same
// rows: the same lines and arcs, number for number. Random paths with the shapes that broke the
// two apart (short pieces, large radii, points clicked twice a hair apart, hairpins, U-turns,
// closed outlines), and corners on either side of the mitre limit.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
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

// Mode 2: the table along the clicked points.
TMlGeometry AlongPoints(const TLineTable& table, const Path& path) {
    const auto pts = Points(path);
    return BuildMultiLine(table, IndicatedPoints(pts.data(), pts.size()), TMlScale(), 98);
}

// Mode 3: the table along the lines from each point to the next, selected; false when they do
// not chain into one path.
bool AlongLines(const TLineTable& table, const Path& path, TMlGeometry& g) {
    std::vector<TPathElement> lines;
    for (size_t i = 0; i + 1 < path.size(); ++i) {
        lines.push_back(
            PathLine({path[i].first, path[i].second}, {path[i + 1].first, path[i + 1].second}));
    }
    const TEntityPaths paths = ChainEntityPaths(lines);
    if (paths.Paths.size() != 1) return false;
    g = BuildMultiLineAlong(table, CurvePathOf(lines, paths.Paths[0], paths.Tolerance), TMlScale());
    return true;
}

bool SameElement(const TMlElement& a, const TMlElement& b) {
    if (a.IsArc != b.IsArc) return false;
    if (!a.IsArc) {
        return a.Line.x1 == b.Line.x1 && a.Line.y1 == b.Line.y1 && a.Line.x2 == b.Line.x2 &&
               a.Line.y2 == b.Line.y2;
    }
    return a.Arc.cx == b.Arc.cx && a.Arc.cy == b.Arc.cy && a.Arc.r == b.Arc.r &&
           a.Arc.sa == b.Arc.sa && a.Arc.ea == b.Arc.ea && a.Arc.Full == b.Arc.Full;
}

// The first difference between the two constructions' rows, or "" when they draw the same.
std::string FirstDifference(const TMlGeometry& two, const TMlGeometry& three) {
    if (two.Rows.size() != three.Rows.size()) return "row count";
    for (size_t j = 0; j < two.Rows.size(); ++j) {
        const std::vector<TMlElement>& a = two.Rows[j].Elements;
        const std::vector<TMlElement>& b = three.Rows[j].Elements;
        if (a.size() != b.size()) {
            return "row " + std::to_string(j) + ": " + std::to_string(a.size()) + " against " +
                   std::to_string(b.size()) + " elements";
        }
        for (size_t i = 0; i < a.size(); ++i) {
            if (!SameElement(a[i], b[i])) {
                return "row " + std::to_string(j) + " element " + std::to_string(i);
            }
        }
    }
    return "";
}

// A small generator whose numbers are the same on every platform.
class TDraw {
  public:
    explicit TDraw(uint64_t seed) : s_(seed) {}
    uint64_t Next() {
        s_ = s_ * 6364136223846793005ULL + 1442695040888963407ULL;
        uint64_t z = s_;
        z = (z ^ (z >> 33)) * 0xff51afd7ed558ccdULL;
        return z ^ (z >> 29);
    }
    double Uniform(double lo, double hi) {
        return lo + (hi - lo) * static_cast<double>(Next() >> 11) * 0x1.0p-53;
    }
    int Int(int lo, int hi) { return lo + static_cast<int>(Next() % uint64_t(hi - lo + 1)); }
    bool Chance(double p) { return Uniform(0, 1) < p; }

  private:
    uint64_t s_;
};

double Round3(double v) { return std::round(v * 1000.0) / 1000.0; }

// 3 to 8 points: segments of 50 to 5000 (some short ones), turns up to 150 degrees, now and then
// a hairpin, a U-turn back along the segment, or a point clicked again a hair beside the last;
// a fifth of them closed.
Path RandomPath(TDraw& d) {
    const int n = d.Int(3, 8);
    double x = Round3(d.Uniform(-5000, 5000));
    double y = Round3(d.Uniform(-5000, 5000));
    double a = d.Uniform(0, 2 * kPi);
    Path p{{x, y}};
    for (int i = 1; i < n; ++i) {
        const double step = d.Chance(0.15) ? d.Uniform(0.5, 60) : d.Uniform(50, 5000);
        x = Round3(x + step * std::cos(a));
        y = Round3(y + step * std::sin(a));
        p.push_back({x, y});
        if (d.Chance(0.08)) {
            // Clicked again, a hair off (or exactly on) the point.
            const double hair = d.Chance(0.5) ? 0.0 : d.Uniform(1e-7, 1e-5);
            p.push_back({x + hair, y - hair});
        }
        const int shape = d.Int(0, 19);
        if (shape == 0) {
            a += kPi;  // a U-turn: back along the segment
        } else if (shape == 1) {
            a += (d.Chance(0.5) ? 1 : -1) * d.Uniform(170, 179.99) * kOneDegree;  // a hairpin
        } else {
            a += (d.Chance(0.5) ? 1 : -1) * d.Uniform(0, 150) * kOneDegree;
        }
    }
    if (p.size() >= 4 && d.Chance(0.2)) p.push_back(p.front());
    return p;
}

// One to three rows with intervals up to 600 either side and radii up to 600 (now and then up to
// 5000); a fifth of the tables round concentrically.
TLineTable RandomTable(TDraw& d) {
    TLineTable t;
    const int rows = d.Int(1, 3);
    const double big = d.Chance(0.2) ? 5000 : 600;
    for (int j = 1; j <= rows; ++j) {
        const double k = d.Chance(0.15) ? 0.0 : Round3(d.Uniform(-600, 600));
        t.pa[static_cast<size_t>(j)] = {
            true, k, Round3(d.Uniform(0, big)), Round3(d.Uniform(0, big)), false, 1, 1, -1};
    }
    if (d.Chance(0.2)) {
        t.CornerMode = TCornerMode::Concentric;
        t.CentreR = Round3(d.Uniform(0, big));
    }
    return t;
}

TLineTable OneRow(double k, double r1, double r2) {
    TLineTable t;
    t.pa[1] = {true, k, r1, r2, false, 1, 1, -1};
    return t;
}

int Lines(const TMlRow& row) {
    int n = 0;
    for (const TMlElement& e : row.Elements) n += !e.IsArc && WriterDraws(e);
    return n;
}

}  // namespace

TEST(ModeEquality, RandomPathsDrawTheSameRowsAlongPointsAndAlongLines) {
    TDraw d(20261218);
    int compared = 0;
    for (int run = 0; run < 2400; ++run) {
        const Path path = RandomPath(d);
        const TLineTable table = RandomTable(d);
        TMlGeometry three;
        if (!AlongLines(table, path, three)) continue;  // a U-turn back onto a vertex: a branch
        ++compared;
        const TMlGeometry two = AlongPoints(table, path);
        const std::string diff = FirstDifference(two, three);
        if (!diff.empty()) {
            std::string where;
            for (const auto& [x, y] : path) {
                where += " (" + std::to_string(x) + ", " + std::to_string(y) + ")";
            }
            ADD_FAILURE() << "run " << run << ":" << where << ": " << diff;
        }
    }
    EXPECT_GE(compared, 2000);
}

// The rows of the examples that drew differently: a short second piece beside a rounded corner,
// a short first segment before a sharp turn, a near-tangent joint.
TEST(ModeEquality, PathsThatOnceDrewDifferently) {
    struct Case {
        const char* what;
        Path path;
        TLineTable table;
    };
    const std::vector<Case> cases = {
        {"short second piece",
         {{0, 0},
          {1315.609, 1554.448},
          {1495.511, 1616.732},
          {3688.234, 2199.976},
          {2150.152, 3320.43},
          {643.608, 4478.562},
          {402.364, 8384.001}},
         OneRow(185.1, 457.9, 387.2)},
        {"short first segment, sharp turn", {{0, 0}, {30, 0}, {-1000, 200}}, OneRow(50, 40, 40)},
        {"near tangent",
         {{0, 0}, {1000, 0}, {2000, 0.5}},
         [] {
             TLineTable t = OneRow(100, 50, 50);
             t.pa[2] = {true, -100, 50, 50, false, 1, 1, -1};
             return t;
         }()},
    };
    for (const Case& c : cases) {
        TMlGeometry three;
        ASSERT_TRUE(AlongLines(c.table, c.path, three)) << c.what;
        EXPECT_EQ(FirstDifference(AlongPoints(c.table, c.path), three), "") << c.what;
    }
}

TEST(ModeEquality, NearTangentJointDrawsNoConnectorRunningBackwards) {
    const Path path{{0, 0}, {1000, 0}, {2000, 0.5}};
    TLineTable t = OneRow(100, 50, 50);
    t.pa[2] = {true, -100, 50, 50, false, 1, 1, -1};
    TMlGeometry three;
    ASSERT_TRUE(AlongLines(t, path, three));
    for (const TMlRow& row : three.Rows) {
        // Each drawn line runs forward along the path (x grows): no short line back.
        for (const TMlElement& e : row.Elements) {
            if (e.IsArc || !WriterDraws(e)) continue;
            EXPECT_GT(e.Line.x2, e.Line.x1) << "row " << row.Row;
        }
    }
}

// A corner whose inner angle puts its offset vertex just inside the mitre limit (4 intervals
// from the corner point) is a mitre; just outside it, a bevel. Both modes alike.
TEST(ModeEquality, MitreLimitBoundaryInBothModes) {
    // The vertex lies k / sin(a / 2) from the corner for the inner angle a: 4 k at a = 28.955 deg.
    const double limitAngle = 2.0 * std::asin(0.25) / kOneDegree;
    struct Case {
        double innerDeg;
        int lines;  // mitre: two lines; bevel: two lines and the bevel line
    };
    for (const Case c : {Case{limitAngle + 0.01, 2}, Case{limitAngle - 0.01, 3}}) {
        const double turn = (180.0 - c.innerDeg) * kOneDegree;
        const Path path{{0, 0}, {1000, 0}, {1000 + 1000 * std::cos(turn), 1000 * std::sin(turn)}};
        // The row on the outside of the left turn.
        const TLineTable table = OneRow(-10, 0, 0);
        TMlGeometry three;
        ASSERT_TRUE(AlongLines(table, path, three));
        const TMlGeometry two = AlongPoints(table, path);
        EXPECT_EQ(Lines(two.Rows[0]), c.lines) << c.innerDeg;
        EXPECT_EQ(Lines(three.Rows[0]), c.lines) << c.innerDeg;
        EXPECT_EQ(FirstDifference(two, three), "") << c.innerDeg;
    }
}

// The same limit where a line meets an arc (a path with arcs keeps its own offsets): an arc of
// radius 1e6 leaves the line's end at the turn, so that the corner is the lines' corner but for
// the arc's curvature.
TEST(ModeEquality, MitreLimitBoundaryWhereALineMeetsAnArc) {
    const double limitAngle = 2.0 * std::asin(0.25) / kOneDegree;
    struct Case {
        double innerDeg;
        int lines;  // mitre: the line alone; bevel: the line and the bevel line
    };
    for (const Case c : {Case{limitAngle + 0.05, 1}, Case{limitAngle - 0.05, 2}}) {
        const double turn = (180.0 - c.innerDeg) * kOneDegree;
        const double r = 1e6;
        const double phi = turn - kPi / 2;  // the arc's angle at the line's end
        const TPoint centre{1000 - r * std::cos(phi), -r * std::sin(phi)};
        const std::vector<TPathElement> el = {
            PathLine({0, 0}, {1000, 0}),
            PathArc(centre, r, phi / kOneDegree, phi / kOneDegree + 0.5)};
        const TEntityPaths paths = ChainEntityPaths(el);
        ASSERT_EQ(paths.Paths.size(), 1u);
        const TMlGeometry g = BuildMultiLineAlong(
            OneRow(-10, 0, 0), CurvePathOf(el, paths.Paths[0], paths.Tolerance), TMlScale());
        EXPECT_EQ(Lines(g.Rows[0]), c.lines) << c.innerDeg;
    }
}
