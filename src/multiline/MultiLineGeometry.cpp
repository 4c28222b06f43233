// The multi-line construction's steps: up to ten lines parallel to the path through the
// indicated points, each at its row's interval, with the corners rounded by arcs of the row's
// radii.
//
// Three guards keep unusable geometry out of the result: base segments that nearly double back
// have offset lines that count as parallel (their corner would lie absurdly far away), a corner
// whose arc does not fit on its segments stays sharp, and no line or arc with a number that is
// not finite is kept.
#include "multiline/MultiLineGeometry.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <initializer_list>

#include "util/HostLimits.h"
#include "util/MyFunc.h"

namespace {

// Two base segments whose turn lies within this many radians of a half turn nearly double back:
// their offset lines count as parallel.
constexpr double kReversalBand = 0.001;

// Slack of the corner distance limit per unit of the base vertex's coordinates: the rounding of
// the lines' intersection grows with them, and a vertex of an ordinary path must never be taken
// for one beyond the limit.
constexpr double kLimitSlack = 1e-9;

// Turn from the direction a0 -> a1 to the direction b0 -> b1, in degrees, 0 <= turn < 360
// (below 180 a left turn, 180 or more a right turn).
double TurnDeg(const TPoint& a0, const TPoint& a1, const TPoint& b0, const TPoint& b1) {
    double turn =
        VectorAngleDeg(b1.x - b0.x, b1.y - b0.y) - VectorAngleDeg(a1.x - a0.x, a1.y - a0.y);
    if (turn < 0.0) turn = turn + 360.0;
    return turn;
}

// The plain offset of the base segment p -> q by k along its left normal.
void OffsetSegment(const TPoint& p, const TPoint& q, double k, TPoint& s, TPoint& e) {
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
bool NearlyReverses(const TPoint& a, const TPoint& b, const TPoint& c, const TPoint& d) {
    double turn = VectorAngle(d.x - c.x, d.y - c.y) - VectorAngle(b.x - a.x, b.y - a.y);
    if (turn < 0.0) turn = turn + 2.0 * kPi;
    return std::fabs(turn - kPi) <= kReversalBand;
}

// True when the corner (px, py) of the offset lines at interval k lies no farther from its base
// vertex p than a corner that just escapes the near-reversal rule: |k| / sin(half the band),
// about 2000 |k|. Micro segments and the rounding of nearly parallel lines can put the
// intersection much farther away; such a corner counts as parallel, as a near reversal does.
bool WithinCornerLimit(const TPoint& p, double k, double px, double py) {
    const double limit = std::fabs(k) / SinOf(kReversalBand / 2.0) +
                         kLimitSlack * (1.0 + std::fabs(p.x) + std::fabs(p.y));
    // A corner that is not a number stays as it is: the elements ending there are left out.
    return !(PointDistance(p.x, p.y, px, py) > limit);
}

// Where the offset start s of the base segment leaving base point i is joined to the offset line
// of the base segment arriving at i (from base point `before`): their intersection, or nothing
// (false) when the two base segments nearly reverse, their offset lines are parallel, or they
// meet beyond the corner distance limit.
bool JoinCorner(const TMlBasePath& base, size_t before, size_t i, double k, TPoint& s,
                const TPoint& e) {
    const std::vector<TPoint>& P = base.P;
    if (NearlyReverses(P[before], P[i], P[i], P[i + 1])) return false;
    TPoint ps;
    TPoint pe;
    OffsetSegment(P[before], P[i], k, ps, pe);
    double px = 0.0;
    double py = 0.0;
    if (IntersectLines(s.x, s.y, e.x, e.y, ps.x, ps.y, pe.x, pe.y, px, py) == 0) return false;
    if (!WithinCornerLimit(P[i], k, px, py)) return false;
    s.x = px;
    s.y = py;
    return true;
}

// The fillet of radius r between the segment q0 -> q1 and the segment a -> b that follows it,
// placed inside the turn: on the side of a -> b where the midpoint of q0 and b lies (a midpoint
// on the line counts as the left side).
TMlFillet CornerFillet(const TPoint& q0, const TPoint& q1, const TPoint& a, const TPoint& b,
                       double r) {
    TMlFillet f;
    const double mx = (q0.x + b.x) / 2.0;
    const double my = (q0.y + b.y) / 2.0;
    const int side = PointSide(a.x, a.y, b.x, b.y, mx, my) < 0 ? 1 : 0;
    f.found = FilletCorner(side, side, r, q0.x, q0.y, q1.x, q1.y, a.x, a.y, b.x, b.y, f.cx, f.cy,
                           f.t1x, f.t1y, f.t2x, f.t2y);
    return f;
}

// The arc of a kept corner as the segment before it, already trimmed at its own start corner
// (a -> b), meets the segment after it (q0 -> q1): the fillet on the side of a -> b where the
// midpoint of a and q1 lies. The reply has always drawn the arc and cut the segment's end from
// this second computation rather than from the corner's fillet: the two agree to about the last
// written digit, and replies stay byte for byte what they were.
TMlFillet ArcFillet(const TPoint& a, const TPoint& b, const TPoint& q0, const TPoint& q1,
                    double r) {
    TMlFillet f;
    const double mx = (a.x + q1.x) / 2.0;
    const double my = (a.y + q1.y) / 2.0;
    const int side = PointSide(a.x, a.y, b.x, b.y, mx, my) < 0 ? 1 : 0;
    f.found = FilletCorner(side, side, r, a.x, a.y, b.x, b.y, q0.x, q0.y, q1.x, q1.y, f.cx, f.cy,
                           f.t1x, f.t1y, f.t2x, f.t2y);
    return f;
}

// True when the point lies on the segment p -> q: no farther from either end than the
// segment's length (with kEqualTolerance as slack). False for a point that is not finite.
bool OnSegment(double x, double y, const TPoint& p, const TPoint& q) {
    const double reach = PointDistance(p.x, p.y, q.x, q.y) + kEqualTolerance;
    return PointDistance(x, y, p.x, p.y) <= reach && PointDistance(x, y, q.x, q.y) <= reach;
}

bool AllFinite(std::initializer_list<double> values) {
    for (double v : values) {
        if (!std::isfinite(v)) return false;
    }
    return true;
}

// The arc of a kept fillet: counterclockwise over less than 180 degrees (exactly 180 when the
// tangent points are opposite).
TMlArc FilletArc(const TMlFillet& f, double r) {
    TMlArc arc;
    arc.cx = f.cx;
    arc.cy = f.cy;
    arc.r = r;
    arc.sa = VectorAngleDeg(f.t1x - f.cx, f.t1y - f.cy);
    arc.ea = VectorAngleDeg(f.t2x - f.cx, f.t2y - f.cy);
    double d = arc.ea - arc.sa;
    if (d < 0.0) d = d + 360.0;
    if (d >= 180.0) ExchangeFloat(arc.sa, arc.ea);
    return arc;
}

}  // namespace

TMlBasePath BasePoints(const TJwwIndPoint* points, size_t slots, int maxSeg) {
    TMlBasePath base;
    if (points == nullptr) return base;
    // The point slots end at index 99; a larger maxSeg simply runs to the end of the slots.
    const int64_t maxPoints = static_cast<int64_t>(maxSeg) + 1;
    for (int64_t i = 1; i <= maxPoints && i < static_cast<int64_t>(slots); ++i) {
        const TJwwIndPoint& p = points[static_cast<size_t>(i)];
        if (!p.flg) break;
        // A point clicked twice: the segment between the two would have no direction.
        if (!base.P.empty() && std::fabs(p.x - base.P.back().x) < kEqualTolerance &&
            std::fabs(p.y - base.P.back().y) < kEqualTolerance) {
            continue;
        }
        base.P.push_back({p.x, p.y});
    }
    const std::vector<TPoint>& P = base.P;
    base.Closed = P.size() > 3 && std::fabs(P.back().x - P.front().x) <= kEqualTolerance &&
                  std::fabs(P.back().y - P.front().y) <= kEqualTolerance;
    return base;
}

int TMlOffsetPath::StartCorner(int s) const {
    if (Closed) return s;
    return s > 0 ? s : -1;
}

int TMlOffsetPath::EndCorner(int s) const {
    if (s + 1 < Segments()) return s + 1;
    return Closed ? 0 : -1;
}

std::vector<int> TMlOffsetPath::Corners() const {
    std::vector<int> corners;
    for (int k = 1; k < Segments(); ++k) corners.push_back(k);
    if (Closed && Segments() > 0) corners.push_back(0);
    return corners;
}

TMlOffsetPath OffsetVertices(const TMlBasePath& base, double k) {
    TMlOffsetPath path;
    path.Closed = base.Closed;
    const size_t n = base.P.size();
    if (n < 2) {
        path.V.assign(1, TPoint{});  // nothing to draw
    } else {
        TPoint s;
        TPoint e;
        bool closingCornerFound = false;
        for (size_t i = 0; i + 1 < n; ++i) {
            OffsetSegment(base.P[i], base.P[i + 1], k, s, e);
            // The base segment arriving at point i; for a closed path the closing segment
            // arrives at the first point.
            if (i > 0) {
                JoinCorner(base, i - 1, i, k, s, e);
            } else if (base.Closed) {
                closingCornerFound = JoinCorner(base, n - 2, 0, k, s, e);
            }
            path.V.push_back(s);
        }
        // The last vertex is the offset end of the last segment. A closed outline whose closing
        // corner was found ends at that corner (the first vertex), so that its last line runs
        // into the corner whether or not the corner is rounded.
        path.V.push_back(base.Closed && closingCornerFound ? path.V.front() : e);
    }
    path.Radius.assign(path.V.size(), 0.0);
    path.Rounded.assign(path.V.size(), false);
    path.Fillet.assign(path.V.size(), TMlFillet{});
    return path;
}

void AssignCornerRadii(TMlOffsetPath& path, double r1, double r2) {
    const std::vector<TPoint>& V = path.V;
    bool ref = false;
    for (int c : path.Corners()) {
        const TPoint& before = V[static_cast<size_t>(path.SegmentBefore(c))];
        const TPoint& at = V[static_cast<size_t>(c)];
        const TPoint& after = V[static_cast<size_t>(c + 1)];
        const bool right = TurnDeg(before, at, at, after) >= 180.0;
        if (c == 1) ref = right;
        path.Radius[static_cast<size_t>(c)] = (c == 1 || right == ref) ? r1 : r2;
    }
}

void ChargeCorners(TMlOffsetPath& path) {
    const std::vector<TPoint>& V = path.V;
    std::vector<double> len;
    for (int s = 0; s < path.Segments(); ++s) {
        const TPoint& a = V[static_cast<size_t>(s)];
        const TPoint& b = V[static_cast<size_t>(s + 1)];
        len.push_back(PointDistance(a.x, a.y, b.x, b.y));
    }
    for (int c : path.Corners()) {
        const double r = path.Radius[static_cast<size_t>(c)];
        double& before = len[static_cast<size_t>(path.SegmentBefore(c))];
        double& after = len[static_cast<size_t>(path.SegmentAfter(c))];
        if (r + kEqualTolerance < before && r + kEqualTolerance < after) {
            path.Rounded[static_cast<size_t>(c)] = true;
            before = before - r;
            after = after - r;
        }
    }
}

void KeepArcsThatFit(TMlOffsetPath& path) {
    const std::vector<TPoint>& V = path.V;
    for (int c : path.Corners()) {
        const size_t at = static_cast<size_t>(c);
        if (!path.Rounded[at]) continue;
        // At a sharp turn the tangent points lie radius * cot(half the corner angle) from the
        // corner, and a negative radius puts them beyond it; such a corner stays sharp.
        const size_t b = static_cast<size_t>(path.SegmentBefore(c));
        const TMlFillet f = CornerFillet(V[b], V[b + 1], V[at], V[at + 1], path.Radius[at]);
        if (f.found && OnSegment(f.t1x, f.t1y, V[b], V[b + 1]) &&
            OnSegment(f.t2x, f.t2y, V[at], V[at + 1])) {
            path.Fillet[at] = f;
        } else {
            path.Rounded[at] = false;
        }
    }
}

void SharpenCrossingCorners(TMlOffsetPath& path) {
    for (int s = 0; s < path.Segments(); ++s) {
        const int sc = path.StartCorner(s);
        const int ec = path.EndCorner(s);
        if (sc < 0 || ec < 0 || sc == ec) continue;
        if (!path.Rounded[static_cast<size_t>(sc)] || !path.Rounded[static_cast<size_t>(ec)]) {
            continue;
        }
        // The start corner's arc leaves the segment at t2, the end corner's arc joins it at t1;
        // t1 lying behind t2 in the segment's direction means the two arcs overlap.
        const TPoint& a = path.V[static_cast<size_t>(s)];
        const TPoint& b = path.V[static_cast<size_t>(s + 1)];
        const TMlFillet& start = path.Fillet[static_cast<size_t>(sc)];
        const TMlFillet& end = path.Fillet[static_cast<size_t>(ec)];
        const double length = PointDistance(a.x, a.y, b.x, b.y);
        const double along =
            ((end.t1x - start.t2x) * (b.x - a.x) + (end.t1y - start.t2y) * (b.y - a.y)) / length;
        if (along < -kEqualTolerance) path.Rounded[static_cast<size_t>(ec)] = false;
    }
}

std::vector<TMlElement> RowElements(const TMlOffsetPath& path) {
    // At most a line and an arc for each segment.
    std::vector<TMlElement> out;
    out.reserve(2 * static_cast<size_t>(std::max(path.Segments(), 0)));
    for (int s = 0; s < path.Segments(); ++s) {
        TPoint a = path.V[static_cast<size_t>(s)];
        TPoint b = path.V[static_cast<size_t>(s + 1)];
        const int sc = path.StartCorner(s);
        if (sc >= 0 && path.Rounded[static_cast<size_t>(sc)]) {
            const TMlFillet& f = path.Fillet[static_cast<size_t>(sc)];
            a = {f.t2x, f.t2y};
        }
        const int ec = path.EndCorner(s);
        TMlFillet end;  // the arc of the corner at b, when that corner is rounded
        if (ec >= 0 && path.Rounded[static_cast<size_t>(ec)]) {
            const int after = path.SegmentAfter(ec);
            end = ArcFillet(a, b, path.V[static_cast<size_t>(after)],
                            path.V[static_cast<size_t>(after + 1)],
                            path.Radius[static_cast<size_t>(ec)]);
            if (end.found) b = {end.t1x, end.t1y};
        }
        // Huge coordinates or lengths can overflow to infinity or NaN: such an element is left
        // out and the rest of the row is drawn.
        if (AllFinite({a.x, a.y, b.x, b.y})) {
            TMlElement line;
            line.Line = {a.x, a.y, b.x, b.y};
            out.push_back(line);
        }
        if (end.found) {
            const TMlArc arc = FilletArc(end, path.Radius[static_cast<size_t>(ec)]);
            if (AllFinite({arc.cx, arc.cy, arc.r, arc.sa, arc.ea})) {
                TMlElement e;
                e.IsArc = true;
                e.Arc = arc;
                out.push_back(e);
            }
        }
    }
    return out;
}

namespace {

// The unit direction from a to b, for two finite points that differ: the difference is taken
// of the halves and scaled by its larger component first, so that it never overflows.
TPoint UnitDirection(const TPoint& a, const TPoint& b) {
    const TPoint half = 0.5 * b - 0.5 * a;
    const double larger = std::max(std::fabs(half.x), std::fabs(half.y));
    const TPoint d = (1.0 / larger) * half;
    return (1.0 / std::sqrt(d.x * d.x + d.y * d.y)) * d;
}

TMlRowEnds RowEnds(const std::vector<TMlElement>& elements) {
    TMlRowEnds ends;
    const auto first = std::find_if(elements.begin(), elements.end(), WriterDraws);
    if (first == elements.end()) return ends;
    ends.Drawn = true;
    const auto last = std::find_if(elements.rbegin(), elements.rend(), WriterDraws);
    if (!first->IsArc) {
        const TMlLine& l = first->Line;
        ends.FirstKnown = true;
        ends.First = {l.x1, l.y1};
        ends.FirstDir = UnitDirection(ends.First, {l.x2, l.y2});
    }
    if (!last->IsArc) {
        const TMlLine& l = last->Line;
        ends.LastKnown = true;
        ends.Last = {l.x2, l.y2};
        ends.LastDir = UnitDirection({l.x1, l.y1}, ends.Last);
    }
    return ends;
}

}  // namespace

TMlGeometry BuildMultiLine(const TLineTable& table, const TJwwIndPoint* points, size_t slots,
                           double scale, int maxSeg) {
    return BuildMultiLine(table, points, slots, scale, maxSeg, nullptr);
}

TMlGeometry BuildMultiLine(const TLineTable& table, const TJwwIndPoint* points, size_t slots,
                           double scale, int maxSeg, const std::function<void(TMlRow&)>& onRow) {
    TMlGeometry g;
    const TMlBasePath base = BasePoints(points, slots, maxSeg);
    g.Closed = base.Closed;
    for (int j = 1; j <= kRowCount; ++j) {
        const TLineItem& item = table.pa[static_cast<size_t>(j)];
        if (!item.Flg) continue;
        TMlRow row;
        row.Row = j;
        row.Col = item.Col;
        row.Ltp = item.Ltp;
        row.Wid = item.Wid;
        // Lengths, in drawing-size millimetres when the row says so.
        row.Kankaku = item.Zusun ? item.Kankaku * scale : item.Kankaku;
        row.MaruR = item.Zusun ? item.MaruR * scale : item.MaruR;
        row.GyakuR = item.Zusun ? item.GyakuR * scale : item.GyakuR;

        TMlOffsetPath path = OffsetVertices(base, row.Kankaku);
        AssignCornerRadii(path, row.MaruR, row.GyakuR);
        ChargeCorners(path);
        KeepArcsThatFit(path);
        SharpenCrossingCorners(path);
        row.Elements = RowElements(path);
        row.Ends = RowEnds(row.Elements);
        if (onRow) onRow(row);
        g.Rows.push_back(std::move(row));
    }
    return g;
}

TMlGeometry BuildMultiLine(const TLineTable& table, const TJwwIndPoint* points, double scale,
                           int maxSeg) {
    return BuildMultiLine(table, points, points ? kIPointSlots : 0, scale, maxSeg);
}

int CountBasePoints(const TJwwIndPoint* points, size_t slots, int maxSeg) {
    return static_cast<int>(BasePoints(points, slots, maxSeg).P.size());
}

int CountBasePoints(const TJwwIndPoint* points, int maxSeg) {
    return CountBasePoints(points, points ? kIPointSlots : 0, maxSeg);
}

bool WriterDraws(const TMlElement& e) {
    if (e.IsArc) return e.Arc.r > kEqualTolerance;
    const TMlLine& l = e.Line;
    return !(std::fabs(l.x2 - l.x1) < kEqualTolerance && std::fabs(l.y2 - l.y1) < kEqualTolerance);
}
