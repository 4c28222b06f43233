// The construction along selected lines (mode 3) beside GEOS's offset curve, on the same
// 100 000 segments: one row 5 to the left, corners rounded with radius 2 (GEOS: round joins,
// 8 segments a quarter circle, the same mitre limit of 4). GEOS is a peer for this comparison
// only; the product never links it.
//
// Two shapes of the same 100 000 segments: one long path (every segment heading within 46
// degrees of the x axis, 10 to 100 long), and 1 000 such paths of 100 segments each.
#include <benchmark/benchmark.h>
#include <geos_c.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "multiline/ElementOffset.h"
#include "multiline/EntityPaths.h"
#include "multiline/MultiLineGeometry.h"
#include "settings/LineTables.h"

namespace {

constexpr size_t kSegments = 100000;

// A path of n segments from a small generator whose numbers are the same on every run.
std::vector<TPoint> Path(size_t n, uint64_t seed, double y0) {
    uint64_t s = seed;
    auto uniform = [&s](double lo, double hi) {
        s = s * 6364136223846793005ULL + 1442695040888963407ULL;
        return lo + (hi - lo) * static_cast<double>(s >> 11) * 0x1.0p-53;
    };
    std::vector<TPoint> p{{0, y0}};
    double a = 0;
    for (size_t i = 0; i < n; ++i) {
        const double len = uniform(10, 100);
        p.push_back({p.back().x + len * std::cos(a), p.back().y + len * std::sin(a)});
        a = uniform(-0.5, 0.5);  // about the x axis: the path runs on without crossing itself
        a += uniform(-1.0, 1.0) > 0 ? 0.3 : -0.3;
    }
    return p;
}

std::vector<std::vector<TPoint>> Paths(size_t count) {
    std::vector<std::vector<TPoint>> out;
    for (size_t i = 0; i < count; ++i)
        out.push_back(Path(kSegments / count, 7 + i, 1e4 * static_cast<double>(i)));
    return out;
}

TLineTable OneRow() {
    TLineTable t;
    t.pa[1] = {true, 5, 2, 2, false, 1, 1, -1};
    return t;
}

void Mode3(benchmark::State& state, size_t count) {
    const auto paths = Paths(count);
    std::vector<TPathElement> lines;
    for (const auto& p : paths) {
        for (size_t i = 0; i + 1 < p.size(); ++i) lines.push_back(PathLine(p[i], p[i + 1]));
    }
    const TEntityPaths chained = ChainEntityPaths(lines);
    const TLineTable table = OneRow();
    size_t elements = 0;
    for (auto _ : state) {
        elements = 0;
        for (const TEntityPath& p : chained.Paths) {
            const TMlGeometry g =
                BuildMultiLineAlong(table, CurvePathOf(lines, p, chained.Tolerance), TMlScale());
            elements += g.Rows[0].Elements.size();
        }
    }
    state.counters["paths"] = static_cast<double>(chained.Paths.size());
    state.counters["elements"] = static_cast<double>(elements);
}

void Geos(benchmark::State& state, size_t count) {
    GEOSContextHandle_t h = GEOS_init_r();
    std::vector<GEOSGeometry*> geoms;
    for (const auto& p : Paths(count)) {
        GEOSCoordSequence* seq = GEOSCoordSeq_create_r(h, static_cast<unsigned>(p.size()), 2);
        for (size_t i = 0; i < p.size(); ++i) {
            GEOSCoordSeq_setXY_r(h, seq, static_cast<unsigned>(i), p[i].x, p[i].y);
        }
        geoms.push_back(GEOSGeom_createLineString_r(h, seq));
    }
    size_t points = 0;
    for (auto _ : state) {
        points = 0;
        for (GEOSGeometry* g : geoms) {
            GEOSGeometry* off = GEOSOffsetCurve_r(h, g, 5, 8, GEOSBUF_JOIN_ROUND, 4);
            if (off) points += static_cast<size_t>(GEOSGetNumCoordinates_r(h, off));
            GEOSGeom_destroy_r(h, off);
        }
    }
    for (GEOSGeometry* g : geoms) GEOSGeom_destroy_r(h, g);
    GEOS_finish_r(h);
    state.counters["points"] = static_cast<double>(points);
}

void BM_Mode3_OnePath100kSegments(benchmark::State& state) { Mode3(state, 1); }
void BM_Geos_OnePath100kSegments(benchmark::State& state) { Geos(state, 1); }
void BM_Mode3_1000Paths100kSegments(benchmark::State& state) { Mode3(state, 1000); }
void BM_Geos_1000Paths100kSegments(benchmark::State& state) { Geos(state, 1000); }
BENCHMARK(BM_Mode3_OnePath100kSegments)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Geos_OnePath100kSegments)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Mode3_1000Paths100kSegments)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Geos_1000Paths100kSegments)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
