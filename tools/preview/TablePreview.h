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
#include "ui/SamplePath.h"
#include "ui/TablePicture.h"

// The sample path and its unit (ui/SamplePath.h), shared with the settings window's pane.
using ui::SampleOpenPath;
using ui::SampleSquare;
using ui::SampleUnit;

// The SVG of a table picture along the sample path: the drawing, then its legend below it.
std::string TablePictureSvg(const ui::TTablePicture& picture);

// Runs the command on the arguments that follow "--table". On success returns 0 with the
// picture in svg; otherwise a non-zero status and a one-line message in error.
int TablePreviewMain(const std::vector<std::string>& args, std::string& svg, std::string& error);
