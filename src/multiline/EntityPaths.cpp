// Chaining picked lines and arcs into paths: the steps of ChainEntityPaths, in order (see the
// header for the rules).
#include "multiline/EntityPaths.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <numeric>
#include <tuple>

#include "multiline/UnionFind.h"
#include "util/MyFunc.h"

namespace {

constexpr double kTangentAngle = 0.001;  // rad, the near-reversal tolerance
constexpr int kReach = 3;  // cells of half the tolerance that a coinciding pair can lie apart

bool Finite(TPoint p) { return std::isfinite(p.x) && std::isfinite(p.y); }

// An angle in degrees reduced to [0, 360).
double Reduced(double deg) {
    double d = std::fmod(deg, 360.0);
    if (d < 0) d += 360.0;
    return d >= 360.0 ? 0.0 : d;
}

TPoint OnCircle(TPoint c, double r, double deg) {
    const double a = Reduced(deg) * kOneDegree;
    return {c.x + r * CosOf(a), c.y + r * SinOf(a)};
}

// Counterclockwise unit tangent at an angle in degrees.
TPoint CcwTangent(double deg) {
    const double a = Reduced(deg) * kOneDegree;
    return {-SinOf(a), CosOf(a)};
}

TPoint Unit(TPoint v) {
    const double m = std::max(std::fabs(v.x), std::fabs(v.y));
    if (!(m > 0) || !std::isfinite(m)) return {0, 0};
    const TPoint s{v.x / m, v.y / m};
    const double len = std::sqrt(s.x * s.x + s.y * s.y);
    return {s.x / len, s.y / len};
}

// The element's start (finish false) or finish as stored, before any traversal.
TPoint StoredEnd(const TPathElement& e, bool finish) {
    switch (e.kind) {
        case TPathElement::Kind::Line:
            return finish ? e.b : e.a;
        case TPathElement::Kind::Arc:
            return OnCircle(e.c, e.r, finish ? e.ea : e.sa);
        case TPathElement::Kind::Circle:
            return OnCircle(e.c, e.r, 0.0);
    }
    return {};
}

// ---- Step 1 and 2: which elements are finite, and the tolerance ----

bool IsFinite(const TPathElement& e) {
    switch (e.kind) {
        case TPathElement::Kind::Line:
            return Finite(e.a) && Finite(e.b);
        case TPathElement::Kind::Arc:
            if (!std::isfinite(e.sa) || !std::isfinite(e.ea)) return false;
            [[fallthrough]];
        case TPathElement::Kind::Circle:
            return Finite(e.c) && std::isfinite(e.r) && Finite(StoredEnd(e, false)) &&
                   Finite(StoredEnd(e, true));
    }
    return false;
}

double Extent(const TPathElement& e) {
    if (e.kind == TPathElement::Kind::Line) {
        return std::max({std::fabs(e.a.x), std::fabs(e.a.y), std::fabs(e.b.x), std::fabs(e.b.y)});
    }
    return std::max(std::fabs(e.c.x), std::fabs(e.c.y)) + std::max(e.r, 0.0);
}

bool Coincide(TPoint p, TPoint q, double tol) {
    return std::fabs(p.x - q.x) <= tol && std::fabs(p.y - q.y) <= tol;
}

// ---- Step 3: elements too small to draw ----

bool IsDegenerate(const TPathElement& e, double tol) {
    switch (e.kind) {
        case TPathElement::Kind::Line:
            return Coincide(e.a, e.b, tol);
        case TPathElement::Kind::Arc: {
            if (!(e.r > tol)) return true;
            const double sweep = Reduced(Reduced(e.ea) - Reduced(e.sa)) * kOneDegree;
            return !(e.r * sweep > tol);
        }
        case TPathElement::Kind::Circle:
            return !(e.r > tol);
    }
    return true;
}

// ---- Step 4: grouping the ends ----

struct End {
    double x = 0, y = 0;
    size_t id = 0;  // index in the caller's list
};

struct Cell {
    int64_t i = 0, j = 0;
    size_t begin = 0, end = 0;  // ends [begin, end) of the sorted list, ascending in x
    double minX = 0, maxX = 0, minY = 0, maxY = 0;
};

// Number of bits needed for values 0 .. v.
int BitWidth(uint64_t v) {
    int b = 0;
    while (v != 0) {
        ++b;
        v >>= 1;
    }
    return b;
}

// Sorts keys (with their payloads) ascending, least significant digit first; stable. Only the
// low `bits` bits of the keys are looked at; a digit that every key shares takes no pass.
void RadixSort(std::vector<uint64_t>& keys, std::vector<uint32_t>& items, int bits) {
    constexpr int kDigit = 11;
    constexpr size_t kBuckets = size_t{1} << kDigit;
    const size_t n = keys.size();
    const size_t digits = static_cast<size_t>((bits + kDigit - 1) / kDigit);
    std::vector<size_t> count(digits * kBuckets, 0);
    for (size_t k = 0; k < n; ++k) {
        for (size_t d = 0; d < digits; ++d) {
            ++count[d * kBuckets + ((keys[k] >> (d * kDigit)) & (kBuckets - 1))];
        }
    }
    std::vector<uint64_t> keys2(n);
    std::vector<uint32_t> items2(n);
    for (size_t d = 0; d < digits; ++d) {
        size_t* c = count.data() + d * kBuckets;
        if (std::find(c, c + kBuckets, n) != c + kBuckets) continue;
        size_t sum = 0;
        for (size_t b = 0; b < kBuckets; ++b) {
            const size_t here = c[b];
            c[b] = sum;
            sum += here;
        }
        const int shift = static_cast<int>(d) * kDigit;
        for (size_t k = 0; k < n; ++k) {
            const size_t at = c[(keys[k] >> shift) & (kBuckets - 1)]++;
            keys2[at] = keys[k];
            items2[at] = items[k];
        }
        keys.swap(keys2);
        items.swap(items2);
    }
}

// Ends in order of position: x, then y, then index.
struct ByPoint {
    std::span<const TPoint> points;
    bool operator()(size_t a, size_t b) const {
        return std::tie(points[a].x, points[a].y, a) < std::tie(points[b].x, points[b].y, b);
    }
};

// The square cell of each end (column ci, row cj) and the range of the cells. O(n).
struct TCellsOf {
    std::vector<int64_t> ci, cj;
    int64_t iMin = INT64_MAX, iMax = INT64_MIN, jMin = INT64_MAX, jMax = INT64_MIN;

