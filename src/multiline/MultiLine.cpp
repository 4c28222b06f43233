// The multi-line construction: up to ten lines parallel to the path through the indicated
// points, each at its row's interval, with the corners rounded by arcs of the row's radii.
//
// The base path is the chain of indicated points 1, 2, 3, ... up to the first unset one. For
// every row of the current line table that is drawn, the path is offset by the row's interval,
// the corners of the offset path get their radii (the first corner's turn is the reference:
// corners turning the same way take the rounding radius, the others the reverse-direction
// radius), each corner that leaves room on both neighbouring segments and whose arc fits between
// their ends is rounded, and the segments and arcs are appended to the reply through the writer.
//
// Three guards keep unusable geometry out of the reply: base segments that nearly double back
// have offset lines that count as parallel (their corner would lie absurdly far away), a corner
// whose arc does not fit on its segments stays sharp, and no line or arc with a number that is
// not finite is written.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <numbers>
#include <vector>

#include "exchange/JwwGaibu.h"
#include "multiline/Form.h"
#include "settings/LineTables.h"
#include "util/MyFunc.h"

namespace {

constexpr double kHalfPi = std::numbers::pi / 2.0;
constexpr double kPi = std::numbers::pi;

// Two base segments whose turn lies within this many radians of a half turn nearly double back:
// their offset lines count as parallel.
constexpr double kReversalBand = 0.001;

// Slack for a tangent point at the very end of its segment.
constexpr double kFitSlack = 1e-10;

// One vertex of an offset path.
struct TCrossPoint {
    double x = 0.0;
    double y = 0.0;
};

// Mark bits of an offset segment.
constexpr int kStartRounded = 1;
constexpr int kEndRounded = 2;

// Turn from the direction a to the direction b, in degrees, 0 <= turn < 360 (below 180 a left
// turn, 180 or more a right turn).
double TurnDeg(const TCrossPoint& a0, const TCrossPoint& a1, const TCrossPoint& b0,
               const TCrossPoint& b1) {
    double turn =
        VectorAngleDeg(b1.x - b0.x, b1.y - b0.y) - VectorAngleDeg(a1.x - a0.x, a1.y - a0.y);
    if (turn < 0.0) turn = turn + 360.0;
    return turn;
}

// The plain offset of the base segment p -> q by k along its left normal.
void OffsetSegment(const TJwwIndPoint& p, const TJwwIndPoint& q, double k, TCrossPoint& s,
                   TCrossPoint& e) {
    const double theta = VectorAngle(q.x - p.x, q.y - p.y);
    const double ux = CosOf(theta + kHalfPi);
    const double uy = SinOf(theta + kHalfPi);
    s.x = p.x + k * ux;
    s.y = p.y + k * uy;
    e.x = q.x + k * ux;
    e.y = q.y + k * uy;
}

// True when the base segment c -> d turns back on the base segment a -> b within kReversalBand
// of a half turn (the difference of their directions taken in 0 ... 2 pi).
bool NearlyReverses(const TJwwIndPoint& a, const TJwwIndPoint& b, const TJwwIndPoint& c,
                    const TJwwIndPoint& d) {
    double turn = VectorAngle(d.x - c.x, d.y - c.y) - VectorAngle(b.x - a.x, b.y - a.y);
    if (turn < 0.0) turn = turn + 2.0 * kPi;
    return std::fabs(turn - kPi) <= kReversalBand;
}

// A corner's fillet: centre, tangent point on the segment before the corner (t1) and on the
// segment after it (t2); found is false when no fillet could be built.
struct TFillet {
    double cx = 0.0;
    double cy = 0.0;
    double t1x = 0.0;
    double t1y = 0.0;
    double t2x = 0.0;
    double t2y = 0.0;
    bool found = false;
};

// The fillet of radius r between the segment q0 -> q1 and the segment a -> b that follows it,
// placed inside the turn: on the side of a -> b where the midpoint of q0 and b lies (a midpoint
// on the line counts as the left side).
TFillet StartFillet(const TCrossPoint& q0, const TCrossPoint& q1, const TCrossPoint& a,
                    const TCrossPoint& b, double r) {
    TFillet f;
    const double mx = (q0.x + b.x) / 2.0;
    const double my = (q0.y + b.y) / 2.0;
    const int side = PointSide(a.x, a.y, b.x, b.y, mx, my) < 0 ? 1 : 0;
    f.found = FilletCorner(side, side, r, q0.x, q0.y, q1.x, q1.y, a.x, a.y, b.x, b.y, f.cx, f.cy,
                           f.t1x, f.t1y, f.t2x, f.t2y);
    return f;
}

// True when the point lies on the segment p -> q: no farther from either end than the
// segment's length (with kFitSlack). False for a point that is not finite.
bool OnSegment(double x, double y, const TCrossPoint& p, const TCrossPoint& q) {
    const double reach = PointDistance(p.x, p.y, q.x, q.y) + kFitSlack;
    return PointDistance(x, y, p.x, p.y) <= reach && PointDistance(x, y, q.x, q.y) <= reach;
}

bool AllFinite(std::initializer_list<double> values) {
    for (double v : values) {
        if (!std::isfinite(v)) return false;
    }
    return true;
}

}  // namespace

