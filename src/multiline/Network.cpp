// The network of a selection: the steps of BuildNetwork, in order (see the header for the rules).
#include "multiline/Network.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numeric>
#include <optional>
#include <utility>

#include "multiline/UnionFind.h"
#include "util/MyFunc.h"

namespace {

constexpr double kTwoPi = 2.0 * kPi;
// An element covering more grid cells than this along either axis is compared with every other
// element instead of being entered into the grid.
constexpr int64_t kMaxCellsPerAxis = 64;

using Kind = TPathElement::Kind;

double Cross(TPoint a, TPoint b) { return a.x * b.y - a.y * b.x; }
double Dot(TPoint a, TPoint b) { return a.x * b.x + a.y * b.y; }
double Norm(TPoint a) { return std::hypot(a.x, a.y); }

// An angle in radians reduced to [0, 2 pi).
double Turned(double a) {
    double d = std::fmod(a, kTwoPi);
    if (d < 0) d += kTwoPi;
    return d >= kTwoPi ? 0.0 : d;
}

double Degrees(double deg) {
    double d = std::fmod(deg, 360.0);
    if (d < 0) d += 360.0;
    return d >= 360.0 ? 0.0 : d;
}

// An element as the steps work on it: where it starts along its circle and how far it sweeps
// (arcs and circles), and its cuts (lines: the distance from a; arcs and circles: the angle from
// the start).
struct Work {
    TPathElement e;
    size_t source = 0;
    std::vector<double> cuts;