    TCellsOf(std::span<const TPoint> points, double size) : ci(points.size()), cj(points.size()) {
        for (size_t k = 0; k < points.size(); ++k) {
            ci[k] = static_cast<int64_t>(std::floor(points[k].x / size));
            cj[k] = static_cast<int64_t>(std::floor(points[k].y / size));
            iMin = std::min(iMin, ci[k]);
            iMax = std::max(iMax, ci[k]);
            jMin = std::min(jMin, cj[k]);
            jMax = std::max(jMax, cj[k]);
        }
    }
};

// Sorts the ends into cell order by compact cell keys of bitsI + bitsJ <= 64 bits, radix
// sorted, each run of one cell then sorted by position; the cells are left in sorted order.
// O(n) plus the sorting of the ends within a cell.
void SortByCellKeys(const ByPoint& byPoint, TCellsOf& c, int bitsI, int bitsJ,
                    std::vector<size_t>& order) {
    const size_t n = order.size();
    std::vector<uint64_t> keys(n);
    for (size_t k = 0; k < n; ++k) {
        const uint64_t di = static_cast<uint64_t>(c.ci[k]) - static_cast<uint64_t>(c.iMin);
        const uint64_t dj = static_cast<uint64_t>(c.cj[k]) - static_cast<uint64_t>(c.jMin);
        keys[k] = bitsJ == 64 ? dj : (di << bitsJ) | dj;
    }
    std::vector<uint32_t> sorted(n);
    std::iota(sorted.begin(), sorted.end(), uint32_t{0});
    RadixSort(keys, sorted, bitsI + bitsJ);
    std::copy(sorted.begin(), sorted.end(), order.begin());
    // The cell of each sorted end, read back from its key.
    const uint64_t maskJ = bitsJ == 64 ? UINT64_MAX : (uint64_t{1} << bitsJ) - 1;
    for (size_t k = 0; k < n; ++k) {
        const uint64_t di = bitsJ == 64 ? 0 : keys[k] >> bitsJ;
        c.ci[k] = static_cast<int64_t>(static_cast<uint64_t>(c.iMin) + di);
        c.cj[k] = static_cast<int64_t>(static_cast<uint64_t>(c.jMin) + (keys[k] & maskJ));
    }
    for (size_t b = 0; b < n;) {
        size_t e = b + 1;
        while (e < n && keys[e] == keys[b]) ++e;
        if (e - b == 2) {
            if (byPoint(order[b + 1], order[b])) std::swap(order[b], order[b + 1]);
        } else if (e - b > 2) {
            std::sort(order.begin() + b, order.begin() + e, byPoint);
        }
        b = e;
    }
}

// The same by comparison, for cells too far apart for compact keys. O(n log n).
void SortByCells(const ByPoint& byPoint, TCellsOf& c, std::vector<size_t>& order) {
    const size_t n = order.size();
    std::sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        if (c.ci[a] != c.ci[b]) return c.ci[a] < c.ci[b];
        if (c.cj[a] != c.cj[b]) return c.cj[a] < c.cj[b];
        return byPoint(a, b);
    });
    // The cell of each sorted end.
    std::vector<int64_t> si(n), sj(n);
    for (size_t k = 0; k < n; ++k) {
        si[k] = c.ci[order[k]];
        sj[k] = c.cj[order[k]];
    }
    c.ci.swap(si);
    c.cj.swap(sj);
}

