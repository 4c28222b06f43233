// Helpers shared by the writer's command files: the zero and coincidence tests of command
// lines and the composition of space-separated number lists.
#pragma once

#include <cmath>
#include <initializer_list>
#include <string>
#include <string_view>

#include "util/MyFunc.h"

namespace command_text {

// A value counts as zero when its absolute value is at most kEqualTolerance.
inline bool IsZero(double v) { return std::fabs(v) <= kEqualTolerance; }

// A radius that is not above kEqualTolerance draws nothing.
inline bool NoRadius(double r) { return r <= kEqualTolerance; }

// Two points coincide when both coordinate differences are below kEqualTolerance.
inline bool Coincide(double x1, double y1, double x2, double y2) {
    return std::fabs(x2 - x1) < kEqualTolerance && std::fabs(y2 - y1) < kEqualTolerance;
}

// A text as one reply line holds it: CR and LF, which would end the line early and let the rest
// be read as a command of its own, and NUL, which ends the text of a file, become blanks.
inline std::u16string OneLine(std::u16string_view s) {
    std::u16string out(s);
    for (char16_t& c : out) {
        if (c == u'\r' || c == u'\n' || c == u'\0') c = u' ';
    }
    return out;
}

// The text of a dimension without one: the length of its line rounded to a multiple of
// kEqualTolerance,
// computed in doubles throughout, so that a length too large for the scaled value keeps its own
// value instead of becoming infinite.
inline std::u16string LengthText(double x1, double y1, double x2, double y2) {
    const double d = PointDistance(x1, y1, x2, y2);
    double rounded = std::trunc(d / kEqualTolerance + 0.5) * kEqualTolerance;
    if (!std::isfinite(rounded) && std::isfinite(d)) rounded = d;
    return FloatToText(rounded);
}

// Appends every value to line, each preceded by one space; the numbers are written straight
// into line.
inline void AppendFloats(std::u16string& line, std::initializer_list<double> values) {
    for (double v : values) {
        line += u' ';
        AppendFloatText(line, v);
    }
}

// A command line composed in a buffer that is reused from line to line: keyword, then every
// value preceded by one space (without a keyword, the values separated by single spaces). The
// text is valid until the next line is composed; the reply buffer encodes it straight from there,
// so a line costs no allocation.
inline std::u16string_view Command(std::u16string_view keyword,
                                   std::initializer_list<double> values) {
    thread_local std::u16string scratch;
    scratch.assign(keyword);
    AppendFloats(scratch, values);
    const std::u16string_view line(scratch);
    return keyword.empty() && !line.empty() ? line.substr(1) : line;
}

// The values separated by single spaces, without a leading space (valid as Command's text is).
inline std::u16string_view Floats(std::initializer_list<double> values) {
    return Command({}, values);
}

}  // namespace command_text
