// The network of a selection: splitting at crossings, ends that miss each other, overshoots.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "multiline/Network.h"

namespace {

// Checks how BuildNetwork turns lines, arcs and circles into pieces joined at nodes. Each test
// lists path elements, builds the network with a join gap, and compares piece counts, node
// positions and node degrees, a degree being the number of pieces that meet at a node. Degrees are
// sorted first, so expectations do not depend on the order of the nodes. Pieces refer to their end
// nodes by index, with kNoNode for none, and to the input element they came from through Source.
std::vector<size_t> NodeDegrees(const TNetwork& net) {
    std::vector<size_t> d;
    for (const TNetNode& n : net.Nodes) d.push_back(n.Pieces.size());
    std::sort(d.begin(), d.end());
    return d;
}

// An arc's sweep is brought into 0 to 360 degrees, so an arc across zero measures correctly: 350
// to 10 gives -340, then 20. Equal angles, or angles a full turn apart, give length 0; a full
// circle must have the Circle kind.
double LengthOf(const TPathElement& e) {
    if (e.kind == TPathElement::Kind::Line) return std::hypot(e.b.x - e.a.x, e.b.y - e.a.y);
    if (e.kind == TPathElement::Kind::Circle) return 2 * std::numbers::pi * e.r;
    double sweep = std::fmod(std::fmod(e.ea - e.sa, 360.0) + 360.0, 360.0);
    return e.r * sweep * std::numbers::pi / 180.0;
}

double TotalLength(const std::vector<TNetPiece>& pieces) {
    double s = 0;
    for (const TNetPiece& p : pieces) s += LengthOf(p.Piece);
    return s;
}

// The node where the most pieces meet.
const TNetNode& Busiest(const TNetwork& net) {
    // The network must have at least one node, since the result is dereferenced unchecked. On a
    // tie the first such node wins, so a position test needs a single busiest node. The reference
    // points into the network and lives no longer than it.
    return *std::max_element(
        net.Nodes.begin(), net.Nodes.end(),
        [](const TNetNode& a, const TNetNode& b) { return a.Pieces.size() < b.Pieces.size(); });
}

// At 1/50 the default gap of 0.5 mm on paper is 25 drawing units.
const double kGap = JoinGap(kDefaultJoinGapMm, 50, false);

}  // namespace

TEST(Network, JoinGapIsPaperMillimetresAtTheScale) {
    EXPECT_DOUBLE_EQ(JoinGap(0.5, 50, false), 25.0);
    EXPECT_DOUBLE_EQ(JoinGap(0.5, 50, true), 0.5);
    // A scale of zero or NaN cannot convert the gap, so the paper value comes back unchanged.
    EXPECT_DOUBLE_EQ(JoinGap(0.5, 0, false), 0.5);
    EXPECT_DOUBLE_EQ(JoinGap(0.5, NAN, false), 0.5);
}

