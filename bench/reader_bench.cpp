// Reading time and memory of the exchange file reader, beside a baseline on the same file.
//
// BM_OpenTempFile/N: an exchange file with N entities (line segments, circles, arcs, texts,
// solids and polyline groups, with attribute lines between them, as the host writes them) is
// generated once per N into a temporary folder; the benchmark times OpenTempFile on a fresh
// store. BM_Baseline/N reads the same file the plainest fast way: the bytes read whole, split
// into lines and fields, std::from_chars on every field, the numbers kept in one vector. The
// ratios of the two are printed at the end, with MB/s, ns per entity and the peak memory of
// both against the file size (each measured once in a fresh process of this program).
//
// The repeated runs of Google Benchmark keep the memory they free inside the process (for the
// reader and the baseline alike), so that an iteration times the reading and not the cost of
// faulting fresh pages in, which on a virtual machine can exceed the reading itself and which
// varies with the allocator's history. The first-touch cost is shown apart: the reader and the
// baseline each run once in a fresh process of this program, the least time of several such
// runs, page faults included, as in a real run of the tool.
//
// BM_ReadTempLine_*: one line of a given length, either a text line with a long tail or a line
// of many short fields; the fits over the length show that field splitting is linear and stops
// at the 400th field.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <system_error>
#include <vector>

#include "BenchSupport.h"
#include "exchange/JwwGaibu.h"

