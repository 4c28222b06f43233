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
#include <span>

#include "multiline/MultiLineCaps.h"
#include "multiline/MultiLineFill.h"
#include "util/HostLimits.h"
#include "util/MyFunc.h"

namespace {

// Two base segments whose turn lies within this many radians of a half turn nearly double back:
// their offset lines are joined by a bevel.
constexpr double kReversalBand = 0.001;

// The mitre limit: a sharp corner whose offset vertex lies farther than this many intervals from
// its base is bevelled.
constexpr double kMitreLimit = 4.0;

// Slack of the mitre limit and of the test for offset pieces that run backwards, per unit of the
// coordinates involved: the rounding of the lines' intersection grows with them, and a vertex of
// an ordinary path must never be taken for one beyond the limit.
constexpr double kLimitSlack = 1e-9;

// Turn from the direction a0 -> a1 to the direction b0 -> b1, in degrees, 0 <= turn < 360
// (below 180 a left turn, 180 or more a right turn).
double TurnDeg(const TPoint& a0, const TPoint& a1, const TPoint& b0, const TPoint& b1) {
    double turn = VectorAngleDeg(b1 - b0) - VectorAngleDeg(a1 - a0);
    if (turn < 0.0) turn = turn + 360.0;
    return turn;
}

// The plain offset of the base segment p -> q by k along its unit left normal u.
TSegment OffsetSegment(const TPoint& p, const TPoint& q, const TPoint& u, double k) {
    return {{p.x + k * u.x, p.y + k * u.y}, {q.x + k * u.x, q.y + k * u.y}};
}

// True when a segment of direction angle after (radians) turns back on one of direction angle
// before within kReversalBand of a half turn (the difference taken in 0 ... 2 pi).
bool NearlyReverses(double before, double after) {
    double turn = after - before;
    if (turn < 0.0) turn = turn + 2.0 * kPi;
    return std::fabs(turn - kPi) <= kReversalBand;
}

// The turn from direction angle before to after, in degrees, 0 <= turn < 360.
double TurnDeg(double before, double after) {
    double turn = after - before;
    if (turn < 0.0) turn = turn + 360.0;
    return turn;
}

// Distance of p from the segment a -> b.
double DistanceToSegment(const TPoint& p, const TPoint& a, const TPoint& b) {
    const TPoint d = b - a;
    const double len2 = d.x * d.x + d.y * d.y;
    double t = len2 > 0.0 ? ((p.x - a.x) * d.x + (p.y - a.y) * d.y) / len2 : 0.0;
    t = std::clamp(t, 0.0, 1.0);
    return PointDistance(p, a + t * d);
}

double Magnitude(const TPoint& p) { return std::fabs(p.x) + std::fabs(p.y); }

// How two consecutive kept pieces of a row meet.
enum class TJoinKind {
    Mitre,  // at the intersection of their offset lines
    Plain,  // adjacent and parallel (running straight on): at the later piece's offset start
    Bevel,  // each ends at its own offset end; one line joins the two ends
};

struct TJoint {
    TJoinKind kind = TJoinKind::Plain;
    TPoint at;                 // the mitre or plain vertex
    bool beyondLimit = false;  // a mitre beyond the limit: bevelled unless its corner is rounded
    double turn = 0.0;         // turn of the two pieces' directions, degrees (bevels)
    bool mustRound = false;    // a mitre beyond the limit kept for its arc: bevelled if unrounded
};

// The offset pieces of a row and how they meet: piece i is base segment i offset by k.
class TRowPlan {
  public:
    TRowPlan(const TMlBasePath& base, double k) : base_(base), k_(k) {
        const size_t n = Count();
        if (base.Dir.size() != n) own_ = SegmentDirs(base.P);
        dir_ = base.Dir.size() == n ? &base.Dir : &own_;
        offset_.reserve(n);
        for (size_t i = 0; i < n; ++i) {
            offset_.push_back(OffsetSegment(P(i), P(i + 1), (*dir_)[i].normal, k));
        }
    }

    size_t Count() const { return base_.P.size() < 2 ? 0 : base_.P.size() - 1; }
    const TPoint& P(size_t i) const { return base_.P[i]; }
    const TSegment& Offset(size_t i) const { return offset_[i]; }

    // The joint of piece i with the later piece j (j == i + 1 unless pieces between were left
    // out; for the closing joint of a closed path i is the last piece and j the first). The
    // joint of two neighbouring pieces is worked out once and kept: the passes over the row ask
    // for it several times.
    TJoint Join(size_t i, size_t j) const {
        if (j != i + 1) return NewJoin(i, j);
        if (known_.empty()) {
            known_.assign(Count(), 0);
            joints_.resize(Count());
        }
        if (!known_[i]) {
            joints_[i] = NewJoin(i, j);
            known_[i] = 1;
        }
        return joints_[i];
    }