TEST(Network, JunctionsOfATableOfNetworks) {
    // The Y's two arms 60 degrees apart, each 30 degrees off the stem's line.
    const double c60 = 100 * std::cos(std::numbers::pi / 3),
                 s60 = 100 * std::sin(std::numbers::pi / 3);
    // The degrees must be listed in ascending order to match NodeDegrees, and the junction is the
    // expected place of the node with the most pieces.
    struct Case {
        std::string name;
        std::vector<TPathElement> elements;
        std::vector<size_t> degrees;
        TPoint junction;
        size_t pieces;
    };
    // In the rows with gaps, 25 units is the limit. A branch starting at y = 20 is extended to the
    // through line, and one starting at y = -15 loses its 15-unit stub; a kept stub would give
    // four pieces and a node of degree 4. The corner ends (990, 0) and (1000, 10) are 14.1 apart
    // and meet where their lines cross, (1000, 0), not at their midpoint (995, 5).
    const std::vector<Case> cases = {
        {"T, branch ending on the through line",
         {PathLine({0, 0}, {100, 0}), PathLine({50, 0}, {50, 50})},
         {1, 1, 1, 3},
         {50, 0},
         3},
        {"T, through line drawn in two pieces",
         {PathLine({0, 0}, {50, 0}), PathLine({50, 0}, {100, 0}), PathLine({50, 50}, {50, 0})},
         {1, 1, 1, 3},
         {50, 0},
         3},
        {"cross of two lines",
         {PathLine({0, 0}, {100, 0}), PathLine({50, -50}, {50, 50})},
         {1, 1, 1, 1, 4},
         {50, 0},
         4},
        {"Y at 60 degrees",
         {PathLine({0, -100}, {0, 0}), PathLine({0, 0}, {c60, s60}), PathLine({0, 0}, {-c60, s60})},
         {1, 1, 1, 3},
         {0, 0},
         3},
        {"five arms",
         {PathLine({0, 0}, {100, 0}), PathLine({0, 0}, {30, 95}), PathLine({0, 0}, {-80, 60}),
          PathLine({0, 0}, {-80, -60}), PathLine({0, 0}, {30, -95})},
         {1, 1, 1, 1, 1, 5},
         {0, 0},
         5},
        {"T along an arc",
         {PathArc({0, 0}, 100, 0, 180), PathLine({0, 100}, {0, 200})},
         {1, 1, 1, 3},
         {0, 100},
         3},
        {"branch 0.4 mm short of the through line at 1/50",
         {PathLine({0, 0}, {1000, 0}), PathLine({500, 20}, {500, 800})},
         {1, 1, 1, 3},
         {500, 0},
         3},
        {"branch 0.3 mm past the through line at 1/50",
         {PathLine({0, 0}, {1000, 0}), PathLine({500, -15}, {500, 800})},
         {1, 1, 1, 3},
         {500, 0},
         3},
        {"branch 0.4 mm short of an arc at 1/50",
         {PathArc({0, 0}, 1000, 0, 180), PathLine({0, 1020}, {0, 2000})},
         {1, 1, 1, 3},
         {0, 1000},
         3},
        {"corner whose ends miss each other by 0.4 mm",
         {PathLine({0, 0}, {990, 0}), PathLine({1000, 10}, {1000, 1000})},
         {1, 1, 2},
         {1000, 0},
         2},
        {"corner with both lines 0.2 mm past each other",
         {PathLine({0, 0}, {1010, 0}), PathLine({1000, -10}, {1000, 1000})},
         {1, 1, 2},
         {1000, 0},
         2},
    };
    for (const Case& c : cases) {
        const TNetwork net = BuildNetwork(c.elements, kGap);
        EXPECT_EQ(NodeDegrees(net), c.degrees) << c.name;
        EXPECT_EQ(net.Pieces.size(), c.pieces) << c.name;
        const TNetNode& j = Busiest(net);
        EXPECT_NEAR(j.At.x, c.junction.x, 1e-9) << c.name;
        EXPECT_NEAR(j.At.y, c.junction.y, 1e-9) << c.name;
        // Every piece's ends are at its nodes.
        for (const TNetPiece& p : net.Pieces) {
            // These two stop the test on failure because From and To index the node list just
            // below.
            ASSERT_NE(p.From, kNoNode) << c.name;
            ASSERT_NE(p.To, kNoNode) << c.name;
            // A leftover overshoot stub would be no longer than the gap and fail here.
            EXPECT_GT(LengthOf(p.Piece), kGap) << c.name;
            if (p.Piece.kind != TPathElement::Kind::Line) continue;
            // The comparison is exact: after a join or trim the piece must carry the node's own
            // coordinates, and From must stay with end a, To with end b.
            EXPECT_EQ(p.Piece.a, net.Nodes[p.From].At) << c.name;
            EXPECT_EQ(p.Piece.b, net.Nodes[p.To].At) << c.name;
        }
    }
}

TEST(Network, SplitPiecesKeepTheWholeLengthAndTheirSources) {
    // The circle and the arc cross at x = 37.5, y = +-33.07, and the line is cut at x = -50, 20
    // and 50. The tiny gap keeps joining and trimming from changing any length.
    const std::vector<TPathElement> elements = {
        PathLine({-100, 0}, {100, 0}), PathCircle({0, 0}, 50), PathArc({60, 0}, 40, 90, 270)};
    const TNetwork net = BuildNetwork(elements, 1e-6);
    double total = 0;
    for (const TPathElement& e : elements) total += LengthOf(e);
    EXPECT_NEAR(TotalLength(net.Pieces), total, 1e-9 * total);
    // The line is cut by the circle twice and by the arc once (at (20, 0)); the circle by the
    // line twice and the arc twice; the arc by the line once and the circle twice.
    std::vector<size_t> perSource(3, 0);
    for (const TNetPiece& p : net.Pieces) ++perSource[p.Source];
    // Three cuts make four pieces of an open line or arc, while a closed circle needs four cuts
    // for four pieces.
    EXPECT_EQ(perSource, (std::vector<size_t>{4, 4, 4}));
    for (const TNetPiece& p : net.Pieces) {
        if (p.Source == 1) {
            EXPECT_EQ(p.Piece.kind, TPathElement::Kind::Arc);
        }
        EXPECT_NE(p.From, kNoNode);
    }
}

