// The construction along picked lines and arcs: the steps of OffsetCurveRow, in order (see the
// header for the rules): offset pieces, removal of the pieces that run backwards, joints,
// corner radii and fillets, elements.
//
// Angles go through the project's own sine, cosine and arc tangent (MyFunc.h), so that the
// replies have the same digits on every platform.
#include "multiline/ElementOffset.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <initializer_list>
#include <span>

#include "multiline/MultiLineFill.h"
#include "util/MyFunc.h"

namespace {

constexpr double kMitreLimit = 4.0;  // intervals
// A turn within 0.001 rad of a half turn (a near reversal) has |cross| <= tan(0.001) x -dot
// for the unit directions before and after it.
constexpr double kReversalTan = 0.0010000003333334668;
// Slack per unit of the coordinates involved, as along clicked points.
constexpr double kLimitSlack = 1e-9;
// Removed pieces on each side of a joint that its meeting point is compared with.
constexpr size_t kLimitScan = 64;

double Dot(TPoint a, TPoint b) { return a.x * b.x + a.y * b.y; }
double Cross(TPoint a, TPoint b) { return a.x * b.y - a.y * b.x; }
double Norm(TPoint v) { return std::sqrt(Dot(v, v)); }
TPoint LeftOf(TPoint d) { return {-d.y, d.x}; }
double Magnitude(TPoint p) { return std::fabs(p.x) + std::fabs(p.y); }

TPoint Unit(TPoint v) {
    const double m = std::max(std::fabs(v.x), std::fabs(v.y));
    if (!(m > 0.0) || !std::isfinite(m)) return {0.0, 0.0};
    const TPoint s{v.x / m, v.y / m};
    return (1.0 / Norm(s)) * s;
}

TPoint Polar(TPoint c, double r, double a) { return {c.x + r * CosOf(a), c.y + r * SinOf(a)}; }

double Angle(TPoint v) { return ArcTan2(v.y, v.x); }

// An angle difference reduced to (-pi, pi].
double Wrapped(double a) {
    if (!std::isfinite(a)) return a;
    a = std::fmod(a, 2.0 * kPi);
    if (a > kPi) a -= 2.0 * kPi;
    if (a <= -kPi) a += 2.0 * kPi;
    return a;
}

bool AllFinite(std::initializer_list<double> values) {
    return std::all_of(values.begin(), values.end(), [](double v) { return std::isfinite(v); });
}

// One offset piece: a line from a to b (unit direction dir), or an arc around c with radius rho
// from angle sa sweeping by sweep.
struct TOffsetPiece {
    size_t base = 0;  // index of its piece of the path
    bool arc = false;
    TPoint a, b, dir;
    TPoint c;
    double rho = 0.0, sa = 0.0, sweep = 0.0;
    double aDeg = 0.0, bDeg = 0.0;

