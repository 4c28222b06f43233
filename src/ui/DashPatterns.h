// One table of dash patterns per line type, for every picture of a line: the SVG pictures of
// the preview tool and the settings window's preview pane. Toolkit-free.
#pragma once

#include <cstdint>
#include <span>

namespace ui {

// The dash pattern of a host line-type code (as the reply's "lt" command carries it, after the
// list position has been mapped): the lengths of dash, gap, dash, gap ... in dash units, which
// each picture sets (a pixel, or the pen's width). Empty for a solid line and for every code
// without a pattern of its own (random and double-length lines, SXF types beyond 39).
std::span<const double> DashPattern(int32_t hostLtp);

}  // namespace ui
