// The multi-line construction written as the reply: the geometry of the current table along the
// indicated points (MultiLineGeometry.h), row by row as the colour, line-type and width commands
// followed by the row's lines and arcs; after the rows the caps of the path's open ends
// (MultiLineCaps.h) in the attributes of the row they take them from.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "exchange/JwwGaibu.h"
#include "multiline/Form.h"
#include "multiline/MultiLineCaps.h"
#include "multiline/MultiLineGeometry.h"
#include "settings/LineTables.h"

namespace {

// What the caps (MultiLineCaps.h) read of a written row, in the same order: its first and last
// elements and, when neither is drawn, the first element that is.
void KeepCapEnds(std::vector<TMlElement>& elements) {
    if (elements.size() <= 3) return;
    std::vector<TMlElement> kept;
    kept.push_back(elements.front());
    if (!WriterDraws(elements.front()) && !WriterDraws(elements.back())) {
        const auto drawn = std::find_if(elements.begin() + 1, elements.end() - 1, WriterDraws);
        if (drawn != elements.end() - 1) kept.push_back(*drawn);
    }
    kept.push_back(elements.back());
    elements = std::move(kept);
}

}  // namespace

void TForm1::DrawMultiLine(int MaxSeg) {
    if (!JG) return;
    TJGdata& jg = *JG;

    // A current table number outside 1..40 draws table 1.
    const int tableNo = (LinN >= 1 && LinN <= kTableCount) ? LinN : 1;
    const TLineTable& table = LinTbl[static_cast<size_t>(tableNo)];

    // Scale of the current layer group; a layer group number outside 0..15 counts as scale 1.
    const double scale = (jg.CurLGrp >= 0 && jg.CurLGrp < static_cast<int32_t>(jg.LGrpScale.size()))
                             ? jg.LGrpScale[static_cast<size_t>(jg.CurLGrp)]
                             : 1.0;

    auto write = [&jg](const TMlRow& row) {
        // Attributes, for every drawn row even when the path is too short to draw.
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
    };
    // Each row is written as soon as it is built; the construction reads nothing the writer
    // changes, so the reply is the same as from the whole geometry, and a run holds one row's
    // elements at a time (the page faults of ten rows' worth of memory were a good part of a
    // run's time). The caps read only a row's first and last element and whether it draws
    // anything at all: the rest is dropped.
    const TMlGeometry g = BuildMultiLine(table, jg.IPoints.data(), jg.IPoints.size(), scale, MaxSeg,
                                         [&write](TMlRow& row) {
                                             write(row);
                                             KeepCapEnds(row.Elements);
                                         });
    // A table without caps, or with nothing to cap, writes nothing more.
    const TMlCaps caps = BuildCaps(g, table.StartCap, table.EndCap);
    if (!caps.Row.Elements.empty()) write(caps.Row);
}
