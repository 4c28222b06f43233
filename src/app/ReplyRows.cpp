// The multi-line construction written as the reply: the geometry of the current table along the
// indicated points (MultiLineGeometry.h), row by row as the colour, line-type and width commands
// followed by the row's lines and arcs; after the rows the caps of the path's open ends
// (MultiLineCaps.h) in the attributes of the row they take them from.
#include "app/ReplyRows.h"

#include <cstddef>
#include <cstdint>

#include "exchange/JwwGaibu.h"
#include "multiline/MultiLineCaps.h"
#include "multiline/MultiLineGeometry.h"
#include "settings/LineTables.h"

namespace {

// One row: its attributes, for every drawn row even when the path is too short to draw, then
// its lines and arcs.
void WriteRow(TJGdata& store, const TMlRow& row) {
    store.S_Col(row.Col, 1);
    store.S_Ltp(row.Ltp, 1);
    store.S_Wid(row.Wid);
    for (const TMlElement& e : row.Elements) {
        if (e.IsArc) {
            store.S_Arc(e.Arc.cx, e.Arc.cy, e.Arc.r, e.Arc.sa, e.Arc.ea, 1, 0);
        } else {
            store.S_Line(e.Line.x1, e.Line.y1, e.Line.x2, e.Line.y2);
        }
    }
}

}  // namespace

double CurrentScale(const TJGdata& store) {
    if (store.CurLGrp < 0 || store.CurLGrp >= static_cast<int32_t>(store.LGrpScale.size()))
        return 1.0;
    return store.LGrpScale[static_cast<size_t>(store.CurLGrp)];
}

void WriteMultiLine(TJGdata& store, const TLineTable& table, int maxSeg) {
    // Each row is written as soon as it is built; the construction reads nothing the writer
    // changes, so the reply is the same as from the whole geometry, and a run holds one row's
    // elements at a time (the page faults of ten rows' worth of memory were a good part of a
    // run's time). The caps read only the row's ends, which stay with the row: its elements are
    // dropped. With drawing-size coordinates ("bz") real-size rows are divided by the scale.
    const TMlGeometry g =
        BuildMultiLine(table, store.IPoints.data(), store.IPoints.size(),
                       TMlScale(CurrentScale(store), store.Zusun), maxSeg, [&store](TMlRow& row) {
                           WriteRow(store, row);
                           row.Elements = {};
                       });
    // A table without caps, or with nothing to cap, writes nothing more.
    const TMlCaps caps = BuildCaps(g, table.StartCap, table.EndCap);
    if (!caps.Row.Elements.empty()) WriteRow(store, caps.Row);
}
