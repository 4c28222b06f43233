// Re-emission time of the stored entities.
//
// BM_EntAllp: a store of N entities appended in memory (line segments, circles, arcs, texts,
// points, dimensions and solids, with attribute changes between them), a fifth of them the
// segments of 1,000 polylines whose segments are spread over the whole order list (segment j
// belongs to curve j mod 1000 + 1). Each iteration re-emits all of them with S_EntAllp into an
// empty reply buffer. "per_entity" is the time per entity; it stays flat from 10,000 to
// 1,000,000 entities when the polyline pass is linear (a pass that searched the order list once
// per curve number would grow with N x curves). BM_EntAll times the plain re-emission of the
// same stores for comparison.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "exchange/JwwGaibu.h"

namespace {

constexpr int32_t kCurves = 1000;

std::unique_ptr<TJGdata> MakeStore(int64_t n) {
    auto jg = std::make_unique<TJGdata>();
    jg->WidF = true;
    uint32_t seed = 1;
    auto num = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return static_cast<double>((seed >> 8) % 1000000u) / 1000.0;
    };
    int64_t segments = 0;
    for (int64_t i = 0; i < n; ++i) {
        if (i % 50 == 0) {
            jg->A_LGrp(static_cast<int32_t>(i / 50 % 16));
            jg->A_Lay(static_cast<int32_t>(i / 7 % 16));
            jg->A_Col(static_cast<int32_t>(1 + i % 9), 0);
            jg->A_Ltp(static_cast<int32_t>(1 + i % 5), 0);
            jg->A_Wid(static_cast<int32_t>(i % 4));
        }
        switch (i % 10) {
            case 0:
            case 1: {  // polyline segments: 20 %
                jg->A_Line(num(), num(), num() + 1, num());
                jg->EntLine[static_cast<size_t>(jg->EntLineN) - 1].CrvNo =
                    static_cast<int32_t>(segments % kCurves) + 1;
                ++segments;
                break;
            }
            case 2:
            case 3:
                jg->A_Line(num(), num(), num() + 1, num());
                break;
            case 4:
                jg->A_Circle(num(), num(), 5);
                break;
            case 5:
                jg->A_Arc(num(), num(), 5, 0, 90, 1, 0);
                break;
            case 6:
                jg->A_Mjs(static_cast<int32_t>(i % 11), 2, 2, 0, 1, 0);
                jg->A_Text(0, num(), num(), 10, 0, u"text " + std::u16string(1, u'0' + i % 10));
                break;
            case 7:
                jg->A_Ten(num(), num());
                break;
            case 8:
                jg->A_Dim(0, 0, num() + 1, 0, 50, 5, 10, 0, u"");
                break;
            default:
                jg->A_SCol(16711680);
                jg->A_Solid4(num(), num(), num() + 20, num(), num() + 20, num() + 20, num(),
                             num() + 20);
                break;
        }
    }
    return jg;
}

TJGdata& Store(int64_t n) {
    static std::map<int64_t, std::unique_ptr<TJGdata>> stores;
    auto& s = stores[n];
    if (!s) s = MakeStore(n);
    return *s;
}

template <bool Polylines>
void Reemit(benchmark::State& state) {
    TJGdata& jg = Store(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        jg.StopJwwGaibu();
        jg.S_Init();
        state.ResumeTiming();
        if constexpr (Polylines) {
            jg.S_EntAllp(16, 16, -1, -1, -1, -1, -1, 0);
        } else {
            jg.S_EntAll(16, 16, -1, -1, -1, -1, -1, 0);
        }
        benchmark::DoNotOptimize(jg.t_MemN);
    }
    state.counters["entities"] = static_cast<double>(jg.EntN);
    state.counters["lines"] = static_cast<double>(jg.t_MemN);
    state.counters["per_entity"] = benchmark::Counter(
        static_cast<double>(jg.EntN),
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.SetComplexityN(state.range(0));
}

void BM_EntAllp(benchmark::State& state) { Reemit<true>(state); }
void BM_EntAll(benchmark::State& state) { Reemit<false>(state); }

}  // namespace

BENCHMARK(BM_EntAllp)
    ->Arg(10000)
    ->Arg(100000)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);
BENCHMARK(BM_EntAll)
    ->Arg(10000)
    ->Arg(100000)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

BENCHMARK_MAIN();
