// Plane geometry primitives: direction angles, distances, equality with a tolerance, the side of
// a line, the intersection of two lines and the fillet of a corner.
//
// The order of operations below is deliberate: the tolerances (kZeroVectorTolerance for a zero
// vector, kEqualTolerance for equal numbers and points, kLineTolerance for vertical and parallel
// lines) are applied at fixed places, and the multi-line construction depends on them to decide
// which corners are rounded.
// Everything is plain double arithmetic: NaN and infinite inputs flow through as NaN or infinity
// and never reach an integer conversion.
#include <algorithm>
#include <cmath>

#include "util/MyFunc.h"

namespace {

// Quantisation of a difference to a multiple of kLineTolerance: Int(d / t + 0.5) * t, the
// fraction dropped toward zero. Done on doubles so that huge or NaN values stay harmless.
double Quantise(double d) { return std::trunc(d / kLineTolerance + 0.5) * kLineTolerance; }

}  // namespace

void ExchangeFloat(double& a, double& b) {
    const double t = a;
    a = b;
    b = t;
}

double RotateY(double px, double py, double cx, double cy, double ang) {
    return cy + (px - cx) * SinOf(ang) + (py - cy) * CosOf(ang);
}

double VectorAngle(double dx, double dy) {
    if (std::fabs(dx) < kZeroVectorTolerance && std::fabs(dy) < kZeroVectorTolerance) return 0.0;
    double a = ArcTan2(dy, dx);
    // A direction a hair below the x axis counts as 0, not almost a full turn.
    if (SameFloat(a, 0.0)) return 0.0;
    if (a < 0.0) a = a + kFullTurn;
    return a;
}

double VectorAngleDeg(double dx, double dy) { return VectorAngle(dx, dy) / kOneDegree; }

double PointDistance(double x1, double y1, double x2, double y2) {
    const double dx = x2 - x1;
    const double dy = y2 - y1;
    return std::sqrt(dx * dx + dy * dy);
}

bool SameFloat(double a, double b) { return std::fabs(a - b) <= kEqualTolerance; }

bool SamePoint(double x1, double y1, double x2, double y2) {
    return std::fabs(x2 - x1) <= kEqualTolerance && std::fabs(y2 - y1) <= kEqualTolerance;
}

int PointSide(double x1, double y1, double x2, double y2, double px, double py) {
    const double theta = VectorAngle(x2 - x1, y2 - y1);
    // Turning the point by -theta about the line's first point makes the line horizontal; the
    // y offset is then the signed distance, positive on the left of the direction of travel.
    const double d = RotateY(px, py, x1, y1, -theta) - y1;
    if (std::fabs(d) <= kEqualTolerance) return 0;
    if (d > 0.0) return 1;
    return -1;
}

int IntersectLines(double x1, double y1, double x2, double y2, double x3, double y3, double x4,
                   double y4, double& px, double& py) {
    // A line is vertical when its quantised x difference is 0, that is for
    // -1.5e-8 < x1 - x2 < 0.5e-8 (the band is not symmetric).
    const bool vertical1 = Quantise(x1 - x2) == 0.0;
    const bool vertical2 = Quantise(x3 - x4) == 0.0;
    double ix = 0.0;
    double iy = 0.0;
    if (vertical1 && vertical2) return 0;
    if (vertical1) {
        const double m2 = (y4 - y3) / (x4 - x3);
        ix = x1;
        iy = (x1 - x3) * m2 + y3;
    } else if (vertical2) {
        const double m1 = (y2 - y1) / (x2 - x1);
        ix = x3;
        iy = (x3 - x1) * m1 + y1;
    } else {
        const double m1 = (y2 - y1) / (x2 - x1);
        const double b1 = y1 - m1 * x1;
        const double m2 = (y4 - y3) / (x4 - x3);
        const double b2 = y3 - m2 * x3;
        if (Quantise(m1 - m2) == 0.0) return 0;
        ix = (b2 - b1) / (m1 - m2);
        iy = m1 * ix + b1;
    }
    px = ix;
    py = iy;
    constexpr double kBound = kLineTolerance;
    if (ix < std::min(x1, x2) - kBound || ix > std::max(x1, x2) + kBound ||
        iy < std::min(y1, y2) - kBound || iy > std::max(y1, y2) + kBound) {
        return 2;
    }
    if (ix < std::min(x3, x4) - kBound || ix > std::max(x3, x4) + kBound ||
        iy < std::min(y3, y4) - kBound || iy > std::max(y3, y4) + kBound) {
        return 2;
    }
    return 1;
}

bool FilletCorner(int side1, int side2, double r, double x1, double y1, double x2, double y2,
                  double x3, double y3, double x4, double y4, double& cx, double& cy, double& t1x,
                  double& t1y, double& t2x, double& t2y) {
    cx = 0.0;
    cy = 0.0;
    t1x = 0.0;
    t1y = 0.0;
    t2x = 0.0;
    t2y = 0.0;
    if (SamePoint(x1, y1, x2, y2) || SamePoint(x3, y3, x4, y4)) return false;
    const double a1 = VectorAngle(x2 - x1, y2 - y1);
    const double a2 = VectorAngle(x4 - x3, y4 - y3);
    // Normal angles: to the left of the direction for side 0, to the right otherwise.
    const double phi1 = side1 == 0 ? a1 + kHalfPi : a1 - kHalfPi;
    const double phi2 = side2 == 0 ? a2 + kHalfPi : a2 - kHalfPi;
    const double n1x = r * CosOf(phi1);
    const double n1y = r * SinOf(phi1);
    const double n2x = r * CosOf(phi2);
    const double n2y = r * SinOf(phi2);
    // The centre lies on both lines shifted by r toward their sides.
    if (IntersectLines(x1 + n1x, y1 + n1y, x2 + n1x, y2 + n1y, x3 + n2x, y3 + n2y, x4 + n2x,
                       y4 + n2y, cx, cy) == 0) {
        return false;
    }
    t1x = cx + r * CosOf(phi1 + kPi);
    t1y = cy + r * SinOf(phi1 + kPi);
    t2x = cx + r * CosOf(phi2 + kPi);
    t2y = cy + r * SinOf(phi2 + kPi);
    return true;
}

double VectorAngle(TPoint v) { return VectorAngle(v.x, v.y); }

double VectorAngleDeg(TPoint v) { return VectorAngleDeg(v.x, v.y); }

double PointDistance(TPoint a, TPoint b) { return PointDistance(a.x, a.y, b.x, b.y); }

bool SamePoint(TPoint a, TPoint b) { return SamePoint(a.x, a.y, b.x, b.y); }

int PointSide(const TSegment& line, TPoint p) {
    return PointSide(line.a.x, line.a.y, line.b.x, line.b.y, p.x, p.y);
}

int IntersectLines(const TSegment& l1, const TSegment& l2, TPoint& p) {
    return IntersectLines(l1.a.x, l1.a.y, l1.b.x, l1.b.y, l2.a.x, l2.a.y, l2.b.x, l2.b.y, p.x, p.y);
}

TFillet FilletCorner(int side1, int side2, double r, const TSegment& s1, const TSegment& s2) {
    TFillet f;
    f.found = FilletCorner(side1, side2, r, s1.a.x, s1.a.y, s1.b.x, s1.b.y, s2.a.x, s2.a.y, s2.b.x,
                           s2.b.y, f.centre.x, f.centre.y, f.t1.x, f.t1.y, f.t2.x, f.t2.y);
    return f;
}
