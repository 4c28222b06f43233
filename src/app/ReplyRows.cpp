// The multi-line construction written as the reply: the geometry of the current table along the
// indicated points (MultiLineGeometry.h): first the table's fill (MultiLineFill.h) in its colour,
// then row by row the colour, line-type and width commands followed by the row's lines and arcs;
// after the rows the caps of the path's open ends (MultiLineCaps.h) in the attributes of the row
// they take them from.
#include "app/ReplyRows.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "exchange/IndicatedPoints.h"
#include "exchange/JwwGaibu.h"
#include "multiline/ElementOffset.h"
#include "multiline/EntityPaths.h"
#include "multiline/MultiLineCaps.h"
#include "multiline/MultiLineGeometry.h"
#include "settings/LineTables.h"
#include "util/MyFunc.h"

namespace {

// One row: its attributes, for every drawn row even when the path is too short to draw, then
// its lines and arcs.
void WriteRow(TJGdata& store, const TMlRow& row) {
    store.S_Col(row.Col, 1);
    store.S_Ltp(row.Ltp, 1);
    store.S_Wid(row.Wid);
    for (const TMlElement& e : row.Elements) {
        if (e.IsArc && e.Arc.Full) {
            store.S_Circle(e.Arc.cx, e.Arc.cy, e.Arc.r);
        } else if (e.IsArc) {
            store.S_Arc(e.Arc.cx, e.Arc.cy, e.Arc.r, e.Arc.sa, e.Arc.ea, 1, 0);
        } else {
            store.S_Line(e.Line.x1, e.Line.y1, e.Line.x2, e.Line.y2);
        }
    }
}

}  // namespace

void WriteFill(TJGdata& store, const TMlFill& fill) {
    if (fill.Solids.empty()) return;
    if (fill.Kind == TFillKind::Rgb) {
        store.S_SCol(fill.Rgb);
    } else {
        store.S_Col(fill.Colour, 0);
    }
    for (const TMlSolid& s : fill.Solids) {
        switch (s.kind) {
            case TMlSolid::Kind::Polygon:
                if (s.Count == 3) {
                    store.S_Solid3(s.Pt[0].x, s.Pt[0].y, s.Pt[1].x, s.Pt[1].y, s.Pt[2].x,
                                   s.Pt[2].y);
                } else if (s.Count == 4) {
                    store.S_Solid4(s.Pt[0].x, s.Pt[0].y, s.Pt[1].x, s.Pt[1].y, s.Pt[2].x, s.Pt[2].y,
                                   s.Pt[3].x, s.Pt[3].y);
                }
                break;
            case TMlSolid::Kind::RingSector:
                store.S_SolidO(s.cx, s.cy, s.r, 1, 0, s.sa, s.da, s.ri);
                break;
            case TMlSolid::Kind::Sector:
                store.S_SolidC(s.cx, s.cy, s.r, 1, 0, s.sa, s.da, 0);
                break;
        }
    }
}

namespace {

// The reply as the construction's sink: the fill, each row as soon as it is built (its elements
// then dropped, so that one row's elements are held at a time; its ends stay for the caps), the
// caps in the attributes of the row they take them from.
TMlSink ReplySink(TJGdata& store) {
    TMlSink sink;
    sink.Fill = [&store](const TMlFill& fill) { WriteFill(store, fill); };
    sink.Row = [&store](TMlRow& row) {
        WriteRow(store, row);
        row.Elements = {};
    };
    sink.Caps = [&store](const TMlRow& caps) { WriteRow(store, caps); };
    return sink;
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
    // The fill comes first, so that the lines lie on it; it is built from the two outer rows
    // before the rows are streamed.
    BuildMultiLine(table, IndicatedPoints(store.IPoints),
                   TMlScale(CurrentScale(store), store.Zusun), maxSeg, ReplySink(store));
}

namespace {

// An arc drawn with shape ratio 1 and no tilt is circular; others are elliptic.
bool Circular(const TJwwEntArc& a) {
    return std::fabs(a.he - 1.0) <= kEqualTolerance && std::fabs(a.ka) <= kEqualTolerance;
}

}  // namespace

std::vector<TPathElement> SelectedPathElements(const TJGdata& store) {
    std::vector<TPathElement> elements;
    const size_t n = std::min(static_cast<size_t>(std::max(store.EntN, 0)), store.EntNo.size());
    for (size_t i = 0; i < n; ++i) {
        const TJwwEntNo& e = store.EntNo[i];
        if (e.no < 0) continue;
        const size_t no = static_cast<size_t>(e.no);
        if (e.yn == kEntLine && e.no < store.EntLineN && no < store.EntLine.size()) {
            const TJwwEntLine& l = store.EntLine[no];
            elements.push_back(PathLine({l.x1, l.y1}, {l.x2, l.y2}));
        } else if (e.yn == kEntArc && e.no < store.EntArcN && no < store.EntArc.size()) {
            const TJwwEntArc& a = store.EntArc[no];
            if (Circular(a)) elements.push_back(PathArc({a.cx, a.cy}, a.cr, a.sa, a.ea));
        } else if (e.yn == kEntCircle && e.no < store.EntCircN && no < store.EntCirc.size()) {
            const TJwwEntCircle& c = store.EntCirc[no];
            elements.push_back(PathCircle({c.cx, c.cy}, c.cr));
        }
    }
    return elements;
}

void WriteMultiLineAlong(TJGdata& store, const TLineTable& table, bool reversed) {
    const std::vector<TPathElement> elements = SelectedPathElements(store);
    const TEntityPaths paths = ChainEntityPaths(elements, reversed);
    const TMlScale scale(CurrentScale(store), store.Zusun);
    for (const TEntityPath& p : paths.Paths) {
        BuildMultiLineAlong(table, CurvePathOf(elements, p, paths.Tolerance), scale,
                            ReplySink(store));
    }
}
