// libFuzzer target for the multi-line construction and its caps.
//
// The input bytes are a line table and a path: the first bytes choose the drawn rows, their
// intervals, radii and drawing-size flags, the caps at both ends, the layer group's scale and
// the segment limit (mode 1 draws one segment, mode 2 up to 98); the rest are the indicated
// points. Numbers come from a short list of hostile values (the largest finite ones, values near
// 1e308 and 1e307, the coincidence tolerance, zero) or from eight raw bytes.
//
// The construction is then written as the reply (DrawMultiLine) and checked: no reply line holds
// a number that is not finite (INF, -INF or NAN in the reply's number form); the geometry built
// from the same input keeps every promise of the offset engine (GeometryChecks.h: finite, near
// the path, no line against its piece of the path, each row one chain, the fill inside the
// band); a cap present at an end is flagged so; the reply equals the one written from the whole
// geometry, so that the caps read the same ends whether the writer keeps the rows' elements or
// drops them (one input in 8, every input when replayed); and every number taken from the input
// keeps its value through the number forms.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "FuzzInput.h"
#include "GeometryChecks.h"
#include "app/Form.h"
#include "app/ReplyRows.h"
#include "exchange/IndicatedPoints.h"
#include "exchange/JwwGaibu.h"
#include "multiline/MultiLineCaps.h"
#include "multiline/MultiLineGeometry.h"
#include "settings/LineTables.h"

namespace {

using fuzz_input::Check;
using fuzz_input::NonFiniteText;
using fuzz_input::TBytes;

constexpr double kMax = std::numeric_limits<double>::max();
constexpr double kChoices[] = {0.0,   1.0,   -1.0,    5.0,    -8.5,  20.0,   1e308, -1e308,
                               kMax,  -kMax, 1e307,   -1e307, 1e300, -1e300, 1e-10, -1e-10,
                               1e154, 3e-11, 8.9e307, 1e16,   -1e16, 0.5};

double Number(TBytes& in) {
    const double v = in.Number(kChoices, 128, 64 + static_cast<int>(std::size(kChoices)), 10.0);
    fuzz_checks::CheckNumberForm(v);
    return v;
}

// The construction along the indicated points, with its caps, and the path it follows: the
// consecutive set points from slot 1, at most maxSeg segments.
struct TBuilt {
    TMlGeometry g;
    TMlCaps caps;
    fuzz_checks::TCheckPath path;
};
TBuilt Construct(const TLineTable& table, const TJGdata& jg, double scale, int maxSeg) {
    TBuilt b;
    b.g = BuildMultiLine(table, IndicatedPoints(jg.IPoints), scale, maxSeg);
    b.caps = BuildCaps(b.g, table.StartCap, table.EndCap);
    std::vector<TPoint> points;
    for (size_t i = 1; i < jg.IPoints.size() && jg.IPoints[i].flg &&
                       points.size() < static_cast<size_t>(maxSeg) + 1;
         ++i) {
        points.push_back({jg.IPoints[i].x, jg.IPoints[i].y});
    }
    b.path = fuzz_checks::PathThrough(points);
    return b;
}

void Write(TJGdata& jg, const TMlRow& row) {
    jg.S_Col(row.Col, 1);
    jg.S_Ltp(row.Ltp, 1);
    jg.S_Wid(row.Wid);
    for (const TMlElement& e : row.Elements) {
        if (e.IsArc) {
            jg.S_Arc(e.Arc.cx, e.Arc.cy, e.Arc.r, e.Arc.sa, e.Arc.ea, 1, 0);
        } else {
            jg.S_Line(e.Line.x1, e.Line.y1, e.Line.x2, e.Line.y2);
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    TBytes in(data, size);
    TLineTable table;
    const unsigned rows = in.Byte() | (static_cast<unsigned>(in.Byte()) << 8);
    for (int j = 1; j <= kRowCount; ++j) {
        if (!(rows & (1u << (j - 1)))) continue;
        TLineItem& item = table.pa[static_cast<size_t>(j)];
        item.Flg = true;
        item.Kankaku = Number(in);
        item.MaruR = Number(in);
        item.GyakuR = Number(in);
        item.Zusun = (rows >> (10 + j % 6)) & 1u;
        item.Col = j;
        item.Ltp = j;
        item.Wid = j;
    }
    const uint8_t caps = in.Byte();
    table.StartCap = static_cast<TCapKind>(caps % 3);
    table.EndCap = static_cast<TCapKind>((caps / 3) % 3);
    const int maxSeg = (caps & 0x80) ? 1 : 98;
    const double scale = (caps & 0x40) ? Number(in) : 1.0;
    // Concentric corners about a centre-line radius, and a fill of any kind.
    const uint8_t more = in.Byte();
    if (more & 1) {
        table.CornerMode = TCornerMode::Concentric;
        table.CentreR = Number(in);
    }
    table.Fill = static_cast<TFillKind>((more >> 1) % 3);
    table.FillColour = (more >> 3) % 11;
    table.FillRgb = more * 65793;

    TForm1 form;
    form.LinN = 1;
    form.LinTbl[1] = table;
    form.JG = std::make_unique<TJGdata>();
    TJGdata& jg = *form.JG;
    jg.S_Init();
    jg.LGrpScale[0] = scale;
    jg.CurLGrp = 0;
    for (size_t i = 1; i < jg.IPoints.size() && !in.Empty(); ++i) {
        jg.IPoints[i].flg = true;
        jg.IPoints[i].x = Number(in);
        jg.IPoints[i].y = Number(in);
    }
    form.DrawMultiLine(maxSeg);
    for (size_t i = 0; i < static_cast<size_t>(jg.t_MemN); ++i) {
        Check(!NonFiniteText(jg.t_Mem[i]), "finite: a reply line");
    }

    // The same construction as a whole value.
    const TBuilt built = Construct(table, jg, scale, maxSeg);
    const TMlGeometry& g = built.g;
    const TMlCaps& c = built.caps;
    fuzz_checks::CheckGeometry(g, built.path, table, TMlScale(scale), &c.Row.Elements);
    Check(c.Row.Elements.size() == (c.Start ? 1u : 0u) + (c.End ? 1u : 0u));
    Check(!c.Start || table.StartCap != TCapKind::None);
    Check(!c.End || table.EndCap != TCapKind::None);

    // The reply written again from the whole geometry, for one input in 8 (every input when
    // replayed): writing and reading back the reply twice would cost as much as the rest.
    if (!fuzz_input::Sampled(data, size, 8)) return 0;
    TJGdata whole;
    whole.S_Init();
    WriteFill(whole, g.Fill);
    for (const TMlRow& row : g.Rows) Write(whole, row);
    if (!c.Row.Elements.empty()) Write(whole, c.Row);
    Check(whole.t_MemN == jg.t_MemN);
    for (size_t i = 0; i < static_cast<size_t>(whole.t_MemN); ++i) {
        Check(whole.t_Mem[i] == jg.t_Mem[i]);
    }
    return 0;
}
