// preview --table: a picture of what one line table draws.
//
//   preview --table [N] SETTINGS [--scale S] > table.svg
//
// Table N (1..40; without N the settings file's current table) is drawn by the tool's own
// construction along a fixed sample path: an open path with a left turn, a right turn (where
// the reverse-direction radius applies) and a sharp turn, and beside it a closed square. The
// layer group scale is S (default 1), which the rows marked as drawing-size lengths are
// multiplied by. The table's caps close the open path's ends. A legend names every drawn row's
// interval, radii, colour, line type and width as the settings window shows them, and the caps
// of a table that has any.
#pragma once

#include <string>
#include <vector>

#include "settings/LineTables.h"

struct TSamplePoint {
    double x = 0.0;
    double y = 0.0;
};

// The sample paths in units of u: the open path (0,0) (4,0) (4,3) (8,3) (5,5), which turns
// left, right, then sharply left; the square (11,0) (14,0) (14,3) (11,3) (11,0), counterclockwise.
std::vector<TSamplePoint> SampleOpenPath(double u);
std::vector<TSamplePoint> SampleSquare(double u);

// The unit of the sample paths for a table: the smallest round number (1, 1.2, 1.5, 2, 2.5, 3,
// 4, 5, 6 or 8 times a power of ten) that is at least 2.5 times the largest interval plus
// radius of a drawn row (at layer group scale `scale`). That leaves room for every corner's
// offset and arc, also at the sharp turn, whose corners reach about 3.5 times as far; 1 when no
// drawn row has any length.
double SampleUnit(const TLineTable& table, double scale);

// Runs the command on the arguments that follow "--table". On success returns 0 with the
// picture in svg; otherwise a non-zero status and a one-line message in error.
int TablePreviewMain(const std::vector<std::string>& args, std::string& svg, std::string& error);
