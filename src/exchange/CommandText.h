// Helpers shared by the writer's command files: the zero and coincidence tests of command
// lines and the composition of space-separated number lists.
#pragma once

#include <cmath>
#include <initializer_list>
#include <string>

#include "util/MyFunc.h"

namespace command_text {

// A value counts as zero when its absolute value is at most 1e-10.
inline bool IsZero(double v) { return std::fabs(v) <= 1e-10; }

// Two points coincide when both coordinate differences are below 1e-10.
inline bool Coincide(double x1, double y1, double x2, double y2) {
    return std::fabs(x2 - x1) < 1e-10 && std::fabs(y2 - y1) < 1e-10;
}

// Appends every value to line, each preceded by one space.
inline void AppendFloats(std::u16string& line, std::initializer_list<double> values) {
    for (double v : values) {
        line += u' ';
        line += FloatToText(v);
    }
}

// The values separated by single spaces, without a leading space.
inline std::u16string Floats(std::initializer_list<double> values) {
    std::u16string line;
    for (double v : values) {
        if (!line.empty()) line += u' ';
        line += FloatToText(v);
    }
    return line;
}

}  // namespace command_text