namespace {

namespace fs = std::filesystem;

// The generated files live in one temporary folder, removed at exit.
class BenchFolder {
  public:
    BenchFolder() {
        std::error_code ec;
        const auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
        path_ = fs::temp_directory_path(ec) / ("ml-reader-bench-" + std::to_string(stamp));
        fs::create_directories(path_, ec);
    }
    ~BenchFolder() {
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    BenchFolder(const BenchFolder&) = delete;
    BenchFolder& operator=(const BenchFolder&) = delete;
    const fs::path& path() const { return path_; }

  private:
    fs::path path_;
};

BenchFolder& Folder() {
    static BenchFolder folder;
    return folder;
}

std::string Num(uint32_t& seed, int scale) {
    seed = seed * 1664525u + 1013904223u;
    const uint32_t v = (seed >> 8) % 1000000u;
    return std::to_string(static_cast<double>(v) / 1000.0 * scale);
}

// An exchange file with exactly n entities, in the host's form (UTF-8 with its mark).
std::string MakeExchangeFile(int64_t n) {
    std::string s = "\xEF\xBB\xBF";
    s += "hs 100 100 50 50 1 1 1 1 1 1 1 1 1 1 1 1\r\nhzs 420 297\r\n";
    s += "hcw 2 2 3 3 4 4 5 5 6 6\r\nhch 2 2 3 3 4 4 5 5 6 6\r\n";
    s += "hcd 0 0 0 0 0 0 0 0 0 0\r\nhcc 1 2 3 4 5 6 7 8 9 10\r\n";
    s += "lg0\r\nly0\r\nlc1\r\nlt1\r\nlw1\r\ncn1\r\nhp1 0 0\r\nhp2 1000 0\r\n";
    uint32_t seed = 1;
    int64_t added = 0;
    int step = 0;
    while (added < n) {
        if (step % 50 == 0) {
            s += "lg" + std::string(1, "0123456789ABCDEF"[step / 50 % 16]) + " 2\r\n";
            s += "ly" + std::string(1, "0123456789ABCDEF"[step / 7 % 16]) + " 2\r\n";
            s += "lc" + std::to_string(1 + step % 9) + "\r\nlt" + std::to_string(1 + step % 5) +
                 "\r\n";
        }
        switch (step % 8) {
            case 0:
            case 1:
                s += Num(seed, 1) + " " + Num(seed, 1) + " " + Num(seed, 1) + " " + Num(seed, 1) +
                     "\r\n";
                added += 1;
                break;
            case 2:
                s += "ci " + Num(seed, 1) + " " + Num(seed, 1) + " 5\r\n";
                added += 1;
                break;
            case 3:
                s += "ci " + Num(seed, 1) + " " + Num(seed, 1) + " 5 0 90 1 0\r\n";
                added += 1;
                break;
            case 4:
                s += "cn" + std::to_string(step % 11) + "\r\nch " + Num(seed, 1) + " " +
                     Num(seed, 1) + " 10 0 \"寸法 " + std::to_string(step) + " mm\r\n";
                added += 1;
                break;
            case 5:
                s += "lc10 16711680\r\nsl " + Num(seed, 1) + " " + Num(seed, 1) + " " +
                     Num(seed, 1) + " 0 10 10 0 10\r\n";
                added += 1;
                break;
            case 6: {
                const int64_t segs = std::min<int64_t>(4, n - added);
                s += "pl\r\n";
                for (int64_t k = 0; k < segs; ++k) {
                    s += Num(seed, 1) + " " + Num(seed, 1) + " " + Num(seed, 1) + " " +
                         Num(seed, 1) + "\r\n";
                }
                s += "#\r\n";
                added += segs;
                break;
            }
            default:
                s += "msg\r\n0 0 100 0\r\ncs 50 5 10 0 \"100\r\n";
                added += 1;
                break;
        }
        ++step;
    }
    return s;
}

// The path of the generated file for n entities; written on first use.
std::u16string ExchangeFile(int64_t n) {
    static std::map<int64_t, fs::path> files;
    auto it = files.find(n);
    if (it == files.end()) {
        const fs::path p = Folder().path() / ("JWC_TEMP_" + std::to_string(n) + ".TXT");
        std::ofstream out(p, std::ios::binary | std::ios::trunc);
        const std::string bytes = MakeExchangeFile(n);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        it = files.emplace(n, p).first;
    }
    return it->second.u16string();
}

void BM_OpenTempFile(benchmark::State& state) {
    const int64_t n = state.range(0);
    const std::u16string fn = ExchangeFile(n);
    std::error_code ec;
    const auto bytes = fs::file_size(fs::path(fn), ec);
    for (auto _ : state) {
        TJGdata g;
        const bool ok = g.OpenTempFile(fn);
        benchmark::DoNotOptimize(ok);
        if (!ok || g.EntN != n) {
            state.SkipWithError("the generated file was not read as expected");
            break;
        }
    }
    state.SetComplexityN(n);
    state.SetItemsProcessed(state.iterations() * n);
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(bytes));
}
BENCHMARK(BM_OpenTempFile)
    ->Arg(10'000)
    ->Arg(100'000)
    ->Arg(1'000'000)
    ->Unit(benchmark::kMillisecond);

// The floor: the bytes read whole with stdio, lines cut at LF (a CR before it dropped), fields
// cut at blanks, every field given to std::from_chars; the numbers are kept.
size_t BaselineRead(const std::string& path, std::vector<double>& numbers) {
    numbers.clear();
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (f == nullptr) return 0;
    std::fseek(f, 0, SEEK_END);
    const long size = std::ftell(f);
    std::fseek(f, 0, SEEK_SET);
    std::string bytes(static_cast<size_t>(size), '\0');
    const size_t got = std::fread(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
    bytes.resize(got);
    size_t lines = 0;
    const char* p = bytes.data();
    const char* const end = p + bytes.size();
    while (p < end) {
        const char* eol =
            static_cast<const char*>(std::memchr(p, '\n', static_cast<size_t>(end - p)));
        if (eol == nullptr) eol = end;
        const char* lineEnd = (eol > p && eol[-1] == '\r') ? eol - 1 : eol;
        ++lines;
        while (p < lineEnd) {
            while (p < lineEnd && *p == ' ') ++p;
            const char* q = p;
            while (q < lineEnd && *q != ' ') ++q;
            double v = 0;
            if (std::from_chars(p, q, v).ec == std::errc()) numbers.push_back(v);
            p = q;
        }
        p = eol + 1;
    }
    return lines;
}

void BM_Baseline(benchmark::State& state) {
    const int64_t n = state.range(0);
    const std::string fn = fs::path(ExchangeFile(n)).string();
    std::error_code ec;
    const auto bytes = fs::file_size(fn, ec);
    std::vector<double> numbers;
    for (auto _ : state) {
        const size_t lines = BaselineRead(fn, numbers);
        benchmark::DoNotOptimize(lines);
        benchmark::DoNotOptimize(numbers.data());
        std::vector<double>().swap(numbers);  // a fresh start each time, as the store has
    }
    state.SetItemsProcessed(state.iterations() * n);
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(bytes));
}
BENCHMARK(BM_Baseline)->Arg(10'000)->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond);

// Heap bytes of a text beyond the string object itself (none while it fits the string's own
// room).
size_t TextBytes(const std::u16string& t) {
    return t.capacity() > std::u16string().capacity() ? (t.capacity() + 1) * sizeof(char16_t) : 0;
}

// The records' own bytes: every entity array and EntNo at the length the store's growth rule
// gives them (the records the store holds), and the texts' characters.
size_t RecordBytes(const TJGdata& g) {
    size_t b = g.EntNo.size() * sizeof(TJwwEntNo);
    ForEachEntKind(g, [&b](auto, const auto& arr, int32_t) { b += arr.size() * sizeof(arr[0]); });
    for (int32_t i = 0; i < g.EntTextN; ++i) {
        b += TextBytes(g.EntText[static_cast<size_t>(i)].st) +
             TextBytes(g.EntText[static_cast<size_t>(i)].fo);
    }
    for (int32_t i = 0; i < g.EntDimN; ++i) {
        b += TextBytes(g.EntDim[static_cast<size_t>(i)].txt.st) +
             TextBytes(g.EntDim[static_cast<size_t>(i)].txt.fo);
    }
    for (int32_t i = 0; i < g.EntBlkN; ++i) b += TextBytes(g.EntBlk[static_cast<size_t>(i)].nam);
    return b;
}

// Fresh processes started for each first-touch figure.
constexpr int kFreshRuns = 5;

void PrintReaderFigures(const bench_support::RatioReporter& reporter) {
    struct Fresh {
        int64_t n;
        double reader, baseline;
    };
    std::vector<Fresh> fresh;
    std::printf("\nReader per size (same file for both):\n");
    std::printf("  %9s %9s | %9s %9s %8s | %9s %9s | %10s %9s %9s %9s %9s\n", "entities", "file MB",
                "MB/s", "ns/ent", "ratio", "base MB/s", "base ns", "records MB", "peak/rec",
                "peak/file", "base/file", "cold/rec");
    for (const int64_t n : {10'000, 100'000, 1'000'000}) {
        const std::string fn = fs::path(ExchangeFile(n)).string();
        std::error_code ec;
        const double bytes = static_cast<double>(fs::file_size(fn, ec));
        const double a = reporter.Seconds("BM_OpenTempFile/" + std::to_string(n));
        const double b = reporter.Seconds("BM_Baseline/" + std::to_string(n));
        if (a <= 0 || b <= 0) continue;
        const std::string tiny = fs::path(ExchangeFile(1)).string();
        const long peak = bench_support::PeakGrowthOf("reader", fn, tiny);
        const long basePeak = bench_support::PeakGrowthOf("baseline", fn, tiny);
        const long coldPeak = bench_support::PeakGrowthOf("reader", fn);
        fresh.push_back({n, bench_support::LeastFreshSeconds("reader", fn, kFreshRuns),
                         bench_support::LeastFreshSeconds("baseline", fn, kFreshRuns)});
        TJGdata g;
        (void)g.OpenTempFile(ExchangeFile(n));
        const double records = static_cast<double>(RecordBytes(g));
        std::printf(
            "  %9lld %9.2f | %9.1f %9.1f %7.2fx | %9.1f %9.1f | %10.2f %8.2fx %8.2fx %8.2fx "
            "%8.2fx\n",
            static_cast<long long>(n), bytes / 1e6, bytes / a / 1e6,
            a / static_cast<double>(n) * 1e9, a / b, bytes / b / 1e6,
            b / static_cast<double>(n) * 1e9, records / 1e6, static_cast<double>(peak) / records,
            static_cast<double>(peak) / bytes, static_cast<double>(basePeak) / bytes,
            static_cast<double>(coldPeak) / records);
    }
    std::printf(
        "  (peak: growth of the peak resident set while reading, in a fresh process whose code\n"
        "   was loaded by reading a one-entity file first (the data alone); cold: the same\n"
        "   without that warm-up, code pages included; records: the store's arrays at the\n"
        "   length its growth rule gives them, and the texts' characters; target: peak <= 1.25x\n"
        "   the records)\n");
    std::printf(
        "\nFirst run in a fresh process (least of %d; every page faulted in during the run):\n",
        kFreshRuns);
    std::printf("  %9s | %11s %11s | %8s\n", "entities", "reader ms", "baseline ms", "ratio");
    for (const Fresh& f : fresh) {
        if (f.reader <= 0 || f.baseline <= 0) continue;
        std::printf("  %9lld | %11.2f %11.2f | %7.2fx\n", static_cast<long long>(f.n),
                    f.reader * 1e3, f.baseline * 1e3, f.reader / f.baseline);
    }
}

// A text line whose tail is n characters long.
void BM_ReadTempLine_LongTail(benchmark::State& state) {
    const auto n = static_cast<size_t>(state.range(0));
    const std::u16string line = u"ch 0 0 10 0 \"" + std::u16string(n, u'x');
    for (auto _ : state) {
        TJGdata g;
        g.ReadTempLine(line);
        benchmark::DoNotOptimize(g.EntTextN);
    }
    state.SetComplexityN(state.range(0));
    state.SetBytesProcessed(state.iterations() * state.range(0) * 2);
}
BENCHMARK(BM_ReadTempLine_LongTail)
    ->RangeMultiplier(4)
    ->Range(1 << 14, 1 << 22)
    ->Complexity(benchmark::oN);

// An "lgn" line of n characters in fields of one digit: only the first 400 fields count and
// the splitting stops there, so the time stays flat however long the line is.
void BM_ReadTempLine_ManyFields(benchmark::State& state) {
    const auto n = static_cast<size_t>(state.range(0));
    std::u16string line = u"lgn";
    while (line.size() < n) line += u" 7";
    for (auto _ : state) {
        TJGdata g;
        g.ReadTempLine(line);
        benchmark::DoNotOptimize(g.LGrpName[0]);
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ReadTempLine_ManyFields)
    ->RangeMultiplier(4)
    ->Range(1 << 12, 1 << 20)
    ->Complexity(benchmark::o1);

}  // namespace

int main(int argc, char** argv) {
    std::vector<double> numbers;
    if (bench_support::PeakChildMain(argc, argv,
                                     {{"reader",
                                       [](const std::string& path) {
                                           TJGdata g;
                                           (void)g.OpenTempFile(fs::path(path).u16string());
                                           benchmark::DoNotOptimize(g.EntN);
                                       }},
                                      {"baseline", [&numbers](const std::string& path) {
                                           benchmark::DoNotOptimize(BaselineRead(path, numbers));
                                       }}})) {
        return 0;
    }
    // Freed memory stays in the process for the repeated runs (see the top of this file); the
    // fresh processes above keep the allocator's defaults.
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
    mallopt(M_TRIM_THRESHOLD, 1 << 30);
    std::vector<bench_support::Pair> pairs;
    for (const char* n : {"10000", "100000", "1000000"}) {
        pairs.push_back(
            {std::string("BM_OpenTempFile/") + n, std::string("BM_Baseline/") + n, "<= 2x"});
    }
    return bench_support::RatioMain(argc, argv, pairs, PrintReaderFigures);
}