    TJoint NewJoin(size_t i, size_t j) const {
        TJoint joint;
        const TMlSegmentDir& before = (*dir_)[i];
        const TMlSegmentDir& after = (*dir_)[j];
        joint.turn = TurnDeg(before.deg, after.deg);
        const bool adjacent = j == i + 1 || (base_.Closed && i + 1 == Count() && j == 0);
        if (NearlyReverses(before.rad, after.rad)) {
            joint.kind = TJoinKind::Bevel;
            return joint;
        }
        TPoint at;
        if (IntersectLines(Offset(j), Offset(i), at) == 0) {
            joint.kind = adjacent ? TJoinKind::Plain : TJoinKind::Bevel;
            joint.at = Offset(j).a;
            return joint;
        }
        joint.kind = TJoinKind::Mitre;
        joint.at = at;
        joint.beyondLimit = BeyondLimit(i, j, at);
        return joint;
    }

    // Where piece j starts after the joint, and where piece i ends before it.
    TPoint StartAfter(const TJoint& joint, size_t j) const {
        return joint.kind == TJoinKind::Bevel || joint.beyondLimit ? Offset(j).a : joint.at;
    }
    TPoint EndBefore(const TJoint& joint, size_t i) const {
        return joint.kind == TJoinKind::Bevel || joint.beyondLimit ? Offset(i).b : joint.at;
    }

    // True when the piece, trimmed from `from` to `to`, runs against its base segment.
    bool RunsBackwards(size_t i, const TPoint& from, const TPoint& to) const {
        const TPoint d = P(i + 1) - P(i);
        const TPoint t = to - from;
        const double length = PointDistance(P(i), P(i + 1));
        const double along = (t.x * d.x + t.y * d.y) / length;
        // An offset piece is parallel to its base segment; one turned across it by corners
        // found on a micro segment (whose line counts as vertical) runs nowhere it should.
        const double across = std::fabs(t.x * d.y - t.y * d.x) / length;
        const double slack =
            kEqualTolerance + kLimitSlack * (Magnitude(from) + Magnitude(to) + std::fabs(k_));
        return along < -slack || (across > slack && across > along);
    }

  private:
    // The mitre vertex of pieces i and j lies farther than the limit from the base between them
    // (the base vertex for adjacent pieces, the left-out base segments otherwise).
    bool BeyondLimit(size_t i, size_t j, const TPoint& at) const {
        double d = PointDistance(at, P(i + 1));
        for (size_t m = (i + 1) % Count(); m != j; m = (m + 1) % Count()) {
            d = std::min(d, DistanceToSegment(at, P(m), P(m + 1)));
        }
        const double limit =
            kMitreLimit * std::fabs(k_) + kLimitSlack * (1.0 + Magnitude(P(i + 1)));
        // A vertex that is not a number stays: the elements ending there are left out.
        return d > limit;
    }

