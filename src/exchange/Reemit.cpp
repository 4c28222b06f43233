// Re-emitting the stored entities: every entity of the store written back as commands, each
// after the attribute commands that give it its stored attributes or the caller's overrides.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "exchange/JwwGaibu.h"
#include "util/MyFunc.h"

namespace {

// The Escape key is polled at every this many entities of a pass.
constexpr int32_t kEscapeEvery = 100;

// An override of the layer group or layer is used when it names one.
bool Names(int32_t v, int32_t count) { return v >= 0 && v < count; }

// An override, or the stored value when the override is -1.
int32_t Or(int32_t override, int32_t stored) { return override == -1 ? stored : override; }

}  // namespace

// ---- Attribute steps shared by the re-emitters ----

void TJGdata::S_EntLayer(const TJwwEntAttr& att, const TJwwEntAllArgs& a) {
    S_LGrp(Names(a.a1, kLayerGroups) ? a.a1 : att.LGrp);
    S_Lay(Names(a.a2, kLayers) ? a.a2 : att.Lay);
}

// Colour, line type and width of a line-like entity.
void TJGdata::S_EntLineAttr(const TJwwEntAttr& att, const TJwwEntAllArgs& a) {
    S_Col(Or(a.a3, att.Col), 0);
    S_Ltp(Or(a.a4, att.Ltp), 0);
    S_Wid(Or(a.a5, att.Wid));
}

// Text size, text code and font of a text or a dimension's text. A text colour override makes
// the size a free one with the stored width, height and spacing.
void TJGdata::S_EntTextAttr(const TJwwEntText& t, const TJwwEntAllArgs& a) {
    if (a.a6 == -1) {
        S_Mjs(t.cn, t.mw, t.mh, t.md, t.att.Col, 0);
    } else {
        S_Mjs(0, t.mw, t.mh, t.md, a.a6, 0);
    }
    S_Mbs(Or(a.a7, t.cc));
    S_Font(t.fo);
}

// The solid colour rule: the stored colour value for a solid of colour 10, the override value
// a8 when a3 is 10, a colour code otherwise.
void TJGdata::S_EntSolidColour(const TJwwEntAttr& att, int32_t color, const TJwwEntAllArgs& a) {
    if (a.a3 == -1) {
        if (att.Col == 10) {
            S_SCol(color);
        } else {
            S_Col(att.Col, 0);
        }
    } else if (a.a3 == 10) {
        S_SCol(a.a8);
    } else {
        S_Col(a.a3, 0);
    }
}

// ---- The re-emitters ----

void TJGdata::S_EntLine(const TJwwEntLine& e, const TJwwEntAllArgs& a) {
    S_EntLayer(e.att, a);
    S_EntLineAttr(e.att, a);
    S_Attr(e.att.Attr);
    S_Line(e.x1, e.y1, e.x2, e.y2);
}

// A segment of a polyline block: "pl" after the attribute lines of the curve's first segment,
// "#" after its last.
void TJGdata::S_EntPLine(const TJwwEntLine& e, const TJwwEntAllArgs& a, bool first, bool last) {
    S_EntLayer(e.att, a);
    S_EntLineAttr(e.att, a);
    if (first) S_PLineStart();
    S_Attr(e.att.Attr);
    S_Line(e.x1, e.y1, e.x2, e.y2);
    if (last) S_PLineEnd();
}

void TJGdata::S_EntCircle(const TJwwEntCircle& e, const TJwwEntAllArgs& a) {
    S_EntLayer(e.att, a);
    S_EntLineAttr(e.att, a);
    S_Attr(e.att.Attr);
    S_Circle(e.cx, e.cy, e.cr);
}

void TJGdata::S_EntArc(const TJwwEntArc& e, const TJwwEntAllArgs& a) {
    S_EntLayer(e.att, a);
    S_EntLineAttr(e.att, a);
    S_Attr(e.att.Attr);
    S_Arc(e.cx, e.cy, e.cr, e.sa, e.ea, e.he, e.ka);
}

