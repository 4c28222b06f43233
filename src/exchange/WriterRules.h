// Value rules of the writer that hold alike for the command that writes a value and for the
// in-memory setter or appender that only stores it.
#pragma once

#include <cstdint>
#include <string>

#include "exchange/CommandText.h"
#include "exchange/JwwGaibu.h"

namespace writer_rules {

// The curved solids' shared rejection: a radius or a shape ratio within 1e-10 of zero.
inline bool BadCurve(double r, double h) { return r <= 1e-10 || command_text::IsZero(h); }

// A ring's inner radius must lie strictly between 1e-10 and r - 1e-10.
inline bool BadRing(double r, double h, double ri) {
    return BadCurve(r, h) || ri <= 1e-10 || ri >= r - 1e-10;
}

// A line width: -1 stands for the host's current width, and one outside 0..30000 becomes 0.
inline int32_t WidthValue(int32_t wid, int32_t curWid) {
    if (wid == -1) wid = curWid;
    return (wid < 0 || wid > 30000) ? 0 : wid;
}

// A text size kind outside 0..10 stands for the host's current kind, and, when that is the free
// kind 0, for the host's current free size and colour too.
inline void ResolveTextSize(const TJGdata& g, int32_t& mjs, double& mw, double& mh, double& md,
                            int32_t& col) {
    if (mjs >= 0 && mjs <= 10) return;
    mjs = g.CurMjs;
    if (mjs == 0) {
        mw = g.CurMjsW;
        mh = g.CurMjsH;
        md = g.CurMjsD;
        col = g.CurMjsC;
    }
}

// A text code (Mbs) outside 0..8 becomes 0.
inline int32_t TextCodeValue(int32_t mbs) { return (mbs < 0 || mbs > 8) ? 0 : mbs; }

// A font name: empty or "<>" stands for the host's current font; kept to one line.
inline std::u16string FontName(const std::u16string& fnt, const std::u16string& curFont) {
    return command_text::OneLine((fnt.empty() || fnt == u"<>") ? curFont : fnt);
}

// A solid colour outside 0..0xFFFFFF becomes 0.
inline int32_t SolidColourValue(int32_t col) { return (col < 0 || col > 0xFFFFFF) ? 0 : col; }

// A solid colour from its red, green and blue parts; a part outside 0..255 counts as 0.
inline int32_t SolidColourRGB(int32_t r, int32_t g, int32_t b) {
    auto clamp = [](int32_t v) { return (v < 0 || v > 255) ? 0 : v; };
    return clamp(r) + 256 * clamp(g) + 65536 * clamp(b);
}

}  // namespace writer_rules
