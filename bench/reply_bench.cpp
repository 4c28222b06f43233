// A reply of 1,000,000 line segments: the writer (S_Line for every line, then SaveTempFile with
// its atomic replace) against the floor, the same numbers written with std::to_chars into one
// buffer and that buffer written with one fwrite. Peak memory of both is measured once each in a
// fresh process of this program and printed against the reply's size.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <charconv>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <system_error>
#include <vector>

#include "BenchSupport.h"
#include "exchange/JwwGaibu.h"

namespace {

namespace fs = std::filesystem;

constexpr int64_t kLines = 1'000'000;

// Computed coordinates, as the construction writes them: full precision.
const std::vector<double>& Coordinates() {
    static const std::vector<double> v = [] {
        std::mt19937_64 rng(3);
        std::uniform_real_distribution<double> d(-5000, 5000);
        std::vector<double> c(4 * static_cast<size_t>(kLines));
        for (double& x : c) x = d(rng);
        return c;
    }();
    return v;
}

const fs::path& Folder() {
    static const fs::path p = [] {
        std::error_code ec;
        const auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
        fs::path f = fs::temp_directory_path(ec) / ("ml-reply-bench-" + std::to_string(stamp));
        fs::create_directories(f, ec);
        return f;
    }();
    return p;
}

struct FolderCleanup {
    ~FolderCleanup() {
        std::error_code ec;
        fs::remove_all(Folder(), ec);
    }
};

// The writer's whole reply: every line through S_Line, then the file.
void WriteReply(const std::string& path) {
    const auto& c = Coordinates();
    TJGdata g;
    g.S_Init();
    for (size_t i = 0; i < c.size(); i += 4) g.S_Line(c[i], c[i + 1], c[i + 2], c[i + 3]);
    (void)g.SaveTempFile(fs::path(path).u16string());
}

// The floor: to_chars shortest and blanks into one buffer, CR LF after every line, one fwrite;
// with sync, the file is also flushed to the disk before it is closed, as the atomic replace of
// the reply does.
void WriteBaselineFile(const std::string& path, bool sync) {
    const auto& c = Coordinates();
    std::string out;
    out.reserve(c.size() * 20);
    char buf[32];
    for (size_t i = 0; i < c.size(); ++i) {
        const auto r = std::to_chars(buf, buf + sizeof buf, c[i]);
        out.append(buf, r.ptr);
        out += (i % 4 == 3) ? "\r\n" : " ";
    }
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr) return;
    std::fwrite(out.data(), 1, out.size(), f);
    if (sync) {
        std::fflush(f);
        ::fsync(::fileno(f));
    }
    std::fclose(f);
}

void WriteBaseline(const std::string& path) { WriteBaselineFile(path, false); }

void BM_SaveTempFile1M(benchmark::State& state) {
    const std::string path = (Folder() / "JWC_TEMP.TXT").string();
    Coordinates();
    for (auto _ : state) WriteReply(path);
    state.SetItemsProcessed(state.iterations() * kLines);
}
BENCHMARK(BM_SaveTempFile1M)->Unit(benchmark::kMillisecond);

void BM_ToCharsFwrite1M(benchmark::State& state) {
    const std::string path = (Folder() / "baseline.txt").string();
    Coordinates();
    for (auto _ : state) WriteBaseline(path);
    state.SetItemsProcessed(state.iterations() * kLines);
}
BENCHMARK(BM_ToCharsFwrite1M)->Unit(benchmark::kMillisecond);

void BM_ToCharsFwriteFsync1M(benchmark::State& state) {
    const std::string path = (Folder() / "baseline-sync.txt").string();
    Coordinates();
    for (auto _ : state) WriteBaselineFile(path, true);
    state.SetItemsProcessed(state.iterations() * kLines);
}
BENCHMARK(BM_ToCharsFwriteFsync1M)->Unit(benchmark::kMillisecond);

void PrintMemory(const bench_support::RatioReporter&) {
    const std::string reply = (Folder() / "peak-reply.txt").string();
    const std::string base = (Folder() / "peak-baseline.txt").string();
    const long peak = bench_support::PeakGrowthOf("reply", reply);
    const long basePeak = bench_support::PeakGrowthOf("baseline", base);
    std::error_code ec;
    const double size = static_cast<double>(fs::file_size(reply, ec));
    const double baseSize = static_cast<double>(fs::file_size(base, ec));
    std::printf("\nReply of %lld lines: %.1f MB (baseline file %.1f MB)\n",
                static_cast<long long>(kLines), size / 1e6, baseSize / 1e6);
    std::printf(
        "  peak memory while writing: %.2fx the reply size (baseline %.2fx its file);"
        " target <= 1.5x\n",
        static_cast<double>(peak) / size, static_cast<double>(basePeak) / baseSize);
    std::printf(
        "  (growth of the peak resident set, in a fresh process; the 32 MB of input"
        " coordinates are made before the measurement starts)\n");
}

}  // namespace

int main(int argc, char** argv) {
    if (argc >= 3 && std::string(argv[1]).rfind("--peak=", 0) == 0) Coordinates();
    if (bench_support::PeakChildMain(argc, argv,
                                     {{"reply", WriteReply}, {"baseline", WriteBaseline}})) {
        return 0;
    }
    FolderCleanup cleanup;
    return bench_support::RatioMain(
        argc, argv,
        {{"BM_SaveTempFile1M", "BM_ToCharsFwrite1M", "<= 2x"},
         {"BM_SaveTempFile1M", "BM_ToCharsFwriteFsync1M", "(same, with the disk flush)"}},
        PrintMemory);
}