void TJGdata::S_EntText(const TJwwEntText& e, const TJwwEntAllArgs& a) {
    S_EntLayer(e.att, a);
    S_EntTextAttr(e, a);
    S_Attr(e.att.Attr);
    S_Text(e.no, e.x1, e.y1, e.x2, e.y2, e.st);
}

void TJGdata::S_EntPnt(const TJwwEntPnt& e, const TJwwEntAllArgs& a) {
    S_EntLayer(e.att, a);
    S_PCol(Or(a.a3, e.att.Col), 0);
    S_Wid(Or(a.a5, e.att.Wid));
    S_Attr(e.att.Attr);
    S_Ten(e.px, e.py);
}

void TJGdata::S_EntMark(const TJwwEntMark& e, const TJwwEntAllArgs& a) {
    S_EntLayer(e.att, a);
    S_PCol(Or(a.a3, e.att.Col), 0);
    S_Wid(Or(a.a5, e.att.Wid));
    S_Attr(e.att.Attr);
    S_Mark(e.px, e.py, e.bai, e.ang, e.cod);
}

// A dimension: layer of its own, colour, line type and width of its line, size, code and font
// of its text. Its "z" flags are its own and its line's: the host writes them before "msg", so
// the reader keeps them with the line, and the dimension record itself has none.
void TJGdata::S_EntDim(const TJwwEntDim& e, const TJwwEntAllArgs& a) {
    S_EntLayer(e.att, a);
    S_EntLineAttr(e.lin.att, a);
    S_EntTextAttr(e.txt, a);
    S_Attr(e.att.Attr | e.lin.att.Attr);
    S_Dim(e.lin.x1, e.lin.y1, e.lin.x2, e.lin.y2, e.txt.x1, e.txt.y1, e.txt.x2, e.txt.y2, e.txt.st);
}

void TJGdata::S_EntSld2(const TJwwEntSld2& e, const TJwwEntAllArgs& a) {
    S_EntLayer(e.att, a);
    S_EntSolidColour(e.att, e.Color, a);
    S_Wid(Or(a.a5, e.att.Wid));
    S_Attr(e.att.Attr);
    S_Solid2(e.x1, e.y1, e.x2, e.y2);
}

void TJGdata::S_EntSld3(const TJwwEntSld3& e, const TJwwEntAllArgs& a) {
    S_EntLayer(e.att, a);
    S_EntSolidColour(e.att, e.Color, a);
    S_Attr(e.att.Attr);
    S_Solid3(e.x1, e.y1, e.x2, e.y2, e.x3, e.y3);
}

void TJGdata::S_EntSld4(const TJwwEntSld4& e, const TJwwEntAllArgs& a) {
    S_EntLayer(e.att, a);
    S_EntSolidColour(e.att, e.Color, a);
    S_Attr(e.att.Attr);
    S_Solid4(e.x1, e.y1, e.x2, e.y2, e.x3, e.y3, e.x4, e.y4);
}

void TJGdata::S_EntSldC(const TJwwEntSldC& e, const TJwwEntAllArgs& a) {
    S_EntLayer(e.att, a);
    S_EntSolidColour(e.att, e.Color, a);
    S_Attr(e.att.Attr);
    S_SolidC(e.cx, e.cy, e.cr, e.he, e.ka, e.sa, e.da, e.fl);
}

void TJGdata::S_EntSldE(const TJwwEntSldC& e, const TJwwEntAllArgs& a) {
    S_EntLayer(e.att, a);
    S_EntSolidColour(e.att, e.Color, a);
    S_Wid(Or(a.a5, e.att.Wid));
    S_Attr(e.att.Attr);
    S_SolidD(e.cx, e.cy, e.cr, e.he, e.ka, e.sa, e.da, e.fl);
}

void TJGdata::S_EntSldO(const TJwwEntSldD& e, const TJwwEntAllArgs& a) {
    S_EntLayer(e.att, a);
    S_EntSolidColour(e.att, e.Color, a);
    S_Attr(e.att.Attr);
    S_SolidO(e.cx, e.cy, e.cr, e.he, e.ka, e.sa, e.da, e.ri);
}

