// The caps of a table's open ends: each kind at the start and at the end, on a straight path
// and after a corner; negative, zero and mixed intervals; the attributes of the row farthest
// from the path; closed paths and tables with nothing to cap; drawing-size rows; extreme
// coordinates; the ends the rows carry; where the reply writes the caps.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "app/Form.h"
#include "common/PathPoints.h"
#include "common/TestSupport.h"
#include "exchange/IndicatedPoints.h"
#include "multiline/MultiLineCaps.h"
#include "multiline/MultiLineGeometry.h"

using testing_support::U8;

namespace {

using testing_support::Path;
using testing_support::Points;

constexpr double kEps = 1e-9;
constexpr TCapKind kNone = TCapKind::None;
constexpr TCapKind kLine = TCapKind::Line;
constexpr TCapKind kArc = TCapKind::Arc;

// A drawn row: its number, interval, rounding radius, drawing size, colour.
struct RowSpec {
    int row;
    double k;
    double r1 = 0;
    bool zusun = false;
    int col = 0;
};

TLineTable Table(const std::vector<RowSpec>& rows, TCapKind start, TCapKind end) {
    TLineTable t;
    for (const RowSpec& r : rows) {
        TLineItem& it = t.pa[static_cast<size_t>(r.row)];
        it.Flg = true;
        it.Kankaku = r.k;
        it.MaruR = r.r1;
        it.Zusun = r.zusun;
        it.Col = r.col;
        it.Ltp = r.row;
        it.Wid = 10 * r.row;
    }
    t.StartCap = start;
    t.EndCap = end;
    return t;
}

struct Built {
    TMlGeometry g;
    TMlCaps caps;
};

Built Build(const TLineTable& t, const Path& path, double scale = 1.0) {
    const auto pts = Points(path);
    Built b;
    b.g = BuildMultiLine(t, IndicatedPoints(pts), scale, 98);
    b.caps = BuildCaps(b.g, t.StartCap, t.EndCap);
    return b;
}

struct P {
    double x;
    double y;
};

// Where the path's end is and which way the path leaves it: the direction of travel at that end.
P Direction(const Path& path, bool atStart) {
    const auto& a = atStart ? path[0] : path[path.size() - 2];
    const auto& b = atStart ? path[1] : path[path.size() - 1];
    const double len = std::hypot(b.first - a.first, b.second - a.second);
    return {(b.first - a.first) / len, (b.second - a.second) / len};
}

// Every drawn row's end at the path's start or end.
std::vector<P> RowEnds(const TMlGeometry& g, bool atStart) {
    std::vector<P> out;
    for (const TMlRow& r : g.Rows) {
        if (r.Elements.empty()) continue;
        const TMlLine& l = (atStart ? r.Elements.front() : r.Elements.back()).Line;
        out.push_back(atStart ? P{l.x1, l.y1} : P{l.x2, l.y2});
    }
    return out;
}

// Checks a line cap: from the left outer end to the right outer end, every row's end on it.
void ExpectLineCap(const TMlElement& e, P left, P right, const std::vector<P>& ends) {
    ASSERT_FALSE(e.IsArc);
    EXPECT_NEAR(e.Line.x1, left.x, kEps);
    EXPECT_NEAR(e.Line.y1, left.y, kEps);
    EXPECT_NEAR(e.Line.x2, right.x, kEps);
    EXPECT_NEAR(e.Line.y2, right.y, kEps);
    const double len = std::hypot(right.x - left.x, right.y - left.y);
    for (const P& q : ends) {
        const double across =
            ((right.x - left.x) * (q.y - left.y) - (right.y - left.y) * (q.x - left.x)) / len;
        const double along =
            ((right.x - left.x) * (q.x - left.x) + (right.y - left.y) * (q.y - left.y)) / len;
        EXPECT_NEAR(across, 0.0, kEps) << q.x << " " << q.y;
        EXPECT_GE(along, -kEps);
        EXPECT_LE(along, len + kEps);
    }
}

// Checks an arc cap: a half circle on the two outer ends, counterclockwise from sa to ea, whose
// middle lies away from the path (against the direction of travel at the start, along it at the
// end).
void ExpectArcCap(const TMlElement& e, P left, P right, P dir, bool atStart) {
    ASSERT_TRUE(e.IsArc);
    const TMlArc& a = e.Arc;
    EXPECT_NEAR(a.cx, (left.x + right.x) / 2, kEps);
    EXPECT_NEAR(a.cy, (left.y + right.y) / 2, kEps);
    EXPECT_NEAR(a.r, std::hypot(right.x - left.x, right.y - left.y) / 2, kEps);
    const double deg = std::numbers::pi / 180;
    auto at = [&](double angle) {
        return P{a.cx + a.r * std::cos(angle * deg), a.cy + a.r * std::sin(angle * deg)};
    };
    const P from = atStart ? left : right;
    const P to = atStart ? right : left;
    EXPECT_NEAR(at(a.sa).x, from.x, 1e-7);
    EXPECT_NEAR(at(a.sa).y, from.y, 1e-7);
    EXPECT_NEAR(at(a.ea).x, to.x, 1e-7);
    EXPECT_NEAR(at(a.ea).y, to.y, 1e-7);
    double sweep = a.ea - a.sa;
    if (sweep < 0) sweep += 360;
    EXPECT_NEAR(sweep, 180.0, 1e-7);
    const P mid = at(a.sa + sweep / 2);
    const double out = (mid.x - a.cx) * dir.x + (mid.y - a.cy) * dir.y;
    EXPECT_NEAR(out, atStart ? -a.r : a.r, 1e-7);
}

const Path kStraight = {{0, 0}, {100, 0}};
const Path kCorner = {{0, 0}, {100, 0}, {100, 100}};
const Path kSquare = {{0, 0}, {100, 0}, {100, 100}, {0, 100}, {0, 0}};

}  // namespace

