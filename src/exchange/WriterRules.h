// Value rules of the writer that hold alike for the command that writes a value and for the
// in-memory setter or appender that only stores it.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "exchange/CommandText.h"
#include "exchange/JwwGaibu.h"
#include "util/MyFunc.h"

namespace writer_rules {

// The curved solids' shared rejection: no radius, or a shape ratio of zero.
inline bool BadCurve(double r, double h) {
    return command_text::NoRadius(r) || command_text::IsZero(h);
}

// A ring's inner radius must lie strictly between kEqualTolerance and r - kEqualTolerance.
inline bool BadRing(double r, double h, double ri) {
    return BadCurve(r, h) || command_text::NoRadius(ri) || ri >= r - kEqualTolerance;
}

// A line width: -1 stands for the host's current width, and one outside 0..kMaxLineWidth
// becomes 0.
inline int32_t WidthValue(int32_t wid, int32_t curWid) {
    if (wid == -1) wid = curWid;
    return (wid < 0 || wid > kMaxLineWidth) ? 0 : wid;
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

// A mark's values as they are written or stored: a code outside -7..11 becomes -3, a size
// factor of zero becomes 1.
inline void MarkValues(double& bai, int32_t& cod) {
    if (cod < -7 || cod > 11) cod = -3;
    if (command_text::IsZero(bai)) bai = 1.0;
}

// The fill codes a "sc" solid takes.
inline bool SolidCCode(int32_t cod) { return cod == 0 || cod == 5 || cod == 100 || cod == -1; }

// The fill codes a "se" solid takes.
inline bool SolidDCode(int32_t cod) { return cod == 0 || cod == 100; }

struct TCorner {
    double x = 0.0, y = 0.0;
};

// A triangle with two coincident corners fills nothing.
inline bool FlatTriangle(TCorner a, TCorner b, TCorner c) {
    using command_text::Coincide;
    return Coincide(a.x, a.y, b.x, b.y) || Coincide(a.x, a.y, c.x, c.y) ||
           Coincide(b.x, b.y, c.x, c.y);
}

// What a four-point solid fills: a quadrilateral with a repeated corner becomes a triangle, or
// nothing where the outline folds back onto a corner. count is 0, 3 (the triangle, which then
// applies its own test, in p[0..2]) or 4.
struct TSolidShape {
    int count = 0;
    std::array<TCorner, 4> p{};
};

inline TSolidShape ReduceSolid4(TCorner p1, TCorner p2, TCorner p3, TCorner p4) {
    auto same = [](TCorner a, TCorner b) { return command_text::Coincide(a.x, a.y, b.x, b.y); };
    if (same(p1, p2)) return {3, {p1, p3, p4}};
    if (same(p1, p3)) return {};
    if (same(p1, p4)) return {3, {p1, p2, p3}};
    if (same(p2, p3)) return {3, {p1, p2, p4}};
    if (same(p2, p4)) return {};
    if (same(p3, p4)) return {3, {p1, p2, p3}};
    return {4, {p1, p2, p3, p4}};
}

// A solid colour outside 0..0xFFFFFF becomes 0.
inline int32_t SolidColourValue(int32_t col) { return (col < 0 || col > 0xFFFFFF) ? 0 : col; }

// A solid colour from its red, green and blue parts; a part outside 0..255 counts as 0.
inline int32_t SolidColourRGB(int32_t r, int32_t g, int32_t b) {
    auto clamp = [](int32_t v) { return (v < 0 || v > 255) ? 0 : v; };
    return MakeRGB(clamp(r), clamp(g), clamp(b));
}

}  // namespace writer_rules
