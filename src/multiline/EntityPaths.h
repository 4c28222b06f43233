// Paths from picked entities: the lines and circular arcs the user selected, chained end to end
// into the paths a line table is drawn along. Plain values in, plain values out; the caller turns
// the store's records into path elements (lines of free segments and polyline segments, arcs of
// shape ratio 1 and tilt 0, full circles) and leaves every other entity out.
//
// The rules, in the order they apply:
// 1. Elements with a number that is not finite (or whose computed ends are not finite) are left
//    out.
// 2. The tolerance is 1e-8 x (1 + M), where M is the largest absolute coordinate of the
//    remaining elements: a line's end points, an arc's or circle's centre coordinates plus its
//    radius (the extent of the whole circle).
// 3. Two ends coincide when both coordinate differences, as computed, are at most the
//    tolerance. A line whose two ends coincide, and an arc whose radius or arc length (radius x
//    sweep in radians, the sweep being end minus start angle reduced to [0, 360)) is at most the
//    tolerance, is left out, as is a full circle whose radius is. A full circle ignores its
//    angles; an arc stored from 0 to 360 without the full-circle flag has no sweep.
// 4. Grouping. Coincidence is not transitive, so ends are grouped by its closure: two ends are
//    in one group when a chain of ends leads from one to the other, each coinciding with the
//    next (single linkage). Ends that coincide are therefore always in one group; a group may
//    hold two ends farther apart than the tolerance when ends between them link them. Full
//    circles and the elements left out take no part in grouping (a zero-length line between two
//    lines makes no branch).
// 5. Chaining. A group with exactly two ends is a joint: its two elements follow each other in
//    a path. A group with one end, or with three or more (a branch), ends every path there. An
//    element whose two ends form a joint of their own (an arc of almost 360 degrees) is a closed
//    path of one element; two identical lines form a closed path of two elements (each of their
//    shared ends is a joint of the two). A path whose ends meet at a branch stays open.
// 6. Direction and order. Each path runs in the direction of its element that comes first in
//    the input: a line from a to b, an arc counterclockwise. A closed path starts at the start
//    of that element; a full circle is a closed path of one element starting at angle 0. The
//    paths come in the order of their first elements in the input. With `reversed` every path
//    runs the other way (a closed one from the same starting point).
// 7. A joint is tangent when the directions of travel of its two elements there differ by less
//    than 0.001 rad; the construction joins such elements without a corner.
//
// The work is O(n log n): the ends are sorted into square cells of half the tolerance, the ends
// of one cell always coincide, and only cells up to three apart are compared, by their extreme
// coordinates or by a binary search in the cell's ends sorted by x. No function throws.
#pragma once

#include <cstddef>
#include <span>
#include <vector>

#include "util/Point.h"

// One path element: a line from a to b, or a circular arc around c with radius r running
// counterclockwise from sa to ea (degrees, as stored), or a full circle around c.
struct TPathElement {
    enum class Kind { Line, Arc, Circle };
    Kind kind = Kind::Line;
    TPoint a, b;    // Line
    TPoint c;       // Arc, Circle
    double r = 0;   // Arc, Circle
    double sa = 0;  // Arc
    double ea = 0;  // Arc
};

TPathElement PathLine(TPoint a, TPoint b);
TPathElement PathArc(TPoint c, double r, double sa, double ea);
TPathElement PathCircle(TPoint c, double r);

// An element as a path traverses it: forward is a line from a to b and an arc counterclockwise
// (a full circle from angle 0); reversed is a line from b to a and an arc clockwise from ea to
// sa (a full circle clockwise from angle 0).
struct TPathStep {
    size_t Element = 0;  // index into the input
    bool Reversed = false;
    // The joint between this step's end and the next step's start is tangent. For the last step
    // of a closed path the next step is the first (a full circle's own joint is tangent); for
    // the last step of an open path it is false.
    bool TangentToNext = false;
};

struct TEntityPath {
    std::vector<TPathStep> Steps;  // never empty
    bool Closed = false;           // the last step's end joins the first step's start
};

struct TEntityPaths {
    double Tolerance = 0;  // the tolerance of rule 2 (0 when no element is finite)
    std::vector<TEntityPath> Paths;
};

// The paths of the given elements (input order = exchange file order).
TEntityPaths ChainEntityPaths(std::span<const TPathElement> elements, bool reversed = false);

// Step 4 alone: the group of each end, named by the smallest index of its group's ends. The ends
// must be finite and tol positive and at least 1e-15 of their largest absolute coordinate;
// otherwise every end is a group of its own.
std::vector<size_t> GroupPathEnds(std::span<const TPoint> ends, double tol);

// Where a step starts and ends, and the unit direction of travel there.
TPoint PathStepStart(const TPathElement& e, bool reversed);
TPoint PathStepEnd(const TPathElement& e, bool reversed);
TPoint PathStepStartDir(const TPathElement& e, bool reversed);
TPoint PathStepEndDir(const TPathElement& e, bool reversed);

// Rule 2's tolerance for these elements (0 when none is finite), and whether an element takes
// part in paths: finite and not left out by rule 3 at that tolerance.
double PathTolerance(std::span<const TPathElement> elements);
bool IsPathElementDrawn(const TPathElement& e, double tol);
