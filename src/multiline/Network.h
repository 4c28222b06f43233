// The network of a selection: its path elements (lines, arcs, full circles) split into pieces
// between nodes, so that centre lines meeting at a T, a cross or a Y meet at one node. Plain
// values in, plain values out, as for the chaining of picked entities (EntityPaths.h, whose
// tolerance and whose rules for elements too small to draw apply here too).
//
// The steps, in the order they apply:
// 1. Ends that miss each other. Open ends of different elements within the join gap of each
//    other (and not already within the tolerance) meet: two ends at the crossing of their lines
//    or circles nearest to them when it lies within the gap of both, else at their midpoint;
//    more than two at their mean. Where an arc takes part, the meeting point is taken onto its
//    circle (the arc's end moves along its circle), and lines meet it there.
// 2. Ends short of another element. An open end that met no other end and lies within the gap
//    of another element (farther than the tolerance) meets it: where its own line or circle,
//    carried on, crosses that element within the gap, else (a line's end) at the element's
//    nearest point.
// 3. Splitting. Every element is cut where it crosses another (line/line, line/arc, arc/arc and
//    circles) and where an end of another lies on it (within the tolerance). Cuts closer than
//    the tolerance along an element are one cut; pieces are the parts between cuts.
// 4. Nodes. The pieces' ends are grouped as the chaining groups ends (within the tolerance, by
//    its closure); a line piece's ends are set to its node's point exactly.
// 5. Overshoots. A piece shorter than the gap between an open end (a node of one piece) and a
//    node where three or more pieces meet is dropped, once (an end 2 mm past a corner leaves
//    an ordinary corner, a cross arm that short leaves a T).
//
// The work is O((n + c) log n) for n elements with c crossings when the elements are of similar
// size: pairs are found through a grid of square cells sized from the elements. No function
// throws; elements that are not finite or too small are left out.
#pragma once

#include <cstddef>
#include <limits>
#include <span>
#include <vector>

#include "multiline/EntityPaths.h"
#include "util/Point.h"

inline constexpr size_t kNoNode = std::numeric_limits<size_t>::max();

// One piece of the network: a line from a to b, an arc counterclockwise from sa to ea (degrees),
// or a full circle that nothing cut (no nodes).
struct TNetPiece {
    TPathElement Piece;
    size_t Source = 0;  // the element of the input it is a part of
    size_t From = kNoNode, To = kNoNode;
};

// A node and the pieces that start or end there (a piece that starts and ends at the same node
// is listed twice).
struct TNetNode {
    TPoint At;
    std::vector<size_t> Pieces;
};

struct TNetwork {
    double Tolerance = 0;  // the chaining's tolerance for the input
    std::vector<TNetNode> Nodes;
    std::vector<TNetPiece> Pieces;
};

// The network of the given elements with the join gap (in drawing units; 0 or less or not a
// number joins nothing beyond the tolerance).
TNetwork BuildNetwork(std::span<const TPathElement> elements, double gap);

// The join gap in drawing units: paperMm on paper, multiplied by the layer group's scale when
// the coordinates are real size, as it stands with drawing-size coordinates. A scale that is not
// a positive number counts as 1.
double JoinGap(double paperMm, double scale, bool drawingSizeCoords);

// The default join gap on paper, in millimetres.
inline constexpr double kDefaultJoinGapMm = 0.5;
