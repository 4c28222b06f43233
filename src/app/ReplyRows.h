// The construction written into the reply: the fill of a table along the store's indicated
// points, its rows, then the caps of the path's open ends.
#pragma once

#include <vector>

#include "exchange/JwwGaibu.h"
#include "multiline/EntityPaths.h"
#include "multiline/MultiLineGeometry.h"
#include "settings/LineTables.h"

// The solids of a fill, after its colour: S_Col with the host's line colour, or S_SCol with
// the RGB value (colour 10); nothing for a fill without solids. Polygons as "sl" (S_Solid3 or
// S_Solid4), ring sectors as "so" and sectors as "sc" with code 0, flatness 1 and tilt 0.
void WriteFill(TJGdata& store, const TMlFill& fill);

// The layer group scale that rows in drawing-size millimetres are drawn at: the store's current
// layer group's, 1 for a layer group number outside 0..15.
double CurrentScale(const TJGdata& store);

// Draws the parallel lines of table along indicated points 1 to maxSeg + 1 of the store and
// appends them to its reply buffer: the table's fill first (its colour, then its solids), then row
// by row the colour, line-type and width commands, then
// the row's lines and arcs; after the rows the caps in the attributes of the row they take them
// from. Holds one row's elements at a time.
void WriteMultiLine(TJGdata& store, const TLineTable& table, int maxSeg);

// The path elements among the store's entities, in the exchange file's order: every line (free
// or a polyline's segment), every circular arc (shape ratio 1, no tilt) and every full circle.
std::vector<TPathElement> SelectedPathElements(const TJGdata& store);

// Draws the parallel lines of table along every path of the store's lines and arcs (each path
// the other way when reversed) and appends them to the reply buffer: per path its fill, its rows,
// then its caps, in the order of the paths' first elements.
void WriteMultiLineAlong(TJGdata& store, const TLineTable& table, bool reversed);