    bool IsLine() const { return e.kind == Kind::Line; }
    double Start() const { return e.kind == Kind::Arc ? Degrees(e.sa) * kOneDegree : 0.0; }
    double Sweep() const {
        if (e.kind == Kind::Circle) return kTwoPi;
        const double s = Degrees(Degrees(e.ea) - Degrees(e.sa)) * kOneDegree;
        return s > 0 ? s : kTwoPi;
    }
    double Length() const { return IsLine() ? Norm(e.b - e.a) : e.r * Sweep(); }
};

TPoint OnCircle(TPoint c, double r, double a) {
    return {c.x + r * std::cos(a), c.y + r * std::sin(a)};
}

// The end of an open element: its start (finish false) or its finish.
TPoint EndOf(const Work& w, bool finish) {
    if (w.IsLine()) return finish ? w.e.b : w.e.a;
    return OnCircle(w.e.c, w.e.r, Degrees(finish ? w.e.ea : w.e.sa) * kOneDegree);
}

// The angle of p on the element's circle measured from its start, in [0, 2 pi).
double AngleFromStart(const Work& w, TPoint p) {
    return Turned(std::atan2(p.y - w.e.c.y, p.x - w.e.c.x) - w.Start());
}

// Where p lies along the element, when it lies on it within tol: the distance from a (lines)
// or the angle from the start (arcs, circles).
std::optional<double> ParamOf(const Work& w, TPoint p, double tol) {
    if (w.IsLine()) {
        const TPoint d = w.e.b - w.e.a;
        const double len = Norm(d);
        const double t = Dot(p - w.e.a, d) / len;
        if (t < -tol || t > len + tol) return std::nullopt;
        const double tc = std::clamp(t, 0.0, len);
        const TPoint foot = w.e.a + (tc / len) * d;
        if (Norm(p - foot) > tol) return std::nullopt;
        return tc;
    }
    if (std::fabs(Norm(p - w.e.c) - w.e.r) > tol) return std::nullopt;
    const double a = AngleFromStart(w, p);
    const double sweep = w.Sweep();
    if (w.e.kind == Kind::Circle || a <= sweep) return a;
    const double slack = tol / w.e.r;
    if (a > sweep && a <= sweep + slack) return sweep;
    if (a >= kTwoPi - slack) return 0.0;
    return std::nullopt;
}

// The distance from p to the element.
double DistanceTo(const Work& w, TPoint p) {
    if (w.IsLine()) {
        const TPoint d = w.e.b - w.e.a;
        const double len2 = Dot(d, d);
        const double t = std::clamp(Dot(p - w.e.a, d) / len2, 0.0, 1.0);
        return Norm(p - (w.e.a + t * d));
    }
    if (w.e.kind == Kind::Circle || AngleFromStart(w, p) <= w.Sweep())
        return std::fabs(Norm(p - w.e.c) - w.e.r);
    return std::min(Norm(p - EndOf(w, false)), Norm(p - EndOf(w, true)));
}

// The points where the carriers of two elements (a line's infinite line, an arc's whole circle)
// meet: none, one or two.
std::vector<TPoint> CarrierCrossings(const Work& p, const Work& q) {
    std::vector<TPoint> out;
    if (p.IsLine() && q.IsLine()) {
        const TPoint r = p.e.b - p.e.a, s = q.e.b - q.e.a;
        const double den = Cross(r, s);
        if (!(std::fabs(den) > 1e-12 * Norm(r) * Norm(s))) return out;
        out.push_back(p.e.a + (Cross(q.e.a - p.e.a, s) / den) * r);
        return out;
    }
    if (!p.IsLine() && q.IsLine()) return CarrierCrossings(q, p);
    if (p.IsLine()) {
        const TPoint r = p.e.b - p.e.a;
        const double len = Norm(r);
        const TPoint u = (1.0 / len) * r;
        const TPoint foot = p.e.a + Dot(q.e.c - p.e.a, u) * u;
        const double h = Norm(q.e.c - foot);
        if (h > q.e.r) {
            if (h - q.e.r <= 1e-12 * (q.e.r + h)) out.push_back(foot);
            return out;
        }
        const double half = std::sqrt(std::max(0.0, q.e.r * q.e.r - h * h));
        out.push_back(foot - half * u);
        if (half > 0) out.push_back(foot + half * u);
        return out;
    }
    const TPoint d = q.e.c - p.e.c;
    const double dist = Norm(d);
    if (!(dist > 0) || dist > p.e.r + q.e.r || dist < std::fabs(p.e.r - q.e.r)) return out;
    const double a = (dist * dist + p.e.r * p.e.r - q.e.r * q.e.r) / (2 * dist);
    const double h = std::sqrt(std::max(0.0, p.e.r * p.e.r - a * a));
    const TPoint u = (1.0 / dist) * d;
    const TPoint m = p.e.c + a * u;
    const TPoint n{-u.y, u.x};
    out.push_back(m + h * n);
    if (h > 0) out.push_back(m - h * n);
    return out;
}

// ---- A grid of square cells for finding elements that may meet ----

struct Box {
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};

Box BoxOf(const Work& w, double grow) {
    Box b;
    if (w.IsLine()) {
        b = {std::min(w.e.a.x, w.e.b.x), std::min(w.e.a.y, w.e.b.y), std::max(w.e.a.x, w.e.b.x),
             std::max(w.e.a.y, w.e.b.y)};
    } else {
        b = {w.e.c.x - w.e.r, w.e.c.y - w.e.r, w.e.c.x + w.e.r, w.e.c.y + w.e.r};
    }
    return {b.x0 - grow, b.y0 - grow, b.x1 + grow, b.y1 + grow};
}

class Grid {
  public:
    // The elements' boxes grown by grow. O(n log n) for elements of similar size.
    Grid(const std::vector<Work>& works, double grow) {
        std::vector<double> sizes;
        sizes.reserve(works.size());
        boxes_.reserve(works.size());
        for (const Work& w : works) {
            boxes_.push_back(BoxOf(w, grow));
            sizes.push_back(
                std::max(boxes_.back().x1 - boxes_.back().x0, boxes_.back().y1 - boxes_.back().y0));
        }
        if (sizes.empty()) return;
        std::nth_element(sizes.begin(), sizes.begin() + sizes.size() / 2, sizes.end());
        cell_ = std::max(sizes[sizes.size() / 2], 1e-300);
        for (uint32_t k = 0; k < works.size(); ++k) Enter(k);
        std::sort(entries_.begin(), entries_.end());
    }

    // Every pair of elements whose boxes share a cell, once each (i < j), and every pair with
    // a large element.
    template <typename F>
    void ForEachPair(F&& f) const {
        for (size_t s = 0; s < entries_.size();) {
            size_t e = s;
            while (e < entries_.size() && entries_[e].first == entries_[s].first) ++e;
            for (size_t i = s; i < e; ++i)
                for (size_t j = i + 1; j < e; ++j) {
                    const uint32_t a = std::min(entries_[i].second, entries_[j].second);
                    const uint32_t b = std::max(entries_[i].second, entries_[j].second);
                    if (FirstSharedCell(a, b) == entries_[s].first) f(a, b);
                }
            s = e;
        }
        for (uint32_t big : large_)
            for (uint32_t k = 0; k < boxes_.size(); ++k)
                if (k != big && (!IsLarge(k) || k > big) && Overlap(boxes_[big], boxes_[k]))
                    f(std::min(big, k), std::max(big, k));
    }