    double Sign() const { return sweep < 0.0 ? -1.0 : 1.0; }
    double Length() const { return arc ? rho * std::fabs(sweep) : Norm(b - a); }
    bool Full() const { return arc && std::fabs(sweep) >= 2.0 * kPi; }
    TPoint DirAt(TPoint p) const { return arc ? Sign() * LeftOf(Unit(p - c)) : dir; }
    TPoint StartDir() const { return DirAt(a); }
    TPoint EndDir() const { return DirAt(b); }
    // Position of a point of the carrier along the piece, measured from its start: near the
    // start, or near the end (arcs only differ, by where the angle is taken round).
    double PosNearStart(TPoint p) const {
        if (!arc) return Dot(p - a, dir);
        return rho * Sign() * Wrapped(Angle(p - c) - sa);
    }
    double PosNearEnd(TPoint p) const {
        if (!arc) return Dot(p - a, dir);
        return Length() + rho * Sign() * Wrapped(Angle(p - c) - (sa + sweep));
    }
    // The nearest point of the carrier.
    TPoint Foot(TPoint p) const {
        if (!arc) return a + Dot(p - a, dir) * dir;
        return c + rho * Unit(p - c);
    }
};

// The carrier of a piece moved sideways by d (to the left of travel): a line through p along
// dir, or a circle around c of radius r (none when r is not positive).
struct TCarrier {
    bool circle = false;
    bool exists = true;
    TPoint p, dir;
    TPoint c;
    double r = 0.0;
};

TCarrier CarrierOf(const TOffsetPiece& q, double d) {
    TCarrier k;
    if (!q.arc) {
        k.p = q.a + d * LeftOf(q.dir);
        k.dir = q.dir;
        return k;
    }
    k.circle = true;
    k.c = q.c;
    k.r = q.rho - q.Sign() * d;
    k.exists = k.r > 0.0 && std::isfinite(k.r);
    return k;
}

// Where two carriers meet: up to two points in out, their number returned. Touching within the
// rounding of the numbers counts as one point.
int Meet(const TCarrier& u, const TCarrier& v, std::array<TPoint, 2>& out) {
    if (!u.exists || !v.exists) return 0;
    if (!u.circle && !v.circle) {
        const double den = Cross(u.dir, v.dir);
        if (std::fabs(den) < 1e-15) return 0;
        out[0] = u.p + (Cross(v.p - u.p, v.dir) / den) * u.dir;
        return 1;
    }
    if (u.circle != v.circle) {
        const TCarrier& line = u.circle ? v : u;
        const TCarrier& circ = u.circle ? u : v;
        const TPoint f = line.p + Dot(circ.c - line.p, line.dir) * line.dir;
        const double d = Norm(circ.c - f);
        const double h2 = circ.r * circ.r - d * d;
        if (!std::isfinite(h2)) return 0;
        if (h2 < 0.0) {
            if (d - circ.r > 1e-12 * (circ.r + Magnitude(circ.c))) return 0;
            out[0] = f;
            return 1;
        }
        const double h = std::sqrt(h2);
        out[0] = f - h * line.dir;
        out[1] = f + h * line.dir;
        return 2;
    }
    const TPoint dc = v.c - u.c;
    const double d = Norm(dc);
    if (!(d > 0.0) || !std::isfinite(d)) return 0;
    const TPoint e = (1.0 / d) * dc;
    const double a = (u.r * u.r - v.r * v.r + d * d) / (2.0 * d);
    const double h2 = u.r * u.r - a * a;
    if (!std::isfinite(h2)) return 0;
    const double slack = 1e-12 * (u.r + v.r + d);
    if (h2 < 0.0) {
        if (std::fabs(a) - u.r > slack) return 0;
        out[0] = u.c + a * e;
        return 1;
    }
    const double h = std::sqrt(h2);
    out[0] = u.c + a * e - h * LeftOf(e);
    out[1] = u.c + a * e + h * LeftOf(e);
    return 2;
}

// The meeting point of the two carriers nearest to ref, if any.
bool NearestMeet(const TCarrier& u, const TCarrier& v, TPoint ref, TPoint& at) {
    std::array<TPoint, 2> pts{};
    const int n = Meet(u, v, pts);
    if (n == 0) return false;
    at = pts[0];
    if (n == 2 && Norm(pts[1] - ref) < Norm(pts[0] - ref)) at = pts[1];
    return std::isfinite(at.x) && std::isfinite(at.y);
}

// Distance of p from a piece of the path.
double DistanceToPiece(TPoint p, const TMlCurvePiece& q) {
    if (!q.IsArc) {
        const TPoint d = q.b - q.a;
        const double len2 = Dot(d, d);
        double t = len2 > 0.0 ? Dot(p - q.a, d) / len2 : 0.0;
        t = std::clamp(t, 0.0, 1.0);
        return Norm(p - (q.a + t * d));
    }
    const double s = q.sweep < 0.0 ? -1.0 : 1.0;
    const double along = s * Wrapped(Angle(p - q.c) - q.sa);
    const double swept = std::fabs(q.sweep);
    if ((along >= 0.0 && along <= swept) || swept >= 2.0 * kPi) {
        return std::fabs(Norm(p - q.c) - q.r);
    }
    return std::min(Norm(p - q.a), Norm(p - q.b));
}

enum class TJoin { Smooth, Mitre, Bevel };

struct TJointOf {
    TJoin kind = TJoin::Bevel;
    TPoint at;         // the mitre point
    bool left = true;  // the turn, for the radius rule
    // A bevel for a mitre point beyond the limit: at is that point, base the path's joint; the
    // corner is rounded there after all when its arc fits and stays within the limit.
    bool beyond = false;
    TPoint base;
};

// What every row of a path shares: the unit direction of each line piece and its left normal.
struct TPieceBase {
    TPoint dir, normal;
};

std::vector<TPieceBase> PieceBases(const TMlCurvePath& path) {
    std::vector<TPieceBase> bases(path.Pieces.size());
    for (size_t i = 0; i < path.Pieces.size(); ++i) {
        const TMlCurvePiece& q = path.Pieces[i];
        if (q.IsArc) continue;
        bases[i].dir = Unit(q.b - q.a);
        bases[i].normal = LeftOf(bases[i].dir);
    }
    return bases;
}

// The offset pieces of one row and how they meet. The pieces go into `store`, which the rows of
// a path share.
class TCurvePlan {
  public:
    TCurvePlan(const TMlCurvePath& path, std::span<const TPieceBase> bases, double k,
               std::vector<TOffsetPiece>& store)
        : path_(path), k_(k), pieces_(store) {
        pieces_.clear();
        pieces_.reserve(path.Pieces.size());
        for (size_t i = 0; i < path.Pieces.size(); ++i) {
            const TMlCurvePiece& q = path.Pieces[i];
            // Built where it is stored, and taken back when it is no piece of this row.
            TOffsetPiece& o = pieces_.emplace_back();
            o.base = i;
            o.arc = q.IsArc;
            if (!q.IsArc) {
                o.dir = bases[i].dir;
                const TPoint n = bases[i].normal;
                o.a = q.a + k * n;
                o.b = q.b + k * n;
            } else {
                o.c = q.c;
                o.sa = q.sa;
                o.sweep = q.sweep;
                o.aDeg = q.aDeg;
                o.bDeg = q.bDeg;
                o.rho = q.r - (q.sweep < 0.0 ? -1.0 : 1.0) * k;
                // An arc whose offset has collapsed is no piece of this row.
                if (!(o.rho > path.Tolerance) || !std::isfinite(o.rho)) {
                    pieces_.pop_back();
                    continue;
                }
                o.a = Polar(o.c, o.rho, o.sa);
                o.b = o.Full() ? o.a : Polar(o.c, o.rho, o.sa + o.sweep);
            }
            if (!AllFinite({o.a.x, o.a.y, o.b.x, o.b.y})) pieces_.pop_back();
        }
    }

