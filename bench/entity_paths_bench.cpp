// Timing of chaining picked lines into paths: 100 000 segments forming 1 000 zigzag paths, given
// interleaved (segment i of path p at 1000 i + p) and every third one against the way; beside
// sorting the same 200 000 end points by their coordinates, the floor of any chaining that
// sorts its ends.
//
// Mode 3 on the same selection as an exchange file (a road table of three rows): reading the
// file, then chaining and building every row along every path (BM_Mode3Construction100k), and
// the whole run with the selection written back and the rows written into the reply
// (BM_Mode3Run100k), beside reading the file alone (BM_Baseline_Read100k). The target: the
// chaining and the construction add at most the reading's own time.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "BenchSupport.h"
#include "app/ReplyRows.h"
#include "app/RunModes.h"
#include "exchange/JwwGaibu.h"
#include "multiline/ElementOffset.h"
#include "multiline/EntityPaths.h"
#include "settings/LineTables.h"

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

// The selection of Segments() as the host writes it, in a temporary file removed at exit.
class TSelectionFile {
  public:
    TSelectionFile() {
        const auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
        path_ = std::filesystem::temp_directory_path() /
                ("ml-mode3-bench-" + std::to_string(stamp) + ".txt");
        std::ofstream out(path_, std::ios::binary | std::ios::trunc);
        out << "hk 0\r\nhs 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1\r\nlg0\r\nly1\r\nlc2\r\nlt1\r\n";
        for (const TPathElement& e : Segments()) {
            out << e.a.x << ' ' << e.a.y << ' ' << e.b.x << ' ' << e.b.y << "\r\n";
        }
    }
    ~TSelectionFile() {
        std::error_code ec;
        std::filesystem::remove(path_, ec);
    }
    std::u16string Path() const {
        const std::string s = path_.string();
        return std::u16string(s.begin(), s.end());
    }

  private:
    std::filesystem::path path_;
};

const TSelectionFile& SelectionFile() {
    static const TSelectionFile file;
    return file;
}

TLineSettings RoadTable() {
    TLineSettings s;
    s.LinN = 1;
    s.LinTbl[1].pa[1] = {true, 3, 2, 4, false, 2, 1, -1};
    s.LinTbl[1].pa[2] = {true, 0, 0, 0, false, 6, 5, -1};
    s.LinTbl[1].pa[3] = {true, -3, 4, 2, false, 2, 1, -1};
    return s;
}

void BM_Baseline_Read100k(benchmark::State& state) {
    const std::u16string path = SelectionFile().Path();
    for (auto _ : state) {
        TJGdata g;
        benchmark::DoNotOptimize(g.OpenTempFile(path));
    }
}
BENCHMARK(BM_Baseline_Read100k)->Unit(benchmark::kMillisecond);

void BM_Mode3Construction100k(benchmark::State& state) {
    const std::u16string path = SelectionFile().Path();
    const TLineTable table = RoadTable().LinTbl[1];
    size_t elements = 0;
    for (auto _ : state) {
        TJGdata g;
        (void)g.OpenTempFile(path);
        const std::vector<TPathElement> el = SelectedPathElements(g);
        const TEntityPaths paths = ChainEntityPaths(el);
        elements = 0;
        for (const TEntityPath& p : paths.Paths) {
            const TMlGeometry geo =
                BuildMultiLineAlong(table, CurvePathOf(el, p, paths.Tolerance), TMlScale());
            for (const TMlRow& row : geo.Rows) elements += row.Elements.size();
        }
    }
    state.counters["elements"] = static_cast<double>(elements);
}
BENCHMARK(BM_Mode3Construction100k)->Unit(benchmark::kMillisecond);

void BM_Mode3Run100k(benchmark::State& state) {
    const std::u16string path = SelectionFile().Path();
    const TLineSettings settings = RoadTable();
    size_t lines = 0;
    for (auto _ : state) {
        TJGdata g;
        (void)g.OpenTempFile(path);
        g.S_Init();
        RunMode3(settings, g, false);
        lines = g.t_Mem.Count();
    }
    state.counters["reply_lines"] = static_cast<double>(lines);
}
BENCHMARK(BM_Mode3Run100k)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    // Freed memory stays in the process between iterations, for both sides alike, so that an
    // iteration times the chaining and not the first touch of pages given back and taken again
    // (about 11 us a page on the benchmark machine; the chaining takes tens of megabytes here).
    mallopt(M_MMAP_THRESHOLD, 64 << 20);
    mallopt(M_TRIM_THRESHOLD, 1 << 30);
    return bench_support::RatioMain(
        argc, argv,
        {{"BM_ChainEntityPaths100kSegments", "BM_Baseline_SortEnds100kSegments", "(no target)"},
         {"BM_Mode3Construction100k", "BM_Baseline_Read100k",
          "2.00x (chaining and construction at most the reading's time)"},
         {"BM_Mode3Run100k", "BM_Baseline_Read100k", "(no target: writes 400 000 reply lines)"}});
}
