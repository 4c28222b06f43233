// The multi-line construction along picked lines and arcs. A path of lines alone is the path of
// clicked points through its vertices and is drawn by that construction (MultiLineGeometry.h),
// number for number. Along a path with arcs each row offsets a line as a line and an arc
// concentrically (its radius shrinks on the side of its centre and grows on the other), and the
// offsets meet as the rows along clicked points do:
//
// - Where two pieces of the path meet tangentially (their directions within 0.001 rad of each
//   other) their offsets meet without a corner: each keeps its own offset end, and where the two
//   ends do not coincide a short line joins them.
// - Elsewhere the offsets meet at the nearest meeting point of their carriers (the infinite line,
//   the whole circle). A meeting point farther than 4 x |interval| from the path, a turn within
//   0.001 rad of a full reversal, and offsets that do not meet at all are bevelled: each offset
//   ends at its own end and one line joins the two ends.
// - An offset piece that runs against its piece of the path between its trims is left out and
//   its neighbours are joined under the same rules, until none runs backwards; an arc whose
//   offset radius is zero or negative (within the path's tolerance) is left out from the start.
// - A corner that is not bevelled is rounded with the row's radius by the turn rule (the first
//   corner's turn takes the rounding radius, the other turn the reverse-direction radius; bevels
//   count as corners, tangent joints do not), when its tangent length r tan(turn / 2) fits:
//   charged against what is left of both neighbouring pieces, as along clicked points, with
//   both tangent points of the fillet on the trimmed pieces and not behind the tangent point of the
//   piece's other corner (else the later corner stays sharp). The closing corner of a closed path
//   comes last. The fillet is the circle of that radius touching both carriers inside the turn, the
//   one nearest the corner. A corner bevelled for a meeting point beyond the limit is rounded all
//   the same where its arc fits at that point and the arc's middle lies within 4 x |interval| +
//   radius of the path's joint.
//
// The work per row is linear in the number of pieces, apart from the comparison of a bevelled
// meeting point with the pieces left out between its neighbours (at most kLimitScan on each
// side). Elements with a number that is not finite, and arcs of no sweep, are left out; nothing
// throws.
#pragma once

#include <cstddef>
#include <functional>
#include <span>
#include <vector>

#include "multiline/EntityPaths.h"
#include "multiline/MultiLineGeometry.h"
#include "settings/LineTables.h"
#include "util/Point.h"

// One piece of a path as the path runs along it: a line from a to b, or a circular arc around c
// with radius r from a to b, starting at angle sa and sweeping by sweep (radians, positive
// counterclockwise; +-2 pi for a full circle, whose a and b coincide).
struct TMlCurvePiece {
    bool IsArc = false;
    TPoint a, b;
    TPoint c;
    double r = 0.0;
    double sa = 0.0;
    double sweep = 0.0;
    // The arc's start and end angles in degrees as the exchange file gave them (a's and b's),
    // so that an offset arc left whole is written with the same angles.
    double aDeg = 0.0, bDeg = 0.0;
};

struct TMlCurvePath {
    std::vector<TMlCurvePiece> Pieces;
    // Per piece: its end meets the next piece's start tangentially (for the last piece of a
    // closed path, the first piece's start).
    std::vector<bool> TangentToNext;
    bool Closed = false;
    // Ends closer than this coincide; an offset arc of this radius or less has collapsed.
    double Tolerance = 0.0;
};

// The path of chained entities (EntityPaths.h) as pieces.
TMlCurvePath CurvePathOf(std::span<const TPathElement> elements, const TEntityPath& path,
                         double tolerance);

// One row's elements along the path at interval k (positive to the left of travel) with the
// radii r1 and r2, in path order; ends receives where the row's drawing starts and finishes
// (known where the path is open and its first or last piece is kept).
std::vector<TMlElement> OffsetCurveRow(const TMlCurvePath& path, double k, double r1, double r2,
                                       TMlRowEnds& ends);
// The same with the corners' radii by a table's rule (concentric corners among them).
std::vector<TMlElement> OffsetCurveRow(const TMlCurvePath& path, double k,
                                       const TMlCornerRule& rule, TMlRowEnds& ends);

// The whole table along one path: its fill between the two outer rows (MultiLineFill.h), then
// every drawn row in row order (lengths and corner radii by the table's rule, scaled as along
// clicked points), then the caps, each handed to the sink as it is built (TMlSink). A path of
// lines alone is drawn by the construction along clicked points through its vertices.
TMlGeometry BuildMultiLineAlong(const TLineTable& table, const TMlCurvePath& path, TMlScale scale,
                                const TMlSink& sink = {});
