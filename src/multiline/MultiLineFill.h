// The fill of a line table: solids covering the band between its two outermost drawn rows (the
// largest and the smallest interval; of equal ones the first in row order), built on the same
// construction as the rows, so that its edges are the rows' own lines and arcs.
//
// Along each part of the path that both outer rows draw as a line, one quadrilateral joins the
// two lines' ends. At a corner where both outer rows have arcs about one centre (concentric
// corners), a ring sector lies between the two arcs. At any other corner (a sharp corner, an arc
// that did not fit, a bevel, arcs about different centres, a piece one row leaves out) the gap
// between the two quadrilaterals is closed by triangles and quadrilaterals, with a sector of a
// circle under an arc whose centre lies on the band's side; an arc bulging into the band is
// followed by chords of at most 3 degrees (the only place where the fill is not exact: it
// reaches at most the chords' height beyond the arc, under the row's line). A closed path is
// filled all round; an arc cap ("円弧") at an open end fills its half circle with a sector.
//
// Nothing is filled for a table without fill, with one drawn row or every drawn row at one
// interval, or where the outer rows draw no common part of the path.
#pragma once

#include <vector>

#include "multiline/MultiLineGeometry.h"
#include "settings/LineTables.h"

// The fill of table along the base path, rows' lengths scaled by scale; Kind, Colour and Rgb
// are the table's (Kind None: no solids).
TMlFill BuildFill(const TLineTable& table, const TMlBasePath& base, TMlScale scale);

// One outer row as the fill reads it: the row (its interval and ends, for the caps), its
// elements in path order, per element the piece of the path it runs along (-1 for corner arcs,
// bevels and joining lines) and whether an arc runs clockwise along the path.
struct TMlFillSide {
    TMlRow row;
    std::vector<TMlElement> els;
    std::vector<int> piece;
    std::vector<bool> cw;

    // The first element that runs along piece p, or -1.
    int ElementOf(int p) const;
};

// The rows of a table whose band the fill covers: the largest and the smallest scaled interval
// (the first in row order of equals); both 0 when nothing is filled (no fill, one drawn row, or
// every drawn row at one interval).
struct TMlFillRows {
    int left = 0, right = 0;
};
TMlFillRows FillRowsOf(const TLineTable& table, TMlScale scale);

// The fill between the two outer rows: along each piece both draw as a line a quadrilateral,
// along each piece both draw as concentric arcs over the same angles a ring sector, and between
// consecutive such pieces the solids that close the gap; arc caps as sectors.
TMlFill FillBetween(const TLineTable& table, const TMlFillSide& left, const TMlFillSide& right,
                    bool closed);