    const TMlBasePath& base_;
    double k_;
    std::vector<TMlSegmentDir> own_;  // where the base path has none of its own
    const std::vector<TMlSegmentDir>* dir_ = nullptr;
    std::vector<TSegment> offset_;
    mutable std::vector<char> known_;     // per piece: the joint with the next one is known
    mutable std::vector<TJoint> joints_;  // and is this
};

// The kept pieces of a row in path order, with joints[m] the joint before pieces[m] (joints[0]
// is the closing joint of a closed row, unused for an open one).
struct TKeptPieces {
    std::vector<size_t> pieces;
    std::vector<TJoint> joints;
    bool closed = false;
};

// Leaves out every piece that runs against its base segment between its trims, joining its
// neighbours instead, until none runs backwards. Pieces are kept in a linked list; a removal
// rechecks only its two neighbours.
std::vector<size_t> RemoveBackwardPieces(const TRowPlan& plan, bool closed,
                                         const std::vector<size_t>& pieces) {
    const size_t n = pieces.size();
    constexpr size_t kNone = static_cast<size_t>(-1);
    std::vector<size_t> prev(n);
    std::vector<size_t> next(n);
    for (size_t i = 0; i < n; ++i) {
        prev[i] = i > 0 ? i - 1 : (closed ? n - 1 : kNone);
        next[i] = i + 1 < n ? i + 1 : (closed ? 0 : kNone);
    }
    std::vector<bool> alive(n, true);
    size_t left = n;
    std::vector<size_t> work;
    for (size_t i = n; i-- > 0;) work.push_back(i);
    while (!work.empty() && left > 1) {
        const size_t j = work.back();
        work.pop_back();
        if (!alive[j]) continue;
        const size_t pj = pieces[j];
        TPoint from = plan.Offset(pj).a;
        TPoint to = plan.Offset(pj).b;
        if (prev[j] != kNone) from = plan.StartAfter(plan.Join(pieces[prev[j]], pj), pj);
        if (next[j] != kNone) to = plan.EndBefore(plan.Join(pj, pieces[next[j]]), pj);
        if (!plan.RunsBackwards(pj, from, to)) continue;
        alive[j] = false;
        --left;
        const size_t a = prev[j];
        const size_t b = next[j];
        if (a != kNone) next[a] = b;
        if (b != kNone) prev[b] = a;
        if (a != kNone) work.push_back(a);
        if (b != kNone) work.push_back(b);
    }
    std::vector<size_t> kept;
    for (size_t i = 0; i < n; ++i) {
        if (alive[i]) kept.push_back(pieces[i]);
    }
    return kept;
}

std::vector<size_t> AllPieces(const TRowPlan& plan) {
    std::vector<size_t> all(plan.Count());
    for (size_t i = 0; i < all.size(); ++i) all[i] = i;
    return all;
}

TKeptPieces JoinPieces(const TRowPlan& plan, std::vector<size_t> pieces, bool closed) {
    TKeptPieces kept;
    kept.closed = closed && pieces.size() >= 2;
    kept.pieces = std::move(pieces);
    kept.joints.resize(kept.pieces.size());
    for (size_t m = 1; m < kept.pieces.size(); ++m) {
        kept.joints[m] = plan.Join(kept.pieces[m - 1], kept.pieces[m]);
    }
    if (kept.closed) kept.joints[0] = plan.Join(kept.pieces.back(), kept.pieces.front());
    return kept;
}

// The per-vertex corner lists of a path whose vertices are set, unrounded, and the kept piece
// of each segment: the pieces run along the segments that are not bevel lines, in order. O(n).
void NotePieces(TMlOffsetPath& path, const std::vector<size_t>& pieces) {
    path.Radius.assign(path.V.size(), 0.0);
    path.Rounded.assign(path.V.size(), false);
    path.Fillet.assign(path.V.size(), TFillet{});
    size_t m = 0;
    for (int s = 0; s < path.Segments(); ++s) {
        const bool bevelLine =
            path.Bevel[static_cast<size_t>(s)] == 1 && path.Bevel[static_cast<size_t>(s + 1)] == 2;
        path.Piece.push_back(!bevelLine && m < pieces.size() ? static_cast<int>(pieces[m++]) : -1);
    }
}

// The row's offset path: one vertex per mitre or plain joint, two per bevel (the bevel line
// between them). A mitre beyond the limit is a vertex when `bevelBeyondLimit` is false.
TMlOffsetPath PathOfPieces(const TRowPlan& plan, const TKeptPieces& kept, bool bevelBeyondLimit) {
    TMlOffsetPath path;
    path.Closed = kept.closed;
    auto bevelled = [&](const TJoint& j) {
        return j.kind == TJoinKind::Bevel || (bevelBeyondLimit && j.beyondLimit);
    };
    int joint = -1;  // the joint the next vertex stands for
    auto push = [&path, &joint](const TPoint& p, int bevel, bool beyond, double turn) {
        path.V.push_back(p);
        path.Joint.push_back(joint);
        path.Bevel.push_back(bevel);
        path.BeyondLimit.push_back(beyond);
        path.BevelTurn.push_back(turn);
    };
    const std::vector<size_t>& pc = kept.pieces;
    if (pc.empty()) {
        push(TPoint{}, 0, false, 0.0);  // nothing to draw
    } else {
        const TJoint& closing = kept.joints[0];
        const bool closingBevel = kept.closed && bevelled(closing);
        joint = kept.closed ? 0 : -1;
        if (kept.closed && !closingBevel) {
            push(closing.kind == TJoinKind::Plain ? plan.Offset(pc[0]).a : closing.at, 0,
                 closing.beyondLimit, 0.0);
        } else {
            push(plan.Offset(pc[0]).a, closingBevel ? 2 : 0, false, 0.0);
        }
        for (size_t m = 1; m < pc.size(); ++m) {
            const TJoint& j = kept.joints[m];
            joint = static_cast<int>(m);
            if (bevelled(j)) {
                push(plan.Offset(pc[m - 1]).b, 1, false, j.turn);
                push(plan.Offset(pc[m]).a, 2, false, 0.0);
            } else {
                push(j.at, 0, j.beyondLimit, 0.0);
            }
        }
        const TPoint end = plan.Offset(pc.back()).b;
        joint = kept.closed ? 0 : -1;
        if (closingBevel) {
            push(end, 1, false, closing.turn);
            push(path.V.front(), 0, false, 0.0);
        } else if (kept.closed && closing.kind == TJoinKind::Mitre) {
            // A closed outline whose closing corner was found ends at that corner, so that its
            // last line runs into the corner whether or not the corner is rounded.
            push(path.V.front(), 0, false, 0.0);
        } else {
            push(end, 0, false, 0.0);
        }
    }
    NotePieces(path, pc);
    return path;
}

// The fillet of radius r between the segment q0 -> q1 and the segment a -> b that follows it,
// placed inside the turn: on the side of a -> b where the midpoint of q0 and b lies (a midpoint
// on the line counts as the left side).
TFillet CornerFillet(const TPoint& q0, const TPoint& q1, const TPoint& a, const TPoint& b,
                     double r) {
    const TPoint m{(q0.x + b.x) / 2.0, (q0.y + b.y) / 2.0};
    const int side = PointSide({a, b}, m) < 0 ? 1 : 0;
    return FilletCorner(side, side, r, {q0, q1}, {a, b});
}

// The arc of a kept corner as the segment before it, already trimmed at its own start corner
// (a -> b), meets the segment after it (q0 -> q1): the fillet on the side of a -> b where the
// midpoint of a and q1 lies. The reply has always drawn the arc and cut the segment's end from
// this second computation rather than from the corner's fillet: the two agree to about the last
// written digit, and replies stay byte for byte what they were.
TFillet ArcFillet(const TPoint& a, const TPoint& b, const TPoint& q0, const TPoint& q1, double r) {
    const TPoint m{(a.x + q1.x) / 2.0, (a.y + q1.y) / 2.0};
    const int side = PointSide({a, b}, m) < 0 ? 1 : 0;
    return FilletCorner(side, side, r, {a, b}, {q0, q1});
}

// True when the point lies on the segment p -> q: no farther from either end than the
// segment's length (with kEqualTolerance as slack). False for a point that is not finite.
bool OnSegment(const TPoint& x, const TPoint& p, const TPoint& q) {
    const double reach = PointDistance(p, q) + kEqualTolerance;
    return PointDistance(x, p) <= reach && PointDistance(x, q) <= reach;
}

bool AllFinite(std::initializer_list<double> values) {
    for (double v : values) {
        if (!std::isfinite(v)) return false;
    }
    return true;
}

// The arc of a kept fillet: counterclockwise over less than 180 degrees (exactly 180 when the
// tangent points are opposite).
TMlArc FilletArc(const TFillet& f, double r) {
    TMlArc arc;
    arc.cx = f.centre.x;
    arc.cy = f.centre.y;
    arc.r = r;
    arc.sa = VectorAngleDeg(f.t1 - f.centre);
    arc.ea = VectorAngleDeg(f.t2 - f.centre);
    double d = arc.ea - arc.sa;
    if (d < 0.0) d = d + 360.0;
    if (d >= 180.0) ExchangeFloat(arc.sa, arc.ea);
    return arc;
}

// The tangent length of corner c of the path (its radius and its two segments' directions).
double CornerTangentLength(const TMlOffsetPath& path, int c) {
    const size_t at = static_cast<size_t>(c);
    const size_t b = static_cast<size_t>(path.SegmentBefore(c));
    return TangentLength(path.Radius[at], path.V[b + 1] - path.V[b], path.V[at + 1] - path.V[at]);
}

// Rounds the corners of a row's path: radii by the turn rule, charging, fit, crossing arcs.
void RoundCorners(TMlOffsetPath& path, const TMlCornerRule& rule) {
    AssignCornerRadii(path, rule);
    ChargeCorners(path);
    KeepArcsThatFit(path);
    SharpenCrossingCorners(path);
}

// True when segment s of the path runs the way of base piece `piece` (or has no length).
bool RunsForward(const TRowPlan& plan, const TMlOffsetPath& path, int s, size_t piece) {
    return !plan.RunsBackwards(piece, path.V[static_cast<size_t>(s)],
                               path.V[static_cast<size_t>(s + 1)]);
}

// True when the arc of the rounded corner at vertex v reaches no farther from the base than the
// mitre limit plus its radius: its middle point lies that close to the base segments of the
// pieces it joins or the base between them.
bool ArcWithinLimit(const TRowPlan& plan, const TMlOffsetPath& path, int v, size_t before,
                    size_t after, double k) {
    const TFillet& f = path.Fillet[static_cast<size_t>(v)];
    const double r = path.Radius[static_cast<size_t>(v)];
    const TPoint c = f.centre;
    const TPoint mid = MidPoint(f.t1, f.t2);
    const double len = PointDistance(mid, c);
    if (!(len > 0.0)) return false;
    const TPoint apex = c + (r / len) * (mid - c);
    double d = INFINITY;
    for (size_t m = before;; m = (m + 1) % plan.Count()) {
        d = std::min(d, DistanceToSegment(apex, plan.P(m), plan.P(m + 1)));
        if (m == after) break;
    }
    return d <= kMitreLimit * std::fabs(k) + r + kLimitSlack * (1.0 + Magnitude(apex));
}

// The row's path with its corners rounded. A mitre beyond the limit stays a mitre only where its
// corner is rounded (the fillet bounds it, its arc within the limit's reach) and both its
// segments run forward; every other one is bevelled, and the corners are rounded again on the
// bevelled path, until every mitre kept for its arc is rounded.
TMlOffsetPath RoundedPath(const TRowPlan& plan, TKeptPieces& kept, const TMlCornerRule& rule,
                          double k) {
    TMlOffsetPath path = PathOfPieces(plan, kept, false);
    RoundCorners(path, rule);
    // Bound: a pass that changes anything turns a joint beyond the limit into a bevel or into one
    // kept for its arc, and one kept for its arc at most once more into a bevel: at most twice
    // as many passes as joints, each O(pieces).
    bool changed = true;
    while (changed) {
        changed = false;
        for (int v = 0; v + 1 < static_cast<int>(path.V.size()); ++v) {
            const int m = path.Joint[static_cast<size_t>(v)];
            if (m < 0 || (v == 0 && !kept.closed)) continue;
            TJoint& joint = kept.joints[static_cast<size_t>(m)];
            if (!joint.beyondLimit && !joint.mustRound) continue;
            const size_t before =
                kept.pieces[m > 0 ? static_cast<size_t>(m) - 1 : kept.pieces.size() - 1];
            const size_t after = kept.pieces[static_cast<size_t>(m)];
            const size_t at = static_cast<size_t>(v);
            const bool keep = path.Rounded[at] && path.Radius[at] > kEqualTolerance &&
                              RunsForward(plan, path, path.SegmentBefore(v), before) &&
                              RunsForward(plan, path, path.SegmentAfter(v), after) &&
                              ArcWithinLimit(plan, path, v, before, after, k);
            if (keep && joint.mustRound) continue;
            joint.beyondLimit = false;
            joint.mustRound = keep;
            if (!keep) joint.kind = TJoinKind::Bevel;
            changed = true;
        }
        if (changed) {
            path = PathOfPieces(plan, kept, false);
            RoundCorners(path, rule);
        }
    }
    return path;
}

// The vertex that joint m stands for (-1 when it has none of its own).
int VertexOfJoint(const TMlOffsetPath& path, int m) {
    for (size_t v = 0; v < path.V.size(); ++v) {
        if (path.Joint[v] == m) return static_cast<int>(v);
    }
    return -1;
}

// The vertex of every joint of the kept pieces, as VertexOfJoint finds it, in one pass.
std::vector<int> VerticesOfJoints(const TMlOffsetPath& path, size_t joints) {
    std::vector<int> vertexOf(joints, -1);
    for (size_t v = path.V.size(); v-- > 0;) {
        const int m = path.Joint[v];
        if (m >= 0 && static_cast<size_t>(m) < joints)
            vertexOf[static_cast<size_t>(m)] = static_cast<int>(v);
    }
    return vertexOf;
}

// True when the kept piece m is too short to hold the arcs of its two corners: they are not both
// rounded, a radius is due at one of them at least, and both their tangent lengths and their
// radii together reach its length (a piece that holds its corners' radii is a side of the path of
// its own, not a point clicked twice).
bool TooShortForItsCorners(const TKeptPieces& kept, const TMlOffsetPath& path,
                           const std::vector<int>& vertexOf, size_t m) {
    const int vs = vertexOf[m];
    const int ve = vertexOf[(m + 1) % kept.pieces.size()];
    if (vs < 0 || ve != vs + 1) return false;
    const size_t a = static_cast<size_t>(vs);
    const size_t b = static_cast<size_t>(ve);
    if (path.Bevel[a] != 0 || path.Bevel[b] != 0 || (path.Rounded[a] && path.Rounded[b])) {
        return false;
    }
    if (!(path.Radius[a] > 0.0 || path.Radius[b] > 0.0)) return false;
    const double ta = path.Radius[a] > 0.0 ? CornerTangentLength(path, vs) : 0.0;
    const double tb = path.Radius[b] > 0.0 ? CornerTangentLength(path, ve) : 0.0;
    const double length = PointDistance(path.V[a], path.V[b]);
    const double radii = std::max(path.Radius[a], 0.0) + std::max(path.Radius[b], 0.0);
    return std::min(ta + tb, radii) + kEqualTolerance >= length;
}

// Skips, one at a time, a kept piece too short for its two corners when the corner of its two
// neighbours can be rounded in its place: a point clicked again near a corner draws the corner
// as if it had been clicked once. Bound: every pass but the last skips a piece, so at most
// pieces - 1 passes; a pass is O(pieces) plus a trial row (O(pieces)) per short piece.
void SkipShortPieces(const TRowPlan& plan, TKeptPieces& kept, TMlOffsetPath& path,
                     const TMlCornerRule& rule, double k) {
    bool skipped = true;
    while (skipped) {
        skipped = false;
        const size_t count = kept.pieces.size();
        if (count < 3) return;
        const size_t first = kept.closed ? 0 : 1;
        const size_t last = kept.closed ? count : count - 1;
        const std::vector<int> vertexOf = VerticesOfJoints(path, count);
        for (size_t m = first; m < last && !skipped; ++m) {
            if (!TooShortForItsCorners(kept, path, vertexOf, m)) continue;
            std::vector<size_t> pieces = kept.pieces;
            pieces.erase(pieces.begin() + static_cast<std::ptrdiff_t>(m));
            if (RemoveBackwardPieces(plan, kept.closed, pieces).size() != pieces.size()) continue;
            TKeptPieces trial = JoinPieces(plan, std::move(pieces), kept.closed);
            TMlOffsetPath trialPath = RoundedPath(plan, trial, rule, k);
            const int corner = VertexOfJoint(trialPath, static_cast<int>(m % trial.pieces.size()));
            if (corner < 0 || !trialPath.Rounded[static_cast<size_t>(corner)]) continue;
            kept = std::move(trial);
            path = std::move(trialPath);
            skipped = true;
        }
    }
}

// The first kept piece whose segment of the path runs against its base segment, or -1.
int FirstBackwardPiece(const TRowPlan& plan, const TMlOffsetPath& path) {
    for (int s = 0; s < path.Segments(); ++s) {
        const int piece = path.Piece[static_cast<size_t>(s)];
        if (piece >= 0 && !RunsForward(plan, path, s, static_cast<size_t>(piece))) return piece;
    }
    return -1;
}

}  // namespace

