// What the offset engine promises about every drawing, checked on its plain values: the rows,
// caps and fill of a TMlGeometry against the path they were built along and the table.
//
// Each check names the property it tests when it fails (on standard error) and stops the run
// (libFuzzer keeps the input):
//
//   finite    every number of every row, cap and solid is finite;
//   near      every point of every row and cap lies within W = 4 x max |interval| + max radius
//             of the path (radius: a row's two radii, or the concentric centre-line radius
//             plus the row's |interval|), lines and arcs sampled at their ends and three
//             points between;
//   forward   a line of a row that lies on the offset line of a straight piece of the path at
//             the row's interval (both ends within the tolerance of it, overlapping the piece's
//             extent) runs in the direction of at least one of the pieces it lies on; lines of
//             at most 0.0011 x |interval| are free (the line joining the offsets of two pieces
//             that meet tangentially runs back by up to |interval| x their turn < 0.001 rad),
//             and so are bevels (both ends |interval| from one vertex of the path);
//   chain     consecutive drawn elements of a row meet (a line's end at the next one's start,
//             an arc at either of its ends, entered at one and left at the other);
//   fill      every solid of the fill lies within W of the path and inside the band: each of its
//             corners, edge midpoints, centre and arc points lies within the band's width of
//             the nearer of the two outer rows (so a piece of fill reaching past the inner or
//             the outer row by more than the band's width, such as a quarter disc about a
//             corner on the wrong side, is caught);
//   number    FloatToText then TextToFloat gives back the number within 15 significant
//             digits, and TryTextToFloat accepts every text FloatToText writes.
//
// The tolerance of near, chain and fill is 1e-9 x (1 + the largest absolute coordinate of the
// path + W); that of forward is 1e-9 x (1 + the magnitudes of the line's ends, of the piece's
// start, its length and |interval|). The promises are judged on drawings: W and the path's
// coordinates at most 1e9 (1000 km in millimetres). Beyond that only finite and number are
// checked: a path of 1e16 or 1e52 with pieces of a few units is past what the construction's
// double arithmetic can keep to these tolerances (its meeting points and limits lose the small
// pieces), and squares of numbers near 1e150 overflow, so that elements whose numbers are not
// finite are left out (which breaks chains).
#pragma once

#include <span>
#include <vector>

#include "multiline/MultiLineGeometry.h"
#include "settings/LineTables.h"
#include "util/Point.h"

namespace fuzz_checks {

// One piece of the path a drawing was built along, in the direction of travel: a line from a
// to b, or an arc about c of radius r from angle sa sweeping by sweep (radians, positive
// counterclockwise, +-2 pi for a whole circle).
struct TCheckPiece {
    bool IsArc = false;
    TPoint a, b;
    TPoint c;
    double r = 0.0;
    double sa = 0.0;
    double sweep = 0.0;
};

struct TCheckPath {
    std::vector<TCheckPiece> Pieces;
    bool Closed = false;
};

// The polyline through the points, in order, as a path.
TCheckPath PathThrough(std::span<const TPoint> points);

// Every property above on the geometry g of table along path (rows' lengths scaled by scale);
// caps are the caps built on g (nullptr: none).
void CheckGeometry(const TMlGeometry& g, const TCheckPath& path, const TLineTable& table,
                   TMlScale scale, const std::vector<TMlElement>* caps);

// The number forms on one number.
void CheckNumberForm(double v);

}  // namespace fuzz_checks
