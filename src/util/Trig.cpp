// Sine, cosine and arc tangent with the same digits on every platform.
//
// Hand-written on purpose: the C runtime of the Windows build computes sin and cos with the x87
// instructions, whose reduction by pi/2 is inexact near multiples of pi/2 (cos of the double
// nearest pi/2 comes out as 6.1230317691e-17 there, 6.1232339957e-17 with glibc), and the two
// libraries may also differ in the last bit elsewhere. The tool writes coordinates with 15
// significant digits and must write the same reply on Windows and on Linux, so both builds use
// the plain double arithmetic below, which gives the same bits everywhere: an exact three-part
// reduction by pi/2 (valid for the angles of drawing geometry, |a| <= 1e6; larger angles go to
// the C library) and the Taylor series of sine and cosine on [-pi/4, pi/4], accurate to about
// one unit in the last place.
//
// A result within 1e-15 of zero is exactly zero: such values are only the rounding left over
// from the double nearest a multiple of pi/2, and the axis directions of a drawing must stay
// exact (an offset of the x axis by 10 starts at x 0, not at x 6.1e-16).
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "util/MyFunc.h"

namespace {

// pi/2 split into two 33-bit parts and a tail, so that k * part is exact for small k.
constexpr double kPio2Part1 = 1.5707963267341256;
constexpr double kPio2Part2 = 6.077100506303966e-11;
constexpr double kPio2Tail = 2.0222662487959506e-21;
constexpr double kTwoOverPi = 0.6366197723675814;
constexpr double kReductionLimit = 1e6;
constexpr double kZeroBand = 1e-15;

// Taylor series on [-pi/4, pi/4], summed from the smallest term (Horner); the terms left out
// are below 1e-19. Cosine keeps the rounding error of 1 - r*r/2 and adds it back.
double KernelSin(double r) {
    const double z = r * r;
    const double p =
        -1.0 / 6 +
        z * (1.0 / 120 +
             z * (-1.0 / 5040 +
                  z * (1.0 / 362880 + z * (-1.0 / 39916800 +
                                           z * (1.0 / 6227020800.0 +
                                                z * (-1.0 / 1307674368000.0 +
                                                     z * (1.0 / 355687428096000.0 +
                                                          z * (-1.0 / 121645100408832000.0))))))));
    return r + r * z * p;
}

double KernelCos(double r) {
    const double z = r * r;
    const double q =
        1.0 / 24 -
        z * (1.0 / 720 -
             z * (1.0 / 40320 -
                  z * (1.0 / 3628800 -
                       z * (1.0 / 479001600.0 -
                            z * (1.0 / 87178291200.0 - z * (1.0 / 20922789888000.0 -
                                                            z * (1.0 / 6402373705728000.0 -
                                                                 z / 2432902008176640000.0)))))));
    const double hz = 0.5 * z;
    const double w = 1.0 - hz;
    return w + (((1.0 - w) - hz) + z * z * q);
}

double Snap(double v) { return std::fabs(v) < kZeroBand ? 0.0 : v; }

// a = k * pi/2 + r with |r| <= pi/4 (a little more at the edges); returns k mod 4.
int Reduce(double a, double& r) {
    const double k = std::nearbyint(a * kTwoOverPi);
    r = ((a - k * kPio2Part1) - k * kPio2Part2) - k * kPio2Tail;
    const long long q = static_cast<long long>(k) % 4;
    return static_cast<int>(q < 0 ? q + 4 : q);
}

// The construction asks for the same few directions again and again: every row offsets the same
// base segments, each segment's direction is taken at both of its corners, and a fillet's
// normal angle gives both a sine and a cosine. The last results are kept per thread, keyed by
// the argument's bits, and a repeated argument gets the very bits computed the first time; a
// slot holds the complement of its argument's bits, so that the zeroed table matches nothing
// (the complement of a finite double is never 0).
constexpr size_t kMemoSlots = 1024;

uint64_t BitsOf(double v) {
    uint64_t b = 0;
    std::memcpy(&b, &v, sizeof b);
    return b;
}

size_t MemoSlot(uint64_t key) {
    return static_cast<size_t>((key * 0x9E3779B97F4A7C15ULL) >> 54) & (kMemoSlots - 1);
}

struct SinCos {
    double sin = 0.0;
    double cos = 0.0;
};

// Both values from one reduction, for a finite angle within the reduction limit.
SinCos SinCosReduced(double a) {
    double r = 0.0;
    switch (Reduce(a, r)) {
        case 0:
            return {Snap(KernelSin(r)), Snap(KernelCos(r))};
        case 1:
            return {Snap(KernelCos(r)), Snap(-KernelSin(r))};
        case 2:
            return {Snap(-KernelSin(r)), Snap(-KernelCos(r))};
        default:
            return {Snap(-KernelCos(r)), Snap(KernelSin(r))};
    }
}

struct SinCosSlot {
    uint64_t notKey = 0;
    SinCos value;
};

SinCos SinCosMemo(double a) {
    thread_local std::array<SinCosSlot, kMemoSlots> memo{};
    const uint64_t key = BitsOf(a);
    SinCosSlot& slot = memo[MemoSlot(key)];
    if (slot.notKey != ~key) {
        slot.notKey = ~key;
        slot.value = SinCosReduced(a);
    }
    return slot.value;
}

}  // namespace