void TForm1::DrawMultiLine(int MaxSeg) {
    if (!JG) return;
    TJGdata& jg = *JG;

    // Base points P[1..N]: the consecutive set points from 1, at most MaxSeg + 1 of them. The
    // point slots end at index 99; a larger MaxSeg simply runs to the end of the slots.
    const int64_t maxPoints = static_cast<int64_t>(MaxSeg) + 1;
    const int64_t slots = static_cast<int64_t>(jg.IPoints.size());
    int n = 0;
    for (int64_t i = 1; i <= maxPoints && i < slots; ++i) {
        if (!jg.IPoints[static_cast<size_t>(i)].flg) break;
        ++n;
    }
    const std::vector<TJwwIndPoint>& points = jg.IPoints;
    auto P = [&points](int i) -> const TJwwIndPoint& { return points[static_cast<size_t>(i)]; };

    // A path of more than three points whose last point is its first closes on itself.
    const bool closed =
        n > 3 && std::fabs(P(n).x - P(1).x) <= 1e-10 && std::fabs(P(n).y - P(1).y) <= 1e-10;

    // Working lists, shared by all rows of this call.
    const size_t un = static_cast<size_t>(n);
    std::vector<TCrossPoint> v(un + 1);
    std::vector<double> len(un + 1, 0.0);
    std::vector<int> mark(un + 1, 0);
    std::vector<double> rad(un + 2, 0.0);
    auto V = [&v](int k) -> TCrossPoint& { return v[static_cast<size_t>(k)]; };
    auto Len = [&len](int k) -> double& { return len[static_cast<size_t>(k)]; };
    auto Mark = [&mark](int k) -> int& { return mark[static_cast<size_t>(k)]; };
    auto Rad = [&rad](int k) -> double& { return rad[static_cast<size_t>(k)]; };

    // A current table number outside 1..40 draws table 1.
    const int tableNo = (LinN >= 1 && LinN <= kTableCount) ? LinN : 1;
    const TLineTable& table = LinTbl[static_cast<size_t>(tableNo)];

    // Scale of the current layer group; a layer group number outside 0..15 counts as scale 1.
    const double scale = (jg.CurLGrp >= 0 && jg.CurLGrp < static_cast<int32_t>(jg.LGrpScale.size()))
                             ? jg.LGrpScale[static_cast<size_t>(jg.CurLGrp)]
                             : 1.0;

    for (int j = 1; j <= kRowCount; ++j) {
        const TLineItem& row = table.pa[static_cast<size_t>(j)];
        if (!row.Flg) continue;

        // Lengths, in drawing-size millimetres when the row says so.
        double k = row.Kankaku;
        double r1 = row.MaruR;
        double r2 = row.GyakuR;
        if (row.Zusun) {
            k = k * scale;
            r1 = r1 * scale;
            r2 = r2 * scale;
        }

        // Attributes, for every drawn row even when the path is too short to draw.
        jg.S_Col(row.Col, 1);
        jg.S_Ltp(row.Ltp, 1);
        jg.S_Wid(row.Wid);

        // Offset vertices: each segment's offset start, moved to the corner where it meets the
        // previous segment's offset line (for a closed path the first segment meets the last).
        int h = 0;
        TCrossPoint s;
        TCrossPoint e;
        bool closingCornerFound = false;
        for (int i = 1; i <= n - 1; ++i) {
            OffsetSegment(P(i), P(i + 1), k, s, e);
            // The previous base segment; for a closed path the first one follows the last.
            const int prev = i > 1 ? i - 1 : n - 1;
            const int prevEnd = i > 1 ? i : 1;
            if ((i > 1 || closed) && !NearlyReverses(P(prev), P(prevEnd), P(i), P(i + 1))) {
                TCrossPoint ps;
                TCrossPoint pe;
                OffsetSegment(P(prev), P(prevEnd), k, ps, pe);
                double px = 0.0;
                double py = 0.0;
                if (IntersectLines(s.x, s.y, e.x, e.y, ps.x, ps.y, pe.x, pe.y, px, py) != 0) {
                    s.x = px;
                    s.y = py;
                    if (i == 1) closingCornerFound = true;
                }
            }
            V(h++) = s;
        }
        // The last vertex is the offset end of the last segment. A closed outline whose closing
        // corner was found ends at that corner (the first vertex), so that its last line runs
        // into the corner whether or not the corner is rounded.
        if (closed && closingCornerFound) {
            V(h++) = V(0);
        } else {
            V(h++) = e;
        }

        // Corner radii. The first corner takes the rounding radius and sets the reference turn;
        // later corners take it when they turn the same way, else the reverse-direction radius.
        bool ref = false;
        for (int c = 1; c <= h - 2; ++c) {
            const bool right = TurnDeg(V(c - 1), V(c), V(c), V(c + 1)) >= 180.0;
            if (c == 1) {
                ref = right;
                Rad(c) = r1;
            } else {
                Rad(c) = (right == ref) ? r1 : r2;
            }
        }
        if (closed) {
            const bool right = TurnDeg(V(h - 2), V(0), V(0), V(1)) >= 180.0;
            Rad(0) = (right == ref) ? r1 : r2;
            Rad(h - 1) = Rad(0);
        }

        // Remaining lengths and marks.
        for (int sg = 0; sg <= h - 2; ++sg) {
            Len(sg) = PointDistance(V(sg).x, V(sg).y, V(sg + 1).x, V(sg + 1).y);
            Mark(sg) = 0;
        }

        // A corner is rounded when its radius fits into what is left of both neighbouring
        // segments; it is charged against both. The closing corner comes last.
        for (int c = 1; c <= h - 2; ++c) {
            if (Rad(c) + 1e-10 < Len(c - 1) && Rad(c) + 1e-10 < Len(c)) {
                Mark(c - 1) |= kEndRounded;
                Len(c - 1) = Len(c - 1) - Rad(c);
                Mark(c) |= kStartRounded;
                Len(c) = Len(c) - Rad(c);
            }
        }
        if (closed) {
            if (Rad(0) + 1e-10 < Len(h - 2) && Rad(0) + 1e-10 < Len(0)) {
                Mark(h - 2) |= kEndRounded;
                Len(h - 2) = Len(h - 2) - Rad(0);
                Mark(0) |= kStartRounded;
                Len(0) = Len(0) - Rad(0);
            }
        }

        // A rounded corner keeps its marks only when its arc fits: the fillet, built as for the
        // start of the segment after the corner, must exist and touch both segments between
        // their ends. At a sharp turn the tangent points lie radius * cot(half the corner
        // angle) from the corner, and a negative radius puts them beyond it; such a corner
        // stays sharp. The segment before the start of segment 0 is the last one (closed path).
        for (int sg = 0; sg <= h - 2; ++sg) {
            if ((Mark(sg) & kStartRounded) == 0) continue;
            const int before = sg > 0 ? sg - 1 : h - 2;
            const TCrossPoint& q0 = V(before);
            const TCrossPoint& q1 = V(before + 1);
            const TFillet f = StartFillet(q0, q1, V(sg), V(sg + 1), Rad(sg));
            if (!f.found || !OnSegment(f.t1x, f.t1y, q0, q1) ||
                !OnSegment(f.t2x, f.t2y, V(sg), V(sg + 1))) {
                Mark(sg) &= ~kStartRounded;
                Mark(before) &= ~kEndRounded;
            }
        }

        // Output: each segment trimmed at its rounded corners, followed by its end arc. The
        // fillet centre goes to the side of the chord's midpoint, that is inside the turn.
        for (int sg = 0; sg <= h - 2; ++sg) {
            TCrossPoint a = V(sg);
            TCrossPoint b = V(sg + 1);

            if ((Mark(sg) & kStartRounded) != 0) {
                const int before = sg > 0 ? sg - 1 : h - 2;
                const TFillet f = StartFillet(V(before), V(before + 1), a, b, Rad(sg));
                if (f.found) {
                    a.x = f.t2x;
                    a.y = f.t2y;
                }
            }

            TFillet end;  // the fillet of the corner at b, when that corner is rounded

            if ((Mark(sg) & kEndRounded) != 0) {
                const TCrossPoint q0 = sg < h - 2 ? V(sg + 1) : V(0);
                const TCrossPoint q1 = sg < h - 2 ? V(sg + 2) : V(1);
                const double mx = (a.x + q1.x) / 2.0;
                const double my = (a.y + q1.y) / 2.0;
                const int side = PointSide(a.x, a.y, b.x, b.y, mx, my) < 0 ? 1 : 0;
                end.found =
                    FilletCorner(side, side, Rad(sg + 1), a.x, a.y, b.x, b.y, q0.x, q0.y, q1.x,
                                 q1.y, end.cx, end.cy, end.t1x, end.t1y, end.t2x, end.t2y);
                if (end.found) {
                    b.x = end.t1x;
                    b.y = end.t1y;
                }
            }

            // Huge coordinates or lengths can overflow to infinity or NaN: such an element is
            // left out and the rest of the row is drawn.
            if (AllFinite({a.x, a.y, b.x, b.y})) jg.S_Line(a.x, a.y, b.x, b.y);

            if (end.found) {
                // Counterclockwise over less than 180 degrees (exactly 180 when the tangent
                // points are opposite).
                double sa = VectorAngleDeg(end.t1x - end.cx, end.t1y - end.cy);
                double ea = VectorAngleDeg(end.t2x - end.cx, end.t2y - end.cy);
                double d = ea - sa;
                if (d < 0.0) d = d + 360.0;
                if (d >= 180.0) ExchangeFloat(sa, ea);
                if (AllFinite({end.cx, end.cy, Rad(sg + 1), sa, ea})) {
                    jg.S_Arc(end.cx, end.cy, Rad(sg + 1), sa, ea, 1, 0);
                }
            }
        }
    }
}