class Grouping {
  public:
    Grouping(std::span<const TPoint> points, double tol) : tol_(tol) {
        const size_t n = points.size();
        TCellsOf c(points, tol / 2);
        // The ends in cell order (column, then row), ascending in x within a cell (then y,
        // then index), and the cell of each.
        std::vector<size_t> order(n);
        std::iota(order.begin(), order.end(), size_t{0});
        const ByPoint byPoint{points};
        const int bitsJ = n == 0 ? 0 : BitWidth(static_cast<uint64_t>(c.jMax) - c.jMin);
        const int bitsI = n == 0 ? 0 : BitWidth(static_cast<uint64_t>(c.iMax) - c.iMin);
        if (bitsI + bitsJ <= 64 && n <= UINT32_MAX) {
            SortByCellKeys(byPoint, c, bitsI, bitsJ, order);
        } else {
            SortByCells(byPoint, c, order);
        }
        ends_.resize(n);
        for (size_t k = 0; k < n; ++k) {
            const size_t o = order[k];
            ends_[k] = {points[o].x, points[o].y, o};
        }
        MakeCells(c.ci, c.cj);
    }

    // The group of every end, named by its smallest index.
    std::vector<size_t> Groups() {
        Link();
        std::vector<size_t> name(cells_.size(), SIZE_MAX);
        for (size_t c = 0; c < cells_.size(); ++c) {
            size_t& n = name[uf_.Find(c)];
            for (size_t k = cells_[c].begin; k < cells_[c].end; ++k) n = std::min(n, ends_[k].id);
        }
        std::vector<size_t> group(ends_.size());
        for (size_t c = 0; c < cells_.size(); ++c) {
            const size_t n = name[uf_.Find(c)];
            for (size_t k = cells_[c].begin; k < cells_[c].end; ++k) group[ends_[k].id] = n;
        }
        return group;
    }

    // The other end of every end's group where the group holds exactly two ends (a joint), else
    // SIZE_MAX.
    std::vector<size_t> Partners() {
        Link();
        const size_t cells = cells_.size();
        std::vector<size_t> root(cells), count(cells, 0), first(cells, SIZE_MAX), second(cells);
        for (size_t c = 0; c < cells; ++c) {
            const size_t r = uf_.Find(c);
            root[c] = r;
            for (size_t k = cells_[c].begin; k < cells_[c].end; ++k) {
                if (count[r] == 0) first[r] = k;
                if (count[r] == 1) second[r] = k;
                ++count[r];
            }
        }
        std::vector<size_t> partner(ends_.size(), SIZE_MAX);
        for (size_t c = 0; c < cells; ++c) {
            const size_t r = root[c];
            if (count[r] != 2) continue;
            for (size_t k = cells_[c].begin; k < cells_[c].end; ++k) {
                partner[ends_[k].id] = ends_[k == first[r] ? second[r] : first[r]].id;
            }
        }
        return partner;
    }

