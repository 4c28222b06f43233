// The multi-line construction as a value: the rows of parallel lines with their lines and
// corner arcs, built from a line table and the indicated points. The reply writer
// (app/ReplyRows.h), the SVG preview and the settings window's pane all draw from it. A table
// with a fill also gets the solids between its two outer rows (MultiLineFill.h), built before
// the rows.
//
// The construction takes plain points (no exchange types) and hands the fill, the rows and the
// caps to one sink (TMlSink). It runs as the steps declared below, in this order, for every
// drawn row: base points (once per path: the simplification of points clicked twice, and each
// segment's direction), offset vertices, corner radii, charging the corners by their tangent
// lengths, keeping the arcs that fit, keeping overlapping arcs apart, and the row's elements.
// Selected lines without arcs are drawn by the same steps (ElementOffset.h). A closed path has one
// wrap-around corner index: its closing corner is corner 0, the corner before corner 0 is the last
// one.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "settings/LineTables.h"  // TLineTable, TLineItem
#include "util/MyFunc.h"          // TFillet
#include "util/Point.h"

struct TMlLine {
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};
// Counterclockwise from sa to ea, angles in degrees, exactly as the reply's arc command gets them.
// A full circle (Full) ignores its angles and is written as a circle.
struct TMlArc {
    double cx = 0, cy = 0, r = 0, sa = 0, ea = 0;
    bool Full = false;
};
struct TMlElement {
    bool IsArc = false;
    TMlLine Line;  // when !IsArc
    TMlArc Arc;    // when IsArc
};
// Where a row's drawing begins and finishes, read from the elements the writer draws
// (WriterDraws): the start of the first one and the end of the last one, each with the unit
// direction of travel there. An end is known only where that element is a line (an open path
// begins and ends with lines; an arc there means the lines beyond it were left out).
struct TMlRowEnds {
    bool Drawn = false;  // the writer draws at least one of the row's elements
    bool FirstKnown = false;
    TPoint First;
    TPoint FirstDir;
    bool LastKnown = false;
    TPoint Last;
    TPoint LastDir;
};
// One drawn row (Flg set) of the table, in row order; a row with nothing to draw still has an
// entry (the reply still sends its attribute commands).
struct TMlRow {
    int Row = 0;                       // 1..10
    int Col = 0;                       // colour list index as stored in the row
    int Ltp = 0;                       // line-type list index as stored
    int Wid = -1;                      // width as stored
    double Kankaku = 0;                // interval actually used (after drawing-size scaling)
    double MaruR = 0, GyakuR = 0;      // radii actually used
    std::vector<TMlElement> Elements;  // in path order: what the reply draws, same values
    TMlRowEnds Ends;                   // set once Elements are complete; kept if they are dropped
};
// One piece of a fill, a solid of the host: a triangle or quadrilateral (Count 3 or 4 points,
// in order round it), a ring sector between two concentric arcs, or a sector of a circle. The
// curved ones run counterclockwise from sa over da degrees (0 < da < 360) about the centre, with
// the outer radius r and, for a ring sector, the inner radius ri.
struct TMlSolid {
    enum class Kind { Polygon, RingSector, Sector };
    Kind kind = Kind::Polygon;
    int Count = 0;
    TPoint Pt[4];
    double cx = 0, cy = 0, r = 0, ri = 0, sa = 0, da = 0;
};
// The fill of a table along the path (MultiLineFill.h), with the table's fill colour.
struct TMlFill {
    TFillKind Kind = TFillKind::None;
    int32_t Colour = 1;  // the host's line colour 1..9 (Kind Colour)
    int32_t Rgb = 0;     // red | green << 8 | blue << 16 (Kind Rgb)
    std::vector<TMlSolid> Solids;
};
struct TMlGeometry {
    bool Closed = false;
    std::vector<TMlRow> Rows;
    TMlFill Fill;  // empty for a table without fill
};

// The base path: P[0..N-1], the indicated points 1..N. Closed when N > 3 and the last point is
// the first within the path's tolerance in x and in y; P[N-1] then stands for P[0].
// Per segment of a base path, what every row reads: the angle of its direction (radians and
// degrees, as VectorAngle and VectorAngleDeg give them) and its unit left normal.
struct TMlSegmentDir {
    double rad = 0.0, deg = 0.0;
    TPoint normal;
};
struct TMlBasePath {
    std::vector<TPoint> P;
    bool Closed = false;
    // Per segment, set by PathOfPoints (a path built otherwise has none; the rows then work
    // them out themselves).
    std::vector<TMlSegmentDir> Dir;
};
// The directions of the base path's segments. O(segments).
std::vector<TMlSegmentDir> SegmentDirs(const std::vector<TPoint>& P);