TEST(MultiLineCaps, EachKindAtEachEndOnAStraightPathAndAfterACorner) {
    struct Case {
        const char* what;
        Path path;
        std::vector<RowSpec> rows;
        P startLeft, startRight, endLeft, endRight;
        int attrRow;  // the row whose attributes the caps take: the farthest from the path
    };
    const std::vector<Case> cases = {
        {"straight, mixed intervals, a row between",
         kStraight,
         {{1, 10}, {2, 0}, {3, -10}},
         {0, 10},
         {0, -10},
         {100, 10},
         {100, -10},
         1},
        {"straight, negative intervals, rows out of order",
         kStraight,
         {{2, -20}, {5, -5}, {7, -12}},
         {0, -5},
         {0, -20},
         {100, -5},
         {100, -20},
         2},
        {"straight, zero and positive",
         {{0, 0}, {0, 50}},
         {{4, 0}, {6, 15}},
         {-15, 0},
         {0, 0},
         {-15, 50},
         {0, 50},
         6},
        {"after a rounded corner",
         kCorner,
         {{1, 10, 20}, {2, -10, 20}},
         {0, 10},
         {0, -10},
         {90, 100},
         {110, 100},
         1},
        {"after a sharp corner at an odd angle",
         {{0, 0}, {30, 40}, {-50, 100}},
         {{3, 5}, {9, -15}},
         {-4, 3},
         {12, -9},
         {-53, 96},
         {-41, 112},
         9},
    };
    for (const Case& c : cases) {
        for (const TCapKind start : {kNone, kLine, kArc}) {
            for (const TCapKind end : {kNone, kLine, kArc}) {
                SCOPED_TRACE(std::string(c.what) + " start " +
                             std::to_string(static_cast<int>(start)) + " end " +
                             std::to_string(static_cast<int>(end)));
                const Built b = Build(Table(c.rows, start, end), c.path);
                const TMlCaps& caps = b.caps;
                EXPECT_EQ(caps.Start, start != kNone);
                EXPECT_EQ(caps.End, end != kNone);
                const size_t n = (start != kNone ? 1u : 0u) + (end != kNone ? 1u : 0u);
                ASSERT_EQ(caps.Row.Elements.size(), n);
                if (n == 0) {
                    EXPECT_EQ(caps.Row.Row, 0);
                    continue;
                }
                EXPECT_EQ(caps.Row.Row, c.attrRow);
                EXPECT_EQ(caps.Row.Ltp, c.attrRow);
                EXPECT_EQ(caps.Row.Wid, 10 * c.attrRow);
                if (start == kLine) {
                    ExpectLineCap(caps.Row.Elements.front(), c.startLeft, c.startRight,
                                  RowEnds(b.g, true));
                }
                if (start == kArc) {
                    ExpectArcCap(caps.Row.Elements.front(), c.startLeft, c.startRight,
                                 Direction(c.path, true), true);
                }
                if (end == kLine) {
                    ExpectLineCap(caps.Row.Elements.back(), c.endLeft, c.endRight,
                                  RowEnds(b.g, false));
                }
                if (end == kArc) {
                    ExpectArcCap(caps.Row.Elements.back(), c.endLeft, c.endRight,
                                 Direction(c.path, false), false);
                }
            }
        }
    }
}

