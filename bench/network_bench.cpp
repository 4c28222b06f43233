// Timing of the network step of a selection: a grid of 100 x 100 blocks of centre lines drawn
// block by block (20 200 segments, 9 801 inner crossings of four and 396 tees on the border),
// every fifth line slightly short of its crossing and every seventh slightly past it, so that
// the join gap and the overshoots have work to do. The network (snapping, splitting, nodes,
// overshoots) beside chaining the same segments alone, the step it stands before.
#include <benchmark/benchmark.h>

#include <vector>

#include "multiline/EntityPaths.h"
#include "multiline/Network.h"

namespace {

constexpr int kBlocks = 100;
constexpr double kBlock = 10000.0;  // 10 m blocks in real-size millimetres
constexpr double kGap = 25.0;       // 0.5 mm on paper at 1/50

std::vector<TPathElement> GridOfBlocks() {
    std::vector<TPathElement> el;
    int n = 0;
    for (int i = 0; i <= kBlocks; ++i) {
        for (int j = 0; j < kBlocks; ++j, ++n) {
            const double miss = n % 5 == 0 ? -10.0 : (n % 7 == 0 ? 12.0 : 0.0);
            el.push_back(PathLine({kBlock * j, kBlock * i}, {kBlock * (j + 1) + miss, kBlock * i}));
            el.push_back(PathLine({kBlock * i, kBlock * j}, {kBlock * i, kBlock * (j + 1) + miss}));
        }
    }
    return el;
}

void BM_Network_GridOfBlocks(benchmark::State& state) {
    const std::vector<TPathElement> el = GridOfBlocks();
    size_t nodes = 0;
    for (auto _ : state) {
        const TNetwork net = BuildNetwork(el, kGap);
        nodes = net.Nodes.size();
        benchmark::DoNotOptimize(net.Pieces.data());
    }
    state.counters["segments"] = static_cast<double>(el.size());
    state.counters["nodes"] = static_cast<double>(nodes);
}
BENCHMARK(BM_Network_GridOfBlocks)->Unit(benchmark::kMillisecond);

void BM_Baseline_ChainGridOfBlocks(benchmark::State& state) {
    const std::vector<TPathElement> el = GridOfBlocks();
    for (auto _ : state) {
        const TEntityPaths r = ChainEntityPaths(el);
        benchmark::DoNotOptimize(r.Paths.data());
    }
}
BENCHMARK(BM_Baseline_ChainGridOfBlocks)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
