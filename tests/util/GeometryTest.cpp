// Plane geometry primitives: angles with their snapping, equality tolerances, the side of a
// line, line intersection with its quantised verticality and parallelism, and corner fillets.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

#include "util/MyFunc.h"

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

TEST(GeometryTest, ExchangeFloatSwapsAndRotateYTurnsAboutCentre) {
    double a = 1.5;
    double b = -2.0;
    ExchangeFloat(a, b);
    EXPECT_EQ(a, -2.0);
    EXPECT_EQ(b, 1.5);
    // (3, 2) turned by 90 degrees about (1, 2) lands on (1, 4).
    EXPECT_NEAR(RotateY(3, 2, 1, 2, kPi / 2), 4.0, 1e-12);
    // Turned by -90 degrees it lands on (1, 0).
    EXPECT_NEAR(RotateY(3, 2, 1, 2, -kPi / 2), 0.0, 1e-12);
}

struct AngleCase {
    double dx, dy, expected;
};

TEST(GeometryTest, VectorAngleDirectionsSnappingAndZeroVector) {
    const AngleCase cases[] = {
        {1, 0, 0.0},
        {0, 1, kPi / 2},
        {-1, 0, kPi},
        // Below the axis the turn is completed with the 14-decimal constant, not 2 pi.
        {0, -1, 6.28318530717958 - kPi / 2},
        // Within 1e-10 of the axis: snapped to 0 instead of almost a full turn.
        {1, -1e-12, 0.0},
        {1, -5e-11, 0.0},
        // Zero vector (both parts below 1e-14).
        {0, 0, 0.0},
        {1e-15, -1e-15, 0.0},
        {-1e-15, 0, 0.0},
        // Just above the zero-vector limit the direction counts.
        {-1e-13, 0, kPi},
    };
    for (const AngleCase& c : cases) {
        EXPECT_EQ(VectorAngle(c.dx, c.dy), c.expected) << c.dx << ", " << c.dy;
    }
    // Outside the snap band the angle is a hair short of the full turn.
    EXPECT_NEAR(VectorAngle(1, -2e-10), 6.28318530717958 - 2e-10, 1e-15);
}

TEST(GeometryTest, VectorAngleDegUsesTheSystemsDegreeConstant) {
    // 3 pi / 2 (completed with 6.28318530717958) divided by 0.017453292519943277778.
    EXPECT_EQ(VectorAngleDeg(0, -1), 269.9999999999999);
    EXPECT_NE(VectorAngleDeg(0, -1), 270.0);
    EXPECT_NEAR(VectorAngleDeg(1, 1), 45.0, 1e-12);
    EXPECT_NEAR(VectorAngleDeg(-1, 0), 180.0, 1e-12);
    EXPECT_EQ(VectorAngleDeg(3, -1e-12), 0.0);
}

TEST(GeometryTest, DistanceAndEqualityTolerances) {
    EXPECT_EQ(PointDistance(1, 2, 4, 6), 5.0);
    EXPECT_EQ(PointDistance(-3, -4, -3, -4), 0.0);

    EXPECT_TRUE(SameFloat(0, 1e-10));
    EXPECT_FALSE(SameFloat(0, 2e-10));
    EXPECT_TRUE(SameFloat(-7, -7 + 5e-11));
    EXPECT_FALSE(SameFloat(kNaN, kNaN));

    EXPECT_TRUE(SamePoint(0, 0, 1e-10, -1e-10));
    EXPECT_FALSE(SamePoint(0, 0, 0, 2e-10));
    EXPECT_FALSE(SamePoint(0, 0, 2e-10, 0));
}

struct SideCase {
    double x1, y1, x2, y2, px, py;
    int expected;
};

