// The sample path of the line-table pictures and its unit.
#include "ui/SamplePath.h"

#include <algorithm>
#include <cmath>

#include "util/HostLimits.h"

namespace ui {

namespace {

// The path comes in by value, so flipping the sign of y touches only this copy; every left turn
// becomes a right one.
std::vector<TPoint> Mirrored(std::vector<TPoint> path, bool mirror) {
    if (mirror)
        for (TPoint& p : path) p.y = -p.y;
    return path;
}

}  // namespace

std::vector<TPoint> SampleOpenPath(double u, bool rightFirst) {
    return Mirrored({{0, 0}, {4 * u, 0}, {4 * u, 3 * u}, {8 * u, 3 * u}, {5 * u, 5 * u}},
                    rightFirst);
}

std::vector<TPoint> SampleSquare(double u, bool rightFirst) {
    return Mirrored({{11 * u, 0}, {14 * u, 0}, {14 * u, 3 * u}, {11 * u, 3 * u}, {11 * u, 0}},
                    rightFirst);
}

double SampleUnit(const TLineTable& table, double scale) {
    double reach = 0.0;
    for (int j = 1; j <= kRowCount; ++j) {
        const TLineItem& row = table.pa[static_cast<size_t>(j)];
        if (!row.Flg) continue;
        // Only rows in drawing-size millimetres grow with the layer group scale.
        const double f = row.Zusun ? scale : 1.0;
        // A concentric table's rows reach as far as the centre-line radius plus their interval.
        const double r = table.CornerMode == TCornerMode::Concentric
                             ? std::max(table.CentreR + std::fabs(row.Kankaku), 0.0)
                             : std::max({row.MaruR, row.GyakuR, 0.0});
        reach = std::max(reach, (std::fabs(row.Kankaku) + r) * f);
    }
    const double need = 2.5 * reach;
    // The negated test also catches a value that is no number, which would otherwise reach the
    // logarithm.
    if (!(need > 0.0)) return 1.0;
    if (!std::isfinite(need)) return need;
    // An interval of 100 with a radius of 50 at scale 1 needs 375: p is 100, and 4 is the first
    // step that reaches it, giving 400.
    double p = std::pow(10.0, std::floor(std::log10(need)));
    for (;;) {
        for (double m : {1.0, 1.2, 1.5, 2.0, 2.5, 3.0, 4.0, 5.0, 6.0, 8.0}) {
            if (m * p >= need) return m * p;
        }
        // A need of 900 lies above 8 * 100, so the next power answers with 1000.
        p *= 10.0;
    }
}

}  // namespace ui
