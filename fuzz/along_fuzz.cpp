// libFuzzer target for the construction along selected lines and arcs (mode 3).
//
// The input bytes are a line table and a selection: the first bytes choose the drawn rows, their
// intervals, radii and drawing-size flags, the caps, the layer group's scale and whether the
// paths run reversed; the rest are entities, each a line, a circular arc, an elliptic arc, a
// full circle or a text, with coordinates from a short list of hostile values (the largest
// finite ones, the coincidence tolerance, zero, small integers that make ends meet) or from eight
// raw bytes.
//
// The run is checked: every selected entity is written back first, exactly as their re-emission
// alone writes them (the reply begins with them, each once, before any drawn row); no drawn reply
// line holds a number that is not finite; along each path, the rows, caps and fill built there
// keep every promise of the offset engine (GeometryChecks.h: finite, near the path, no line
// against its piece of the path, each row one chain, the fill inside the band) and every arc of a
// row that the reply draws has a positive radius; and every number taken from the input keeps its
// value through the number forms.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <limits>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "FuzzInput.h"
#include "GeometryChecks.h"
#include "app/ReplyRows.h"
#include "app/RunModes.h"
#include "exchange/JwwGaibu.h"
#include "multiline/ElementOffset.h"
#include "multiline/EntityPaths.h"
#include "multiline/MultiLineCaps.h"
#include "settings/LineTables.h"

namespace {

using fuzz_input::Check;
using fuzz_input::NonFiniteText;
using fuzz_input::TBytes;

constexpr double kMax = std::numeric_limits<double>::max();
constexpr double kChoices[] = {0.0,  1.0,   -1.0,  5.0,    10.0,  -10.0, 20.0,  1e308,
                               kMax, -kMax, 1e300, -1e300, 1e-10, 3e-11, 1e154, 0.5,
                               1e16, 90.0,  180.0, 270.0,  360.0, 45.0,  1e-8,  100.0};

double Number(TBytes& in) {
    const double v = in.Number(kChoices, 160, 96, 1.0);
    fuzz_checks::CheckNumberForm(v);
    return v;
}

// The construction along one path of the selection, with its caps, and the path as the checks
// read it.
struct TBuilt {
    TMlGeometry g;
    TMlCaps caps;
    fuzz_checks::TCheckPath path;
};
TBuilt Construct(const TLineTable& table, std::span<const TPathElement> elements,
                 const TEntityPath& p, double tolerance, TMlScale scale) {
    TBuilt b;
    const TMlCurvePath curve = CurvePathOf(elements, p, tolerance);
    b.g = BuildMultiLineAlong(table, curve, scale);
    b.caps = BuildCaps(b.g, table.StartCap, table.EndCap);
    b.path.Closed = curve.Closed;
    for (const TMlCurvePiece& piece : curve.Pieces) {
        b.path.Pieces.push_back(
            {piece.IsArc, piece.a, piece.b, piece.c, piece.r, piece.sa, piece.sweep});
    }
    return b;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    TBytes in(data, size);
    TLineSettings settings;
    settings.LinN = 1;
    TLineTable& table = settings.LinTbl[1];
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
    }
    const uint8_t flags = in.Byte();
    // Concentric corners about a hostile radius, and a fill, on some inputs.
    if (flags & 0x20) {
        table.CornerMode = TCornerMode::Concentric;
        table.CentreR = Number(in);
    }
    if (flags & 0x10) {
        table.Fill = (flags & 0x08) ? TFillKind::Rgb : TFillKind::Colour;
        table.FillColour = 1 + flags % 9;
        table.FillRgb = 0xC0C0C0;
    }
    table.StartCap = static_cast<TCapKind>(flags % 3);
    table.EndCap = static_cast<TCapKind>((flags / 3) % 3);
    const bool reversed = (flags & 0x80) != 0;

    TJGdata jg;
    jg.LGrpScale[0] = (flags & 0x40) ? Number(in) : 1.0;
    jg.CurLGrp = 0;
    size_t entities = 0;
    while (!in.Empty() && entities < 400) {
        const uint8_t kind = in.Byte() % 5;
        const double a = Number(in), b = Number(in), c = Number(in);
        switch (kind) {
            case 0:
                jg.A_Line(a, b, c, Number(in));
                break;
            case 1:
            case 2: {
                // Read in this order by every compiler (the order of a call's arguments is not).
                const double sa = Number(in);
                const double ea = Number(in);
                jg.A_Arc(a, b, c, sa, ea, kind == 1 ? 1.0 : 0.5, 0.0);
                break;
            }
            case 3:
                jg.A_Circle(a, b, c);
                break;
            default:
                jg.A_Text(0, a, b, 1.0, 0.0, u"t");
                break;
        }
        ++entities;
    }
    // The selection written back alone, then the run (the same store, written afresh).
    jg.S_Init();
    jg.S_EntAllp(kLayerGroups, kLayers, -1, -1, -1, -1, -1, 0);
    const TReplyLines alone = std::move(jg.t_Mem);
    const size_t aloneN = static_cast<size_t>(jg.t_MemN);
    jg.t_Mem = TReplyLines();
    jg.t_MemN = 0;
    jg.S_Init();
    RunMode3(settings, jg, reversed);
    // The selection comes back first, exactly as it is written alone.
    Check(static_cast<size_t>(jg.t_MemN) >= aloneN, "the selection written back first");
    for (size_t i = 0; i < aloneN; ++i) {
        Check(jg.t_Mem[i] == alone[i], "the selection written back first");
    }
    // What is drawn after it (entities built here may hold numbers no exchange file can).
    for (size_t i = aloneN; i < static_cast<size_t>(jg.t_MemN); ++i) {
        Check(!NonFiniteText(jg.t_Mem[i]), "finite: a reply line");
    }

    const std::vector<TPathElement> elements = SelectedPathElements(jg);
    const TEntityPaths paths = ChainEntityPaths(elements, reversed);
    const TMlScale scale(jg.LGrpScale[0], false);
    for (const TEntityPath& p : paths.Paths) {
        const TBuilt built = Construct(table, elements, p, paths.Tolerance, scale);
        fuzz_checks::CheckGeometry(built.g, built.path, table, scale, &built.caps.Row.Elements);
        for (const TMlRow& row : built.g.Rows) {
            // A sharp corner of a path of lines is an arc of radius 0, as along clicked points;
            // the reply leaves it out (WriterDraws). No arc has a negative radius.
            for (const TMlElement& e : row.Elements)
                Check(!e.IsArc || e.Arc.r > 0.0 || (e.Arc.r == 0.0 && !WriterDraws(e)),
                      "an arc of a row with a radius of 0 or more");
        }
    }
    return 0;
}
