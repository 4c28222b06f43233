// The caps of a line table, built on the rows of the construction's geometry.
#include "multiline/MultiLineCaps.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <optional>

#include "util/MyFunc.h"

namespace {

struct TEnd {
    double x = 0.0;
    double y = 0.0;
};

// Where a row's drawing begins or finishes on an open path: the start of its first line, the
// end of its last line (an open path's ends are never rounded, so both are lines). None when the
// row draws nothing or that element is missing (left out as not finite).
std::optional<TEnd> RowEnd(const TMlRow& row, bool atStart) {
    // A row whose every element is too small for the writer draws nothing at all (a path whose
    // points coincide): there is no end to close.
    if (std::none_of(row.Elements.begin(), row.Elements.end(), WriterDraws)) return std::nullopt;
    const TMlElement& e = atStart ? row.Elements.front() : row.Elements.back();
    if (e.IsArc) return std::nullopt;
    const TEnd p = atStart ? TEnd{e.Line.x1, e.Line.y1} : TEnd{e.Line.x2, e.Line.y2};
    if (!std::isfinite(p.x) || !std::isfinite(p.y)) return std::nullopt;
    return p;
}

// The outermost rows at one end: the left one (largest interval, first in row order on a tie)
// and the right one (smallest interval), with their ends.
struct TOuterEnds {
    const TMlRow* left = nullptr;
    TEnd l;
    TEnd r;
};

std::optional<TOuterEnds> OuterEnds(const TMlGeometry& g, bool atStart) {
    TOuterEnds o;
    const TMlRow* right = nullptr;
    for (const TMlRow& row : g.Rows) {
        const std::optional<TEnd> p = RowEnd(row, atStart);
        if (!p) continue;
        if (!o.left || row.Kankaku > o.left->Kankaku) {
            o.left = &row;
            o.l = *p;
        }
        if (!right || row.Kankaku < right->Kankaku) {
            right = &row;
            o.r = *p;
        }
    }
    if (!o.left) return std::nullopt;
    // Ends that coincide leave nothing between them to close (the writer would drop a line or
    // arc of that size anyway).
    if (std::fabs(o.l.x - o.r.x) < kEqualTolerance && std::fabs(o.l.y - o.r.y) < kEqualTolerance) {
        return std::nullopt;
    }
    return o;
}

// The cap across the ends l (left) and r (right). An arc runs counterclockwise: from the left
// end to the right one at the start, where it bulges backwards, and from the right end to the
// left one at the end, where it bulges forwards.
TMlElement CapElement(TCapKind kind, const TEnd& l, const TEnd& r, bool atStart) {
    TMlElement e;
    if (kind == TCapKind::Line) {
        e.Line = TMlLine{l.x, l.y, r.x, r.y};
        return e;
    }
    e.IsArc = true;
    const double cx = (l.x + r.x) / 2.0;
    const double cy = (l.y + r.y) / 2.0;
    const double toLeft = VectorAngleDeg(l.x - cx, l.y - cy);
    const double toRight = VectorAngleDeg(r.x - cx, r.y - cy);
    e.Arc.cx = cx;
    e.Arc.cy = cy;
    e.Arc.r = PointDistance(l.x, l.y, r.x, r.y) / 2.0;
    e.Arc.sa = atStart ? toLeft : toRight;
    e.Arc.ea = atStart ? toRight : toLeft;
    return e;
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
        if (caps.Row.Row == 0) {
            caps.Row.Row = o->left->Row;
            caps.Row.Col = o->left->Col;
            caps.Row.Ltp = o->left->Ltp;
            caps.Row.Wid = o->left->Wid;
            caps.Row.Kankaku = o->left->Kankaku;
        }
        caps.Row.Elements.push_back(CapElement(kind, o->l, o->r, atStart));
        (atStart ? caps.Start : caps.End) = true;
    }
    return caps;
}