TEST(GeometryTest, PointSideLeftRightOnLine) {
    const SideCase cases[] = {
        {0, 0, 10, 0, 5, 1, 1},
        {0, 0, 10, 0, 5, -1, -1},
        {0, 0, 10, 0, 5, 1e-11, 0},
        {0, 0, 10, 0, 50, 0, 0},  // on the line beyond the segment
        // Upward line: left is the negative x side.
        {0, 0, 0, 10, -1, 5, 1},
        {0, 0, 0, 10, 1, 5, -1},
        // Line running down and to the left: left of travel is below-right.
        {10, 10, 0, 0, 5, 0, 1},
        {10, 10, 0, 0, 0, 5, -1},
        // Coinciding points: direction 0, so above is left.
        {3, 3, 3, 3, 0, 4, 1},
        {3, 3, 3, 3, 9, 2, -1},
    };
    for (const SideCase& c : cases) {
        EXPECT_EQ(PointSide(c.x1, c.y1, c.x2, c.y2, c.px, c.py), c.expected)
            << "(" << c.x1 << "," << c.y1 << ")-(" << c.x2 << "," << c.y2 << ") point (" << c.px
            << "," << c.py << ")";
    }
}

struct IntersectCase {
    const char* name;
    double x1, y1, x2, y2, x3, y3, x4, y4;
    int result;
    double px, py;  // expected point when result != 0
};

TEST(GeometryTest, IntersectLinesResultsAndPoints) {
    const IntersectCase cases[] = {
        {"crossing", 0, 0, 10, 0, 5, -5, 5, 5, 1, 5, 0},
        {"beyond segment 1", 0, 0, 1, 0, 5, -5, 5, 5, 2, 5, 0},
        {"beyond segment 2", 0, 0, 10, 0, 5, 1, 5, 5, 2, 5, 0},
        {"line 2 vertical", 0, 0, 10, 10, 3, -1, 3, 20, 1, 3, 3},
        {"line 1 vertical", 3, -1, 3, 20, 0, 0, 10, 10, 1, 3, 3},
        {"both slanted", 0, 0, 10, 10, 0, 10, 10, 0, 1, 5, 5},
        {"within the 1e-8 slack", 0, 0, 10, 0, 10 + 5e-9, -5, 10 + 5e-9, 5, 1, 10 + 5e-9, 0},
        {"outside the 1e-8 slack", 0, 0, 10, 0, 10 + 2e-8, -5, 10 + 2e-8, 5, 2, 10 + 2e-8, 0},
    };
    for (const IntersectCase& c : cases) {
        double px = 77;
        double py = 88;
        EXPECT_EQ(IntersectLines(c.x1, c.y1, c.x2, c.y2, c.x3, c.y3, c.x4, c.y4, px, py), c.result)
            << c.name;
        EXPECT_NEAR(px, c.px, 1e-12) << c.name;
        EXPECT_NEAR(py, c.py, 1e-12) << c.name;
    }
}

TEST(GeometryTest, IntersectLinesParallelLeavesPointUntouched) {
    const IntersectCase cases[] = {
        {"horizontal", 0, 0, 10, 0, 0, 1, 10, 1, 0, 0, 0},
        {"both vertical", 0, 0, 0, 10, 5, 0, 5 + 1e-9, 10, 0, 0, 0},
        {"slanted", 0, 0, 10, 10, 0, 1, 10, 11, 0, 0, 0},
        // Slopes 1 and 1 + 1e-9 quantise to the same value.
        {"slopes within the quantum", 0, 0, 1, 1, 0, 1, 1, 2 + 1e-9, 0, 0, 0},
        {"same line", 0, 0, 10, 0, 20, 0, 30, 0, 0, 0, 0},
    };
    for (const IntersectCase& c : cases) {
        double px = 77;
        double py = 88;
        EXPECT_EQ(IntersectLines(c.x1, c.y1, c.x2, c.y2, c.x3, c.y3, c.x4, c.y4, px, py), 0)
            << c.name;
        EXPECT_EQ(px, 77) << c.name;
        EXPECT_EQ(py, 88) << c.name;
    }
}

