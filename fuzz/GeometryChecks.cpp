#include "GeometryChecks.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <numbers>
#include <string>

#include "util/MyFunc.h"

namespace fuzz_checks {
namespace {

// The checks compute in long double: its range holds every difference and square of doubles, so
// that a distance between far-apart finite points never overflows.
using Real = long double;

// The largest coordinate, and the largest reach of the rows, of a drawing whose geometry is
// judged: 1000 km in millimetres.
constexpr Real kDrawingRange = 1e9L;
constexpr Real kPi = std::numbers::pi_v<Real>;
constexpr Real kTwoPi = 2 * kPi;

[[noreturn]] void Fail(const char* property, const char* what) {
    std::fprintf(stderr, "geometry check failed: %s (%s)\n", property, what);
    std::abort();
}

struct P {
    Real x = 0, y = 0;
};

// The same with the point where it failed, how far it lies and what it may reach.
[[noreturn]] void FailAt(const char* property, const char* what, int row, P p, Real distance,
                         Real limit) {
    std::fprintf(stderr, "row %d: point (%.17Lg, %.17Lg) at %.17Lg, limit %.17Lg\n", row, p.x, p.y,
                 distance, limit);
    Fail(property, what);
}
P Of(TPoint p) { return {p.x, p.y}; }
Real Dist(P a, P b) { return std::hypot(a.x - b.x, a.y - b.y); }
bool Meet(P a, P b, Real tol) { return std::fabs(a.x - b.x) <= tol && std::fabs(a.y - b.y) <= tol; }

// An angle in degrees reduced to [0, 360): exactly (fmod of doubles is exact), so that the
// angles of any magnitude the host may send name the point it draws.
Real Reduced(double degrees) {
    double d = std::fmod(degrees, 360.0);
    if (d < 0) d += 360.0;
    return d;
}

// Whether the angle (radians) lies within the sweep of an arc, which starts at its end a (the
// start angle sa of any magnitude is read from there).
bool WithinSweep(const TCheckPiece& s, Real angle) {
    if (std::fabs(s.sweep) >= kTwoPi - 1e-12) return true;
    Real d = angle - std::atan2(Real(s.a.y) - s.c.y, Real(s.a.x) - s.c.x);
    if (s.sweep < 0) d = -d;
    d = std::fmod(d, kTwoPi);
    if (d < 0) d += kTwoPi;
    return d <= std::fabs(static_cast<Real>(s.sweep));
}

Real DistToSegment(P p, P a, P b) {
    const Real abx = b.x - a.x, aby = b.y - a.y;
    const Real len2 = abx * abx + aby * aby;
    if (!(len2 > 0)) return Dist(p, a);
    const Real t = std::clamp(((p.x - a.x) * abx + (p.y - a.y) * aby) / len2, Real(0), Real(1));
    return Dist(p, {a.x + t * abx, a.y + t * aby});
}

Real DistToPiece(P p, const TCheckPiece& s) {
    if (!s.IsArc) return DistToSegment(p, Of(s.a), Of(s.b));
    const P c = Of(s.c);
    if (WithinSweep(s, std::atan2(p.y - c.y, p.x - c.x)))
        return std::fabs(Dist(p, c) - static_cast<Real>(s.r));
    return std::min(Dist(p, Of(s.a)), Dist(p, Of(s.b)));
}

// The sweep of a drawn arc in degrees, counterclockwise from sa: (0, 360], a full circle 360.
Real SweepDegrees(const TMlArc& a) {
    if (a.Full) return 360;
    Real d = Reduced(a.ea) - Reduced(a.sa);
    if (d < 0) d += 360;
    return d;
}

P ArcPoint(Real cx, Real cy, Real r, Real degrees) {
    const Real t = degrees * kPi / 180;
    return {cx + r * std::cos(t), cy + r * std::sin(t)};
}
P ArcStart(const TMlArc& a) { return ArcPoint(a.cx, a.cy, a.r, Reduced(a.sa)); }

// An element's ends and three points between them.
template <class Take>
void ForSamples(const TMlElement& e, Take&& take) {
    constexpr Real kAt[] = {0, 0.25, 0.5, 0.75, 1};
    if (e.IsArc) {
        const TMlArc& a = e.Arc;
        const Real sweep = SweepDegrees(a);
        for (const Real t : kAt) take(ArcPoint(a.cx, a.cy, a.r, Reduced(a.sa) + t * sweep));
    } else {
        const TMlLine& l = e.Line;
        for (const Real t : kAt)
            take(P{l.x1 + t * (Real(l.x2) - l.x1), l.y1 + t * (Real(l.y2) - l.y1)});
    }
}

bool FiniteElement(const TMlElement& e) {
    if (e.IsArc) {
        const TMlArc& a = e.Arc;
        return std::isfinite(a.cx) && std::isfinite(a.cy) && std::isfinite(a.r) &&
               std::isfinite(a.sa) && std::isfinite(a.ea);
    }
    const TMlLine& l = e.Line;
    return std::isfinite(l.x1) && std::isfinite(l.y1) && std::isfinite(l.x2) && std::isfinite(l.y2);
}

bool FiniteSolid(const TMlSolid& s) {
    for (int i = 0; i < s.Count && i < 4; ++i) {
        if (!std::isfinite(s.Pt[i].x) || !std::isfinite(s.Pt[i].y)) return false;
    }
    return std::isfinite(s.cx) && std::isfinite(s.cy) && std::isfinite(s.r) &&
           std::isfinite(s.ri) && std::isfinite(s.sa) && std::isfinite(s.da);
}

// What the reply writer draws: a line whose ends differ by 1e-10 or more, an arc whose radius
// exceeds 1e-10.
bool Drawn(const TMlElement& e) {
    if (e.IsArc) return e.Arc.r > 1e-10;
    return !(std::fabs(e.Line.x2 - e.Line.x1) < 1e-10 && std::fabs(e.Line.y2 - e.Line.y1) < 1e-10);
}

// Distances to a set of pieces (the path) or of elements (a row), trying the last nearest one
// first: consecutive points usually lie by the same or the next one.
class TNearPath {
  public:
    explicit TNearPath(const TCheckPath& path) : path_(path) {}
    bool Within(P p, Real limit) {
        const size_t n = path_.Pieces.size();
        for (size_t i = 0; i < n; ++i) {
            const size_t j = (hint_ + i) % n;
            if (DistToPiece(p, path_.Pieces[j]) <= limit) {
                hint_ = j;
                return true;
            }
        }
        return false;
    }