void TJGdata::S_EntSldG(const TJwwEntSldD& e, const TJwwEntAllArgs& a) {
    S_EntLayer(e.att, a);
    S_EntSolidColour(e.att, e.Color, a);
    S_Attr(e.att.Attr);
    S_SolidG(e.cx, e.cy, e.cr, e.he, e.ka, e.sa, e.da, e.ri);
}

// The re-emitter of the entity an order entry names; entries that name no stored entity, and
// block placements, write nothing.
void TJGdata::S_EntOne(TJwwEntNo n, const TJwwEntAllArgs& a) {
    VisitEntity(*this, n, [&](auto kind, const auto& e) {
        constexpr int32_t K = decltype(kind)::value;
        if constexpr (K == kEntLine) S_EntLine(e, a);
        if constexpr (K == kEntCircle) S_EntCircle(e, a);
        if constexpr (K == kEntArc) S_EntArc(e, a);
        if constexpr (K == kEntText) S_EntText(e, a);
        if constexpr (K == kEntPnt) S_EntPnt(e, a);
        if constexpr (K == kEntMark) S_EntMark(e, a);
        if constexpr (K == kEntDim) S_EntDim(e, a);
        if constexpr (K == kEntSld2) S_EntSld2(e, a);
        if constexpr (K == kEntSld3) S_EntSld3(e, a);
        if constexpr (K == kEntSld4) S_EntSld4(e, a);
        if constexpr (K == kEntSldC) S_EntSldC(e, a);
        if constexpr (K == kEntSldE) S_EntSldE(e, a);
        if constexpr (K == kEntSldO) S_EntSldO(e, a);
        if constexpr (K == kEntSldG) S_EntSldG(e, a);
    });
}

// ---- The two passes ----

void TJGdata::S_EntAll(int32_t a1, int32_t a2, int32_t a3, int32_t a4, int32_t a5, int32_t a6,
                       int32_t a7, int32_t a8) {
    const TJwwEntAllArgs a{a1, a2, a3, a4, a5, a6, a7, a8};
    if (Zusun) SendMem(u"bz");
    const int32_t n = std::min<int32_t>(EntN, static_cast<int32_t>(EntNo.size()));
    for (int32_t i = 0; i < n; ++i) {
        if (i % kEscapeEvery == 0 && EscapePressed()) {
            StopJwwGaibu();  // also what was buffered before this call
            break;
        }
        S_EntOne(EntNo[static_cast<size_t>(i)], a);
    }
    S_LGrp(CurLGrp);
    S_Lay(CurLay);
}

void TJGdata::S_EntAllpAsRead() {
    w_AsRead = true;
    S_EntAllp(kLayerGroups, kLayers, -1, -1, -1, -1, -1, 0);
    w_AsRead = false;
}