TEST(Network, OrdinaryPathsAndLoneCirclesStayAsTheyAre) {
    const std::vector<TPathElement> elements = {
        PathLine({0.1, 0.7}, {100.3, 0.2}), PathLine({100.3, 0.2}, {100.9, 100.1}),
        PathArc({300, 300}, 50, 10, 200), PathCircle({-500, -500}, 30)};
    const TNetwork net = BuildNetwork(elements, kGap);
    ASSERT_EQ(net.Pieces.size(), 4u);
    // With nothing to split, piece k comes from element k, and its values must be bit for bit
    // those of the input.
    for (size_t k = 0; k < 4; ++k) {
        const TPathElement& in = elements[k];
        const TPathElement& out = net.Pieces[k].Piece;
        EXPECT_EQ(out.kind, in.kind);
        EXPECT_EQ(out.a, in.a);
        EXPECT_EQ(out.b, in.b);
        EXPECT_EQ(out.sa, in.sa);
        EXPECT_EQ(out.ea, in.ea);
    }
    EXPECT_EQ(net.Pieces[3].From, kNoNode);
    // The two lines give degrees 1, 2, 1 and the arc 1, 1; the uncut circle adds no node.
    EXPECT_EQ(NodeDegrees(net), (std::vector<size_t>{1, 1, 1, 1, 2}));
}

TEST(Network, EndsBeyondTheGapAndHostileNumbersStayApart) {
    // 0.6 mm at 1/50 is more than the gap: nothing meets.
    const TNetwork apart =
        BuildNetwork({{PathLine({0, 0}, {1000, 0}), PathLine({500, 30}, {500, 800})}}, kGap);
    EXPECT_EQ(NodeDegrees(apart), (std::vector<size_t>{1, 1, 1, 1}));
    // Ends that nearly meet but whose lines cross far away meet at their midpoint.
    const TNetwork mid =
        BuildNetwork({{PathLine({0, 0}, {100, 0}), PathLine({110, 1}, {200, 1.5})}}, kGap);
    // The second line reaches y = 0 only at x = -70, 170 units from the first line's end, though
    // the ends are just 10.05 apart.
    ASSERT_EQ(NodeDegrees(mid), (std::vector<size_t>{1, 1, 2}));
    EXPECT_NEAR(Busiest(mid).At.x, 105, 1e-9);
    EXPECT_NEAR(Busiest(mid).At.y, 0.5, 1e-9);
    // Not finite, empty, too small: left out without a fault.
    const TNetwork bad = BuildNetwork(
        {{PathLine({NAN, 0}, {1, 1}), PathLine({1e308, -1e308}, {-1e308, 1e308}),
          PathLine({3, 3}, {3, 3}), PathArc({0, 0}, 0, 0, 90), PathCircle({0, 0}, INFINITY)}},
        kGap);
    // The count does not tell which element remains. The second line has finite coordinates, but
    // their difference overflows a double.
    EXPECT_EQ(bad.Pieces.size(), 1u);
    EXPECT_TRUE(BuildNetwork({}, kGap).Pieces.empty());
}

TEST(Network, AGridOfBlocksHasAJunctionAtEveryInnerCrossing) {
    // 6 x 6 blocks of 100, every centre line drawn block by block.
    std::vector<TPathElement> elements;
    const int n = 6;
    for (int i = 0; i <= n; ++i)
        for (int j = 0; j < n; ++j) {
            elements.push_back(PathLine({100.0 * j, 100.0 * i}, {100.0 * (j + 1), 100.0 * i}));
            elements.push_back(PathLine({100.0 * i, 100.0 * j}, {100.0 * i, 100.0 * (j + 1)}));
        }
    const TNetwork net = BuildNetwork(elements, 1.0);
    // Blocks touch only at their ends, so the 84 elements stay 84 pieces.
    EXPECT_EQ(net.Pieces.size(), elements.size());
    const std::vector<size_t> d = NodeDegrees(net);
    // Of the 49 grid points, 25 are inner crossings, 20 lie along the sides and 4 are corners.
    EXPECT_EQ(std::count(d.begin(), d.end(), size_t{4}), (n - 1) * (n - 1));
    EXPECT_EQ(std::count(d.begin(), d.end(), size_t{3}), 4 * (n - 1));
    EXPECT_EQ(std::count(d.begin(), d.end(), size_t{2}), 4);
}