double PathTolerance(std::span<const TPoint> points) {
    double m = 0.0;
    for (const TPoint& p : points) {
        if (std::isfinite(p.x)) m = std::max(m, std::fabs(p.x));
        if (std::isfinite(p.y)) m = std::max(m, std::fabs(p.y));
    }
    return 1e-8 * (1.0 + m);
}

TMlBasePath PathOfPoints(std::span<const TPoint> points, double tol) {
    TMlBasePath base;
    if (points.empty()) return base;
    // O(n): one pass over the pieces. A piece with no length (both differences within tol) has
    // no direction and is left out; the path goes on from the end of the piece kept before it.
    auto same = [tol](const TPoint& a, const TPoint& b) {
        return std::fabs(b.x - a.x) <= tol && std::fabs(b.y - a.y) <= tol;
    };
    for (size_t i = 0; i + 1 < points.size(); ++i) {
        if (same(points[i], points[i + 1])) continue;
        if (base.P.empty()) base.P.push_back(points[i]);
        base.P.push_back(points[i + 1]);
    }
    if (base.P.empty()) base.P.push_back(points.front());
    const std::vector<TPoint>& P = base.P;
    base.Closed = P.size() > 3 && same(P.back(), P.front());
    base.Dir = SegmentDirs(P);
    return base;
}