    // Every element whose box holds p.
    template <typename F>
    void ForEachNear(TPoint p, F&& f) const {
        const uint64_t key = Key(Cell(p.x), Cell(p.y));
        auto it = std::lower_bound(entries_.begin(), entries_.end(), std::make_pair(key, 0u));
        for (; it != entries_.end() && it->first == key; ++it)
            if (Holds(boxes_[it->second], p)) f(it->second);
        for (uint32_t big : large_)
            if (Holds(boxes_[big], p)) f(big);
    }

  private:
    static bool Overlap(const Box& a, const Box& b) {
        return a.x0 <= b.x1 && b.x0 <= a.x1 && a.y0 <= b.y1 && b.y0 <= a.y1;
    }
    static bool Holds(const Box& b, TPoint p) {
        return p.x >= b.x0 && p.x <= b.x1 && p.y >= b.y0 && p.y <= b.y1;
    }
    int64_t Cell(double v) const {
        const double c = std::floor(v / cell_);
        return static_cast<int64_t>(std::clamp(c, -1e15, 1e15));
    }
    static uint64_t Key(int64_t i, int64_t j) {
        return (static_cast<uint64_t>(i) * 0x9E3779B97F4A7C15ull) ^ static_cast<uint64_t>(j);
    }
    bool IsLarge(uint32_t k) const { return std::binary_search(large_.begin(), large_.end(), k); }
    void Enter(uint32_t k) {
        const Box& b = boxes_[k];
        const int64_t i0 = Cell(b.x0), i1 = Cell(b.x1), j0 = Cell(b.y0), j1 = Cell(b.y1);
        if (i1 - i0 >= kMaxCellsPerAxis || j1 - j0 >= kMaxCellsPerAxis) {
            large_.push_back(k);
            return;
        }
        for (int64_t i = i0; i <= i1; ++i)
            for (int64_t j = j0; j <= j1; ++j) entries_.emplace_back(Key(i, j), k);
    }
    // The cell where the boxes of a and b first overlap, so that a pair sharing several cells
    // is visited once; the key of no cell when one of them is large.
    uint64_t FirstSharedCell(uint32_t a, uint32_t b) const {
        const Box& p = boxes_[a];
        const Box& q = boxes_[b];
        return Key(std::max(Cell(p.x0), Cell(q.x0)), std::max(Cell(p.y0), Cell(q.y0)));
    }

