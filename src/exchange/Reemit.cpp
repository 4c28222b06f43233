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

bool InLayerRange(int32_t v) { return v >= 0 && v <= 15; }

// An override, or the stored value when the override is -1.
int32_t Or(int32_t override, int32_t stored) { return override == -1 ? stored : override; }

}  // namespace

// ---- Attribute steps shared by the re-emitters ----

void TJGdata::S_EntLayer(const TJwwEntAttr& att, const TJwwEntAllArgs& a) {
    S_LGrp(InLayerRange(a.a1) ? a.a1 : att.LGrp);
    S_Lay(InLayerRange(a.a2) ? a.a2 : att.Lay);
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

void TJGdata::S_EntLine(int32_t index, const TJwwEntAllArgs& a) {
    const TJwwEntLine& e = EntLine[static_cast<size_t>(index)];
    S_EntLayer(e.att, a);
    S_EntLineAttr(e.att, a);
    S_Attr(e.att.Attr);
    S_Line(e.x1, e.y1, e.x2, e.y2);
}

// A line inside a polyline pass: "pl" before the first segment of a curve, "#" after its last.
// The block goes on when the entry after pos is a line of the current curve.
void TJGdata::S_EntPLine(int32_t index, const TJwwEntAllArgs& a, int32_t pos, int32_t& cur) {
    const TJwwEntLine& e = EntLine[static_cast<size_t>(index)];
    S_EntLayer(e.att, a);
    S_EntLineAttr(e.att, a);
    if (e.CrvNo > 0 && e.CrvNo != cur) {
        S_PLineStart();
        cur = e.CrvNo;
    }
    S_Attr(e.att.Attr);
    S_Line(e.x1, e.y1, e.x2, e.y2);
    bool goesOn = false;
    if (cur > 0 && pos >= -1 && pos + 1 <= EntN - 1 &&
        static_cast<size_t>(pos + 1) < EntNo.size()) {
        const TJwwEntNo& next = EntNo[static_cast<size_t>(pos + 1)];
        goesOn = next.yn == kEntLine && next.no >= 0 && next.no < EntLineN &&
                 EntLine[static_cast<size_t>(next.no)].CrvNo == cur;
    }
    if (!goesOn) {
        if (cur > 0) S_PLineEnd();
        cur = 0;
    }
}

void TJGdata::S_EntCircle(int32_t index, const TJwwEntAllArgs& a) {
    const TJwwEntCircle& e = EntCirc[static_cast<size_t>(index)];
    S_EntLayer(e.att, a);
    S_EntLineAttr(e.att, a);
    S_Attr(e.att.Attr);
    S_Circle(e.cx, e.cy, e.cr);
}

void TJGdata::S_EntArc(int32_t index, const TJwwEntAllArgs& a) {
    const TJwwEntArc& e = EntArc[static_cast<size_t>(index)];
    S_EntLayer(e.att, a);
    S_EntLineAttr(e.att, a);
    S_Attr(e.att.Attr);
    S_Arc(e.cx, e.cy, e.cr, e.sa, e.ea, e.he, e.ka);
}

void TJGdata::S_EntText(int32_t index, const TJwwEntAllArgs& a) {
    const TJwwEntText& e = EntText[static_cast<size_t>(index)];
    S_EntLayer(e.att, a);
    S_EntTextAttr(e, a);
    S_Attr(e.att.Attr);
    S_Text(e.no, e.x1, e.y1, e.x2, e.y2, e.st);
}

void TJGdata::S_EntPnt(int32_t index, const TJwwEntAllArgs& a) {
    const TJwwEntPnt& e = EntPnt[static_cast<size_t>(index)];
    S_EntLayer(e.att, a);
    S_PCol(Or(a.a3, e.att.Col), 0);
    S_Wid(Or(a.a5, e.att.Wid));
    S_Attr(e.att.Attr);
    S_Ten(e.px, e.py);
}

void TJGdata::S_EntMark(int32_t index, const TJwwEntAllArgs& a) {
    const TJwwEntMark& e = EntMark[static_cast<size_t>(index)];
    S_EntLayer(e.att, a);
    S_PCol(Or(a.a3, e.att.Col), 0);
    S_Wid(Or(a.a5, e.att.Wid));
    S_Attr(e.att.Attr);
    S_Mark(e.px, e.py, e.bai, e.ang, e.cod);
}

// A dimension: layer of its own, colour, line type and width of its line, size, code and font
// of its text. Its "z" flags are its own and its line's: the host writes them before "msg", so
// the reader keeps them with the line, and the dimension record itself has none.
void TJGdata::S_EntDim(int32_t index, const TJwwEntAllArgs& a) {
    const TJwwEntDim& e = EntDim[static_cast<size_t>(index)];
    S_EntLayer(e.att, a);
    S_EntLineAttr(e.lin.att, a);
    S_EntTextAttr(e.txt, a);
    S_Attr(e.att.Attr | e.lin.att.Attr);
    S_Dim(e.lin.x1, e.lin.y1, e.lin.x2, e.lin.y2, e.txt.x1, e.txt.y1, e.txt.x2, e.txt.y2, e.txt.st);
}

void TJGdata::S_EntSld2(int32_t index, const TJwwEntAllArgs& a) {
    const TJwwEntSld2& e = EntSld2[static_cast<size_t>(index)];
    S_EntLayer(e.att, a);
    S_EntSolidColour(e.att, e.Color, a);
    S_Wid(Or(a.a5, e.att.Wid));
    S_Attr(e.att.Attr);
    S_Solid2(e.x1, e.y1, e.x2, e.y2);
}

void TJGdata::S_EntSld3(int32_t index, const TJwwEntAllArgs& a) {
    const TJwwEntSld3& e = EntSld3[static_cast<size_t>(index)];
    S_EntLayer(e.att, a);
    S_EntSolidColour(e.att, e.Color, a);
    S_Attr(e.att.Attr);
    S_Solid3(e.x1, e.y1, e.x2, e.y2, e.x3, e.y3);
}

void TJGdata::S_EntSld4(int32_t index, const TJwwEntAllArgs& a) {
    const TJwwEntSld4& e = EntSld4[static_cast<size_t>(index)];
    S_EntLayer(e.att, a);
    S_EntSolidColour(e.att, e.Color, a);
    S_Attr(e.att.Attr);
    S_Solid4(e.x1, e.y1, e.x2, e.y2, e.x3, e.y3, e.x4, e.y4);
}

void TJGdata::S_EntSldC(int32_t index, const TJwwEntAllArgs& a) {
    const TJwwEntSldC& e = EntSldC[static_cast<size_t>(index)];
    S_EntLayer(e.att, a);
    S_EntSolidColour(e.att, e.Color, a);
    S_Attr(e.att.Attr);
    S_SolidC(e.cx, e.cy, e.cr, e.he, e.ka, e.sa, e.da, e.fl);
}

void TJGdata::S_EntSldE(int32_t index, const TJwwEntAllArgs& a) {
    const TJwwEntSldC& e = EntSldE[static_cast<size_t>(index)];
    S_EntLayer(e.att, a);
    S_EntSolidColour(e.att, e.Color, a);
    S_Wid(Or(a.a5, e.att.Wid));
    S_Attr(e.att.Attr);
    S_SolidD(e.cx, e.cy, e.cr, e.he, e.ka, e.sa, e.da, e.fl);
}

void TJGdata::S_EntSldO(int32_t index, const TJwwEntAllArgs& a) {
    const TJwwEntSldD& e = EntSldO[static_cast<size_t>(index)];
    S_EntLayer(e.att, a);
    S_EntSolidColour(e.att, e.Color, a);
    S_Attr(e.att.Attr);
    S_SolidO(e.cx, e.cy, e.cr, e.he, e.ka, e.sa, e.da, e.ri);
}

void TJGdata::S_EntSldG(int32_t index, const TJwwEntAllArgs& a) {
    const TJwwEntSldD& e = EntSldG[static_cast<size_t>(index)];
    S_EntLayer(e.att, a);
    S_EntSolidColour(e.att, e.Color, a);
    S_Attr(e.att.Attr);
    S_SolidG(e.cx, e.cy, e.cr, e.he, e.ka, e.sa, e.da, e.ri);
}

// The re-emitter of the entity an order entry names; entries that name no stored entity, and
// block placements, write nothing.
void TJGdata::S_EntOne(TJwwEntNo n, const TJwwEntAllArgs& a) {
    VisitEntity(*this, n, [&](auto kind, const auto&) {
        constexpr int32_t K = decltype(kind)::value;
        if constexpr (K == kEntLine) S_EntLine(n.no, a);
        if constexpr (K == kEntCircle) S_EntCircle(n.no, a);
        if constexpr (K == kEntArc) S_EntArc(n.no, a);
        if constexpr (K == kEntText) S_EntText(n.no, a);
        if constexpr (K == kEntPnt) S_EntPnt(n.no, a);
        if constexpr (K == kEntMark) S_EntMark(n.no, a);
        if constexpr (K == kEntDim) S_EntDim(n.no, a);
        if constexpr (K == kEntSld2) S_EntSld2(n.no, a);
        if constexpr (K == kEntSld3) S_EntSld3(n.no, a);
        if constexpr (K == kEntSld4) S_EntSld4(n.no, a);
        if constexpr (K == kEntSldC) S_EntSldC(n.no, a);
        if constexpr (K == kEntSldE) S_EntSldE(n.no, a);
        if constexpr (K == kEntSldO) S_EntSldO(n.no, a);
        if constexpr (K == kEntSldG) S_EntSldG(n.no, a);
        // kEntBlk: block placements are never written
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

namespace {

// The polyline segments of the store, grouped by curve number in ascending order, each group in
// EntNo order: positions[begin[k] ... end[k]) of curve k. Built in one pass plus a counting
// sort, so the second pass of S_EntAllp does not search the order list once per curve number.
struct CurveBuckets {
    std::vector<int32_t> curves;     // the curve numbers with segments, ascending
    std::vector<size_t> begin;       // per entry of curves: first index into positions
    std::vector<int32_t> positions;  // EntNo positions
};

CurveBuckets BucketCurves(const std::vector<std::pair<int32_t, int32_t>>& segs, int32_t maxCurve) {
    // segs: (curve number, EntNo position) in position order.
    CurveBuckets b;
    b.positions.resize(segs.size());
    if (static_cast<uint64_t>(maxCurve) <= 4 * static_cast<uint64_t>(segs.size()) + 1024) {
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
        for (const auto& s : segs) b.positions[count[static_cast<size_t>(s.first)]++] = s.second;
    } else {
        // Few segments under very large curve numbers: sort the segments themselves.
        std::vector<std::pair<int32_t, int32_t>> sorted = segs;
        std::stable_sort(sorted.begin(), sorted.end(),
                         [](const auto& x, const auto& y) { return x.first < y.first; });
        for (size_t i = 0; i < sorted.size(); ++i) {
            b.positions[i] = sorted[i].second;
            if (i == 0 || sorted[i].first != sorted[i - 1].first) {
                b.curves.push_back(sorted[i].first);
                b.begin.push_back(i);
            }
        }
    }
    b.begin.push_back(b.positions.size());
    return b;
}

}  // namespace

void TJGdata::S_EntAllp(int32_t a1, int32_t a2, int32_t a3, int32_t a4, int32_t a5, int32_t a6,
                        int32_t a7, int32_t a8) {
    const TJwwEntAllArgs a{a1, a2, a3, a4, a5, a6, a7, a8};
    if (Zusun) SendMem(u"bz");
    const int32_t n = std::min<int32_t>(EntN, static_cast<int32_t>(EntNo.size()));
    bool aborted = false;
    int32_t cur = 0;
    int32_t maxCurve = 0;
    std::vector<std::pair<int32_t, int32_t>> segs;  // polyline segments: (curve, position)

    // First pass: everything but the polyline segments, in order.
    for (int32_t i = 0; i < n; ++i) {
        if (i % kEscapeEvery == 0 && EscapePressed()) {
            aborted = true;
            break;
        }
        const TJwwEntNo& e = EntNo[static_cast<size_t>(i)];
        if (e.yn == kEntLine && e.no >= 0 && e.no < EntLineN) {
            const int32_t crv = EntLine[static_cast<size_t>(e.no)].CrvNo;
            if (crv > 0) {
                maxCurve = std::max(maxCurve, crv);
                segs.emplace_back(crv, i);
            } else {
                S_EntPLine(e.no, a, i, cur);
            }
        } else {
            S_EntOne(e, a);
        }
    }

    // Second pass: one block per curve number, ascending, its segments in order. Each segment
    // is told where the next one of its curve stands, so the block closes after the last.
    if (!aborted && maxCurve > 0) {
        const CurveBuckets b = BucketCurves(segs, maxCurve);
        // The key is polled once per curve number; numbers without segments write nothing.
        const bool everyNumber = b.curves.size() == static_cast<size_t>(maxCurve) ||
                                 static_cast<uint64_t>(maxCurve) <= 4 * segs.size() + 1024;
        size_t c = 0;
        for (int32_t k = 1; k <= maxCurve && c < b.curves.size();) {
            if (!everyNumber) k = b.curves[c];
            if (EscapePressed()) {
                aborted = true;
                break;
            }
            if (b.curves[c] == k) {
                cur = 0;
                for (size_t p = b.begin[c]; p < b.begin[c + 1]; ++p) {
                    const int32_t pos = b.positions[p];
                    const int32_t next = p + 1 < b.begin[c + 1] ? b.positions[p + 1] - 1 : n + 1;
                    S_EntPLine(EntNo[static_cast<size_t>(pos)].no, a, next, cur);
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
