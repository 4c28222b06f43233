#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

#include "util/MyFunc.h"

namespace {

TEST(Trig, AxisDirectionsAreExact) {
    const double halfPi = 1.5707963267948966;  // the double nearest pi/2
    struct Case {
        double a, sin, cos;
    };
    const Case cases[] = {
        {0.0, 0.0, 1.0},         {halfPi, 1.0, 0.0},       {2 * halfPi, 0.0, -1.0},
        {3 * halfPi, -1.0, 0.0}, {4 * halfPi, 0.0, 1.0},   {-halfPi, -1.0, 0.0},
        {5 * halfPi, 1.0, 0.0},  {-2 * halfPi, 0.0, -1.0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SinOf(c.a), c.sin) << c.a;
        EXPECT_EQ(CosOf(c.a), c.cos) << c.a;
    }
}

TEST(Trig, TheTurnConstantLeavesItsTrueResidue) {
    // 6.28318530717958 falls 6.4621782977303e-15 short of 2 pi; that is no rounding noise and
    // stays.
    EXPECT_NEAR(SinOf(kFullTurn), -6.462178297730347e-15, 1e-27);
    EXPECT_EQ(CosOf(kFullTurn), 1.0);
}

TEST(Trig, AgreesWithExtendedPrecisionOverTheDrawingRange) {
    for (double a = -7.0; a < 14.0; a += 0.000731) {
        const long double s = std::sin(static_cast<long double>(a));
        const long double c = std::cos(static_cast<long double>(a));
        ASSERT_NEAR(SinOf(a), static_cast<double>(s), 4e-16) << a;
        ASSERT_NEAR(CosOf(a), static_cast<double>(c), 4e-16) << a;
    }
    EXPECT_NEAR(SinOf(0.5), 0.479425538604203, 1e-15);
    EXPECT_NEAR(CosOf(1.0), 0.5403023058681398, 1e-16);
}

TEST(Trig, ArcTangentOfTheAxesAndDiagonalsIsTheNearestDouble) {
    const double pi = 3.141592653589793;
    struct Case {
        double y, x, expected;
    };
    const Case cases[] = {
        {0, 1, 0.0},           {1, 0, pi / 2}, {0, -1, pi},     {-1, 0, -pi / 2},    {1, 1, pi / 4},
        {-1, -1, -3 * pi / 4}, {5, 5, pi / 4}, {-0.0, -1, -pi}, {2, -2, 3 * pi / 4}, {0, 0, 0.0},
    };
    for (const Case& c : cases) EXPECT_EQ(ArcTan2(c.y, c.x), c.expected) << c.y << " " << c.x;
}

TEST(Trig, ArcTangentAgreesWithExtendedPrecision) {
    for (double y = -5.0; y < 5.0; y += 0.0137) {
        for (double x = -5.0; x < 5.0; x += 0.0291) {
            const double want = static_cast<double>(
                std::atan2(static_cast<long double>(y), static_cast<long double>(x)));
            ASSERT_NEAR(ArcTan2(y, x), want, 4e-16 * std::fabs(want) + 1e-300) << y << " " << x;
        }
    }
    EXPECT_NEAR(ArcTan2(1e-300, 1), 1e-300, 1e-315);
    EXPECT_NEAR(ArcTan2(1, 1e-300), 3.141592653589793 / 2, 1e-16);
}

TEST(Trig, HugeAndNonFiniteAngles) {
    EXPECT_TRUE(std::isnan(SinOf(std::numeric_limits<double>::infinity())));
    EXPECT_TRUE(std::isnan(CosOf(std::nan(""))));
    EXPECT_LE(std::fabs(SinOf(1e300)), 1.0);
    EXPECT_LE(std::fabs(CosOf(-1e12)), 1.0);
    EXPECT_TRUE(std::isnan(ArcTan2(std::nan(""), 1)));
    EXPECT_EQ(ArcTan2(1, std::numeric_limits<double>::infinity()), 0.0);
}

TEST(Trig, RepeatedArgumentsGiveTheBitsOfTheirFirstCall) {
    // Recent results are reused: more arguments than are kept, neighbouring doubles, both
    // zeros, opposite signs and swapped arc tangent arguments must each keep their own bits
    // when asked again in another order.
    std::mt19937_64 rng(19);
    std::uniform_real_distribution<double> angle(-100.0, 100.0);
    std::vector<double> args = {0.0, -0.0, 1.0, -1.0, std::nextafter(1.0, 2.0)};
    while (args.size() < 6000) {
        const double a = angle(rng);
        args.insert(args.end(), {a, -a, std::nextafter(a, 0.0)});
    }
    auto bits = [](double v) {
        uint64_t b = 0;
        std::memcpy(&b, &v, sizeof b);
        return b;
    };
    const size_t n = args.size();
    auto partner = [&](size_t i) { return args[(i * 7 + 3) % n]; };
    std::vector<uint64_t> sines;
    std::vector<uint64_t> cosines;
    std::vector<uint64_t> arcs;
    std::vector<uint64_t> swapped;
    for (size_t i = 0; i < n; ++i) {
        sines.push_back(bits(SinOf(args[i])));
        cosines.push_back(bits(CosOf(args[i])));
        arcs.push_back(bits(ArcTan2(args[i], partner(i))));
        swapped.push_back(bits(ArcTan2(partner(i), args[i])));
    }
    for (size_t k = 0; k < 2; ++k) {
        for (size_t j = 0; j < n; ++j) {
            const size_t i = k == 0 ? n - 1 - j : (j * 13) % n;
            ASSERT_EQ(bits(CosOf(args[i])), cosines[i]) << args[i];
            ASSERT_EQ(bits(SinOf(args[i])), sines[i]) << args[i];
            ASSERT_EQ(bits(ArcTan2(partner(i), args[i])), swapped[i]) << args[i];
            ASSERT_EQ(bits(ArcTan2(args[i], partner(i))), arcs[i]) << args[i];
        }
    }
    EXPECT_EQ(CosOf(0.0), 1.0);
    EXPECT_EQ(SinOf(-0.0), 0.0);
}

}  // namespace