    const std::vector<TOffsetPiece>& Pieces() const { return pieces_; }
    double Interval() const { return k_; }
    const TOffsetPiece& Piece(size_t m) const { return pieces_[m]; }
    bool Closed() const { return path_.Closed; }

    // The joint of offset pieces m (before) and n (after).
    TJointOf Join(size_t m, size_t n) const {
        const TOffsetPiece& p = pieces_[m];
        const TOffsetPiece& q = pieces_[n];
        TJointOf j;
        const TPoint d1 = p.EndDir();
        const TPoint d2 = q.StartDir();
        const double cross = Cross(d1, d2);
        const double dot = Dot(d1, d2);
        j.left = cross >= 0.0;
        if (Adjacent(p.base, q.base) && path_.TangentToNext[p.base]) {
            j.kind = TJoin::Smooth;
            return j;
        }
        // A reversal (the turn within the band of a half turn) is bevelled.
        if (dot < 0.0 && std::fabs(cross) <= kReversalTan * -dot) return j;
        TPoint at;
        if (!NearestMeet(CarrierOf(p, 0.0), CarrierOf(q, 0.0), MidPoint(p.b, q.a), at)) return j;
        if (BeyondLimit(p.base, q.base, at)) {
            j.beyond = true;
            j.at = at;
            j.base = path_.Pieces[p.base].b;
            return j;
        }
        j.kind = TJoin::Mitre;
        j.at = at;
        return j;
    }

    // Where piece m starts after the joint before it (pass nullptr at an open end), and where
    // it ends before the joint after it.
    TPoint StartAfter(const TJointOf* j, size_t m) const {
        return j && j->kind == TJoin::Mitre ? j->at : pieces_[m].a;
    }
    TPoint EndBefore(const TJointOf* j, size_t m) const {
        return j && j->kind == TJoin::Mitre ? j->at : pieces_[m].b;
    }

    bool RunsBackwards(size_t m, TPoint from, TPoint to) const {
        const TOffsetPiece& p = pieces_[m];
        const double run = p.PosNearEnd(to) - p.PosNearStart(from);
        const double slack =
            kEqualTolerance + kLimitSlack * (Magnitude(from) + Magnitude(to) + std::fabs(k_));
        return !(run >= -slack);
    }

  private:
    bool Adjacent(size_t i, size_t j) const {
        const size_t n = path_.Pieces.size();
        return j == i + 1 || (path_.Closed && i + 1 == n && j == 0);
    }

    // The mitre point lies farther than the limit from the path between the two pieces: the
    // joint of the path for adjacent pieces, else the pieces left out between them as well.
    bool BeyondLimit(size_t i, size_t j, TPoint at) const {
        const std::vector<TMlCurvePiece>& P = path_.Pieces;
        const size_t n = P.size();
        const double limit = kMitreLimit * std::fabs(k_) + kLimitSlack * (1.0 + Magnitude(P[i].b));
        // The square root is correctly rounded and monotone: the nearer of the two ends is the
        // root of the smaller square, and a square clearly below the limit's square is a
        // distance within the limit, which the pieces between can only bring nearer.
        const TPoint u = at - P[i].b;
        const TPoint v = at - P[j].a;
        const double near2 = std::min(Dot(u, u), Dot(v, v));
        if (near2 <= 0.999999 * (limit * limit)) return false;
        double d = std::sqrt(near2);
        size_t scanned = 0;
        for (size_t m = (i + 1) % n; m != j && scanned < kLimitScan; m = (m + 1) % n, ++scanned) {
            d = std::min(d, DistanceToPiece(at, P[m]));
        }
        scanned = 0;
        for (size_t m = (j + n - 1) % n; m != i && scanned < kLimitScan;
             m = (m + n - 1) % n, ++scanned) {
            d = std::min(d, DistanceToPiece(at, P[m]));
        }
        return !(d <= limit);
    }