    double cell_ = 1;
    std::vector<Box> boxes_;
    std::vector<std::pair<uint64_t, uint32_t>> entries_;
    std::vector<uint32_t> large_;  // ascending
};

// ---- Step 1: ends that miss each other ----

struct OpenEnd {
    uint32_t work = 0;
    bool finish = false;
};

// Moves an end of an element to p: a line's end to p, an arc's end along its circle to the
// angle of p.
void MoveEnd(Work& w, bool finish, TPoint p) {
    if (w.IsLine()) {
        (finish ? w.e.b : w.e.a) = p;
        return;
    }
    const double deg = std::atan2(p.y - w.e.c.y, p.x - w.e.c.x) / kOneDegree;
    (finish ? w.e.ea : w.e.sa) = deg;
}

// Where the ends of one group meet (step 1).
TPoint MeetingPoint(const std::vector<Work>& works, const std::vector<OpenEnd>& group, double gap) {
    std::vector<TPoint> at;
    for (const OpenEnd& o : group) at.push_back(EndOf(works[o.work], o.finish));
    TPoint meet{0, 0};
    for (const TPoint& p : at) meet = meet + (1.0 / static_cast<double>(at.size())) * p;
    if (group.size() == 2) {
        meet = MidPoint(at[0], at[1]);
        double best = -1;
        for (const TPoint& x : CarrierCrossings(works[group[0].work], works[group[1].work])) {
            const double d0 = Norm(x - at[0]), d1 = Norm(x - at[1]);
            if (d0 <= gap && d1 <= gap && (best < 0 || d0 + d1 < best)) {
                best = d0 + d1;
                meet = x;
            }
        }
    }
    for (const OpenEnd& o : group) {
        const Work& w = works[o.work];
        if (w.IsLine()) continue;
        const TPoint v = meet - w.e.c;
        const double d = Norm(v);
        if (d > 0) meet = w.e.c + (w.e.r / d) * v;
        break;
    }
    return meet;
}

std::vector<OpenEnd> OpenEnds(const std::vector<Work>& works) {
    std::vector<OpenEnd> ends;
    for (uint32_t k = 0; k < works.size(); ++k) {
        if (works[k].e.kind == Kind::Circle) continue;
        ends.push_back({k, false});
        ends.push_back({k, true});
    }
    return ends;
}

// Joins the open ends within the gap of each other; returns, per open end, whether it met
// another end (or already coincided with one). O(m log m) for m ends.
std::vector<bool> JoinNearEnds(std::vector<Work>& works, const std::vector<OpenEnd>& ends,
                               double gap, double tol) {
    const double reach = std::max(gap, tol);
    struct Cell {
        int64_t i = 0, j = 0;
        uint32_t end = 0;
        auto operator<=>(const Cell&) const = default;
    };
    const auto cellOf = [reach](double v) {
        return static_cast<int64_t>(std::clamp(std::floor(v / reach), -1e15, 1e15));
    };
    std::vector<Cell> cells;
    std::vector<TPoint> at;
    cells.reserve(ends.size());
    at.reserve(ends.size());
    for (uint32_t k = 0; k < ends.size(); ++k) {
        at.push_back(EndOf(works[ends[k].work], ends[k].finish));
        cells.push_back({cellOf(at.back().x), cellOf(at.back().y), k});
    }
    std::sort(cells.begin(), cells.end());
    UnionFind groups(ends.size());
    std::vector<bool> met(ends.size(), false);
    for (uint32_t k = 0; k < ends.size(); ++k) {
        const int64_t ci = cellOf(at[k].x), cj = cellOf(at[k].y);
        // The cells (ci + di, cj - 1 .. cj + 1) follow each other in the sorted list.
        for (int64_t di = -1; di <= 1; ++di) {
            auto it = std::lower_bound(cells.begin(), cells.end(), Cell{ci + di, cj - 1, 0});
            for (; it != cells.end() && it->i == ci + di && it->j <= cj + 1; ++it) {
                const uint32_t o = it->end;
                if (o <= k || ends[o].work == ends[k].work) continue;
                if (Norm(at[o] - at[k]) > reach) continue;
                groups.Join(k, o);
                met[k] = met[o] = true;
            }
        }
    }
    std::vector<std::pair<size_t, uint32_t>> byGroup;
    for (uint32_t k = 0; k < ends.size(); ++k)
        if (met[k]) byGroup.emplace_back(groups.Find(k), k);
    std::sort(byGroup.begin(), byGroup.end());
    std::vector<OpenEnd> group;
    for (size_t s = 0; s < byGroup.size();) {
        group.clear();
        size_t e = s;
        for (; e < byGroup.size() && byGroup[e].first == byGroup[s].first; ++e)
            group.push_back(ends[byGroup[e].second]);
        s = e;
        // Ends that already coincide (an ordinary joint) stay exactly where they are.
        const TPoint first = EndOf(works[group.front().work], group.front().finish);
        const bool together = std::all_of(group.begin(), group.end(), [&](const OpenEnd& o) {
            const TPoint p = EndOf(works[o.work], o.finish);
            return std::fabs(p.x - first.x) <= tol && std::fabs(p.y - first.y) <= tol;
        });
        if (together) continue;
        const TPoint meet = MeetingPoint(works, group, gap);
        if (!std::isfinite(meet.x) || !std::isfinite(meet.y)) continue;
        for (const OpenEnd& o : group) MoveEnd(works[o.work], o.finish, meet);
    }
    return met;
}

// ---- Step 2: ends short of another element ----

// Where an end meets another element within the gap: where its own carrier crosses it, else
// (a line's end) the element's nearest point.
std::optional<TPoint> ReachOf(const Work& own, bool finish, const Work& other, double gap,
                              double tol) {
    const TPoint e = EndOf(own, finish);
    std::optional<TPoint> best;
    for (const TPoint& x : CarrierCrossings(own, other)) {
        if (Norm(x - e) > gap || !ParamOf(other, x, tol)) continue;
        if (own.IsLine()) {
            const TPoint out = finish ? own.e.b - own.e.a : own.e.a - own.e.b;
            if (Dot(x - e, out) < -tol * Norm(out)) continue;  // not carried on past its end
        }
        if (!best || Norm(x - e) < Norm(*best - e)) best = x;
    }
    if (best || !own.IsLine()) return best;
    if (other.IsLine()) {
        const TPoint d = other.e.b - other.e.a;
        const double t = std::clamp(Dot(e - other.e.a, d) / Dot(d, d), 0.0, 1.0);
        return other.e.a + t * d;
    }
    const TPoint v = e - other.e.c;
    const double n = Norm(v);
    if (!(n > 0)) return std::nullopt;
    const TPoint onCircle = other.e.c + (other.e.r / n) * v;
    if (ParamOf(other, onCircle, tol)) return onCircle;
    return std::nullopt;
}

void ReachElements(std::vector<Work>& works, const std::vector<OpenEnd>& ends,
                   const std::vector<bool>& met, double gap, double tol) {
    const Grid grid(works, gap);
    std::vector<std::pair<OpenEnd, TPoint>> moves;
    for (size_t k = 0; k < ends.size(); ++k) {
        if (met[k]) continue;
        const Work& own = works[ends[k].work];
        const TPoint e = EndOf(own, ends[k].finish);
        bool onOne = false;
        std::optional<TPoint> best;
        grid.ForEachNear(e, [&](uint32_t j) {
            if (j == ends[k].work) return;
            const double d = DistanceTo(works[j], e);
            if (d <= tol) onOne = true;
            if (onOne || d > gap) return;
            const auto x = ReachOf(own, ends[k].finish, works[j], gap, tol);
            if (x && Norm(*x - e) <= gap && (!best || Norm(*x - e) < Norm(*best - e))) best = x;
        });
        if (!onOne && best) moves.emplace_back(ends[k], *best);
    }
    for (const auto& [o, p] : moves) MoveEnd(works[o.work], o.finish, p);
}

// ---- Step 3: splitting ----

void AddCut(Work& w, TPoint p, double tol) {
    if (const auto t = ParamOf(w, p, tol)) w.cuts.push_back(*t);
}

void CutPair(Work& p, Work& q, double tol) {
    for (const TPoint& x : CarrierCrossings(p, q)) {
        if (!ParamOf(p, x, tol) || !ParamOf(q, x, tol)) continue;
        AddCut(p, x, tol);
        AddCut(q, x, tol);
    }
    // Ends lying on the other element (also where the carriers run together or touch).
    for (int side = 0; side < 2; ++side) {
        Work& a = side == 0 ? p : q;
        Work& b = side == 0 ? q : p;
        if (a.e.kind == Kind::Circle) continue;
        for (const bool finish : {false, true}) {
            const TPoint e = EndOf(a, finish);
            if (DistanceTo(b, e) <= tol) AddCut(b, e, tol);
        }
    }
}

TPathElement PieceOf(const Work& w, double from, double to) {
    if (w.IsLine()) {
        const double len = w.Length();
        const TPoint d = w.e.b - w.e.a;
        const TPoint a = from <= 0 ? w.e.a : w.e.a + (from / len) * d;
        const TPoint b = to >= len ? w.e.b : w.e.a + (to / len) * d;
        return PathLine(a, b);
    }
    const bool whole = w.e.kind == Kind::Arc;
    const double start = w.Start();
    const double sa = whole && from <= 0 ? w.e.sa : (start + from) / kOneDegree;
    const double ea = whole && to >= w.Sweep() ? w.e.ea : (start + to) / kOneDegree;
    return PathArc(w.e.c, w.e.r, sa, ea);
}

// The pieces of an element between its cuts, in order along it.
void SplitInto(const Work& w, size_t source, double tol, std::vector<TNetPiece>& out) {
    std::vector<double> cuts = w.cuts;
    const double unit = w.IsLine() ? 1.0 : w.e.r;  // a cut's length per unit of its parameter
    const double total = w.IsLine() ? w.Length() : w.Sweep();
    std::sort(cuts.begin(), cuts.end());
    std::vector<double> keep;
    const bool circle = w.e.kind == Kind::Circle;
    if (!circle) keep.push_back(0.0);
    for (double c : cuts) {
        if (!circle && (c * unit <= tol || (total - c) * unit <= tol)) continue;
        if (!keep.empty() && (c - keep.back()) * unit <= tol) continue;
        keep.push_back(c);
    }
    if (circle) {
        if (keep.size() > 1 && (keep.front() + kTwoPi - keep.back()) * unit <= tol) keep.pop_back();
        if (keep.empty()) {
            out.push_back({w.e, source, kNoNode, kNoNode});
            return;
        }
        keep.push_back(keep.front() + kTwoPi);
    } else {
        keep.push_back(total);
    }
    for (size_t i = 0; i + 1 < keep.size(); ++i)
        out.push_back({circle
                           ? PathArc(w.e.c, w.e.r, keep[i] / kOneDegree, keep[i + 1] / kOneDegree)
                           : PieceOf(w, keep[i], keep[i + 1]),
                       source, kNoNode, kNoNode});
}

// ---- Steps 4 and 5: nodes and overshoots ----

TPoint PieceEnd(const TNetPiece& p, bool finish) {
    if (p.Piece.kind == Kind::Line) return finish ? p.Piece.b : p.Piece.a;
    return OnCircle(p.Piece.c, p.Piece.r, Degrees(finish ? p.Piece.ea : p.Piece.sa) * kOneDegree);
}

void MakeNodes(TNetwork& net) {
    std::vector<TPoint> ends;
    std::vector<size_t> ids;
    for (size_t k = 0; k < net.Pieces.size(); ++k) {
        if (net.Pieces[k].Piece.kind == Kind::Circle) continue;
        for (const bool finish : {false, true}) {
            ends.push_back(PieceEnd(net.Pieces[k], finish));
            ids.push_back(2 * k + (finish ? 1 : 0));
        }
    }
    const std::vector<size_t> group = GroupPathEnds(ends, net.Tolerance);
    std::vector<size_t> nodeOf(ends.size(), kNoNode);
    net.Nodes.clear();
    for (size_t i = 0; i < ends.size(); ++i) {
        if (nodeOf[group[i]] == kNoNode) {
            nodeOf[group[i]] = net.Nodes.size();
            net.Nodes.push_back({ends[group[i]], {}});
        }
        const size_t node = nodeOf[group[i]];
        TNetPiece& p = net.Pieces[ids[i] / 2];
        const bool finish = ids[i] % 2 == 1;
        (finish ? p.To : p.From) = node;
        if (p.Piece.kind == Kind::Line) (finish ? p.Piece.b : p.Piece.a) = net.Nodes[node].At;
        net.Nodes[node].Pieces.push_back(ids[i] / 2);
    }
}

double PieceLength(const TPathElement& e) {
    if (e.kind == Kind::Line) return Norm(e.b - e.a);
    if (e.kind == Kind::Circle) return e.r * kTwoPi;
    return e.r * Degrees(Degrees(e.ea) - Degrees(e.sa)) * kOneDegree;
}

void DropOvershoots(TNetwork& net, double gap) {
    const auto degree = [&net](size_t node) {
        return node == kNoNode ? size_t{0} : net.Nodes[node].Pieces.size();
    };
    std::vector<TNetPiece> kept;
    bool dropped = false;
    for (const TNetPiece& p : net.Pieces) {
        const size_t a = degree(p.From), b = degree(p.To);
        const bool overshoot = p.From != p.To && ((a == 1 && b >= 3) || (b == 1 && a >= 3));
        if (overshoot && PieceLength(p.Piece) < gap) {
            dropped = true;
            continue;
        }
        kept.push_back(p);
    }
    if (!dropped) return;
    net.Pieces = std::move(kept);
    MakeNodes(net);
}

}  // namespace

