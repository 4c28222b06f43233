// The fill between a table's two outermost rows: quadrilaterals along the common lines, ring
// sectors between concentric arcs, and the pieces that close every other corner.
#include "multiline/MultiLineFill.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <initializer_list>
#include <vector>

#include "multiline/MultiLineCaps.h"
#include "util/MyFunc.h"

namespace {

// An arc bulging into the band is followed by chords of at most this many degrees.
constexpr double kChordStepDeg = 3.0;
// Two arcs are concentric when their centres lie this close, per unit of their size.
constexpr double kCentreSlack = 1e-8;

double Magnitude(const TPoint& p) { return std::fabs(p.x) + std::fabs(p.y); }

// One outer row of the clicked path as the fill reads it: its elements (arcs of no radius left
// out, lines kept even without length, as they mark their part of the path), and per element the
// base segment its line runs along (-1 for arcs and bevel lines).
using TSide = TMlFillSide;

TSide BuildSide(const TLineTable& table, int j, const TMlBasePath& base, TMlScale scale) {
    const TLineItem& item = table.pa[static_cast<size_t>(j)];
    TSide side;
    side.row.Row = j;
    side.row.Kankaku = scale.Length(item.Kankaku, item.Zusun);
    const TMlOffsetPath path = OffsetRow(base, side.row.Kankaku, CornerRuleOf(table, item, scale));
    std::vector<int> segmentOf;
    const std::vector<TMlElement> all = RowElements(path, &segmentOf);
    side.row.Ends = RowEndsOf(all);
    for (size_t i = 0; i < all.size(); ++i) {
        const TMlElement& e = all[i];
        if (e.IsArc && !WriterDraws(e)) continue;
        side.els.push_back(e);
        side.piece.push_back(e.IsArc ? -1 : path.Piece[static_cast<size_t>(segmentOf[i])]);
        side.cw.push_back(false);
    }
    return side;
}

TPoint LineStart(const TMlLine& l) { return {l.x1, l.y1}; }
TPoint LineEnd(const TMlLine& l) { return {l.x2, l.y2}; }
TPoint ArcPoint(const TMlArc& a, double deg);
// Where element i of a side begins and ends along the path.
TPoint StartOf(const TSide& side, int i) {
    const TMlElement& e = side.els[static_cast<size_t>(i)];
    if (!e.IsArc) return LineStart(e.Line);
    return ArcPoint(e.Arc, side.cw[static_cast<size_t>(i)] ? e.Arc.ea : e.Arc.sa);
}
TPoint EndOf(const TSide& side, int i) {
    const TMlElement& e = side.els[static_cast<size_t>(i)];
    if (!e.IsArc) return LineEnd(e.Line);
    return ArcPoint(e.Arc, side.cw[static_cast<size_t>(i)] ? e.Arc.sa : e.Arc.ea);
}
TPoint ArcPoint(const TMlArc& a, double deg) {
    const double t = deg * kPi / 180.0;
    return {a.cx + a.r * CosOf(t), a.cy + a.r * SinOf(t)};
}
// The arc's counterclockwise sweep in degrees, 0 < sweep <= 360.
double Sweep(const TMlArc& a) {
    // Each angle reduced on its own (exactly), so that angles beyond a turn, which a whole arc
    // keeps as the exchange file gave them, still give a sweep of at most 360.
    double d = std::fmod(std::fmod(a.ea, 360.0) - std::fmod(a.sa, 360.0), 360.0);
    if (d <= 0.0) d = d + 360.0;
    return d;
}

TMlSolid Polygon(std::initializer_list<TPoint> pts) {
    TMlSolid s;
    s.kind = TMlSolid::Kind::Polygon;
    for (const TPoint& p : pts) s.Pt[s.Count++] = p;
    return s;
}

TMlSolid Sector(const TMlArc& a) {
    TMlSolid s;
    s.kind = TMlSolid::Kind::Sector;
    s.cx = a.cx;
    s.cy = a.cy;
    s.r = a.r;
    s.sa = a.sa;
    s.da = Sweep(a);
    return s;
}

double Cross(const TPoint& o, const TPoint& a, const TPoint& b) {
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

double Area2(const std::vector<TPoint>& p) {
    double a = 0.0;
    for (size_t i = 0; i < p.size(); ++i) {
        const TPoint& u = p[i];
        const TPoint& v = p[(i + 1) % p.size()];
        a += u.x * v.y - v.x * u.y;
    }
    return a;
}

// True when the segments a-b and c-d cross at a point inside both.
bool ProperlyCross(const TPoint& a, const TPoint& b, const TPoint& c, const TPoint& d) {
    const double d1 = Cross(a, b, c);
    const double d2 = Cross(a, b, d);
    const double d3 = Cross(c, d, a);
    const double d4 = Cross(c, d, b);
    return ((d1 > 0.0 && d2 < 0.0) || (d1 < 0.0 && d2 > 0.0)) &&
           ((d3 > 0.0 && d4 < 0.0) || (d3 < 0.0 && d4 > 0.0));
}

bool Simple(const std::vector<TPoint>& p) {
    const size_t n = p.size();
    for (size_t i = 0; i < n; ++i) {
        for (size_t j = i + 2; j < n; ++j) {
            if (i == 0 && j + 1 == n) continue;
            if (ProperlyCross(p[i], p[(i + 1) % n], p[j], p[(j + 1) % n])) return false;
        }
    }
    return true;
}

// True when the point lies inside the polygon or on its outline (within the rounding of its
// coordinates): the crossings of a ray to the right, O(n).
bool Within(const TPoint& q, const std::vector<TPoint>& p) {
    const size_t n = p.size();
    if (n < 3) return false;
    bool in = false;
    for (size_t i = 0, j = n - 1; i < n; j = i++) {
        const TPoint& a = p[i];
        const TPoint& b = p[j];
        const TPoint d = b - a;
        const double len = std::sqrt(d.x * d.x + d.y * d.y);
        const double slack = kEqualTolerance * (1.0 + Magnitude(q));
        // On the outline: within the slack of the edge a-b.
        if (len > 0.0) {
            const double t =
                std::clamp(((q.x - a.x) * d.x + (q.y - a.y) * d.y) / (len * len), 0.0, 1.0);
            if (PointDistance(q, a + t * d) <= slack) return true;
        }
        if ((a.y > q.y) != (b.y > q.y) && q.x < a.x + (q.y - a.y) * d.x / d.y) in = !in;
    }
    return in;
}

// The outline of the gap at a corner, walked with the band on its right: along the left row
// forwards, then along the right row backwards. Arcs whose centre lies on the band's side become
// a sector and the centre as a vertex; the others are followed by chords.
struct TGap {
    std::vector<TPoint> pts;
    std::vector<TMlSolid> sectors;

    void Add(const TPoint& p) {
        if (!pts.empty()) {
            const TPoint& q = pts.back();
            const double slack = kEqualTolerance * (1.0 + Magnitude(p));
            if (std::fabs(p.x - q.x) <= slack && std::fabs(p.y - q.y) <= slack) return;
        }
        pts.push_back(p);
    }

    void AddArc(const TMlArc& a, bool chordsOnly) {
        const TPoint from = pts.empty() ? ArcPoint(a, a.sa) : pts.back();
        const TPoint s = ArcPoint(a, a.sa);
        const TPoint e = ArcPoint(a, a.ea);
        // Walked counterclockwise when it is entered at its start angle: its centre is then on
        // the left, away from the band.
        const bool ccw = PointDistance(from, s) <= PointDistance(from, e);
        const double sweep = Sweep(a);
        if (!ccw && !chordsOnly) {
            Add(e);
            Add({a.cx, a.cy});
            Add(s);
            sectors.push_back(Sector(a));
            return;
        }
        const int steps = std::max(1, static_cast<int>(std::ceil(sweep / kChordStepDeg)));
        for (int i = 0; i <= steps; ++i) {
            const double t = sweep * i / steps;
            Add(ArcPoint(a, ccw ? a.sa + t : a.ea - t));
        }
    }
};

// Triangles (or one quadrilateral, when the outline is a convex one) covering a simple polygon:
// ears cut off one by one.
void Triangulate(std::vector<TPoint> p, std::vector<TMlSolid>& out) {
    while (p.size() > 1 && p.front() == p.back()) p.pop_back();
    if (p.size() < 3) return;
    const double orient = Area2(p) < 0.0 ? -1.0 : 1.0;
    if (p.size() == 3) {
        out.push_back(Polygon({p[0], p[1], p[2]}));
        return;
    }
    if (p.size() == 4) {
        bool convex = true;
        for (size_t i = 0; i < 4; ++i) {
            if (orient * Cross(p[i], p[(i + 1) % 4], p[(i + 2) % 4]) < 0.0) convex = false;
        }
        if (convex) {
            out.push_back(Polygon({p[0], p[1], p[2], p[3]}));
            return;
        }
    }
    while (p.size() > 3) {
        const size_t n = p.size();
        size_t ear = n;
        for (size_t i = 0; i < n && ear == n; ++i) {
            const TPoint& a = p[(i + n - 1) % n];
            const TPoint& b = p[i];
            const TPoint& c = p[(i + 1) % n];
            if (orient * Cross(a, b, c) <= 0.0) continue;
            bool empty = true;
            for (size_t j = 0; j < n && empty; ++j) {
                if (j == i || j == (i + 1) % n || j == (i + n - 1) % n) continue;
                const TPoint& q = p[j];
                if (orient * Cross(a, b, q) >= 0.0 && orient * Cross(b, c, q) >= 0.0 &&
                    orient * Cross(c, a, q) >= 0.0) {
                    empty = false;
                }
            }
            if (empty) ear = i;
        }
        // Only flat corners left (or a polygon that is not simple): cut at the first one.
        if (ear == n) ear = 0;
        out.push_back(Polygon({p[(ear + n - 1) % n], p[ear], p[(ear + 1) % n]}));
        p.erase(p.begin() + static_cast<std::ptrdiff_t>(ear));
    }
    out.push_back(Polygon({p[0], p[1], p[2]}));
}

bool Finite(const TMlSolid& s) {
    for (int i = 0; i < s.Count; ++i) {
        if (!std::isfinite(s.Pt[i].x) || !std::isfinite(s.Pt[i].y)) return false;
    }
    for (double v : {s.cx, s.cy, s.r, s.ri, s.sa, s.da}) {
        if (!std::isfinite(v)) return false;
    }
    return true;
}

// The elements of a side strictly between element `from` and element `to` (cyclically).
std::vector<TMlElement> Between(const TSide& side, int from, int to) {
    std::vector<TMlElement> out;
    const int n = static_cast<int>(side.els.size());
    for (int i = (from + 1) % n; i != to; i = (i + 1) % n) {
        const TMlElement& e = side.els[static_cast<size_t>(i)];
        if (!e.IsArc && !WriterDraws(e)) continue;
        out.push_back(e);
    }
    return out;
}

bool Concentric(const TMlArc& a, const TMlArc& b) {
    const double slack = kCentreSlack * (1.0 + std::fabs(a.cx) + std::fabs(a.cy) + a.r + b.r);
    return std::fabs(a.cx - b.cx) <= slack && std::fabs(a.cy - b.cy) <= slack &&
           std::fabs(a.r - b.r) > kEqualTolerance;
}

// Two concentric arcs over the same angles (a full circle over the whole turn).
bool SameSweep(const TMlArc& a, const TMlArc& b) {
    if (!Concentric(a, b)) return false;
    if (a.Full || b.Full) return a.Full && b.Full;
    const double slack = 1e-9;
    return std::fabs(a.sa - b.sa) <= slack && std::fabs(a.ea - b.ea) <= slack;
}

// The ring sector between two concentric arcs over the same angles.
TMlSolid RingSector(const TMlArc& a, const TMlArc& b) {
    const TMlArc& outer = a.r > b.r ? a : b;
    const TMlArc& inner = a.r > b.r ? b : a;
    TMlSolid s = Sector(outer);
    if (outer.Full) {
        s.sa = 0.0;
        s.da = 360.0;
    }
    s.kind = TMlSolid::Kind::RingSector;
    s.ri = inner.r;
    return s;
}

// The solids that close the gap between the quadrilaterals of two consecutive common lines:
// left line lp -> lq, right line rp -> rq (indices into the sides' elements).
void FillGap(const TSide& left, int lp, int lq, const TSide& right, int rp, int rq,
             std::vector<TMlSolid>& out) {
    const std::vector<TMlElement> l = Between(left, lp, lq);
    const std::vector<TMlElement> r = Between(right, rp, rq);
    if (l.size() == 1 && r.size() == 1 && l[0].IsArc && r[0].IsArc &&
        Concentric(l[0].Arc, r[0].Arc)) {
        out.push_back(RingSector(l[0].Arc, r[0].Arc));
        return;
    }
    auto outline = [&](bool chordsOnly) {
        TGap gap;
        gap.Add(EndOf(left, lp));
        for (const TMlElement& e : l) {
            if (e.IsArc) {
                gap.AddArc(e.Arc, chordsOnly);
            } else {
                gap.Add(LineStart(e.Line));
                gap.Add(LineEnd(e.Line));
            }
        }
        gap.Add(StartOf(left, lq));
        gap.Add(StartOf(right, rq));
        for (auto it = r.rbegin(); it != r.rend(); ++it) {
            if (it->IsArc) {
                gap.AddArc(it->Arc, chordsOnly);
            } else {
                gap.Add(LineEnd(it->Line));
                gap.Add(LineStart(it->Line));
            }
        }
        gap.Add(EndOf(right, rp));
        return gap;
    };
    // A sector and its centre cover the gap exactly only where the centre lies in the gap: a
    // centre beyond the other row (a large radius on one row, a sharp corner on the other) would
    // spill a wedge out of the band, and the arc is followed by chords instead.
    TGap gap = outline(false);
    if (!gap.sectors.empty()) {
        const TGap chords = outline(true);
        bool inside = Simple(gap.pts);
        for (size_t i = 0; i < gap.sectors.size() && inside; ++i) {
            inside = Within({gap.sectors[i].cx, gap.sectors[i].cy}, chords.pts);
        }
        if (!inside) gap = chords;
    }
    out.insert(out.end(), gap.sectors.begin(), gap.sectors.end());
    Triangulate(gap.pts, out);
}

// The half circles of the arc caps, as sectors.
void CapSectors(const TLineTable& table, const TSide& left, const TSide& right, bool closed,
                std::vector<TMlSolid>& start, std::vector<TMlSolid>& end) {
    TMlGeometry g;
    g.Closed = closed;
    g.Rows = {left.row, right.row};
    const TMlCaps caps = BuildCaps(g, table.StartCap, table.EndCap);
    const std::vector<TMlElement>& e = caps.Row.Elements;
    if (caps.Start && !e.empty() && e.front().IsArc && WriterDraws(e.front())) {
        start.push_back(Sector(e.front().Arc));
    }
    if (caps.End && !e.empty() && e.back().IsArc && WriterDraws(e.back())) {
        end.push_back(Sector(e.back().Arc));
    }
}

}  // namespace

int TMlFillSide::ElementOf(int p) const {
    for (size_t i = 0; i < els.size(); ++i) {
        if (piece[i] == p) return static_cast<int>(i);
    }
    return -1;
}

TMlFillRows FillRowsOf(const TLineTable& table, TMlScale scale) {
    TMlFillRows rows;
    const bool colourOk =
        table.Fill != TFillKind::Colour || (table.FillColour >= 1 && table.FillColour <= 9);
    if (table.Fill == TFillKind::None || !colourOk) return rows;
    // The outer rows: the largest and the smallest interval, the first in row order of equals.
    int jl = 0;
    int jr = 0;
    double kl = 0.0;
    double kr = 0.0;
    for (int j = 1; j <= kRowCount; ++j) {
        const TLineItem& item = table.pa[static_cast<size_t>(j)];
        if (!item.Flg) continue;
        const double k = scale.Length(item.Kankaku, item.Zusun);
        if (jl == 0 || k > kl) jl = j, kl = k;
        if (jr == 0 || k < kr) jr = j, kr = k;
    }
    if (jl == 0 || !(kl > kr)) return rows;
    rows.left = jl;
    rows.right = jr;
    return rows;
}

TMlFill BuildFill(const TLineTable& table, const TMlBasePath& base, TMlScale scale) {
    const TMlFillRows rows = FillRowsOf(table, scale);
    if (rows.left == 0) return FillBetween(table, TSide{}, TSide{}, base.Closed);
    return FillBetween(table, BuildSide(table, rows.left, base, scale),
                       BuildSide(table, rows.right, base, scale), base.Closed);
}

TMlFill FillBetween(const TLineTable& table, const TMlFillSide& left, const TMlFillSide& right,
                    bool closed) {
    TMlFill fill;
    fill.Kind = table.Fill;
    fill.Colour = table.FillColour;
    fill.Rgb = table.FillRgb;
    if (fill.Kind == TFillKind::Colour && (fill.Colour < 1 || fill.Colour > 9)) {
        fill.Kind = TFillKind::None;
    }
    if (fill.Kind == TFillKind::None) return fill;

    // The parts of the path both rows draw alike (as lines, or as concentric arcs over the same
    // angles), in the left row's order, each after the one before in the right row's order too
    // (counted round from the first on a closed path).
    std::vector<int> li;
    std::vector<int> ri;
    const int nr = static_cast<int>(right.els.size());
    auto after = [&](int r) { return closed ? (r - ri.front() + nr) % nr : r; };
    for (size_t i = 0; i < left.els.size(); ++i) {
        const int p = left.piece[i];
        if (p < 0) continue;
        const int r = right.ElementOf(p);
        if (r < 0 || (!ri.empty() && after(r) <= after(ri.back()))) continue;
        const TMlElement& le = left.els[i];
        const TMlElement& re = right.els[static_cast<size_t>(r)];
        if (le.IsArc != re.IsArc) continue;
        if (le.IsArc && !SameSweep(le.Arc, re.Arc)) continue;
        li.push_back(static_cast<int>(i));
        ri.push_back(r);
    }
    if (li.empty()) return fill;

    std::vector<TMlSolid> startCap;
    std::vector<TMlSolid> endCap;
    if (!closed) CapSectors(table, left, right, closed, startCap, endCap);
    std::vector<TMlSolid>& out = fill.Solids;
    out = startCap;
    const size_t n = li.size();
    for (size_t m = 0; m < n; ++m) {
        const TMlElement& le = left.els[static_cast<size_t>(li[m])];
        const TMlElement& re = right.els[static_cast<size_t>(ri[m])];
        if (le.IsArc) {
            out.push_back(RingSector(le.Arc, re.Arc));
        } else {
            const TMlLine& l = le.Line;
            const TMlLine& r = re.Line;
            out.push_back(Polygon({LineStart(l), LineEnd(l), LineEnd(r), LineStart(r)}));
        }
        if (m + 1 < n) {
            FillGap(left, li[m], li[m + 1], right, ri[m], ri[m + 1], out);
        } else if (closed && n > 1) {
            FillGap(left, li[m], li[0], right, ri[m], ri[0], out);
        }
    }
    out.insert(out.end(), endCap.begin(), endCap.end());
    // Like the rows' elements, a solid with a number that is not finite is left out.
    out.erase(std::remove_if(out.begin(), out.end(), [](const TMlSolid& s) { return !Finite(s); }),
              out.end());
    return fill;
}