TEST(MultiLineCaps, ArcAnglesAsTheReplyGetsThem) {
    // Rows at 10 and -10 along the x axis: at the start the arc runs from 90 degrees through 180
    // to 270, at the end from 270 through 0 to 90.
    const Built b = Build(Table({{1, 10}, {2, -10}}, kArc, kArc), kStraight);
    ASSERT_EQ(b.caps.Row.Elements.size(), 2u);
    const TMlArc& s = b.caps.Row.Elements[0].Arc;
    const TMlArc& e = b.caps.Row.Elements[1].Arc;
    EXPECT_NEAR(s.sa, 90, kEps);
    EXPECT_NEAR(s.ea, 270, kEps);
    EXPECT_NEAR(e.sa, 270, kEps);
    EXPECT_NEAR(e.ea, 90, kEps);
    EXPECT_DOUBLE_EQ(s.r, 10);
    EXPECT_NEAR(e.cx, 100, kEps);
}

TEST(MultiLineCaps, NothingToCap) {
    struct Case {
        const char* what;
        Path path;
        std::vector<RowSpec> rows;
    };
    const std::vector<Case> cases = {
        {"closed path", kSquare, {{1, 10}, {2, -10}}},
        {"a single row at interval 0", kStraight, {{1, 0}}},
        {"a single row off the path", kCorner, {{3, 7}}},
        {"every row at one interval", kCorner, {{1, 5}, {4, 5}, {9, 5}}},
        {"no row drawn", kStraight, {}},
        {"one point", {{5, 5}}, {{1, 10}, {2, -10}}},
        {"every point the same", {{5, 5}, {5, 5}, {5, 5}}, {{1, 10}, {2, -10}}},
    };
    for (const Case& c : cases) {
        const Built b = Build(Table(c.rows, kArc, kLine), c.path);
        EXPECT_TRUE(b.caps.Row.Elements.empty()) << c.what;
        EXPECT_FALSE(b.caps.Start) << c.what;
        EXPECT_FALSE(b.caps.End) << c.what;
        EXPECT_EQ(b.caps.Row.Row, 0) << c.what;
    }
}

TEST(MultiLineCaps, TheLeftRowFirstInRowOrderGivesTheAttributes) {
    const Built b =
        Build(Table({{6, -3}, {2, 8, 0, false, 5}, {4, 8, 0, false, 7}}, kLine, kNone), kStraight);
    EXPECT_EQ(b.caps.Row.Row, 2);
    EXPECT_EQ(b.caps.Row.Col, 5);
    EXPECT_EQ(b.caps.Row.Ltp, 2);
    EXPECT_EQ(b.caps.Row.Wid, 20);
    EXPECT_EQ(b.caps.Row.Kankaku, 8);
}

TEST(MultiLineCaps, DrawingSizeRowsCapAtTheirDrawnPositions) {
    // Row 1 in drawing-size millimetres at scale 50: 0.4 -> 20; row 2 real size -5.
    const Built b = Build(Table({{1, 0.4, 0, true}, {2, -5}}, kLine, kArc), kCorner, 50);
    ASSERT_EQ(b.caps.Row.Elements.size(), 2u);
    ExpectLineCap(b.caps.Row.Elements[0], {0, 20}, {0, -5}, RowEnds(b.g, true));
    ExpectArcCap(b.caps.Row.Elements[1], {80, 100}, {105, 100}, {0, 1}, false);
    // A drawing-size row that lies at the other row's interval once scaled: nothing to cap.
    const Built same = Build(Table({{1, 0.1, 0, true}, {2, 5}}, kLine, kArc), kCorner, 50);
    EXPECT_TRUE(same.caps.Row.Elements.empty());
}

