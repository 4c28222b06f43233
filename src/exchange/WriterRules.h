// Value rules of the writer that hold alike for the command that writes a value and for the
// in-memory setter or appender that only stores it.
#pragma once

#include <cstdint>

#include "exchange/CommandText.h"

namespace writer_rules {

// The curved solids' shared rejection: a radius or a shape ratio within 1e-10 of zero.
inline bool BadCurve(double r, double h) { return r <= 1e-10 || command_text::IsZero(h); }

// A ring's inner radius must lie strictly between 1e-10 and r - 1e-10.
inline bool BadRing(double r, double h, double ri) {
    return BadCurve(r, h) || ri <= 1e-10 || ri >= r - 1e-10;
}

}  // namespace writer_rules
