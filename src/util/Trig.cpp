// Sine and cosine with the same digits on every platform.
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
#include <cmath>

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

}  // namespace

double SinOf(double a) {
    if (!std::isfinite(a)) return std::nan("");
    if (std::fabs(a) > kReductionLimit) return Snap(std::sin(a));
    double r = 0.0;
    switch (Reduce(a, r)) {
        case 0:
            return Snap(KernelSin(r));
        case 1:
            return Snap(KernelCos(r));
        case 2:
            return Snap(-KernelSin(r));
        default:
            return Snap(-KernelCos(r));
    }
}

double CosOf(double a) {
    if (!std::isfinite(a)) return std::nan("");
    if (std::fabs(a) > kReductionLimit) return Snap(std::cos(a));
    double r = 0.0;
    switch (Reduce(a, r)) {
        case 0:
            return Snap(KernelCos(r));
        case 1:
            return Snap(-KernelSin(r));
        case 2:
            return Snap(-KernelCos(r));
        default:
            return Snap(KernelSin(r));
    }
}