    const TMlCurvePath& path_;
    double k_;
    std::vector<TOffsetPiece>& pieces_;
};

// A rounded corner's fillet: centre and tangent points on the piece before (t1) and after (t2).
struct TCurveFillet {
    bool rounded = false;
    double r = 0.0;
    TPoint centre, t1, t2;
};

// The kept pieces of a row with the joint before each (joints[0]: the closing joint, used only
// when closed) and the state of the corner rounding.
struct TRowPieces {
    std::vector<size_t> pieces;
    std::vector<TJointOf> joints;
    std::vector<TCurveFillet> fillets;  // per joint
    bool closed = false;
};

// The working storage of a row, kept from one row of a path to the next so that the rows after
// the first allocate nothing but their elements.
struct TRowScratch {
    std::vector<TOffsetPiece> offsets;
    std::vector<size_t> prev, next, work, corners;
    std::vector<TJointOf> after;
    std::vector<char> alive, meets;
    TRowPieces row;
    std::vector<double> start, end, charged, tStart, tEnd;
    std::vector<TPoint> meeting;
};

constexpr size_t kNone = static_cast<size_t>(-1);

// Leaves out every offset piece that runs backwards between its trims, rechecking its
// neighbours, until none does, and joins the kept pieces in path order. Each joint is computed
// once, and once more for the two neighbours a removal brings together.
void KeptPieces(const TCurvePlan& plan, TRowScratch& s) {
    const size_t n = plan.Pieces().size();
    const bool closed = plan.Closed();
    std::vector<size_t>& prev = s.prev;
    std::vector<size_t>& next = s.next;
    prev.resize(n);
    next.resize(n);
    for (size_t i = 0; i < n; ++i) {
        prev[i] = i > 0 ? i - 1 : (closed ? n - 1 : kNone);
        next[i] = i + 1 < n ? i + 1 : (closed ? 0 : kNone);
    }
    std::vector<TJointOf>& after = s.after;  // the joint of piece i with next[i]
    after.resize(n);
    for (size_t i = 0; i < n; ++i) after[i] = next[i] != kNone ? plan.Join(i, next[i]) : TJointOf{};
    std::vector<char>& alive = s.alive;
    alive.assign(n, 1);
    size_t left = n;
    std::vector<size_t>& work = s.work;
    work.clear();
    for (size_t i = n; i-- > 0;) work.push_back(i);
    while (!work.empty() && left > 1) {
        const size_t m = work.back();
        work.pop_back();
        if (!alive[m]) continue;
        const TPoint from = plan.StartAfter(prev[m] != kNone ? &after[prev[m]] : nullptr, m);
        const TPoint to = plan.EndBefore(next[m] != kNone ? &after[m] : nullptr, m);
        if (!plan.RunsBackwards(m, from, to)) continue;
        alive[m] = 0;
        --left;
        const size_t a = prev[m];
        const size_t b = next[m];
        if (a != kNone) next[a] = b;
        if (b != kNone) prev[b] = a;
        if (a != kNone && b != kNone) after[a] = plan.Join(a, b);
        if (a != kNone) work.push_back(a);
        if (b != kNone) work.push_back(b);
    }
    TRowPieces& row = s.row;
    row.pieces.clear();
    for (size_t i = 0; i < n; ++i) {
        if (alive[i]) row.pieces.push_back(i);
    }
    const size_t kept = row.pieces.size();
    row.closed = closed && kept >= 2;
    row.joints.assign(kept, TJointOf{});
    row.fillets.assign(kept, TCurveFillet{});
    for (size_t m = 1; m < kept; ++m) row.joints[m] = after[row.pieces[m - 1]];
    if (row.closed) row.joints[0] = after[row.pieces[kept - 1]];
}

// The joints that are corners, in the order the rule visits them: 1 .. n-1, then the closing
// joint.
void CornerOrder(const TRowPieces& row, std::vector<size_t>& order) {
    order.clear();
    for (size_t m = 1; m < row.pieces.size(); ++m) {
        if (row.joints[m].kind != TJoin::Smooth) order.push_back(m);
    }
    if (row.closed && row.joints[0].kind != TJoin::Smooth) order.push_back(0);
}

// Per kept piece: where it starts and ends after its joints, nothing charged yet, and the
// tangent points of its rounded corners so far (its ends). O(pieces).
void PieceSpans(const TCurvePlan& plan, TRowScratch& s) {
    const TRowPieces& row = s.row;
    const size_t n = row.pieces.size();
    std::vector<double>& start = s.start;
    std::vector<double>& end = s.end;
    std::vector<double>& charged = s.charged;
    std::vector<double>& tStart = s.tStart;
    std::vector<double>& tEnd = s.tEnd;
    start.resize(n);
    end.resize(n);
    charged.assign(n, 0.0);
    tStart.resize(n);
    tEnd.resize(n);
    for (size_t m = 0; m < n; ++m) {
        const TOffsetPiece& p = plan.Piece(row.pieces[m]);
        const bool hasBefore = m > 0 || row.closed;
        const bool hasAfter = m + 1 < n || row.closed;
        const TJointOf* before = hasBefore ? &row.joints[m] : nullptr;
        const TJointOf* after = hasAfter ? &row.joints[(m + 1) % n] : nullptr;
        start[m] = p.PosNearStart(plan.StartAfter(before, row.pieces[m]));
        end[m] = p.PosNearEnd(plan.EndBefore(after, row.pieces[m]));
        tStart[m] = start[m];
        tEnd[m] = end[m];
    }
}

// Rounds the mitre corners that take their radius, in the rule's order: each charges its
// tangent length against both its pieces. O(pieces).
void RoundCorners(const TCurvePlan& plan, TRowScratch& s, const TMlCornerRule& rule, double tol) {
    TRowPieces& row = s.row;
    const size_t n = row.pieces.size();
    PieceSpans(plan, s);
    const std::vector<double>& start = s.start;
    const std::vector<double>& end = s.end;
    std::vector<double>& charged = s.charged;
    std::vector<double>& tStart = s.tStart;
    std::vector<double>& tEnd = s.tEnd;
    bool first = true;
    bool refLeft = true;
    CornerOrder(row, s.corners);
    for (const size_t jm : s.corners) {
        const TJointOf& j = row.joints[jm];
        if (first) refLeft = j.left;
        const double r = rule.Radius(first, j.left == refLeft, !j.left);
        first = false;
        if (!(j.kind == TJoin::Mitre || j.beyond) || !(r > tol)) continue;
        const size_t bi = jm > 0 ? jm - 1 : n - 1;  // the kept piece before the corner
        const size_t ai = jm;                       // and after it
        const TOffsetPiece& p = plan.Piece(row.pieces[bi]);
        const TOffsetPiece& q = plan.Piece(row.pieces[ai]);
        // A mitre beyond the limit counts where its point is, as if it were kept.
        const double endBefore = j.beyond ? p.PosNearEnd(j.at) : end[bi];
        const double startAfter = j.beyond ? q.PosNearStart(j.at) : start[ai];
        // Charging, as along clicked points: the tangent length fits into what is left of both
        // pieces.
        const double t = TangentLength(r, p.EndDir(), q.StartDir());
        if (!(t + kEqualTolerance < endBefore - start[bi] - charged[bi]) ||
            !(t + kEqualTolerance < end[ai] - startAfter - charged[ai])) {
            continue;
        }
        const double side = j.left ? r : -r;
        TPoint centre;
        if (!NearestMeet(CarrierOf(p, side), CarrierOf(q, side), j.at, centre)) continue;
        const TPoint t1 = p.Foot(centre);
        const TPoint t2 = q.Foot(centre);
        const double p1 = p.PosNearEnd(t1);
        const double p2 = q.PosNearStart(t2);
        const double slack = kEqualTolerance + kLimitSlack * (Magnitude(j.at) + r);
        const bool fits = p1 >= tStart[bi] - slack && p1 <= endBefore + slack &&
                          p2 >= startAfter - slack && p2 <= tEnd[ai] + slack;
        if (!fits || !AllFinite({centre.x, centre.y, t1.x, t1.y, t2.x, t2.y})) continue;
        // Rounded past the limit only where the arc itself stays within it.
        if (j.beyond) {
            const TPoint apex = centre + r * Unit(j.at - centre);
            const double reach = kMitreLimit * std::fabs(plan.Interval()) + r +
                                 kLimitSlack * (1.0 + Magnitude(j.base));
            if (!(Norm(apex - j.base) <= reach)) continue;
        }
        row.fillets[jm] = {true, r, centre, t1, t2};
        charged[bi] += t;
        charged[ai] += t;
        tEnd[bi] = p1;
        tStart[ai] = p2;
    }
}

// A line element from a to b, where its numbers are finite.
void PushLine(std::vector<TMlElement>& out, TPoint a, TPoint b) {
    if (!AllFinite({a.x, a.y, b.x, b.y})) return;
    TMlElement& e = out.emplace_back();
    e.Line = {a.x, a.y, b.x, b.y};
}

// An arc element, where its numbers are finite.
void PushArc(std::vector<TMlElement>& out, TPoint c, double r, double sa, double ea,
             bool full = false) {
    if (!AllFinite({c.x, c.y, r, sa, ea})) return;
    TMlElement& e = out.emplace_back();
    e.IsArc = true;
    e.Arc = {c.x, c.y, r, sa, ea, full};
}

// The offset piece between two of its points, in the direction of travel.
void PushPiece(std::vector<TMlElement>& out, const TOffsetPiece& p, TPoint from, TPoint to,
               double tol) {
    if (!p.arc) {
        PushLine(out, from, to);
        return;
    }
    if (!(p.PosNearEnd(to) - p.PosNearStart(from) > tol)) return;  // an arc of no sweep
    // An end left where it was keeps the angle it was given.
    auto near = [tol](TPoint u, TPoint v) {
        return std::fabs(u.x - v.x) <= tol && std::fabs(u.y - v.y) <= tol;
    };
    const double af = near(from, p.a) ? p.aDeg : VectorAngleDeg(from - p.c);
    const double at = near(to, p.b) ? p.bDeg : VectorAngleDeg(to - p.c);
    if (p.sweep > 0.0) {
        PushArc(out, p.c, p.rho, af, at);
    } else {
        PushArc(out, p.c, p.rho, at, af);
    }
}

// What joins piece m's end to the next piece's start at joint jm.
void PushJoint(std::vector<TMlElement>& out, const TRowPieces& row, size_t jm, TPoint end,
               TPoint next) {
    const TCurveFillet& f = row.fillets[jm];
    if (f.rounded) {
        const double a1 = VectorAngleDeg(f.t1 - f.centre);
        const double a2 = VectorAngleDeg(f.t2 - f.centre);
        if (row.joints[jm].left) {
            PushArc(out, f.centre, f.r, a1, a2);
        } else {
            PushArc(out, f.centre, f.r, a2, a1);
        }
        return;
    }
    if (row.joints[jm].kind == TJoin::Mitre) return;
    // A bevel, or tangent offsets whose ends do not quite meet; nothing where they do.
    if (std::fabs(end.x - next.x) < kEqualTolerance &&
        std::fabs(end.y - next.y) < kEqualTolerance) {
        return;
    }
    PushLine(out, end, next);
}

TMlRowEnds CurveRowEnds(const std::vector<TMlElement>& elements) {
    TMlRowEnds ends;
    ends.Drawn = std::any_of(elements.begin(), elements.end(), WriterDraws);
    return ends;
}

// Per element of a row: the piece of the path it runs along (-1 for corner arcs and joining
// lines) and whether it is an arc run clockwise; kept for the fill.
struct TElementPieces {
    std::vector<int> piece;
    std::vector<bool> cw;