TEST(MultiLineCaps, TheLookOfTheRowFarthestFromThePath) {
    // The cap's colour, line type and width are those of the row farthest from the path, on
    // either side; its geometry still runs from the leftmost row's end to the rightmost one's.
    struct Case {
        const char* what;
        std::vector<RowSpec> rows;
        double scale;
        int lookRow;
        double left, right;  // the intervals of the cap's ends at the start of kStraight
    };
    const std::vector<Case> cases = {
        {"every row on the right", {{1, -8}, {2, -3}, {3, -20}}, 1, 3, -3, -20},
        {"every row on the left", {{1, 8}, {2, 20}, {3, 3}}, 1, 2, 20, 3},
        {"mixed, farthest on the right", {{1, 10}, {2, -15}, {3, 3}}, 1, 2, 10, -15},
        {"mixed, farthest on the left", {{4, -12}, {7, 14}, {9, 0}}, 1, 7, 14, -12},
        {"a tie across the path goes left", {{1, -10}, {5, 10}}, 1, 5, 10, -10},
        {"a tie on one side goes to row order", {{3, -6}, {6, -9}, {8, -9}}, 1, 6, -6, -9},
        {"drawing size as drawn: 0.4 at 50 is 20", {{1, 0.4, 0, true}, {2, -15}}, 50, 1, 20, -15},
        {"drawing size as drawn: -0.2 at 50 is -10", {{1, -0.2, 0, true}, {2, 15}}, 50, 2, 15, -10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<RowSpec> rows = c.rows;
        for (RowSpec& r : rows) r.col = 100 + r.row;
        const Built b = Build(Table(rows, kLine, kArc), kStraight, c.scale);
        ASSERT_EQ(b.caps.Row.Elements.size(), 2u);
        EXPECT_EQ(b.caps.Row.Row, c.lookRow);
        EXPECT_EQ(b.caps.Row.Col, 100 + c.lookRow);
        EXPECT_EQ(b.caps.Row.Ltp, c.lookRow);
        EXPECT_EQ(b.caps.Row.Wid, 10 * c.lookRow);
        ExpectLineCap(b.caps.Row.Elements[0], {0, c.left}, {0, c.right}, RowEnds(b.g, true));
        ExpectArcCap(b.caps.Row.Elements[1], {100, c.left}, {100, c.right}, {1, 0}, false);
    }
}

namespace {

bool Finite(const TMlElement& e) {
    const std::vector<double> v =
        e.IsArc ? std::vector<double>{e.Arc.cx, e.Arc.cy, e.Arc.r, e.Arc.sa, e.Arc.ea}
                : std::vector<double>{e.Line.x1, e.Line.y1, e.Line.x2, e.Line.y2};
    for (const double x : v) {
        if (!std::isfinite(x)) return false;
    }
    return true;
}

}  // namespace

TEST(MultiLineCaps, ExtremeCoordinatesGiveNoCapOrAFiniteOne) {
    // The path from -1e308 to 1e308: the rows' ends lie where the midpoint and the distance of
    // two ends overflow when taken as (a + b) / 2 and |a - b|.
    const Path extreme = {{-1e308, 0}, {1e308, 1}};
    const std::vector<RowSpec> rows = {{1, 5}, {2, -5}, {3, 12.5}};
    int capped = 0;
    for (const TCapKind start : {kNone, kLine, kArc}) {
        for (const TCapKind end : {kNone, kLine, kArc}) {
            SCOPED_TRACE(std::to_string(static_cast<int>(start)) + " " +
                         std::to_string(static_cast<int>(end)));
            const Built b = Build(Table(rows, start, end), extreme);
            for (const TMlElement& e : b.caps.Row.Elements) EXPECT_TRUE(Finite(e));
            const size_t n = (b.caps.Start ? 1u : 0u) + (b.caps.End ? 1u : 0u);
            EXPECT_EQ(b.caps.Row.Elements.size(), n);
            EXPECT_FALSE(start == kNone && b.caps.Start);
            EXPECT_FALSE(end == kNone && b.caps.End);
            capped += static_cast<int>(n);
            if (b.caps.End && end == kArc) {
                // The end cap bulges forwards about the midpoint of its ends, near x = 1e308.
                const TMlArc& a = b.caps.Row.Elements.back().Arc;
                EXPECT_GT(a.cx, 0.99e308);
                EXPECT_NEAR(a.r, 8.75, 1e-9);
                EXPECT_NEAR(std::fmod(a.ea - a.sa + 360.0, 360.0), 180.0, 1e-9);
            }
        }
    }
    EXPECT_GT(capped, 0);
}

TEST(MultiLineCaps, ACapNear1e307IsDrawnFinite) {
    // Ends 2e300 apart at coordinates near 1e307: their distance squared overflows, half of it
    // taken on the halves does not.
    const Path path = {{1e307, 1e307}, {1.6e307, 1.8e307}};  // direction (0.6, 0.8)
    const Built b = Build(Table({{1, 1e300}, {2, -1e300}}, kArc, kLine), path);
    ASSERT_TRUE(b.caps.Start);
    ASSERT_TRUE(b.caps.End);
    ASSERT_EQ(b.caps.Row.Elements.size(), 2u);
    const TMlArc& a = b.caps.Row.Elements[0].Arc;
    ASSERT_TRUE(Finite(b.caps.Row.Elements[0]));
    EXPECT_NEAR(a.r / 1e300, 1.0, 1e-6);
    EXPECT_NEAR(a.cx / 1e307, 1.0, 1e-12);
    EXPECT_NEAR(a.cy / 1e307, 1.0, 1e-12);
    // Counterclockwise from the left normal (-0.8, 0.6) to the right one (0.8, -0.6).
    const double left = std::atan2(0.6, -0.8) * 180 / std::numbers::pi;
    EXPECT_NEAR(a.sa, left, 1e-9);
    EXPECT_NEAR(a.ea, left + 180, 1e-9);
    const TMlLine& l = b.caps.Row.Elements[1].Line;
    ASSERT_TRUE(Finite(b.caps.Row.Elements[1]));
    // From the left end, 1e300 along (-0.8, 0.6) from the path's end, to the right one.
    EXPECT_NEAR(l.x1 / 1.6e307, 1.0, 1e-6);
    EXPECT_NEAR(l.y2 / 1.8e307, 1.0, 1e-6);
    EXPECT_NEAR((l.x2 - l.x1) / 1.6e300, 1.0, 1e-6);  // the ends' coordinates hold 16 digits
    EXPECT_NEAR((l.y1 - l.y2) / 1.2e300, 1.0, 1e-6);
}

TEST(MultiLineCaps, TheCapsReadTheEndsTheRowsCarry) {
    // A writer that drops every row's elements once it has sent them gets the same caps.
    const TLineTable t = Table({{2, 7, 20}, {5, -4, 20}, {8, 15, 20}}, kArc, kLine);
    for (const Path& path : {kStraight, kCorner, Path{{0, 0}, {30, 40}, {-50, 100}, {-60, 20}}}) {
        const auto pts = Points(path);
        const TMlGeometry whole =
            BuildMultiLine(t, IndicatedPoints(pts.data(), pts.size()), 1.0, 98);
        const TMlGeometry dropped =
            BuildMultiLine(t, IndicatedPoints(pts.data(), pts.size()), 1.0, 98,
                           TMlSink{nullptr, [](TMlRow& row) { row.Elements = {}; }, nullptr});
        for (const TMlRow& row : whole.Rows) {
            ASSERT_FALSE(row.Elements.empty());
            ASSERT_TRUE(row.Ends.Drawn && row.Ends.FirstKnown && row.Ends.LastKnown);
            const TMlLine& f = row.Elements.front().Line;
            const TMlLine& l = row.Elements.back().Line;
            EXPECT_EQ(row.Ends.First, (TPoint{f.x1, f.y1}));
            EXPECT_EQ(row.Ends.Last, (TPoint{l.x2, l.y2}));
            const double lf = std::hypot(f.x2 - f.x1, f.y2 - f.y1);
            const double ll = std::hypot(l.x2 - l.x1, l.y2 - l.y1);
            EXPECT_NEAR(row.Ends.FirstDir.x, (f.x2 - f.x1) / lf, 1e-12);
            EXPECT_NEAR(row.Ends.FirstDir.y, (f.y2 - f.y1) / lf, 1e-12);
            EXPECT_NEAR(row.Ends.LastDir.x, (l.x2 - l.x1) / ll, 1e-12);
            EXPECT_NEAR(row.Ends.LastDir.y, (l.y2 - l.y1) / ll, 1e-12);
        }
        const TMlCaps a = BuildCaps(whole, t.StartCap, t.EndCap);
        const TMlCaps b = BuildCaps(dropped, t.StartCap, t.EndCap);
        ASSERT_EQ(a.Row.Elements.size(), 2u);
        ASSERT_EQ(b.Row.Elements.size(), 2u);
        EXPECT_EQ(b.Row.Row, a.Row.Row);
        for (size_t i = 0; i < 2; ++i) {
            const TMlElement& x = a.Row.Elements[i];
            const TMlElement& y = b.Row.Elements[i];
            EXPECT_EQ(x.IsArc, y.IsArc);
            EXPECT_EQ(x.Line.x1, y.Line.x1);
            EXPECT_EQ(x.Line.y2, y.Line.y2);
            EXPECT_EQ(x.Arc.cx, y.Arc.cx);
            EXPECT_EQ(x.Arc.r, y.Arc.r);
            EXPECT_EQ(x.Arc.sa, y.Arc.sa);
        }
    }
    // A row whose every element is too small to draw has no ends.
    const auto same = Points({{5, 5}, {5, 5 + 1e-11}, {5, 5}});
    for (const TMlRow& row :
         BuildMultiLine(t, IndicatedPoints(same.data(), same.size()), 1.0, 98).Rows) {
        EXPECT_FALSE(row.Ends.Drawn);
        EXPECT_FALSE(row.Ends.FirstKnown);
        EXPECT_FALSE(row.Ends.LastKnown);
    }
}

// ---- The reply ----

namespace {

std::vector<std::string> Reply(const TLineTable& table, const Path& path, int maxSeg = 98) {
    TForm1 form;
    form.JG = std::make_unique<TJGdata>();
    form.JG->S_Init();
    form.LinN = 3;
    form.LinTbl[3] = table;
    for (size_t i = 0; i < path.size(); ++i) {
        TJwwIndPoint& p = form.JG->IPoints[i + 1];
        p.flg = true;
        p.x = path[i].first;
        p.y = path[i].second;
    }
    form.DrawMultiLine(maxSeg);
    std::vector<std::string> out;
    for (int32_t i = 0; i < form.JG->t_MemN; ++i) {
        out.push_back(U8(form.JG->t_Mem[static_cast<size_t>(i)]));
    }
    return out;
}

// A reply line of numbers, after an optional keyword, equal to want within 1e-9.
bool SameNumbers(const std::string& line, const std::vector<double>& want,
                 const std::string& keyword = "") {
    std::istringstream in(line);
    if (!keyword.empty()) {
        std::string k;
        if (!(in >> k) || k != keyword) return false;
    }
    for (const double w : want) {
        double v = 0;
        if (!(in >> v) || std::fabs(v - w) > 1e-9) return false;
    }
    std::string rest;
    return !(in >> rest);
}

}  // namespace

TEST(MultiLineCaps, ReplyWritesTheCapsAfterTheRowsInTheLeftRowsAttributes) {
    // Row 1 on the left (colour 2), row 2 on the right (colour 3): after the rows the writer
    // switches back to row 1's colour and line type for the caps.
    const std::vector<RowSpec> rows = {{1, 10, 0, false, 2}, {2, -10, 0, false, 3}};
    const std::vector<std::string> plain = Reply(Table(rows, kNone, kNone), kStraight);
    const std::vector<std::string> capped = Reply(Table(rows, kLine, kArc), kStraight);
    ASSERT_EQ(plain.size(), 6u);
    ASSERT_EQ(capped.size(), plain.size() + 4);
    EXPECT_EQ(std::vector<std::string>(capped.begin(), capped.begin() + 6), plain);
    EXPECT_EQ(capped[6], plain[0]);  // row 1's colour
    EXPECT_EQ(capped[7], plain[1]);  // row 1's line type
    EXPECT_TRUE(SameNumbers(capped[8], {0, 10, 0, -10})) << capped[8];
    EXPECT_TRUE(SameNumbers(capped[9], {100, 0, 10, 270, 90, 1, 0}, "ci")) << capped[9];

    // The left row last: its attributes are in force, so the caps follow the rows at once.
    const std::vector<RowSpec> swapped = {{1, -10, 0, false, 3}, {2, 10, 0, false, 2}};
    const std::vector<std::string> after = Reply(Table(swapped, kArc, kNone), kStraight);
    ASSERT_EQ(after.size(), 7u);
    EXPECT_TRUE(SameNumbers(after[6], {0, 0, 10, 90, 270, 1, 0}, "ci")) << after[6];

    // Mode 1 draws one segment and caps it.
    const std::vector<std::string> one =
        Reply(Table(rows, kLine, kLine), {{0, 0}, {100, 0}, {100, 100}}, 1);
    ASSERT_EQ(one.size(), 10u);
    EXPECT_TRUE(SameNumbers(one[9], {100, 10, 100, -10})) << one[9];

    // Where there is nothing to cap the reply is the one without caps, byte for byte.
    for (const Path& path : {kSquare, Path{{1, 1}}}) {
        EXPECT_EQ(Reply(Table(rows, kArc, kLine), path), Reply(Table(rows, kNone, kNone), path));
    }
    EXPECT_EQ(Reply(Table({{1, 0}}, kArc, kArc), kCorner),
              Reply(Table({{1, 0}}, kNone, kNone), kCorner));
}