  private:
    // Joins the cells that hold coinciding ends.
    void Link() {
        uf_ = UnionFind(cells_.size());
        // The cells of column i + di from row j - kReach on (row j + 1 in the same column): as
        // the cells come in (column, row) order, each column's first neighbour only moves on.
        std::array<size_t, kReach + 1> from{};
        for (size_t a = 0; a < cells_.size(); ++a) {
            const Cell& c = cells_[a];
            for (int di = 0; di <= kReach; ++di) {
                const std::pair<int64_t, int64_t> first{c.i + di, di == 0 ? c.j + 1 : c.j - kReach};
                size_t& b = from[static_cast<size_t>(di)];
                while (b < cells_.size() && std::pair{cells_[b].i, cells_[b].j} < first) ++b;
                for (size_t n = b;
                     n < cells_.size() && cells_[n].i == first.first && cells_[n].j <= c.j + kReach;
                     ++n) {
                    if (uf_.Find(a) != uf_.Find(n) && Touch(c, cells_[n])) uf_.Join(a, n);
                }
            }
        }
    }

    // The cells of the sorted ends, given the cell of each sorted end.
    void MakeCells(const std::vector<int64_t>& ci, const std::vector<int64_t>& cj) {
        cells_.reserve(ends_.size());
        size_t k = 0;
        while (k < ends_.size()) {
            const int64_t i = ci[k], j = cj[k];
            Cell c{i, j, k, k, ends_[k].x, ends_[k].x, ends_[k].y, ends_[k].y};
            while (k < ends_.size() && ci[k] == i && cj[k] == j) {
                c.minX = std::min(c.minX, ends_[k].x);
                c.maxX = std::max(c.maxX, ends_[k].x);
                c.minY = std::min(c.minY, ends_[k].y);
                c.maxY = std::max(c.maxY, ends_[k].y);
                ++k;
            }
            c.end = k;
            cells_.push_back(c);
        }
        // Suffix extremes of y in each cell's x order, for the diagonal neighbours.
        sufMaxY_.resize(ends_.size());
        sufMinY_.resize(ends_.size());
        for (const Cell& c : cells_) {
            for (size_t m = c.end; m-- > c.begin;) {
                const bool last = m + 1 == c.end;
                sufMaxY_[m] = last ? ends_[m].y : std::max(ends_[m].y, sufMaxY_[m + 1]);
                sufMinY_[m] = last ? ends_[m].y : std::min(ends_[m].y, sufMinY_[m + 1]);
            }
        }
    }

    // Whether an end of cell a coincides with an end of cell b, where b lies after a in the
    // cell order (b.i > a.i, or b.i == a.i and b.j > a.j). The cells are ordered as their
    // coordinates are (division by the cell size and floor are monotone), so a later column
    // means every x of b exceeds every x of a; within one row or column the other coordinate's
    // difference is below 1.5 cell sizes and always within the tolerance.
    bool Touch(const Cell& a, const Cell& b) const {
        if (b.i == a.i) return b.minY - a.maxY <= tol_;
        if (b.j == a.j) return b.minX - a.maxX <= tol_;
        if (b.minX - a.maxX > tol_) return false;
        if (b.j > a.j ? b.minY - a.maxY > tol_ : a.minY - b.maxY > tol_) return false;
        for (size_t k = b.begin; k < b.end; ++k) {
            const End& q = ends_[k];
            // The ends of a close enough in x form a suffix of its x order.
            size_t lo = a.begin, hi = a.end;
            while (lo < hi) {
                const size_t mid = lo + (hi - lo) / 2;
                if (q.x - ends_[mid].x > tol_) {
                    lo = mid + 1;
                } else {
                    hi = mid;
                }
            }
            if (lo == a.end) continue;
            if (b.j > a.j ? q.y - sufMaxY_[lo] <= tol_ : sufMinY_[lo] - q.y <= tol_) return true;
        }
        return false;
    }

    std::vector<End> ends_;
    std::vector<Cell> cells_;
    std::vector<double> sufMaxY_, sufMinY_;
    UnionFind uf_;
    double tol_ = 0;
};

// Whether the ends can be grouped: all finite, and tol positive and at least 1e-15 of their
// largest absolute coordinate.
bool Groupable(std::span<const TPoint> ends, double tol) {
    double extent = 0;
    for (const TPoint& p : ends) {
        if (!Finite(p)) return false;
        extent = std::max({extent, std::fabs(p.x), std::fabs(p.y)});
    }
    return tol > 0 && std::isfinite(tol) && !(extent / tol > 1e15);
}

// ---- Step 5 and 6: chaining ----