    void Note(size_t elements, int p, bool clockwise) {
        while (piece.size() < elements) {
            piece.push_back(p);
            cw.push_back(clockwise);
        }
    }
};

// Tangent offsets whose ends differ by the rounding of the numbers meet at one point: a line's
// end where one of them is a line (its numbers are exact), else the later one's start. Per
// joint, in s.meets and s.meeting. O(pieces).
void TangentMeetings(const TCurvePlan& plan, TRowScratch& s, double tol) {
    const TRowPieces& row = s.row;
    const size_t n = row.pieces.size();
    s.meets.assign(n, 0);
    s.meeting.resize(n);
    for (size_t jm = 0; jm < n; ++jm) {
        if ((jm == 0 && !row.closed) || row.joints[jm].kind != TJoin::Smooth) continue;
        const TOffsetPiece& before = plan.Piece(row.pieces[jm > 0 ? jm - 1 : n - 1]);
        const TOffsetPiece& after = plan.Piece(row.pieces[jm]);
        if (std::fabs(before.b.x - after.a.x) > tol || std::fabs(before.b.y - after.a.y) > tol) {
            continue;
        }
        s.meets[jm] = 1;
        s.meeting[jm] = before.arc ? after.a : before.b;
    }
}

// A full circle alone: its concentric circle.
std::vector<TMlElement> FullCircle(const TCurvePlan& plan, TMlRowEnds& ends,
                                   TElementPieces* pieces) {
    std::vector<TMlElement> out;
    const TOffsetPiece& p = plan.Piece(0);
    PushArc(out, p.c, p.rho, 0.0, 360.0, true);
    if (pieces) pieces->Note(out.size(), static_cast<int>(p.base), p.sweep < 0.0);
    ends.Drawn = !out.empty();
    return out;
}

// One row along the path, with what its rows share.
std::vector<TMlElement> OffsetRow(const TMlCurvePath& path, std::span<const TPieceBase> bases,
                                  double k, const TMlCornerRule& rule, TMlRowEnds& ends,
                                  TRowScratch& s, TElementPieces* pieces = nullptr) {
    ends = TMlRowEnds{};
    std::vector<TMlElement> out;
    const TCurvePlan plan(path, bases, k, s.offsets);
    if (plan.Pieces().empty()) return out;
    const double tol = std::max(path.Tolerance, kEqualTolerance);

    if (plan.Pieces().size() == 1 && plan.Piece(0).Full()) return FullCircle(plan, ends, pieces);

    KeptPieces(plan, s);
    RoundCorners(plan, s, rule, tol);
    const TRowPieces& row = s.row;

    const size_t n = row.pieces.size();
    out.reserve(2 * n);
    TangentMeetings(plan, s, tol);
    const std::vector<char>& meets = s.meets;
    const std::vector<TPoint>& meeting = s.meeting;
    for (size_t m = 0; m < n; ++m) {
        const TOffsetPiece& p = plan.Piece(row.pieces[m]);
        const bool hasBefore = m > 0 || row.closed;
        const bool hasAfter = m + 1 < n || row.closed;
        const size_t jb = m;
        const size_t ja = (m + 1) % n;
        TPoint from = plan.StartAfter(hasBefore ? &row.joints[jb] : nullptr, row.pieces[m]);
        TPoint to = plan.EndBefore(hasAfter ? &row.joints[ja] : nullptr, row.pieces[m]);
        if (hasBefore && row.fillets[jb].rounded) from = row.fillets[jb].t2;
        if (hasAfter && row.fillets[ja].rounded) to = row.fillets[ja].t1;
        if (hasBefore && meets[jb]) from = meeting[jb];
        if (hasAfter && meets[ja]) to = meeting[ja];
        const TPoint next = !hasAfter ? to : meets[ja] ? meeting[ja] : plan.Piece(row.pieces[ja]).a;
        PushPiece(out, p, from, to, tol);
        if (pieces) pieces->Note(out.size(), static_cast<int>(p.base), p.arc && p.sweep < 0.0);
        if (hasAfter) PushJoint(out, row, ja, to, next);
        if (pieces) pieces->Note(out.size(), -1, false);
        // Where the row starts and finishes: at the path's own open ends only.
        if (!path.Closed && m == 0 && p.base == 0) {
            ends.FirstKnown = AllFinite({from.x, from.y});
            ends.First = from;
            ends.FirstDir = p.DirAt(from);
        }
        if (!path.Closed && m + 1 == n && p.base + 1 == path.Pieces.size()) {
            ends.LastKnown = AllFinite({to.x, to.y});
            ends.Last = to;
            ends.LastDir = p.DirAt(to);
        }
    }
    const TMlRowEnds drawn = CurveRowEnds(out);
    ends.Drawn = drawn.Drawn;
    if (!ends.Drawn) ends = TMlRowEnds{};
    return out;
}

// A path of lines alone is drawn as the path of clicked points through its vertices (the first
// line's start and every line's end), closed as the selection closes it: the same construction,
// so that it draws what clicking those points draws. O(n); false where a piece is an arc.
bool LinesAlone(const TMlCurvePath& path, TMlBasePath& base) {
    if (path.Pieces.empty() || path.Pieces.size() != path.TangentToNext.size()) return false;
    std::vector<TPoint> points;
    points.reserve(path.Pieces.size() + 1);
    for (const TMlCurvePiece& q : path.Pieces) {
        if (q.IsArc) return false;
        if (points.empty()) points.push_back(q.a);
        points.push_back(q.b);
    }
    base = PathOfPoints(points, path.Tolerance);
    base.Closed = path.Closed && base.P.size() > 3;
    return true;
}

}  // namespace