// How a row's stored lengths become drawing units. Rows in drawing-size millimetres (Zusun) are
// multiplied by the current layer group's scale. With drawing-size coordinates (the host sent
// "bz": the path is in paper millimetres) real-size rows are divided by the scale instead and
// drawing-size rows stand as they are; a scale that is not a positive number then divides
// nothing.
struct TMlScale {
    double scale = 1.0;
    bool drawingSizeCoords = false;
    TMlScale(double s = 1.0, bool drawingSize = false) : scale(s), drawingSizeCoords(drawingSize) {}
    double Length(double value, bool zusun) const;
};

// What the construction hands on as it goes, each part when it is built: the fill first (only
// for a table with a fill, also when it has no solids), so that a writer draws it under the
// lines; then every drawn row in row order, before it is stored (a writer that has sent the row
// may drop its elements: its Ends stay for the caps); then the caps across the rows' ends (only
// when they draw something). Any of them may be empty.
struct TMlSink {
    std::function<void(const TMlFill&)> Fill;
    std::function<void(TMlRow&)> Row;
    std::function<void(const TMlRow&)> Caps;
};

// The whole construction along the clicked points (the first maxSeg + 1 of them, simplified as
// BasePoints does), lengths scaled by scale.
TMlGeometry BuildMultiLine(const TLineTable& table, std::span<const TPoint> points, TMlScale scale,
                           int maxSeg, const TMlSink& sink = {});

// The same along a path of lines (points already simplified, PathOfPoints): the engine under
// the entry point above, and under a selection of lines alone (ElementOffset.h).
TMlGeometry BuildMultiLine(const TLineTable& table, const TMlBasePath& base, TMlScale scale,
                           const TMlSink& sink = {});

// The caps of the built rows (MultiLineCaps.h) handed to the sink, where they draw something.
void HandCaps(const TLineTable& table, const TMlGeometry& g, const TMlSink& sink);

// Where the elements of a row begin and finish, as TMlRow::Ends holds it.
TMlRowEnds RowEndsOf(const std::vector<TMlElement>& elements);

// True for an element the reply writer writes: a line whose ends do not coincide (a coordinate
// difference of at least 1e-10), an arc whose radius exceeds 1e-10. Pictures drawn from the
// geometry leave the others out, as the host never sees them.
bool WriterDraws(const TMlElement& e);

// ---- The steps, for tests and for pictures that need the base path ----

// The tolerance of a path through the points: 1e-8 x (1 + the largest absolute coordinate that
// is finite), the tolerance by which selected lines chain (EntityPaths.h).
double PathTolerance(std::span<const TPoint> points);

// The path of lines from each point to the next, simplified the same way wherever its pieces
// lie: a piece whose ends differ by at most tol in x and in y (a point clicked twice) is left out,
// and the path runs from the start of the first piece kept through the end of every piece kept.
// Closed when it has more than three points and the last is the first within tol.
TMlBasePath PathOfPoints(std::span<const TPoint> points, double tol);

// Base points: the first maxSeg + 1 clicked points (all of them for a negative maxSeg is none),
// as PathOfPoints simplifies them with their PathTolerance.
TMlBasePath BasePoints(std::span<const TPoint> points, int maxSeg);

// One row's offset path: vertices V[0..h-1], segment s from V[s] to V[s+1]. Per corner k
// (vertex k; open paths have corners 1..h-2, closed ones 0..h-2 with corner 0 the closing
// corner): its radius, whether it is rounded, and its fillet once it has been kept.
struct TMlOffsetPath {
    std::vector<TPoint> V;
    bool Closed = false;
    std::vector<double> Radius;   // per vertex; 0 where there is no corner
    std::vector<bool> Rounded;    // per vertex
    std::vector<TFillet> Fillet;  // per vertex, valid where Rounded
    // Per vertex: 1 the first end of a bevel, 2 its second end (the bevel line runs between
    // them; neither is ever rounded), 0 otherwise; the turn of a bevel's two pieces (degrees, at
    // its first end); a mitre beyond the limit; the joint of kept pieces it stands for (-1 at an
    // open end).
    std::vector<int> Bevel;
    std::vector<double> BevelTurn;
    std::vector<bool> BeyondLimit;
    std::vector<int> Joint;
    // Per segment: the base segment whose offset it runs along, -1 for a bevel line.
    std::vector<int> Piece;

