// The caps of a line table: what closes the open ends of the drawn lines, built on the
// construction's geometry after the rows.
//
// At each end of an open path the drawn rows end on one straight line across the path (each
// row's end is the base point moved by its interval along the end segment's normal). A line cap
// joins the end of the outermost row on the left (the largest interval) to the end of the
// outermost row on the right (the smallest interval), through the ends of the rows between. An
// arc cap is the half circle on the same two ends, bulging away from the path: backwards at the
// start, forwards at the end. A cap closes the outline, so both take the colour, line type and
// width of the row farthest from the path (the largest interval in size; of two at the same
// distance the one on the left; then the first in row order).
//
// The ends are those the rows carry (TMlRow::Ends), so a writer may drop a row's elements once
// it has sent them. Midpoints and half distances are taken as a/2 + b/2, so that any finite ends
// give a finite cap; a cap with a number that is still not finite is left out, like any row
// element.
//
// Nothing is capped on a closed path (it has no ends), with fewer than two rows' worth of width
// (every drawn row at one interval, a single row included), or where the rows have nothing
// drawn. Rows in drawing-size millimetres cap where they are drawn, at their scaled intervals.
#pragma once

#include "multiline/MultiLineGeometry.h"
#include "settings/LineTables.h"

struct TMlCaps {
    // The row whose attributes the caps take (Row 0 when there is no cap). Its Elements are the
    // caps in the order the reply writes them: the start cap, then the end cap.
    TMlRow Row;
    bool Start = false;  // Row.Elements begins with a start cap
    bool End = false;    // Row.Elements ends with an end cap
};

TMlCaps BuildCaps(const TMlGeometry& geometry, TCapKind start, TCapKind end);