// What the chaining looks up per element, in one place: its directions of travel at its start
// and at its finish when run forward (run backwards, it starts against its forward finish
// direction and finishes against its forward start direction), the other end of the joint at
// each of its ends (end id 2 x element + 0 start, 1 finish; SIZE_MAX where a path ends), and
// whether a path has taken it.
struct alignas(64) ElementLinks {
    TPoint start, finish;
    std::array<size_t, 2> partner{SIZE_MAX, SIZE_MAX};
    bool used = false;
};

size_t PartnerOf(const std::vector<ElementLinks>& links, size_t end) {
    return links[end / 2].partner[end % 2];
}

// The path through the element `start`, forward; marks its elements used.
TEntityPath ChainFrom(size_t start, std::vector<ElementLinks>& links) {
    TEntityPath path;
    links[start].used = true;
    path.Steps.push_back({start, false, false});
    // Forward from the finish of start.
    size_t leave = 2 * start + 1;
    for (;;) {
        const size_t next = PartnerOf(links, leave);
        if (next == SIZE_MAX) break;
        if (next == 2 * start) {
            path.Closed = true;
            return path;
        }
        const size_t e = next / 2;
        if (links[e].used) break;  // not reached: a joint links exactly two ends
        links[e].used = true;
        const bool reversed = next % 2 == 1;
        path.Steps.push_back({e, reversed, false});
        leave = reversed ? 2 * e : 2 * e + 1;
    }
    // Backward from the start of start.
    std::vector<TPathStep> before;
    size_t entry = 2 * start;
    for (;;) {
        const size_t prev = PartnerOf(links, entry);
        if (prev == SIZE_MAX) break;
        const size_t e = prev / 2;
        if (links[e].used) break;
        links[e].used = true;
        const bool reversed = prev % 2 == 0;  // entered at prev's other end
        before.push_back({e, reversed, false});
        entry = reversed ? 2 * e + 1 : 2 * e;
    }
    if (!before.empty()) {
        std::reverse(before.begin(), before.end());
        before.insert(before.end(), path.Steps.begin(), path.Steps.end());
        path.Steps = std::move(before);
    }
    return path;
}

void Reverse(TEntityPath& path) {
    std::reverse(path.Steps.begin(), path.Steps.end());
    for (TPathStep& s : path.Steps) s.Reversed = !s.Reversed;
}

// ---- Step 7: tangent joints ----

bool Tangent(TPoint u, TPoint v) {
    const double cross = u.x * v.y - u.y * v.x;
    const double dot = u.x * v.x + u.y * v.y;
    return ArcTan2(std::fabs(cross), dot) < kTangentAngle;
}

TPoint StartDir(const ElementLinks& d, bool reversed) {
    return reversed ? -1.0 * d.finish : d.start;
}
TPoint EndDir(const ElementLinks& d, bool reversed) { return reversed ? -1.0 * d.start : d.finish; }

void MarkTangents(TEntityPath& path, const std::vector<ElementLinks>& links) {
    const size_t n = path.Steps.size();
    for (size_t k = 0; k < n; ++k) {
        TPathStep& s = path.Steps[k];
        if (k + 1 == n && !path.Closed) {
            s.TangentToNext = false;
            continue;
        }
        const TPathStep& t = path.Steps[(k + 1) % n];
        s.TangentToNext =
            Tangent(EndDir(links[s.Element], s.Reversed), StartDir(links[t.Element], t.Reversed));
    }
}

}  // namespace

TPathElement PathLine(TPoint a, TPoint b) {
    TPathElement e;
    e.kind = TPathElement::Kind::Line;
    e.a = a;
    e.b = b;
    return e;
}

TPathElement PathArc(TPoint c, double r, double sa, double ea) {
    TPathElement e;
    e.kind = TPathElement::Kind::Arc;
    e.c = c;
    e.r = r;
    e.sa = sa;
    e.ea = ea;
    return e;
}

TPathElement PathCircle(TPoint c, double r) {
    TPathElement e;
    e.kind = TPathElement::Kind::Circle;
    e.c = c;
    e.r = r;
    return e;
}

TPoint PathStepStart(const TPathElement& e, bool reversed) { return StoredEnd(e, reversed); }
TPoint PathStepEnd(const TPathElement& e, bool reversed) { return StoredEnd(e, !reversed); }

