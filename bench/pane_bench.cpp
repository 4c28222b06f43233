// The settings window's preview pane redraws on every character typed: building the shown
// table's ten rows along the sample path and producing the pane's pen strokes (fit, arcs as
// polylines, dashes) must take well under a frame (16.7 ms at 60 Hz). Timed for a table of ten
// drawn rows, every corner rounded, every row dashed, beside the construction alone for the
// same rows and paths (its baseline: what the pane adds on top of it).
#include <benchmark/benchmark.h>

#include <vector>

#include "multiline/MultiLineGeometry.h"
#include "settings/LineTables.h"
#include "ui/PanePicture.h"
#include "ui/SamplePath.h"

namespace {

TLineTable TenRows() {
    TLineTable t;
    for (int j = 1; j <= kRowCount; ++j) {
        TLineItem& row = t.pa[static_cast<size_t>(j)];
        row.Flg = true;
        row.Kankaku = 15.0 * j - 82.5;  // -67.5 ... 67.5
        row.MaruR = 40;
        row.GyakuR = 20;
        row.Col = j;
        row.Ltp = 1 + j % 9;  // solid and the eight dashed types
        row.Wid = 25 * j;
    }
    return t;
}

const ui::Rect kPane{0, 0, 300, 256};

void BM_PanePicture10Rows(benchmark::State& state) {
    ui::TPaneInput in;
    in.table = TenRows();
    size_t strokes = 0, points = 0;
    for (auto _ : state) {
        const ui::TPanePicture p = ui::BuildPanePicture(in, kPane);
        strokes = p.strokes.size();
        points = p.points.size();
        benchmark::DoNotOptimize(p.points.data());
    }
    state.counters["strokes"] = static_cast<double>(strokes);
    state.counters["points"] = static_cast<double>(points);
}
BENCHMARK(BM_PanePicture10Rows)->Unit(benchmark::kMicrosecond);

// Baseline: the construction alone along the same two sample paths.
void BM_Baseline_BuildAlongSample10Rows(benchmark::State& state) {
    const TLineTable t = TenRows();
    const double u = ui::SampleUnit(t, 1.0);
    const std::vector<TPoint> open = ui::SampleOpenPath(u);
    const std::vector<TPoint> square = ui::SampleSquare(u);
    for (auto _ : state) {
        TMlGeometry a = BuildMultiLine(t, open, 1.0, 98);
        TMlGeometry b = BuildMultiLine(t, square, 1.0, 98);
        benchmark::DoNotOptimize(a.Rows.data());
        benchmark::DoNotOptimize(b.Rows.data());
    }
}
BENCHMARK(BM_Baseline_BuildAlongSample10Rows)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