namespace {

// Curve numbers up to this bound for n segments are few enough to visit one by one (a counting
// sort over them, and the Escape key polled at each); above it only the numbers that have
// segments are visited.
bool DenseCurves(int32_t maxCurve, size_t segments) {
    return static_cast<uint64_t>(maxCurve) <= 4 * static_cast<uint64_t>(segments) + 1024;
}

// The polyline segments of the store, grouped by curve number in ascending order, each group in
// EntNo order: lines[begin[k] ... begin[k + 1]) are the segments of curves[k]. Built in one pass
// plus a counting sort, so the second pass of S_EntAllp does not search the order list once per
// curve number.
struct CurveBuckets {
    std::vector<int32_t> curves;  // the curve numbers with segments, ascending
    std::vector<size_t> begin;   // per entry of curves: first index into lines; one more at the end
    std::vector<int32_t> lines;  // indices into EntLine
};

// segs: (curve number, index into EntLine) in EntNo order.
CurveBuckets BucketCurves(const std::vector<std::pair<int32_t, int32_t>>& segs, int32_t maxCurve) {
    CurveBuckets b;
    b.lines.resize(segs.size());
    if (DenseCurves(maxCurve, segs.size())) {
        // Counting sort over the curve numbers: stable, linear.
        std::vector<size_t> count(static_cast<size_t>(maxCurve) + 2, 0);
        for (const auto& s : segs) ++count[static_cast<size_t>(s.first) + 1];
        for (size_t k = 1; k < count.size(); ++k) count[k] += count[k - 1];
        for (int32_t k = 1; k <= maxCurve; ++k) {
            if (count[static_cast<size_t>(k) + 1] > count[static_cast<size_t>(k)]) {
                b.curves.push_back(k);
                b.begin.push_back(count[static_cast<size_t>(k)]);
            }
        }
        for (const auto& s : segs) b.lines[count[static_cast<size_t>(s.first)]++] = s.second;
    } else {
        // Few segments under very large curve numbers: sort the segments themselves.
        std::vector<std::pair<int32_t, int32_t>> sorted = segs;
        std::stable_sort(sorted.begin(), sorted.end(),
                         [](const auto& x, const auto& y) { return x.first < y.first; });
        for (size_t i = 0; i < sorted.size(); ++i) {
            b.lines[i] = sorted[i].second;
            if (i == 0 || sorted[i].first != sorted[i - 1].first) {
                b.curves.push_back(sorted[i].first);
                b.begin.push_back(i);
            }
        }
    }
    b.begin.push_back(b.lines.size());
    return b;
}

}  // namespace

void TJGdata::S_EntAllp(int32_t a1, int32_t a2, int32_t a3, int32_t a4, int32_t a5, int32_t a6,
                        int32_t a7, int32_t a8) {
    const TJwwEntAllArgs a{a1, a2, a3, a4, a5, a6, a7, a8};
    if (Zusun) SendMem(u"bz");
    const int32_t n = std::min<int32_t>(EntN, static_cast<int32_t>(EntNo.size()));
    bool aborted = false;
    int32_t maxCurve = 0;
    std::vector<std::pair<int32_t, int32_t>> segs;  // polyline segments: (curve, line index)

    // First pass: everything but the polyline segments, in order.
    for (int32_t i = 0; i < n; ++i) {
        if (i % kEscapeEvery == 0 && EscapePressed()) {
            aborted = true;
            break;
        }
        const TJwwEntNo& e = EntNo[static_cast<size_t>(i)];
        if (e.yn == kEntLine && e.no >= 0 && e.no < EntLineN) {
            const TJwwEntLine& line = EntLine[static_cast<size_t>(e.no)];
            if (line.CrvNo > 0) {
                maxCurve = std::max(maxCurve, line.CrvNo);
                segs.emplace_back(line.CrvNo, e.no);
            } else {
                S_EntLine(line, a);
            }
        } else {
            S_EntOne(e, a);
        }
    }

    // Second pass: one block per curve number, ascending, its segments in order.
    if (!aborted && maxCurve > 0) {
        const CurveBuckets b = BucketCurves(segs, maxCurve);
        // The key is polled once per curve number; numbers without segments write nothing.
        const bool everyNumber =
            b.curves.size() == static_cast<size_t>(maxCurve) || DenseCurves(maxCurve, segs.size());
        size_t c = 0;
        for (int32_t k = 1; k <= maxCurve && c < b.curves.size();) {
            if (!everyNumber) k = b.curves[c];
            if (EscapePressed()) {
                aborted = true;
                break;
            }
            if (b.curves[c] == k) {
                for (size_t p = b.begin[c]; p < b.begin[c + 1]; ++p) {
                    S_EntPLine(EntLine[static_cast<size_t>(b.lines[p])], a, p == b.begin[c],
                               p + 1 == b.begin[c + 1]);
                }
                ++c;
            }
            if (k == maxCurve) break;
            ++k;
        }
    }
    if (aborted) StopJwwGaibu();
    S_LGrp(CurLGrp);
    S_Lay(CurLay);
}