std::vector<TMlSegmentDir> SegmentDirs(const std::vector<TPoint>& P) {
    std::vector<TMlSegmentDir> dirs;
    for (size_t i = 0; i + 1 < P.size(); ++i) {
        const double theta = VectorAngle(P[i + 1] - P[i]);
        dirs.push_back({theta,
                        VectorAngleDeg(P[i + 1] - P[i]),
                        {CosOf(theta + kHalfPi), SinOf(theta + kHalfPi)}});
    }
    return dirs;
}

TMlBasePath BasePoints(std::span<const TPoint> points, int maxSeg) {
    const size_t count = maxSeg < 0 ? 0 : std::min(points.size(), static_cast<size_t>(maxSeg) + 1);
    const std::span<const TPoint> used = points.first(count);
    return PathOfPoints(used, PathTolerance(used));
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

TMlOffsetPath OffsetRow(const TMlBasePath& base, double k, double r1, double r2) {
    return OffsetRow(base, k, TMlCornerRule::RowRadii(r1, r2));
}

TMlOffsetPath OffsetRow(const TMlBasePath& base, double k, const TMlCornerRule& rule) {
    const TRowPlan plan(base, k);
    std::vector<size_t> pieces = AllPieces(plan);
    // Bound: every repeat leaves one more piece out, so at most as many rows are built as the
    // path has pieces (in practice one).
    while (true) {
        TKeptPieces kept =
            JoinPieces(plan, RemoveBackwardPieces(plan, base.Closed, pieces), base.Closed);
        TMlOffsetPath path = RoundedPath(plan, kept, rule, k);
        SkipShortPieces(plan, kept, path, rule, k);
        // Last check on the finished path: a piece that runs backwards between its vertices
        // (turned round by a mitre kept for its arc) is left out and the row built again.
        const int bad = FirstBackwardPiece(plan, path);
        if (bad < 0 || kept.pieces.size() < 2) return path;
        pieces = kept.pieces;
        pieces.erase(std::find(pieces.begin(), pieces.end(), static_cast<size_t>(bad)));
    }
}

TMlOffsetPath OffsetVertices(const TMlBasePath& base, double k) {
    const TRowPlan plan(base, k);
    const TKeptPieces kept =
        JoinPieces(plan, RemoveBackwardPieces(plan, base.Closed, AllPieces(plan)), base.Closed);
    return PathOfPieces(plan, kept, true);
}

void AssignCornerRadii(TMlOffsetPath& path, double r1, double r2) {
    AssignCornerRadii(path, TMlCornerRule::RowRadii(r1, r2));
}

double TMlCornerRule::Radius(bool first, bool sameAsFirst, bool right) const {
    // A radius of 0 or less (or no number) leaves the corner sharp, whichever rule gives it: a
    // row's own radius stored below 0 rounds nothing, as the window stores it.
    if (!concentric) {
        const double r = (first || sameAsFirst) ? r1 : r2;
        return r > 0.0 ? r : 0.0;
    }
    // About one centre: the centre line's radius less the interval inside the turn (on the left
    // of a left turn), plus it outside; nothing left of it leaves the corner sharp.
    const double r = right ? centreR + k : centreR - k;
    return r > 0.0 ? r : 0.0;
}

void AssignCornerRadii(TMlOffsetPath& path, const TMlCornerRule& rule) {
    const std::vector<TPoint>& V = path.V;
    bool ref = false;
    bool first = true;
    for (int c : path.Corners()) {
        const size_t at = static_cast<size_t>(c);
        // A bevel is one corner, counted at its first end and never rounded.
        if (path.Bevel[at] == 2) continue;
        const TPoint& before = V[static_cast<size_t>(path.SegmentBefore(c))];
        const TPoint& after = V[at + 1];
        const double turn =
            path.Bevel[at] == 1 ? path.BevelTurn[at] : TurnDeg(before, V[at], V[at], after);
        const bool right = turn >= 180.0;
        if (first) ref = right;
        if (path.Bevel[at] == 0) path.Radius[at] = rule.Radius(first, right == ref, right);
        first = false;
    }
}

double TangentLength(double r, const TPoint& d1, const TPoint& d2) {
    // tan(turn / 2) = |d1 x d2| / (|d1| |d2| + d1 . d2): exactly 1 at a square corner.
    const double cross = std::fabs(d1.x * d2.y - d1.y * d2.x);
    const double dot = d1.x * d2.x + d1.y * d2.y;
    const double norms =
        std::sqrt(d1.x * d1.x + d1.y * d1.y) * std::sqrt(d2.x * d2.x + d2.y * d2.y);
    if (cross == 0.0 && dot >= 0.0) return 0.0;  // straight on (or no direction): no charge
    return r * (cross / (norms + dot));
}

void ChargeCorners(TMlOffsetPath& path) {
    const std::vector<TPoint>& V = path.V;
    std::vector<double> len;
    for (int s = 0; s < path.Segments(); ++s) {
        len.push_back(PointDistance(V[static_cast<size_t>(s)], V[static_cast<size_t>(s + 1)]));
    }
    for (int c : path.Corners()) {
        if (path.Bevel[static_cast<size_t>(c)] != 0) continue;
        const double t = CornerTangentLength(path, c);
        double& before = len[static_cast<size_t>(path.SegmentBefore(c))];
        double& after = len[static_cast<size_t>(path.SegmentAfter(c))];
        if (t + kEqualTolerance < before && t + kEqualTolerance < after) {
            path.Rounded[static_cast<size_t>(c)] = true;
            before = before - t;
            after = after - t;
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
        const TFillet f = CornerFillet(V[b], V[b + 1], V[at], V[at + 1], path.Radius[at]);
        if (f.found && OnSegment(f.t1, V[b], V[b + 1]) && OnSegment(f.t2, V[at], V[at + 1])) {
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
        const TFillet& start = path.Fillet[static_cast<size_t>(sc)];
        const TFillet& end = path.Fillet[static_cast<size_t>(ec)];
        const double length = PointDistance(a.x, a.y, b.x, b.y);
        const double along =
            ((end.t1.x - start.t2.x) * (b.x - a.x) + (end.t1.y - start.t2.y) * (b.y - a.y)) /
            length;
        if (along < -kEqualTolerance) path.Rounded[static_cast<size_t>(ec)] = false;
    }
}

std::vector<TMlElement> RowElements(const TMlOffsetPath& path, std::vector<int>* segmentOf) {
    // At most a line and an arc for each segment.
    std::vector<TMlElement> out;
    out.reserve(2 * static_cast<size_t>(std::max(path.Segments(), 0)));
    for (int s = 0; s < path.Segments(); ++s) {
        TPoint a = path.V[static_cast<size_t>(s)];
        TPoint b = path.V[static_cast<size_t>(s + 1)];
        const int sc = path.StartCorner(s);
        if (sc >= 0 && path.Rounded[static_cast<size_t>(sc)]) {
            a = path.Fillet[static_cast<size_t>(sc)].t2;
        }
        const int ec = path.EndCorner(s);
        TFillet end;  // the arc of the corner at b, when that corner is rounded
        if (ec >= 0 && path.Rounded[static_cast<size_t>(ec)]) {
            const int after = path.SegmentAfter(ec);
            end = ArcFillet(a, b, path.V[static_cast<size_t>(after)],
                            path.V[static_cast<size_t>(after + 1)],
                            path.Radius[static_cast<size_t>(ec)]);
            if (end.found) b = end.t1;
        }
        // Huge coordinates or lengths can overflow to infinity or NaN: such an element is left
        // out and the rest of the row is drawn.
        if (AllFinite({a.x, a.y, b.x, b.y})) {
            TMlElement line;
            line.Line = {a.x, a.y, b.x, b.y};
            out.push_back(line);
            if (segmentOf) segmentOf->push_back(s);
        }
        if (end.found) {
            const TMlArc arc = FilletArc(end, path.Radius[static_cast<size_t>(ec)]);
            if (AllFinite({arc.cx, arc.cy, arc.r, arc.sa, arc.ea})) {
                TMlElement e;
                e.IsArc = true;
                e.Arc = arc;
                out.push_back(e);
                if (segmentOf) segmentOf->push_back(s);
            }
        }
    }
    return out;
}

TMlCornerRule CornerRuleOf(const TLineTable& table, const TLineItem& item, TMlScale scale) {
    const double k = scale.Length(item.Kankaku, item.Zusun);
    if (table.CornerMode == TCornerMode::Concentric) {
        return TMlCornerRule::Concentric(scale.Length(table.CentreR, item.Zusun), k);
    }
    return TMlCornerRule::RowRadii(scale.Length(item.MaruR, item.Zusun),
                                   scale.Length(item.GyakuR, item.Zusun));
}

TMlRow RowOf(int j, const TLineItem& item, TMlScale scale) {
    TMlRow row;
    row.Row = j;
    row.Col = item.Col;
    row.Ltp = item.Ltp;
    row.Wid = item.Wid;
    // Lengths, in drawing-size millimetres when the row says so.
    row.Kankaku = scale.Length(item.Kankaku, item.Zusun);
    row.MaruR = scale.Length(item.MaruR, item.Zusun);
    row.GyakuR = scale.Length(item.GyakuR, item.Zusun);
    return row;
}

double TMlScale::Length(double value, bool zusun) const {
    if (!drawingSizeCoords) return zusun ? value * scale : value;
    if (zusun || !(scale > 0.0 && std::isfinite(scale))) return value;
    return value / scale;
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

TMlRowEnds RowEndsOf(const std::vector<TMlElement>& elements) { return RowEnds(elements); }

void HandCaps(const TLineTable& table, const TMlGeometry& g, const TMlSink& sink) {
    if (!sink.Caps) return;
    // A table without caps, or with nothing to cap, hands on nothing.
    const TMlCaps caps = BuildCaps(g, table.StartCap, table.EndCap);
    if (!caps.Row.Elements.empty()) sink.Caps(caps.Row);
}

TMlGeometry BuildMultiLine(const TLineTable& table, std::span<const TPoint> points, TMlScale scale,
                           int maxSeg, const TMlSink& sink) {
    return BuildMultiLine(table, BasePoints(points, maxSeg), scale, sink);
}

TMlGeometry BuildMultiLine(const TLineTable& table, const TMlBasePath& base, TMlScale scale,
                           const TMlSink& sink) {
    TMlGeometry g;
    g.Closed = base.Closed;
    // The fill lies under the rows: it is built (from the two outer rows) and handed on first.
    if (table.Fill != TFillKind::None) {
        g.Fill = BuildFill(table, base, scale);
        if (sink.Fill) sink.Fill(g.Fill);
    }
    for (int j = 1; j <= kRowCount; ++j) {
        const TLineItem& item = table.pa[static_cast<size_t>(j)];
        if (!item.Flg) continue;
        TMlRow row = RowOf(j, item, scale);

        row.Elements = RowElements(OffsetRow(base, row.Kankaku, CornerRuleOf(table, item, scale)));
        row.Ends = RowEnds(row.Elements);
        if (sink.Row) sink.Row(row);
        g.Rows.push_back(std::move(row));
    }
    HandCaps(table, g, sink);
    return g;
}

bool WriterDraws(const TMlElement& e) {
    if (e.IsArc) return e.Arc.r > kEqualTolerance;
    const TMlLine& l = e.Line;
    return !(std::fabs(l.x2 - l.x1) < kEqualTolerance && std::fabs(l.y2 - l.y1) < kEqualTolerance);
}
