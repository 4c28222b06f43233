// Timing of the multi-line construction at its largest size: 99 indicated points (98 base
// segments) and all ten rows of the table drawn, every corner rounded; as the reply, and as the
// geometry value alone.
#include <benchmark/benchmark.h>

#include <memory>

#include "app/Form.h"
#include "exchange/IndicatedPoints.h"
#include "exchange/JwwGaibu.h"
#include "multiline/MultiLineGeometry.h"
#include "settings/LineTables.h"

namespace {

std::unique_ptr<TForm1> MakeForm() {
    auto form = std::make_unique<TForm1>();
    form->JG = std::make_unique<TJGdata>();
    form->JG->S_Init();
    form->LinN = 1;
    // A zigzag: corners alternately turning left and right, so both radii are used.
    for (int i = 1; i <= 99; ++i) {
        TJwwIndPoint& p = form->JG->IPoints[static_cast<size_t>(i)];
        p.flg = true;
        p.x = 100.0 * i;
        p.y = (i % 2 == 0) ? 100.0 : 0.0;
    }
    for (int j = 1; j <= kRowCount; ++j) {
        TLineItem& row = form->LinTbl[1].pa[static_cast<size_t>(j)];
        row.Flg = true;
        row.Kankaku = 4.0 * j - 22.0;  // -18 ... 18
        row.MaruR = 6.0;
        row.GyakuR = 3.0;
        row.Col = j;
        row.Ltp = j;
    }
    return form;
}

void BM_DrawMultiLine99Points10Rows(benchmark::State& state) {
    auto form = MakeForm();
    int64_t lines = 0;
    for (auto _ : state) {
        // Each run starts with an empty reply, as a fresh start of the tool does.
        form->JG->StopJwwGaibu();
        form->JG->S_Init();
        form->DrawMultiLine(98);
        lines = form->JG->t_MemN;
        benchmark::DoNotOptimize(form->JG->t_Mem.Count());
    }
    state.counters["reply_lines"] = static_cast<double>(lines);
}
BENCHMARK(BM_DrawMultiLine99Points10Rows)->Unit(benchmark::kMicrosecond);

// The geometry alone, as the pictures use it: ten rows along the 99 points, no reply text.
void BM_BuildMultiLine99Points10Rows(benchmark::State& state) {
    auto form = MakeForm();
    size_t elements = 0;
    for (auto _ : state) {
        const TMlGeometry g =
            BuildMultiLine(form->LinTbl[1], IndicatedPoints(form->JG->IPoints), 1.0, 98);
        elements = 0;
        for (const TMlRow& row : g.Rows) elements += row.Elements.size();
        benchmark::DoNotOptimize(g.Rows.data());
    }
    state.counters["elements"] = static_cast<double>(elements);
}
BENCHMARK(BM_BuildMultiLine99Points10Rows)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