    int Segments() const { return static_cast<int>(V.size()) - 1; }
    // The corner at the start of segment s and at its end (-1: the path's open end).
    int StartCorner(int s) const;
    int EndCorner(int s) const;
    // The segment before corner k and the segment after it.
    int SegmentBefore(int k) const { return k > 0 ? k - 1 : Segments() - 1; }
    int SegmentAfter(int k) const { return k; }
    // Corners in the order the construction visits them: 1 .. h-2, then the closing corner.
    std::vector<int> Corners() const;
};

// Offset vertices at interval k: each kept base segment offset by k, consecutive ones meeting
// at the intersection of their offset lines. A pair that nearly reverses, or whose intersection
// lies farther than 4 |k| from the base (the mitre limit), is bevelled: each ends at its own
// offset end and one line joins the two ends. An offset piece that would run against its base
// segment between its trims is left out and its neighbours are joined instead.
TMlOffsetPath OffsetVertices(const TMlBasePath& base, double k);

// Which radius a row's corner takes. Each row's own radii: the first corner r1, which sets the
// reference turn; a later corner r1 when it turns the same way, else r2. Concentric: the
// centre-line radius less the row's interval k at a left turn, plus it at a right turn, so that
// every row's arc has the centre of the centre line's arc; a radius of 0 or less leaves the
// corner sharp (radius 0). centreR and k are in drawing units, scaled as the row's lengths are.
struct TMlCornerRule {
    double r1 = 0.0, r2 = 0.0;
    bool concentric = false;
    double centreR = 0.0;
    double k = 0.0;

    static TMlCornerRule RowRadii(double r1, double r2) { return {r1, r2, false, 0.0, 0.0}; }
    static TMlCornerRule Concentric(double centreR, double k) {
        return {0.0, 0.0, true, centreR, k};
    }
    // The radius of a corner: the first corner, whether it turns as the first one did, and
    // whether it turns right.
    double Radius(bool first, bool sameAsFirst, bool right) const;
};

// Row j of a table without its elements: its attributes and its lengths in drawing units.
TMlRow RowOf(int j, const TLineItem& item, TMlScale scale);

// The rule of a table's row: concentric corners about the table's centre-line radius, scaled
// like the row's own lengths, or the row's own two radii.
TMlCornerRule CornerRuleOf(const TLineTable& table, const TLineItem& item, TMlScale scale);

// One row's whole offset path with its corners rounded: OffsetVertices, then the corner steps
// below; a mitre beyond the limit stays where its corner is rounded; a piece too short to hold
// its two corners' arcs is skipped when its neighbours' own corner can be rounded there.
TMlOffsetPath OffsetRow(const TMlBasePath& base, double k, double r1, double r2);
TMlOffsetPath OffsetRow(const TMlBasePath& base, double k, const TMlCornerRule& rule);

// Corner radii: the first corner takes r1 and sets the reference turn; later corners (the
// closing corner last) take r1 when they turn the same way, else r2.
void AssignCornerRadii(TMlOffsetPath& path, double r1, double r2);
// The same by any rule: each corner (a bevel counted once, at its first end) by its turn.
void AssignCornerRadii(TMlOffsetPath& path, const TMlCornerRule& rule);

// The tangent length of a corner of radius r between the directions d1 and d2: r tan(turn / 2),
// how far the arc's tangent points lie from the corner (r at a square corner, less at a gentler
// turn, more at a sharper one); 0 where the path runs straight on.
double TangentLength(double r, const TPoint& d1, const TPoint& d2);

// Charging the corners: a corner is rounded when its tangent length fits into what is left of
// both neighbouring segments, and is then charged that length against both; the closing corner
// comes last. O(corners).
void ChargeCorners(TMlOffsetPath& path);

// Keeping the arcs that fit: a rounded corner's fillet is computed once; the corner stays
// rounded when the fillet exists and touches both segments between their ends.
void KeepArcsThatFit(TMlOffsetPath& path);

// Keeping overlapping arcs apart: where the tangent points of a segment's two rounded corners
// would cross on it, the later corner (the one at the segment's end) stays sharp.
void SharpenCrossingCorners(TMlOffsetPath& path);

// One row's elements: each segment trimmed at its rounded corners, followed by its end arc;
// elements with a number that is not finite are left out. With segmentOf, the segment of the
// path each element belongs to (its line, or the arc at its end) is added there.
std::vector<TMlElement> RowElements(const TMlOffsetPath& path,
                                    std::vector<int>* segmentOf = nullptr);