TNetwork BuildNetwork(std::span<const TPathElement> elements, double gap) {
    TNetwork net;
    net.Tolerance = PathTolerance(elements);
    const double tol = net.Tolerance;
    if (!(tol > 0)) return net;
    if (!(gap > tol)) gap = tol;
    std::vector<Work> works;
    for (size_t k = 0; k < elements.size(); ++k)
        if (IsPathElementDrawn(elements[k], tol)) works.push_back({elements[k], k, {}});
    const std::vector<OpenEnd> ends = OpenEnds(works);
    const std::vector<bool> met = JoinNearEnds(works, ends, gap, tol);
    ReachElements(works, ends, met, gap, tol);
    {
        const Grid grid(works, tol);
        grid.ForEachPair(
            [&works, tol](uint32_t a, uint32_t b) { CutPair(works[a], works[b], tol); });
    }
    for (const Work& w : works)
        if (IsPathElementDrawn(w.e, tol)) SplitInto(w, w.source, tol, net.Pieces);
    MakeNodes(net);
    DropOvershoots(net, gap);
    return net;
}

double JoinGap(double paperMm, double scale, bool drawingSizeCoords) {
    if (drawingSizeCoords) return paperMm;
    return paperMm * (scale > 0 && std::isfinite(scale) ? scale : 1.0);
}