double SinOf(double a) {
    if (!std::isfinite(a)) return std::nan("");
    if (std::fabs(a) > kReductionLimit) return Snap(std::sin(a));
    return SinCosMemo(a).sin;
}

double CosOf(double a) {
    if (!std::isfinite(a)) return std::nan("");
    if (std::fabs(a) > kReductionLimit) return Snap(std::cos(a));
    return SinCosMemo(a).cos;
}

namespace {

constexpr double kPiHi = 3.141592653589793;
constexpr double kPiLo = 1.2246467991473532e-16;
constexpr double kPio2Hi = 1.5707963267948966;
constexpr double kPio2Lo = 6.123233995736766e-17;
constexpr double kPio4Hi = 0.7853981633974483;
constexpr double kPio4Lo = 3.061616997868383e-17;
constexpr double kAtanHalfHi = 0.4636476090008061;
constexpr double kAtanHalfLo = 2.2698777452961687e-17;

// Coefficients -1/3, 1/5, -1/7, ... 1/49.
constexpr int kAtanTerms = 24;
struct AtanSeries {
    double c[kAtanTerms];
    constexpr AtanSeries() : c() {
        for (int i = 0; i < kAtanTerms; ++i) c[i] = (i % 2 == 0 ? -1.0 : 1.0) / (2 * i + 3);
    }
};
constexpr AtanSeries kAtanSeries;

double KernelAtan(double u) {
    const double z = u * u;
    double p = 0.0;
    for (int i = kAtanTerms - 1; i >= 0; --i) p = kAtanSeries.c[i] + z * p;
    return u + u * z * p;
}

// Arc tangent of t in [0, 1].
double AtanUnit(double t) {
    if (t < 0.4375) return KernelAtan(t);
    // atan(t) = atan(c) + atan((t - c) / (1 + c t)) for c = 1/2 and c = 1, leaving a small
    // argument (at most 0.19) whose own rounding hardly shows in the sum.
    if (t < 0.6875) return kAtanHalfHi + (KernelAtan((2.0 * t - 1.0) / (2.0 + t)) + kAtanHalfLo);
    return kPio4Hi + (KernelAtan((t - 1.0) / (t + 1.0)) + kPio4Lo);
}

// The arc tangent of finite, non-zero y and x.
double ArcTan2Finite(double y, double x) {
    const double ax = std::fabs(x);
    const double ay = std::fabs(y);
    double a;
    if (ay > ax) {
        a = kPio2Hi - (AtanUnit(ax / ay) - kPio2Lo);  // pi/2 - atan(x / y)
    } else {
        a = AtanUnit(ay / ax);
    }
    if (x < 0.0) a = kPiHi - (a - kPiLo);
    return y < 0.0 ? -a : a;
}

struct ArcTanSlot {
    uint64_t notY = 0;
    uint64_t notX = 0;
    double value = 0.0;
};

}  // namespace

double ArcTan2(double y, double x) {
    if (std::isnan(x) || std::isnan(y)) return std::nan("");
    if (std::isinf(x) || std::isinf(y)) return std::atan2(y, x);
    if (y == 0.0) {
        if (std::signbit(x)) return std::signbit(y) ? -kPiHi : kPiHi;
        return y;  // +0 or -0
    }
    if (x == 0.0) return y > 0.0 ? kPio2Hi : -kPio2Hi;
    thread_local std::array<ArcTanSlot, kMemoSlots> memo{};
    const uint64_t ky = BitsOf(y);
    const uint64_t kx = BitsOf(x);
    ArcTanSlot& slot = memo[MemoSlot(ky ^ (kx * 0xC2B2AE3D27D4EB4FULL))];
    if (slot.notY != ~ky || slot.notX != ~kx) {
        slot.notY = ~ky;
        slot.notX = ~kx;
        slot.value = ArcTan2Finite(y, x);
    }
    return slot.value;
}
