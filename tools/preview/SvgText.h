// Pieces shared by the two SVG pictures of the preview tool.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

// The bounding box of the finite points added to it; empty until one is.
struct Box {
    double x1 = std::numeric_limits<double>::infinity(), y1 = x1;
    double x2 = -x1, y2 = -x1;
    void Add(double x, double y) {
        if (!std::isfinite(x) || !std::isfinite(y)) return;
        x1 = std::min(x1, x), y1 = std::min(y1, y);
        x2 = std::max(x2, x), y2 = std::max(y2, y);
    }
    bool Empty() const { return x1 > x2; }
};

// The number form of every SVG number: v with at most `digits` significant digits ("%g"), and
// written as 0 when its magnitude is below zeroBelow (the noise that trigonometry leaves where
// an exact 0 stands).
std::string SvgNumber(double v, int digits, double zeroBelow = 0.0);

// s as UTF-8 with <, >, & and " written as XML entities, for element text and attribute values.
std::string XmlEscape(const std::u16string& s);

// A display colour value (red in the low byte, blue in the third) as "#rrggbb".
std::string RgbHex(int32_t displayValue);