TMlCurvePath CurvePathOf(std::span<const TPathElement> elements, const TEntityPath& path,
                         double tolerance) {
    TMlCurvePath out;
    out.Closed = path.Closed;
    out.Tolerance = tolerance;
    out.Pieces.reserve(path.Steps.size());
    out.TangentToNext.reserve(path.Steps.size());
    for (const TPathStep& step : path.Steps) {
        if (step.Element >= elements.size()) continue;
        const TPathElement& e = elements[step.Element];
        TMlCurvePiece q;
        q.a = PathStepStart(e, step.Reversed);
        q.b = PathStepEnd(e, step.Reversed);
        if (e.kind != TPathElement::Kind::Line) {
            q.IsArc = true;
            q.c = e.c;
            q.r = e.r;
            if (e.kind == TPathElement::Kind::Circle) {
                q.sa = 0.0;
                q.sweep = step.Reversed ? -2.0 * kPi : 2.0 * kPi;
            } else {
                // Each angle reduced on its own (exactly): the difference of two angles far
                // beyond 360 degrees would lose the smaller one.
                const double sa = std::fmod(e.sa, 360.0), ea = std::fmod(e.ea, 360.0);
                double sweepDeg = std::fmod(ea - sa, 360.0);
                if (sweepDeg < 0.0) sweepDeg += 360.0;
                const double sweep = sweepDeg * kOneDegree;
                q.sa = (step.Reversed ? ea : sa) * kOneDegree;
                q.sweep = step.Reversed ? -sweep : sweep;
                q.aDeg = step.Reversed ? e.ea : e.sa;
                q.bDeg = step.Reversed ? e.sa : e.ea;
            }
        }
        out.Pieces.push_back(q);
        out.TangentToNext.push_back(step.TangentToNext);
    }
    return out;
}