    Real Distance(P p) const {
        Real d = std::numeric_limits<Real>::infinity();
        for (const TCheckPiece& s : path_.Pieces) d = std::min(d, DistToPiece(p, s));
        return d;
    }

  private:
    const TCheckPath& path_;
    size_t hint_ = 0;
};

// A straight piece of the path as the forward check reads it.
struct TLinePiece {
    P a;
    P u;  // unit direction
    Real len = 0;
};

// Whether the line from p1 to p2 runs against every straight piece whose offset line at
// interval k it lies on (false also when it lies on none).
// The tolerance of the forward check is local: 1e-9 x (1 + the magnitudes of the line's ends,
// of the piece's start, its length and |k|), so that a far point elsewhere on the path does not
// make every line near the origin lie on every offset line.
Real Magnitude(P p) { return std::max(std::fabs(p.x), std::fabs(p.y)); }

bool RunsAgainst(P p1, P p2, Real k, const std::vector<TLinePiece>& pieces, size_t& hint) {
    // A line no longer than 0.0011 |k| may be the line that joins the offsets of two pieces
    // meeting tangentially (within 0.001 rad): it runs back by up to |k| times their turn.
    const Real dx = p2.x - p1.x, dy = p2.y - p1.y;
    const Real own = 1e-9L * (1 + Magnitude(p1) + Magnitude(p2) + std::fabs(k));
    if (std::hypot(dx, dy) <= own + 0.0011L * std::fabs(k)) return false;
    bool against = false;
    const size_t n = pieces.size();
    for (size_t i = 0; i < n; ++i) {
        const size_t j = (hint + i) % n;
        const TLinePiece& s = pieces[j];
        const Real tol = own + 1e-9L * (Magnitude(s.a) + s.len);
        // Signed distances to the left of the piece, less the interval.
        const Real o1 = (p1.x - s.a.x) * -s.u.y + (p1.y - s.a.y) * s.u.x - k;
        const Real o2 = (p2.x - s.a.x) * -s.u.y + (p2.y - s.a.y) * s.u.x - k;
        if (std::fabs(o1) > tol || std::fabs(o2) > tol) continue;
        const Real t1 = (p1.x - s.a.x) * s.u.x + (p1.y - s.a.y) * s.u.y;
        const Real t2 = (p2.x - s.a.x) * s.u.x + (p2.y - s.a.y) * s.u.y;
        const Real lo = std::max(std::min(t1, t2), Real(0));
        const Real hi = std::min(std::max(t1, t2), s.len);
        if (hi - lo <= tol) continue;
        if (t2 > t1) {
            hint = j;
            return false;
        }
        against = true;
    }
    return against;
}

// Whether the line joins two offset ends at one vertex of the path (both ends |k| from it): a
// bevel, which may happen to lie on the offset line of another piece (a U-turn's bevel on that
// of a piece one interval away). An offset piece of a segment through the vertex touches that
// circle at one point only, so no piece running against its own segment is taken for one.
bool Bevel(P p1, P p2, Real k, const TCheckPath& path, Real tol) {
    auto at = [&](TPoint v) {
        const P c = Of(v);
        return std::fabs(Dist(p1, c) - std::fabs(k)) <= tol &&
               std::fabs(Dist(p2, c) - std::fabs(k)) <= tol;
    };
    for (const TCheckPiece& s : path.Pieces) {
        if (at(s.a) || at(s.b)) return true;
    }
    return false;
}

void CheckChain(const TMlRow& row, Real tol) {
    P exits[2];
    int exitCount = 0;
    for (const TMlElement& e : row.Elements) {
        if (!Drawn(e)) continue;
        if (e.IsArc && e.Arc.Full) {
            exitCount = 0;  // a whole circle is a row of its own
            continue;
        }
        if (!e.IsArc) {
            const P start{e.Line.x1, e.Line.y1}, end{e.Line.x2, e.Line.y2};
            if (exitCount > 0 &&
                !(Meet(exits[0], start, tol) || (exitCount > 1 && Meet(exits[1], start, tol))))
                Fail("chain", "a line does not start where the element before it ends");
            exits[0] = end;
            exitCount = 1;
            continue;
        }
        const TMlArc& a = e.Arc;
        const P s = ArcStart(a);
        const P f = ArcPoint(a.cx, a.cy, a.r, Reduced(a.sa) + SweepDegrees(a));
        if (exitCount == 0) {
            exits[0] = s;
            exits[1] = f;
            exitCount = 2;
            continue;
        }
        P next[2];
        int nextCount = 0;
        for (int i = 0; i < exitCount; ++i) {
            if (Meet(exits[i], s, tol) && nextCount < 2) next[nextCount++] = f;
            if (Meet(exits[i], f, tol) && nextCount < 2) next[nextCount++] = s;
        }
        if (nextCount == 0) Fail("chain", "an arc does not meet the element before it");
        exits[0] = next[0];
        exits[1] = next[1];
        exitCount = nextCount;
    }
}

// The points of a solid the fill check reads: its corners, edge midpoints and middle; for a
// curved one its arc's ends and middle (both arcs of a ring sector), the middle of its radius
// and the centre of a sector.
template <class Take>
void ForSolidSamples(const TMlSolid& s, Take&& take) {
    if (s.kind == TMlSolid::Kind::Polygon) {
        const int n = std::clamp(s.Count, 0, 4);
        P mid;
        for (int i = 0; i < n; ++i) {
            const P a = Of(s.Pt[i]), b = Of(s.Pt[(i + 1) % n]);
            take(a);
            take(P{(a.x + b.x) / 2, (a.y + b.y) / 2});
            mid.x += a.x / n;
            mid.y += a.y / n;
        }
        if (n > 0) take(mid);
        return;
    }
    const bool ring = s.kind == TMlSolid::Kind::RingSector;
    const Real inner = ring ? static_cast<Real>(s.ri) : Real(0);
    for (const Real t : {Real(0), Real(0.5), Real(1)}) {
        const Real angle = Reduced(s.sa) + t * s.da;
        take(ArcPoint(s.cx, s.cy, s.r, angle));
        take(ArcPoint(s.cx, s.cy, (s.r + inner) / 2, angle));
        if (ring) take(ArcPoint(s.cx, s.cy, s.ri, angle));
    }
    if (!ring) take(P{s.cx, s.cy});
}

// A row as a polyline in the order of travel: lines as they run, arcs in chords of at most
// kChordDegrees, each arc turned to continue from where the row has got to.
constexpr Real kChordDegrees = 5;
std::vector<P> RowPolyline(const TMlRow& row) {
    std::vector<std::vector<P>> parts;
    for (const TMlElement& e : row.Elements) {
        if (!Drawn(e)) continue;
        std::vector<P> part;
        if (e.IsArc) {
            const Real sweep = SweepDegrees(e.Arc);
            const int n = std::max(1, static_cast<int>(std::ceil(sweep / kChordDegrees)));
            for (int i = 0; i <= n; ++i)
                part.push_back(
                    ArcPoint(e.Arc.cx, e.Arc.cy, e.Arc.r, Reduced(e.Arc.sa) + sweep * i / n));
        } else {
            part = {P{e.Line.x1, e.Line.y1}, P{e.Line.x2, e.Line.y2}};
        }
        if (!parts.empty()) {
            const P end = parts.back().back();
            if (e.IsArc && Dist(end, part.back()) < Dist(end, part.front()))
                std::reverse(part.begin(), part.end());
            // A row that begins with an arc runs on to the element after it.
            if (parts.size() == 1 && row.Elements.front().IsArc &&
                std::min(Dist(parts[0].front(), part.front()),
                         Dist(parts[0].front(), part.back())) <
                    std::min(Dist(end, part.front()), Dist(end, part.back()))) {
                std::reverse(parts[0].begin(), parts[0].end());
                if (e.IsArc &&
                    Dist(parts[0].back(), part.back()) < Dist(parts[0].back(), part.front()))
                    std::reverse(part.begin(), part.end());
            }
        }
        parts.push_back(std::move(part));
    }
    std::vector<P> out;
    for (const std::vector<P>& part : parts) out.insert(out.end(), part.begin(), part.end());
    return out;
}

// The winding number of the closed polygon round p.
int Winding(const std::vector<P>& poly, P p) {
    int w = 0;
    const size_t n = poly.size();
    for (size_t i = 0; i < n; ++i) {
        const P a = poly[i], b = poly[(i + 1) % n];
        const Real side = (b.x - a.x) * (p.y - a.y) - (p.x - a.x) * (b.y - a.y);
        if (a.y <= p.y) {
            if (b.y > p.y && side > 0) ++w;
        } else if (b.y <= p.y && side < 0) {
            --w;
        }
    }
    return w;
}

Real DistToPolygon(const std::vector<P>& poly, P p) {
    Real d = std::numeric_limits<Real>::infinity();
    for (size_t i = 0; i < poly.size(); ++i)
        d = std::min(d, DistToSegment(p, poly[i], poly[(i + 1) % poly.size()]));
    return d;
}

// Whether the closed polygons' edges cross or touch anywhere but where consecutive edges of one
// polygon meet (within tol): the outline of a band whose rows cross each other or themselves.
bool Crossing(const std::vector<std::vector<P>>& polys, Real tol) {
    struct E {
        P a, b;
        size_t poly, i, n;
    };
    std::vector<E> edges;
    for (size_t k = 0; k < polys.size(); ++k) {
        const size_t n = polys[k].size();
        for (size_t i = 0; i < n; ++i)
            edges.push_back({polys[k][i], polys[k][(i + 1) % n], k, i, n});
    }
    for (size_t x = 0; x < edges.size(); ++x) {
        for (size_t y = x + 1; y < edges.size(); ++y) {
            const E& e = edges[x];
            const E& f = edges[y];
            if (e.poly == f.poly && (f.i == (e.i + 1) % e.n || e.i == (f.i + 1) % e.n)) continue;
            if (DistToSegment(e.a, f.a, f.b) <= tol || DistToSegment(e.b, f.a, f.b) <= tol ||
                DistToSegment(f.a, e.a, e.b) <= tol || DistToSegment(f.b, e.a, e.b) <= tol)
                return true;
            auto side = [](P o, P a, P b) {
                return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
            };
            const Real s1 = side(e.a, e.b, f.a), s2 = side(e.a, e.b, f.b);
            const Real s3 = side(f.a, f.b, e.a), s4 = side(f.a, f.b, e.b);
            if (((s1 > 0) != (s2 > 0)) && ((s3 > 0) != (s4 > 0))) return true;
        }
    }
    return false;
}

Real Largest(Real a, double b) { return std::max(a, static_cast<Real>(std::fabs(b))); }

// One unit of the 15th significant digit of mag (> 0): 10^(e - 14) for 10^e <= mag < 10^(e+1),
// from a table of the powers of ten a double can reach.
Real UnitOf15thDigit(Real mag) {
    constexpr int kLow = -340, kHigh = 310;
    static const std::vector<Real> powers = [] {
        std::vector<Real> p;
        for (int e = kLow; e <= kHigh; ++e) p.push_back(std::pow(Real(10), Real(e)));
        return p;
    }();
    int e = static_cast<int>(std::floor(std::log10(mag)));
    e = std::clamp(e, kLow + 14, kHigh - 1);
    if (powers[static_cast<size_t>(e + 1 - kLow)] <= mag) ++e;
    if (powers[static_cast<size_t>(e - kLow)] > mag) --e;
    return powers[static_cast<size_t>(e - 14 - kLow)];
}

}  // namespace

TCheckPath PathThrough(std::span<const TPoint> points) {
    TCheckPath path;
    for (size_t i = 1; i < points.size(); ++i) {
        TCheckPiece s;
        s.a = points[i - 1];
        s.b = points[i];
        path.Pieces.push_back(s);
    }
    return path;
}

void CheckNumberForm(double v) {
    if (!std::isfinite(v)) return;
    const std::u16string text = FloatToText(v);
    double back = 0;
    if (!TryTextToFloat(text, back))
        Fail("number", "TryTextToFloat refuses what FloatToText wrote");
    if (v == 0) {
        if (back != 0) Fail("number", "FloatToText then TextToFloat moves 0");
        return;
    }
    const Real diff = std::fabs(static_cast<Real>(back) - v);
    // Fifteen significant digits, rounded: half a unit of the 15th digit, and half a unit in the
    // last place of the double read back (a subnormal's own spacing below the normal range).
    const Real mag = std::fabs(static_cast<Real>(v));
    const Real unit = UnitOf15thDigit(mag);
    // Above the largest 15-digit number that reads back in range (1.79769313486231E308) the
    // text stays at that number, which reads back, up to a whole unit below.
    const Real half = mag > 1.79769313486231e308L ? 1.0L : 0.5L;
    const Real allowed = half * unit * (1 + 1e-9L) + mag * std::numeric_limits<double>::epsilon() +
                         std::numeric_limits<double>::denorm_min();
    if (!(diff <= allowed)) {
        std::fprintf(stderr, "%.17g written as %s, read back as %.17g\n", v,
                     std::string(text.begin(), text.end()).c_str(), back);
        Fail("number", "FloatToText then TextToFloat moves the number");
    }
}

namespace {

// What a failing input drew, on standard error (ML_FUZZ_DUMP=1), to look at a finding.
void Dump(const TMlGeometry& g, const TCheckPath& path) {
    for (const TCheckPiece& s : path.Pieces) {
        if (s.IsArc) {
            std::fprintf(stderr, "path arc c (%.17g, %.17g) r %.17g sa %.17g sweep %.17g\n", s.c.x,
                         s.c.y, s.r, s.sa, s.sweep);
        } else {
            std::fprintf(stderr, "path line (%.17g, %.17g) (%.17g, %.17g)\n", s.a.x, s.a.y, s.b.x,
                         s.b.y);
        }
    }
    for (const TMlRow& row : g.Rows) {
        std::fprintf(stderr, "row %d k %.17g r1 %.17g r2 %.17g\n", row.Row, row.Kankaku, row.MaruR,
                     row.GyakuR);
        for (const TMlElement& e : row.Elements) {
            if (e.IsArc) {
                std::fprintf(stderr, "  arc (%.17g, %.17g) r %.17g %.17g..%.17g%s\n", e.Arc.cx,
                             e.Arc.cy, e.Arc.r, e.Arc.sa, e.Arc.ea, e.Arc.Full ? " full" : "");
            } else {
                std::fprintf(stderr, "  line (%.17g, %.17g) (%.17g, %.17g)\n", e.Line.x1, e.Line.y1,
                             e.Line.x2, e.Line.y2);
            }
        }
    }
    for (const TMlSolid& s : g.Fill.Solids) {
        std::fprintf(stderr, "solid %d:", static_cast<int>(s.kind));
        for (int i = 0; i < s.Count && i < 4; ++i)
            std::fprintf(stderr, " (%.17g, %.17g)", s.Pt[i].x, s.Pt[i].y);
        if (s.kind != TMlSolid::Kind::Polygon)
            std::fprintf(stderr, " c (%.17g, %.17g) r %.17g ri %.17g sa %.17g da %.17g", s.cx, s.cy,
                         s.r, s.ri, s.sa, s.da);
        std::fprintf(stderr, "\n");
    }
}

}  // namespace

void CheckGeometry(const TMlGeometry& g, const TCheckPath& path, const TLineTable& table,
                   TMlScale scale, const std::vector<TMlElement>* caps) {
    if (const char* dump = std::getenv("ML_FUZZ_DUMP"); dump && *dump == '1') Dump(g, path);
    // finite
    for (const TMlRow& row : g.Rows) {
        for (const TMlElement& e : row.Elements) {
            if (!FiniteElement(e)) Fail("finite", "a row element");
        }
    }
    if (caps) {
        for (const TMlElement& e : *caps) {
            if (!FiniteElement(e)) Fail("finite", "a cap");
        }
    }
    for (const TMlSolid& s : g.Fill.Solids) {
        if (!FiniteSolid(s)) Fail("finite", "a solid");
    }

    // The bound W and the tolerance.
    Real maxK = 0, maxR = 0;
    const bool concentric = table.CornerMode == TCornerMode::Concentric;
    for (const TMlRow& row : g.Rows) {
        maxK = Largest(maxK, row.Kankaku);
        maxR = Largest(Largest(maxR, row.MaruR), row.GyakuR);
        if (concentric && row.Row >= 1 && row.Row <= kRowCount) {
            const TLineItem& item = table.pa[static_cast<size_t>(row.Row)];
            const Real centre = std::fabs(scale.Length(table.CentreR, item.Zusun));
            maxR = std::max(maxR, centre + std::fabs(static_cast<Real>(row.Kankaku)));
        }
    }
    Real extent = 0;
    bool finitePath = !path.Pieces.empty();
    for (const TCheckPiece& s : path.Pieces) {
        for (const double v : {s.a.x, s.a.y, s.b.x, s.b.y}) extent = Largest(extent, v);
        if (s.IsArc)
            extent = std::max(
                extent, std::fabs(Real(s.c.x)) + std::fabs(Real(s.c.y)) + std::fabs(Real(s.r)));
        finitePath = finitePath && std::isfinite(s.a.x) && std::isfinite(s.a.y) &&
                     std::isfinite(s.b.x) && std::isfinite(s.b.y) && std::isfinite(s.c.x) &&
                     std::isfinite(s.c.y) && std::isfinite(s.r) && std::isfinite(s.sa) &&
                     std::isfinite(s.sweep);
    }
    const Real w = 4 * maxK + maxR;
    if (!finitePath || !(w <= kDrawingRange) || !(extent <= kDrawingRange)) return;
    const Real tol = 1e-9L * (1 + extent + w);

    // near
    TNearPath near(path);
    auto nearRow = [&](const std::vector<TMlElement>& els, int row, const char* what) {
        for (const TMlElement& e : els) {
            ForSamples(e, [&](P p) {
                if (!near.Within(p, w + tol))
                    FailAt("near", what, row, p, near.Distance(p), w + tol);
            });
        }
    };
    for (const TMlRow& row : g.Rows) nearRow(row.Elements, row.Row, "a row element");
    if (caps) nearRow(*caps, 0, "a cap");

    // forward
    std::vector<TLinePiece> lines;
    for (const TCheckPiece& s : path.Pieces) {
        if (s.IsArc) continue;
        const P a = Of(s.a), b = Of(s.b);
        const Real len = Dist(a, b);
        if (len <= tol) continue;
        lines.push_back({a, {(b.x - a.x) / len, (b.y - a.y) / len}, len});
    }
    for (const TMlRow& row : g.Rows) {
        size_t hint = 0;
        for (const TMlElement& e : row.Elements) {
            if (e.IsArc || !Drawn(e)) continue;
            if (RunsAgainst({e.Line.x1, e.Line.y1}, {e.Line.x2, e.Line.y2}, row.Kankaku, lines,
                            hint) &&
                !Bevel({e.Line.x1, e.Line.y1}, {e.Line.x2, e.Line.y2}, row.Kankaku, path, tol)) {
                std::fprintf(stderr, "row %d: line (%.17g, %.17g) (%.17g, %.17g)\n", row.Row,
                             e.Line.x1, e.Line.y1, e.Line.x2, e.Line.y2);
                Fail("forward", "a line runs against the piece of the path it offsets");
            }
        }
    }

    // chain
    for (const TMlRow& row : g.Rows) CheckChain(row, tol);

    // fill
    if (g.Fill.Solids.empty()) return;
    const TMlRow* outer[2] = {nullptr, nullptr};
    for (const TMlRow& row : g.Rows) {
        if (!outer[0] || row.Kankaku > outer[0]->Kankaku) outer[0] = &row;
        if (!outer[1] || row.Kankaku < outer[1]->Kankaku) outer[1] = &row;
    }
    if (!outer[0]) Fail("fill", "solids without rows");
    for (const TMlSolid& s : g.Fill.Solids) {
        ForSolidSamples(s, [&](P p) {
            if (!near.Within(p, w + tol))
                FailAt("fill", "a solid reaches beyond W", 0, p, near.Distance(p), w + tol);
        });
    }
    const Real band = static_cast<Real>(outer[0]->Kankaku) - outer[1]->Kankaku;
    // The band's outline: the outer row on the left forward, then the one on the right backward
    // (on a closed path, two loops). The fill may pass an arc of the outline by the height of its
    // chords (3 degrees, here 5): 1e-3 of the largest radius.
    std::vector<P> left = RowPolyline(*outer[0]);
    std::vector<P> right = RowPolyline(*outer[1]);
    Real chordSlack = 0;
    for (const TMlRow* row : outer) {
        for (const TMlElement& e : row->Elements) {
            if (e.IsArc) chordSlack = std::max(chordSlack, 1e-3L * std::fabs(Real(e.Arc.r)));
        }
    }
    if (left.empty() || right.empty()) return;
    std::reverse(right.begin(), right.end());
    const bool closed = g.Closed || path.Closed;
    std::vector<std::vector<P>> outline;
    if (closed) {
        outline = {left, right};
    } else {
        outline.push_back(left);
        outline.back().insert(outline.back().end(), right.begin(), right.end());
    }
    // Only a simple outline (rows that cross neither each other nor themselves, of at most
    // kOutlineLimit points) bounds the band: where rows cross, parts of the band overlap and the
    // outline alone does not tell inside from outside.
    constexpr size_t kOutlineLimit = 240;
    size_t points = 0;
    for (const std::vector<P>& poly : outline) points += poly.size();
    if (points > kOutlineLimit || Crossing(outline, tol + chordSlack)) return;
    // An arc cap's half circle lies within half the band of the middle of the rows' ends.
    const P capStart{(left.front().x + right.back().x) / 2, (left.front().y + right.back().y) / 2};
    const P capEnd{(left.back().x + right.front().x) / 2, (left.back().y + right.front().y) / 2};
    for (const TMlSolid& s : g.Fill.Solids) {
        ForSolidSamples(s, [&](P p) {
            int winding = 0;
            Real edge = std::numeric_limits<Real>::infinity();
            for (const std::vector<P>& poly : outline) {
                winding += Winding(poly, p);
                edge = std::min(edge, DistToPolygon(poly, p));
            }
            if (winding != 0 || edge <= tol + chordSlack) return;
            if (!closed &&
                (Dist(p, capStart) <= band / 2 + tol || Dist(p, capEnd) <= band / 2 + tol))
                return;
            FailAt("fill", "a solid lies outside the band between the outer rows", 0, p, edge,
                   tol + chordSlack);
        });
    }
}

}  // namespace fuzz_checks
