// The sample path along which a line table is shown before it is used: an open path with a left
// turn, a right turn (where the reverse-direction radius applies) and a sharp turn, and beside it
// a closed square. `preview --table` and the settings window's pane draw along it. Toolkit-free.
#pragma once

#include <vector>

#include "settings/LineTables.h"
#include "util/Point.h"

namespace ui {

// The sample paths in units of u: the open path (0,0) (4,0) (4,3) (8,3) (5,5), which turns
// left, right, then sharply left; the square (11,0) (14,0) (14,3) (11,3) (11,0), counterclockwise.
// rightFirst mirrors both about the x axis: the open path then turns right, left, then sharply
// right, and the square runs clockwise.
std::vector<TPoint> SampleOpenPath(double u, bool rightFirst = false);
std::vector<TPoint> SampleSquare(double u, bool rightFirst = false);

// The unit of the sample paths for a table: the smallest round number (1, 1.2, 1.5, 2, 2.5, 3,
// 4, 5, 6 or 8 times a power of ten) that is at least 2.5 times the largest interval plus
// radius of a drawn row (at layer group scale `scale`; concentric: the centre-line radius). That
// leaves room for every corner's offset and arc, also at the sharp turn, whose corners reach
// about 3.5 times as far; 1 when no drawn row has any length.
double SampleUnit(const TLineTable& table, double scale);

}  // namespace ui