TPoint PathStepStartDir(const TPathElement& e, bool reversed) {
    TPoint d;
    switch (e.kind) {
        case TPathElement::Kind::Line:
            d = Unit(MidPoint(e.b, -1.0 * e.a));
            break;
        case TPathElement::Kind::Arc:
            d = CcwTangent(reversed ? e.ea : e.sa);
            break;
        case TPathElement::Kind::Circle:
            d = CcwTangent(0.0);
            break;
    }
    return reversed ? -1.0 * d : d;
}

TPoint PathStepEndDir(const TPathElement& e, bool reversed) {
    if (e.kind == TPathElement::Kind::Arc) {
        const TPoint d = CcwTangent(reversed ? e.sa : e.ea);
        return reversed ? -1.0 * d : d;
    }
    return PathStepStartDir(e, reversed);
}

std::vector<size_t> GroupPathEnds(std::span<const TPoint> ends, double tol) {
    if (!Groupable(ends, tol)) {
        std::vector<size_t> identity(ends.size());
        std::iota(identity.begin(), identity.end(), 0);
        return identity;
    }
    return Grouping(ends, tol).Groups();
}

namespace {

// Rules 1 and 2: which elements are finite, and the tolerance of the selection (false when no
// element is). O(n).
bool SelectionTolerance(std::span<const TPathElement> elements, std::vector<bool>& finite,
                        double& tol) {
    double extent = -1;
    for (size_t k = 0; k < elements.size(); ++k) {
        finite[k] = IsFinite(elements[k]);
        if (finite[k]) extent = std::max(extent, Extent(elements[k]));
    }
    if (extent < 0) return false;
    // A finite coordinate plus a finite radius can overflow.
    if (!std::isfinite(extent)) extent = 1.7e308;
    tol = 1e-8 * (1 + extent);
    return true;
}

}  // namespace

TEntityPaths ChainEntityPaths(std::span<const TPathElement> elements, bool reversed) {
    TEntityPaths out;
    const size_t n = elements.size();
    std::vector<bool> finite(n);
    double tol = 0;
    if (!SelectionTolerance(elements, finite, tol)) return out;
    out.Tolerance = tol;

    // The ends of the elements that chain; circles and left-out elements have none. The
    // directions of every element that a path takes.
    std::vector<bool> chains(n, false), drawn(n, false);
    std::vector<ElementLinks> links(n);
    std::vector<TPoint> points;
    std::vector<size_t> ids;  // end id of each point: 2 x element + (0 start, 1 finish)
    points.reserve(2 * n);
    ids.reserve(2 * n);
    for (size_t k = 0; k < n; ++k) {
        const TPathElement& e = elements[k];
        if (!finite[k] || IsDegenerate(e, tol)) continue;
        drawn[k] = true;
        links[k].start = PathStepStartDir(e, false);
        links[k].finish =
            e.kind == TPathElement::Kind::Arc ? PathStepEndDir(e, false) : links[k].start;
        if (e.kind == TPathElement::Kind::Circle) continue;
        chains[k] = true;
        for (size_t f = 0; f < 2; ++f) {
            points.push_back(StoredEnd(e, f == 1));
            ids.push_back(2 * k + f);
        }
    }
    if (Groupable(points, tol)) {
        const std::vector<size_t> other = Grouping(points, tol).Partners();
        for (size_t k = 0; k < points.size(); ++k) {
            if (other[k] != SIZE_MAX) links[ids[k] / 2].partner[ids[k] % 2] = ids[other[k]];
        }
    }

    for (size_t k = 0; k < n; ++k) {
        if (links[k].used || !drawn[k]) continue;
        TEntityPath path;
        if (chains[k]) {
            path = ChainFrom(k, links);
        } else {
            links[k].used = true;
            path.Steps.push_back({k, false, false});
            path.Closed = true;
        }
        if (reversed) Reverse(path);
        MarkTangents(path, links);
        out.Paths.push_back(std::move(path));
    }
    return out;
}

double PathTolerance(std::span<const TPathElement> elements) {
    double extent = -1;
    for (const TPathElement& e : elements)
        if (IsFinite(e)) extent = std::max(extent, Extent(e));
    if (extent < 0) return 0;
    if (!std::isfinite(extent)) extent = 1.7e308;
    return 1e-8 * (1 + extent);
}

bool IsPathElementDrawn(const TPathElement& e, double tol) {
    return IsFinite(e) && !IsDegenerate(e, tol);
}
