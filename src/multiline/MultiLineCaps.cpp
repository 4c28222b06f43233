// The caps of a line table, built on the rows of the construction's geometry.
#include "multiline/MultiLineCaps.h"

#include <cmath>
#include <optional>

#include "util/MyFunc.h"
#include "util/Point.h"

namespace {

// A row's end at one end of the path, as the row carries it, with the direction of travel there.
struct TRowEnd {
    const TMlRow* row = nullptr;
    TPoint at;
    TPoint dir;
};

std::optional<TRowEnd> RowEnd(const TMlRow& row, bool atStart) {
    const TMlRowEnds& e = row.Ends;
    if (atStart ? !e.FirstKnown : !e.LastKnown) return std::nullopt;
    return TRowEnd{&row, atStart ? e.First : e.Last, atStart ? e.FirstDir : e.LastDir};
}

// True when row a lies farther from the path than row b: a larger interval in size; of two at
// the same distance, the one on the left (a positive interval).
bool Farther(const TMlRow& a, const TMlRow& b) {
    const double da = std::fabs(a.Kankaku);
    const double db = std::fabs(b.Kankaku);
    if (da != db) return da > db;
    return a.Kankaku > b.Kankaku;
}

// The rows at one end that the cap reads: the outermost on the left (largest interval) and on
// the right (smallest interval), each the first in row order on a tie, and the one farthest from
// the path (the cap's look), with their ends.
struct TOuterEnds {
    TRowEnd left;
    TRowEnd right;
    const TMlRow* look = nullptr;
};

std::optional<TOuterEnds> OuterEnds(const TMlGeometry& g, bool atStart) {
    TOuterEnds o;
    for (const TMlRow& row : g.Rows) {
        const std::optional<TRowEnd> p = RowEnd(row, atStart);
        if (!p) continue;
        if (!o.left.row || row.Kankaku > o.left.row->Kankaku) o.left = *p;
        if (!o.right.row || row.Kankaku < o.right.row->Kankaku) o.right = *p;
        if (!o.look || Farther(row, *o.look)) o.look = &row;
    }
    if (!o.look) return std::nullopt;
    // Ends that coincide leave nothing between them to close (the writer would drop a line or
    // arc of that size anyway). Halves are compared, so that far-apart ends never overflow.
    const TPoint half = 0.5 * o.left.at - 0.5 * o.right.at;
    if (std::fabs(half.x) < kEqualTolerance / 2.0 && std::fabs(half.y) < kEqualTolerance / 2.0) {
        return std::nullopt;
    }
    return o;
}

// The length of v, without overflow where the result is finite.
double Length(const TPoint& v) {
    const double plain = std::sqrt(v.x * v.x + v.y * v.y);
    if (std::isfinite(plain)) return plain;
    const double larger = std::fmax(std::fabs(v.x), std::fabs(v.y));
    const TPoint u = (1.0 / larger) * v;
    return larger * std::sqrt(u.x * u.x + u.y * u.y);
}

// The cap across the outer ends. An arc runs counterclockwise: from the left end to the right
// one at the start, where it bulges backwards, and from the right end to the left one at the end,
// where it bulges forwards. Its centre is the midpoint of the ends, its radius half their
// distance, and its angles are those of the left and right normals of the left row's direction
// of travel there (each row ends on the one line across the path).
TMlElement CapElement(TCapKind kind, const TOuterEnds& o, bool atStart) {
    const TPoint l = o.left.at;
    const TPoint r = o.right.at;
    TMlElement e;
    if (kind == TCapKind::Line) {
        e.Line = TMlLine{l.x, l.y, r.x, r.y};
        return e;
    }
    e.IsArc = true;
    const TPoint c = MidPoint(l, r);
    const TPoint d = o.left.dir;
    const double toLeft = VectorAngleDeg(-d.y, d.x);
    const double toRight = VectorAngleDeg(d.y, -d.x);
    e.Arc.cx = c.x;
    e.Arc.cy = c.y;
    e.Arc.r = Length(0.5 * l - 0.5 * r);
    e.Arc.sa = atStart ? toLeft : toRight;
    e.Arc.ea = atStart ? toRight : toLeft;
    return e;
}

bool Finite(const TMlElement& e) {
    if (e.IsArc) {
        const TMlArc& a = e.Arc;
        return std::isfinite(a.cx) && std::isfinite(a.cy) && std::isfinite(a.r) &&
               std::isfinite(a.sa) && std::isfinite(a.ea);
    }
    const TMlLine& l = e.Line;
    return std::isfinite(l.x1) && std::isfinite(l.y1) && std::isfinite(l.x2) && std::isfinite(l.y2);
}

}  // namespace

TMlCaps BuildCaps(const TMlGeometry& geometry, TCapKind start, TCapKind end) {
    TMlCaps caps;
    if (geometry.Closed) return caps;
    for (const bool atStart : {true, false}) {
        const TCapKind kind = atStart ? start : end;
        if (kind != TCapKind::Line && kind != TCapKind::Arc) continue;
        const std::optional<TOuterEnds> o = OuterEnds(geometry, atStart);
        if (!o) continue;
        const TMlElement cap = CapElement(kind, *o, atStart);
        // Like any row element, a cap with a number that is not finite is left out.
        if (!Finite(cap)) continue;
        if (caps.Row.Row == 0) {
            const TMlRow& look = *o->look;
            caps.Row.Row = look.Row;
            caps.Row.Col = look.Col;
            caps.Row.Ltp = look.Ltp;
            caps.Row.Wid = look.Wid;
            caps.Row.Kankaku = look.Kankaku;
        }
        caps.Row.Elements.push_back(cap);
        (atStart ? caps.Start : caps.End) = true;
    }
    return caps;
}
