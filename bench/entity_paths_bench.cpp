// Timing of chaining picked lines into paths: 100 000 segments forming 1 000 zigzag paths, given
// interleaved (segment i of path p at 1000 i + p) and every third one against the way; beside
// sorting the same 200 000 end points by their coordinates, the floor of any chaining that
// sorts its ends.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <algorithm>
#include <vector>

#include "BenchSupport.h"
#include "multiline/EntityPaths.h"

namespace {

constexpr size_t kPaths = 1000, kSegments = 100;

std::vector<TPathElement> Segments() {
    std::vector<TPathElement> el(kPaths * kSegments);
    auto point = [](size_t p, size_t i) {
        return TPoint{10.0 * static_cast<double>(i),
                      1000.0 * static_cast<double>(p) + (i % 2 == 0 ? 0.0 : 5.0)};
    };
    for (size_t p = 0; p < kPaths; ++p) {
        for (size_t i = 0; i < kSegments; ++i) {
            const TPoint a = point(p, i), b = point(p, i + 1);
            el[kPaths * i + p] = (7 * i + p) % 3 == 0 ? PathLine(b, a) : PathLine(a, b);
        }
    }
    return el;
}

void BM_ChainEntityPaths100kSegments(benchmark::State& state) {
    const std::vector<TPathElement> el = Segments();
    size_t paths = 0;
    for (auto _ : state) {
        const TEntityPaths r = ChainEntityPaths(el);
        paths = r.Paths.size();
        benchmark::DoNotOptimize(r.Paths.data());
    }
    state.counters["paths"] = static_cast<double>(paths);
}
BENCHMARK(BM_ChainEntityPaths100kSegments)->Unit(benchmark::kMillisecond);

void BM_Baseline_SortEnds100kSegments(benchmark::State& state) {
    const std::vector<TPathElement> el = Segments();
    std::vector<TPoint> ends;
    for (auto _ : state) {
        ends.clear();
        ends.reserve(2 * el.size());
        for (const TPathElement& e : el) {
            ends.push_back(e.a);
            ends.push_back(e.b);
        }
        std::sort(ends.begin(), ends.end(),
                  [](TPoint p, TPoint q) { return p.x < q.x || (p.x == q.x && p.y < q.y); });
        benchmark::DoNotOptimize(ends.data());
    }
}
BENCHMARK(BM_Baseline_SortEnds100kSegments)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    // Freed memory stays in the process between iterations, for both sides alike, so that an
    // iteration times the chaining and not the first touch of pages given back and taken again
    // (about 11 us a page on the benchmark machine; the chaining takes tens of megabytes here).
    mallopt(M_MMAP_THRESHOLD, 64 << 20);
    mallopt(M_TRIM_THRESHOLD, 1 << 30);
    return bench_support::RatioMain(
        argc, argv,
        {{"BM_ChainEntityPaths100kSegments", "BM_Baseline_SortEnds100kSegments", "(no target)"}});
}
