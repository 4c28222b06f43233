// What the benchmark programs share: every figure is printed beside a baseline measured in the
// same run, as a ratio, so that the figures hold on a noisy or shared machine; and the peak
// memory of one operation, measured in a fresh process of the same program.
//
// A program registers its benchmarks as usual and a list of pairs (ours, baseline); its main is
// RatioMain, which runs the benchmarks with a console reporter that also keeps the time per
// iteration of every run, then prints one line per pair:
//
//   ratio  BM_OpenTempFile/100000  vs  BM_Baseline/100000  :  1.43x  (...)
#pragma once

#include <benchmark/benchmark.h>
#include <malloc.h>
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace bench_support {

class RatioReporter : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run>& reports) override {
        ConsoleReporter::ReportRuns(reports);
        for (const Run& r : reports) {
            if (r.run_type != Run::RT_Iteration || r.error_occurred || r.iterations == 0) continue;
            const double iterations = static_cast<double>(r.iterations);
            Keep(real_, r.benchmark_name(), r.real_accumulated_time / iterations);
            Keep(cpu_, r.benchmark_name(), r.cpu_accumulated_time / iterations);
        }
    }
    // Seconds per iteration of a benchmark that ran (the least of its repetitions: the machine
    // only ever adds time), or a negative value.
    double Seconds(const std::string& name) const { return Find(real_, name); }
    double CpuSeconds(const std::string& name) const { return Find(cpu_, name); }

  private:
    static void Keep(std::map<std::string, double>& m, const std::string& name, double s) {
        const auto it = m.find(name);
        if (it == m.end() || s < it->second) m[name] = s;
    }
    static double Find(const std::map<std::string, double>& m, const std::string& name) {
        const auto it = m.find(name);
        return it == m.end() ? -1.0 : it->second;
    }
    std::map<std::string, double> real_;
    std::map<std::string, double> cpu_;
};

struct Pair {
    std::string ours;
    std::string baseline;
    std::string target;  // e.g. "<= 2x", printed beside the ratio
};

// Further figures printed after the ratios, from the times of this run.
using ExtraReport = std::function<void(const RatioReporter&)>;

inline int RatioMain(int argc, char** argv, const std::vector<Pair>& pairs,
                     const ExtraReport& extra = {}) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf(
        "\nRatios against the baselines of this run (least time per iteration over the"
        " repetitions; wall clock, and CPU time in brackets):\n");
    for (const Pair& p : pairs) {
        const double a = reporter.Seconds(p.ours);
        const double b = reporter.Seconds(p.baseline);
        const double ac = reporter.CpuSeconds(p.ours);
        const double bc = reporter.CpuSeconds(p.baseline);
        if (a < 0 || b <= 0 || bc <= 0) continue;
        std::printf(
            "  ratio  %-34s vs  %-30s : %6.2fx  (cpu %5.2fx)  %.4g s vs %.4g s;"
            " target %s\n",
            p.ours.c_str(), p.baseline.c_str(), a / b, ac / bc, a, b, p.target.c_str());
    }
    if (extra) extra(reporter);
    benchmark::Shutdown();
    return 0;
}

// ---- Peak memory of one operation, in a fresh process ----
//
// The program is started again as "<program> --peak=<name> <argument>"; PeakChildMain, called
// first thing in main, recognises that, runs the named operation once and prints the growth of
// the process's peak resident set during it (bytes) and the wall time it took (seconds). The
// parent reads those numbers. The time is that of a first run in a fresh process: every page the
// operation touches is faulted in during it, as in a real run of the program.
//
// With a second argument ("<program> --peak=<name> <argument> <warm-up>") the operation first
// runs once on the warm-up argument (a tiny input), unmeasured: the program's and the libraries'
// code that the operation runs is then loaded, the memory that run freed is given back
// (malloc_trim), and the growth is counted from the resident set at that moment, so that it is
// the operation's data alone (valid when the operation's peak exceeds the warm-up's).

using PeakOperation = std::function<void(const std::string& argument)>;

inline long MaxRssBytes() {
    rusage r{};
    ::getrusage(RUSAGE_SELF, &r);
    return r.ru_maxrss * 1024L;  // kilobytes on Linux
}

inline long CurrentRssBytes() {
    long pages = 0;
    long resident = 0;
    FILE* f = std::fopen("/proc/self/statm", "r");
    if (f == nullptr) return MaxRssBytes();
    const int got = std::fscanf(f, "%ld %ld", &pages, &resident);
    std::fclose(f);
    return got == 2 ? resident * ::sysconf(_SC_PAGESIZE) : MaxRssBytes();
}

// True when this process was started to measure one operation (it has then printed the figure).
inline bool PeakChildMain(int argc, char** argv,
                          const std::map<std::string, PeakOperation>& operations) {
    if (argc < 3) return false;
    const std::string flag = argv[1];
    if (flag.rfind("--peak=", 0) != 0) return false;
    const auto it = operations.find(flag.substr(7));
    if (it == operations.end()) return false;
    long before = MaxRssBytes();
    if (argc >= 4) {
        it->second(argv[3]);
        ::malloc_trim(0);
        before = CurrentRssBytes();
    }
    const auto start = std::chrono::steady_clock::now();
    it->second(argv[2]);
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("%ld %.9f\n", MaxRssBytes() - before, seconds);
    return true;
}

struct FreshRun {
    long peakBytes = -1;  // growth of the peak resident set
    double seconds = -1;  // wall time of the operation
};

// Starts this program again to run one operation once; negative figures when that fails.
inline FreshRun RunFresh(const std::string& name, const std::string& argument,
                         const std::string& warmUp = {}) {
    FreshRun run;
    char self[4096];
    const ssize_t n = ::readlink("/proc/self/exe", self, sizeof self - 1);
    if (n <= 0) return run;
    self[n] = '\0';
    const std::string cmd = std::string("'") + self + "' --peak=" + name + " '" + argument + "'" +
                            (warmUp.empty() ? std::string() : " '" + warmUp + "'") + " 2>/dev/null";
    FILE* p = ::popen(cmd.c_str(), "r");
    if (p == nullptr) return run;
    if (std::fscanf(p, "%ld %lf", &run.peakBytes, &run.seconds) != 2) run = FreshRun{};
    ::pclose(p);
    return run;
}

// The least wall time of an operation over several fresh processes.
inline double LeastFreshSeconds(const std::string& name, const std::string& argument, int runs) {
    double least = -1;
    for (int k = 0; k < runs; ++k) {
        const double s = RunFresh(name, argument).seconds;
        if (s >= 0 && (least < 0 || s < least)) least = s;
    }
    return least;
}

// Starts this program again to measure one operation's peak memory; -1 when that fails.
inline long PeakGrowthOf(const std::string& name, const std::string& argument,
                         const std::string& warmUp = {}) {
    return RunFresh(name, argument, warmUp).peakBytes;
}

}  // namespace bench_support