TEST(GeometryTest, IntersectLinesVerticalityBandIsAsymmetric) {
    // Segment 1 runs from (d, 0) to (0, 10), so x1 - x2 = d; segment 2 is the line y = 5.
    // Counted as vertical, the point is (x1, 5); otherwise the true crossing (d / 2, 5).
    struct Band {
        double d;
        bool vertical;
    };
    const Band cases[] = {
        {-1e-8, true},  {1e-8, false},   {-1.4e-8, true}, {-1.6e-8, false},
        {0.4e-8, true}, {0.6e-8, false}, {0.0, true},
    };
    for (const Band& c : cases) {
        double px = 77;
        double py = 88;
        const int result = IntersectLines(c.d, 0, 0, 10, -5, 5, 5, 5, px, py);
        EXPECT_EQ(result, 1) << c.d;
        EXPECT_NEAR(py, 5.0, 1e-9) << c.d;
        if (c.vertical) {
            EXPECT_EQ(px, c.d) << c.d;
        } else {
            EXPECT_NEAR(px, c.d / 2, 1e-14) << c.d;
            EXPECT_NE(px, c.d) << c.d;
        }
    }
}

TEST(GeometryTest, IntersectLinesWithOverflowingAndNaNInputs) {
    double px = 77;
    double py = 88;
    // Differences overflow to infinity: the quantisation must not misbehave.
    EXPECT_EQ(IntersectLines(-1e308, 0, 1e308, 0, 5, -5, 5, 5, px, py), 1);
    EXPECT_EQ(px, 5.0);
    EXPECT_EQ(py, 0.0);
    // NaN differences are not zero, so nothing counts as vertical; the point is NaN and every
    // bounds test fails to reject it.
    px = 77;
    py = 88;
    EXPECT_EQ(IntersectLines(kNaN, 0, 10, 0, 5, -5, 5, 5, px, py), 1);
    EXPECT_TRUE(std::isnan(py));
}

struct FilletOut {
    double cx = -1, cy = -1, t1x = -1, t1y = -1, t2x = -1, t2y = -1;
};

struct FilletCase {
    const char* name;
    int side1, side2;
    double r;
    double x1, y1, x2, y2, x3, y3, x4, y4;
    bool ok;
    double cx, cy, t1x, t1y, t2x, t2y;
};

TEST(GeometryTest, FilletCornerCentresAndTangentPoints) {
    const FilletCase cases[] = {
        {"left turn, inside", 0, 0, 1, 0, 0, 10, 0, 10, 0, 10, 10, true, 9, 1, 9, 0, 10, 1},
        {"right sides", 1, 1, 1, 0, 0, 10, 0, 10, 0, 10, 10, true, 11, -1, 11, 0, 10, -1},
        {"radius 0 gives the corner", 0, 0, 0, 0, 0, 10, 0, 10, 0, 10, 10, true, 10, 0, 10, 0, 10,
         0},
        // Segments that do not meet still have a fillet between their lines.
        {"lines only", 0, 0, 1, 0, 0, 5, 0, 10, 0, 10, 10, true, 9, 1, 9, 0, 10, 1},
        {"right turn, inside", 1, 1, 2, 0, 0, 10, 0, 10, 0, 10, -10, true, 8, -2, 8, 0, 10, -2},
        {"parallel", 0, 0, 1, 0, 0, 10, 0, 10, 0, 20, 0, false, 0, 0, 0, 0, 0, 0},
        {"segment 1 of zero length", 0, 0, 1, 5, 5, 5, 5, 5, 5, 5, 10, false, 0, 0, 0, 0, 0, 0},
        {"segment 2 of zero length", 0, 0, 1, 0, 0, 5, 5, 5, 5, 5 + 1e-11, 5, false, 0, 0, 0, 0, 0,
         0},
    };
    for (const FilletCase& c : cases) {
        FilletOut o;
        EXPECT_EQ(FilletCorner(c.side1, c.side2, c.r, c.x1, c.y1, c.x2, c.y2, c.x3, c.y3, c.x4,
                               c.y4, o.cx, o.cy, o.t1x, o.t1y, o.t2x, o.t2y),
                  c.ok)
            << c.name;
        EXPECT_NEAR(o.cx, c.cx, 1e-12) << c.name;
        EXPECT_NEAR(o.cy, c.cy, 1e-12) << c.name;
        EXPECT_NEAR(o.t1x, c.t1x, 1e-12) << c.name;
        EXPECT_NEAR(o.t1y, c.t1y, 1e-12) << c.name;
        EXPECT_NEAR(o.t2x, c.t2x, 1e-12) << c.name;
        EXPECT_NEAR(o.t2y, c.t2y, 1e-12) << c.name;
    }
}

}  // namespace
