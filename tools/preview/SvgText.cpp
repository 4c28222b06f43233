#include "SvgText.h"

#include <cmath>
#include <cstdio>

#include "codec/TextCodec.h"

std::string SvgNumber(double v, int digits, double zeroBelow) {
    if (std::fabs(v) < zeroBelow) v = 0.0;
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.*g", digits, v);
    return buf;
}

std::string XmlEscape(const std::u16string& s) {
    std::string out;
    for (char c : EncodeUtf8(s)) {
        switch (c) {
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '&':
                out += "&amp;";
                break;
            case '"':
                out += "&quot;";
                break;
            default:
                out.push_back(c);
        }
    }
    return out;
}

std::string RgbHex(int32_t displayValue) {
    const int32_t v = displayValue;
    char buf[16];
    std::snprintf(buf, sizeof buf, "#%02x%02x%02x", v & 0xFF, (v >> 8) & 0xFF, (v >> 16) & 0xFF);
    return buf;
}
