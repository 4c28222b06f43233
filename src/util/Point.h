// The one point type of the geometry: a point or a vector of the plane in drawing units, and a
// directed segment between two points. Plain values with the few operations the construction,
// the pictures and the caps use; the primitives of MyFunc.h take them as well as loose numbers.
#pragma once

struct TPoint {
    double x = 0.0;
    double y = 0.0;

    friend constexpr TPoint operator+(TPoint a, TPoint b) { return {a.x + b.x, a.y + b.y}; }
    friend constexpr TPoint operator-(TPoint a, TPoint b) { return {a.x - b.x, a.y - b.y}; }
    friend constexpr TPoint operator*(double k, TPoint a) { return {k * a.x, k * a.y}; }
    friend constexpr bool operator==(TPoint a, TPoint b) = default;
};

// A directed segment from a to b; as a line, the infinite line through both.
struct TSegment {
    TPoint a;
    TPoint b;
};

// The point halfway between a and b, computed as a/2 + b/2 so that it stays finite for any two
// finite points.
constexpr TPoint MidPoint(TPoint a, TPoint b) {
    return {a.x / 2.0 + b.x / 2.0, a.y / 2.0 + b.y / 2.0};
}
