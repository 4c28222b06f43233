// Paths from picked lines and arcs: chaining, direction, order, closure, tangent joints, the
// tolerance, elements left out, and large and hostile selections.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <numeric>
#include <string>
#include <vector>

#include "multiline/EntityPaths.h"

namespace {

using Elements = std::vector<TPathElement>;

// The paths as text: each step as its element index and + (forward) or - (reversed), joints as
// "=" (tangent) or "/" (corner); a closed path ends with its closing joint and "*"; paths are
// separated by " | ".
std::string Describe(const TEntityPaths& r) {
    std::string s;
    for (const TEntityPath& p : r.Paths) {
        if (!s.empty()) s += " | ";
        for (size_t k = 0; k < p.Steps.size(); ++k) {
            const TPathStep& st = p.Steps[k];
            s += std::to_string(st.Element) + (st.Reversed ? "-" : "+");
            if (k + 1 < p.Steps.size() || p.Closed) s += st.TangentToNext ? "=" : "/";
        }
        if (p.Closed) s += "*";
    }
    return s;
}

bool Near(TPoint p, TPoint q, double tol) {
    return std::fabs(p.x - q.x) <= tol && std::fabs(p.y - q.y) <= tol;
}

// Every joint of every path links a step's end to the next step's start; the last step of an
// open path carries no tangent flag. Counted, so that large selections make one assertion.
void ExpectContinuous(const Elements& el, const TEntityPaths& r, double reach) {
    size_t empty = 0, broken = 0, flagged = 0;
    for (const TEntityPath& p : r.Paths) {
        const size_t n = p.Steps.size();
        if (n == 0) {
            ++empty;
            continue;
        }
        for (size_t k = 0; k + 1 < n || (p.Closed && k < n); ++k) {
            const TPathStep& a = p.Steps[k];
            const TPathStep& b = p.Steps[(k + 1) % n];
            if (!Near(PathStepEnd(el[a.Element], a.Reversed),
                      PathStepStart(el[b.Element], b.Reversed), reach)) {
                ++broken;
            }
        }
        if (!p.Closed && p.Steps.back().TangentToNext) ++flagged;
    }
    EXPECT_EQ(empty, 0u) << "paths without steps";
    EXPECT_EQ(broken, 0u) << "joints whose ends are apart";
    EXPECT_EQ(flagged, 0u) << "open paths with a tangent flag after their last step";
}

// A road bend: a line, a quarter arc turning left, a line.
const TPathElement kBendIn = PathLine({0, 0}, {100, 0});
const TPathElement kBendArc = PathArc({100, 50}, 50, 270, 0);
const TPathElement kBendOut = PathLine({150, 50}, {150, 150});

// A rounded rectangle 100 x 60 with corner radius 10: lines first, then arcs.
Elements RoundedRectangle() {
    return {PathLine({10, 0}, {90, 0}),      PathLine({100, 10}, {100, 50}),
            PathLine({90, 60}, {10, 60}),    PathLine({0, 50}, {0, 10}),
            PathArc({90, 10}, 10, 270, 360), PathArc({90, 50}, 10, 0, 90),
            PathArc({10, 50}, 10, 90, 180),  PathArc({10, 10}, 10, 180, 270)};
}

struct ChainCase {
    const char* name;
    Elements elements;
    bool reversed;
    const char* expected;
};

const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();

std::vector<ChainCase> ChainCases() {
    return {
        {"road bend", {kBendIn, kBendArc, kBendOut}, false, "0+=1+=2+"},
        {"road bend reversed", {kBendIn, kBendArc, kBendOut}, true, "2-=1-=0-"},
        {"lines given against the way",
         {PathLine({100, 0}, {0, 0}), kBendArc, PathLine({150, 150}, {150, 50})},
         false,
         "2+=1-=0+"},
        {"the arc first runs counterclockwise",
         {kBendArc, PathLine({100, 0}, {0, 0}), PathLine({150, 150}, {150, 50})},
         false,
         "1-=0+=2-"},
        {"S-curve of two arcs",
         {PathArc({0, 0}, 10, 270, 0), PathArc({20, 0}, 10, 90, 180)},
         false,
         "0+=1-"},
        {"corner between lines",
         {PathLine({0, 0}, {10, 0}), PathLine({10, 0}, {10, 10})},
         false,
         "0+/1+"},
        {"rounded rectangle", RoundedRectangle(), false, "0+=4+=1+=5+=2+=6+=3+=7+=*"},
        {"rounded rectangle reversed", RoundedRectangle(), true, "7-=3-=6-=2-=5-=1-=4-=0-=*"},
        {"triangle closes at a corner",
         {PathLine({0, 0}, {10, 0}), PathLine({0, 10}, {10, 0}), PathLine({0, 10}, {0, 0})},
         false,
         "0+/1-/2+/*"},
        {"full circle", {PathCircle({5, 5}, 3)}, false, "0+=*"},
        {"full circle reversed", {PathCircle({5, 5}, 3)}, true, "0-=*"},
        {"a full circle joins nothing",
         {PathLine({-10, 0}, {0, 0}), PathCircle({-3, 0}, 3), PathLine({0, 0}, {0, -10})},
         false,
         "0+/2+ | 1+=*"},
        {"arc of almost 360 degrees closes on itself",
         {PathArc({0, 0}, 10, 30, 30 + 360 - 1e-9)},
         false,
         "0+=*"},
        {"branch ends every path",
         {PathLine({-10, 0}, {0, 0}), PathLine({0, 0}, {10, 0}), PathLine({0, 0}, {0, 10}),
          PathLine({10, 0}, {20, 0})},
         false,
         "0+ | 1+=3+ | 2+"},
        {"loop through a branch stays open",
         {PathLine({0, 0}, {10, 0}), PathLine({10, 0}, {0, 10}), PathLine({0, 10}, {0, 0}),
          PathLine({0, 0}, {-10, -10})},
         false,
         "0+/1+/2+ | 3+"},
        {"two identical lines form a closed path",
         {PathLine({0, 0}, {10, 0}), PathLine({0, 0}, {10, 0})},
         false,
         "0+/1-/*"},
        {"paths in the order of their first elements",
         {PathLine({0, 10}, {10, 10}), PathLine({0, 0}, {10, 0}), PathLine({20, 10}, {10, 10}),
          PathLine({10, 0}, {20, 5})},
         false,
         "0+=2- | 1+/3+"},
        {"a later element can begin the path",
         {PathLine({10, 0}, {20, 0}), PathLine({20, 0}, {30, 5}), PathLine({0, 0}, {10, 0})},
         false,
         "2+=0+/1+"},
        {"zero-length elements left out",
         {PathLine({0, 0}, {10, 0}), PathLine({10, 0}, {10, 0}), PathArc({10, 0}, 0, 0, 90),
          PathArc({10, 5}, 5, 270, 270), PathArc({10, 5}, 5, 270, 270 + 1e-12),
          PathCircle({10, 0}, 0), PathLine({10, 0}, {20, 0})},
         false,
         "0+=6+"},
        {"negative radius left out",
         {PathArc({0, 0}, -5, 0, 90), PathCircle({0, 0}, -1)},
         false,
         ""},
        {"elements with non-finite numbers left out",
         {PathLine({kNaN, 0}, {0, 0}), PathLine({0, 0}, {1, 0}), PathArc({1, kInf}, 1, 0, 90),
          PathArc({1, 1}, 1, kNaN, 90), PathCircle({0, 0}, kInf), PathLine({1, 0}, {2, 0})},
         false,
         "1+=5+"},
        {"huge coordinates",
         {PathLine({0, 0}, {1e300, 0}), PathLine({1e300, 0}, {1e300, 1e300}),
          PathArc({-1e300, 0}, 1e300, 0, 90)},
         false,
         "2-/0+/1+"},
        {"nothing", {}, false, ""},
    };
}

TEST(EntityPathsTest, ChainsTheCases) {
    for (const ChainCase& c : ChainCases()) {
        SCOPED_TRACE(c.name);
        const TEntityPaths r = ChainEntityPaths(c.elements, c.reversed);
        EXPECT_EQ(Describe(r), c.expected);
        ExpectContinuous(c.elements, r, r.Tolerance);
    }
}

// Two lines along x, then along y, with a gap of a multiple of the tolerance; the largest
// coordinate is 200, so the tolerance is 1e-8 x 201.
TEST(EntityPathsTest, GapsJustUnderAndOverTheTolerance) {
    const double tol = 1e-8 * 201;
    struct Gap {
        double factor;
        bool joined;
    };
    for (const Gap g :
         {Gap{0.999, true}, Gap{0.5, true}, Gap{0, true}, Gap{1.001, false}, Gap{2, false}}) {
        SCOPED_TRACE(g.factor);
        const double d = g.factor * tol;
        const Elements alongX{PathLine({0, 0}, {100, 0}), PathLine({100 + d, 0}, {200, 0})};
        const TEntityPaths rx = ChainEntityPaths(alongX);
        EXPECT_DOUBLE_EQ(rx.Tolerance, tol);
        EXPECT_EQ(Describe(rx), g.joined ? "0+=1+" : "0+ | 1+");
        const Elements alongY{PathLine({0, 0}, {0, 100}), PathLine({0, 200}, {d, 100 - d})};
        EXPECT_EQ(Describe(ChainEntityPaths(alongY)), g.joined ? "0+=1-" : "0+ | 1+");
    }
}

// Near the tangent limit of 0.001 rad: a second line turned by a little less or more.
TEST(EntityPathsTest, TangentJointsWithinTheNearReversalTolerance) {
    for (const double turn : {0.0, 0.0009, 0.0011, 0.5}) {
        SCOPED_TRACE(turn);
        const Elements el{PathLine({0, 0}, {10, 0}),
                          PathLine({10, 0}, {10 + 10 * std::cos(turn), 10 * std::sin(turn)})};
        EXPECT_EQ(Describe(ChainEntityPaths(el)), turn < 0.001 ? "0+=1+" : "0+/1+");
    }
}

// Ends far apart and close together in a cloud on the tolerance's scale: the grouping is that of
// the comparison of every pair, closed under chains of coinciding ends. With a few ends 1e14
// tolerances away the cells no longer fit a compact key and the ends are ordered otherwise; the
// grouping stays the same.
TEST(EntityPathsTest, GroupingMatchesEveryPairCompared) {
    const double tol = 1.0;
    uint64_t seed = 12345;
    auto next = [&seed]() {
        seed = seed * 6364136223846793005ULL + 1442695040888963407ULL;
        return static_cast<double>(seed >> 11) / 9007199254740992.0;
    };
    struct TCase {
        double spread;
        bool farEnds;
    };
    for (const TCase c : {TCase{3.0, false}, TCase{10.0, false}, TCase{40.0, false},
                          TCase{10.0, true}, TCase{40.0, true}}) {
        const double spread = c.spread;
        SCOPED_TRACE(spread);
        SCOPED_TRACE(c.farEnds);
        std::vector<TPoint> ends(600);
        for (TPoint& p : ends) p = {spread * next() - spread / 2, spread * next()};
        // A few exact duplicates and ends exactly the tolerance apart.
        ends[1] = ends[0];
        ends[2] = {0.25, 1.5};
        ends[3] = {1.25, 0.5};
        if (c.farEnds) {
            ends[4] = {1e14, 0};
            ends[5] = {1e14 + 0.5, 0.75};  // coincides with ends[4]
            ends[6] = {-1e14, -1e14};
            ends[7] = {1e14 + 1.5, 1.5};  // linked to ends[4] through ends[5]
        }
        std::vector<size_t> expected(ends.size());
        std::iota(expected.begin(), expected.end(), 0);
        for (bool changed = true; changed;) {
            changed = false;
            for (size_t a = 0; a < ends.size(); ++a) {
                for (size_t b = 0; b < ends.size(); ++b) {
                    if (Near(ends[a], ends[b], tol) && expected[b] > expected[a]) {
                        expected[b] = expected[a];
                        changed = true;
                    }
                }
            }
        }
        EXPECT_EQ(GroupPathEnds(ends, tol), expected);
        EXPECT_EQ(GroupPathEnds(ends, tol)[3], GroupPathEnds(ends, tol)[2]);
    }
}

// 1 000 zigzag paths of 100 segments each, their segments interleaved in the input (segment i of
// path p at index 1000 i + p) and every third one given against the way.
TEST(EntityPathsTest, LargeSelectionChainsIntoItsPaths) {
    constexpr size_t kPaths = 1000, kSegments = 100;
    Elements el(kPaths * kSegments);
    auto point = [](size_t p, size_t i) {
        return TPoint{10.0 * static_cast<double>(i),
                      1000.0 * static_cast<double>(p) + (i % 2 == 0 ? 0.0 : 5.0)};
    };
    auto flipped = [](size_t p, size_t i) { return (7 * i + p) % 3 == 0; };
    for (size_t p = 0; p < kPaths; ++p) {
        for (size_t i = 0; i < kSegments; ++i) {
            const TPoint a = point(p, i), b = point(p, i + 1);
            el[kPaths * i + p] = flipped(p, i) ? PathLine(b, a) : PathLine(a, b);
        }
    }
    const TEntityPaths r = ChainEntityPaths(el);
    ASSERT_EQ(r.Paths.size(), kPaths);
    for (size_t p = 0; p < kPaths; ++p) {
        const TEntityPath& path = r.Paths[p];
        ASSERT_EQ(path.Steps.size(), kSegments);
        EXPECT_FALSE(path.Closed);
        // The first segment decides the direction: from x 0 up, or back down to x 0.
        const bool down = flipped(p, 0);
        size_t wrong = 0;
        for (size_t k = 0; k < kSegments; ++k) {
            const size_t i = down ? kSegments - 1 - k : k;
            if (path.Steps[k].Element != kPaths * i + p ||
                path.Steps[k].Reversed != (flipped(p, i) != down)) {
                ++wrong;
            }
        }
        EXPECT_EQ(wrong, 0u) << "steps out of place in path " << p;
    }
    ExpectContinuous(el, r, r.Tolerance);
}

// 200 000 copies of one line: every end a branch, every copy a path of its own.
TEST(EntityPathsTest, CopiesOfOneLineEachMakeAPath) {
    const Elements copies(200000, PathLine({0, 0}, {1, 0}));
    const TEntityPaths r = ChainEntityPaths(copies);
    ASSERT_EQ(r.Paths.size(), copies.size());
    EXPECT_EQ(r.Paths.back().Steps.size(), 1u);
    EXPECT_EQ(r.Paths.back().Steps[0].Element, copies.size() - 1);
}

// 50 000 tiny segments end to end along a gentle wave make one path, every joint tangent.
TEST(EntityPathsTest, TinySegmentsMakeOnePath) {
    Elements tiny;
    auto wave = [](int k) { return TPoint{1e-3 * k, std::sin(1e-3 * k)}; };
    for (int k = 0; k < 50000; ++k) tiny.push_back(PathLine(wave(k), wave(k + 1)));
    const TEntityPaths t = ChainEntityPaths(tiny);
    ASSERT_EQ(t.Paths.size(), 1u);
    EXPECT_EQ(t.Paths[0].Steps.size(), tiny.size());
    size_t corners = 0;
    for (size_t k = 0; k + 1 < tiny.size(); ++k)
        corners += t.Paths[0].Steps[k].TangentToNext ? 0 : 1;
    EXPECT_EQ(corners, 0u);
    ExpectContinuous(tiny, t, t.Tolerance);
}

}  // namespace