std::vector<TMlElement> OffsetCurveRow(const TMlCurvePath& path, double k, double r1, double r2,
                                       TMlRowEnds& ends) {
    return OffsetCurveRow(path, k, TMlCornerRule::RowRadii(r1, r2), ends);
}

std::vector<TMlElement> OffsetCurveRow(const TMlCurvePath& path, double k,
                                       const TMlCornerRule& rule, TMlRowEnds& ends) {
    ends = TMlRowEnds{};
    if (path.Pieces.size() != path.TangentToNext.size()) return {};
    TMlBasePath base;
    if (LinesAlone(path, base)) {
        std::vector<TMlElement> out = RowElements(OffsetRow(base, k, rule));
        ends = RowEndsOf(out);
        return out;
    }
    TRowScratch scratch;
    return OffsetRow(path, PieceBases(path), k, rule, ends, scratch);
}

TMlGeometry BuildMultiLineAlong(const TLineTable& table, const TMlCurvePath& path, TMlScale scale,
                                const TMlSink& sink) {
    TMlBasePath base;
    if (LinesAlone(path, base)) return BuildMultiLine(table, base, scale, sink);
    TMlGeometry g;
    g.Closed = path.Closed;
    const bool valid = path.Pieces.size() == path.TangentToNext.size();
    const std::vector<TPieceBase> bases = valid ? PieceBases(path) : std::vector<TPieceBase>{};
    TRowScratch scratch;

    // The fill first, from the two outer rows built on their own, so that the rows can still be
    // handed on one at a time.
    g.Fill.Kind = table.Fill;
    g.Fill.Colour = table.FillColour;
    g.Fill.Rgb = table.FillRgb;
    const TMlFillRows fillRows = FillRowsOf(table, scale);
    if (valid && fillRows.left != 0) {
        auto side = [&](int j) {
            const TLineItem& item = table.pa[static_cast<size_t>(j)];
            TMlFillSide out;
            out.row.Row = j;
            out.row.Kankaku = scale.Length(item.Kankaku, item.Zusun);
            TElementPieces pieces;
            const std::vector<TMlElement> all =
                OffsetRow(path, bases, out.row.Kankaku, CornerRuleOf(table, item, scale),
                          out.row.Ends, scratch, &pieces);
            for (size_t i = 0; i < all.size(); ++i) {
                // Arcs the writer leaves out mark nothing; lines mark their part of the path.
                if (all[i].IsArc && !WriterDraws(all[i])) continue;
                out.els.push_back(all[i]);
                out.piece.push_back(pieces.piece[i]);
                out.cw.push_back(pieces.cw[i]);
            }
            return out;
        };
        g.Fill = FillBetween(table, side(fillRows.left), side(fillRows.right), path.Closed);
    }
    if (sink.Fill) sink.Fill(g.Fill);

    for (int j = 1; j <= kRowCount; ++j) {
        const TLineItem& item = table.pa[static_cast<size_t>(j)];
        if (!item.Flg) continue;
        TMlRow row = RowOf(j, item, scale);
        if (valid) {
            row.Elements = OffsetRow(path, bases, row.Kankaku, CornerRuleOf(table, item, scale),
                                     row.Ends, scratch);
        } else {
            row.Ends = TMlRowEnds{};
        }
        if (sink.Row) sink.Row(row);
        g.Rows.push_back(std::move(row));
    }
    HandCaps(table, g, sink);
    return g;
}
