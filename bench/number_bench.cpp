// The number forms against the library floor: FloatToText (appending to a reused string, as the
// writer does) against std::to_chars shortest, and TextToFloat against std::from_chars on the
// same texts. Two sets of 4096 values: drawing coordinates with a few decimals, as the host sends
// them, and computed values with full precision, as the construction writes them.
#include <benchmark/benchmark.h>

#include <charconv>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "BenchSupport.h"
#include "util/MyFunc.h"

namespace {

constexpr size_t kCount = 4096;

// Set 0: a few decimals (123.456); set 1: full precision (the result of arithmetic).
const std::vector<double>& Values(int64_t set) {
    static const std::vector<double> sets[2] = {
        [] {
            std::mt19937_64 rng(1);
            std::vector<double> v;
            for (size_t i = 0; i < kCount; ++i) {
                const auto whole = static_cast<double>(rng() % 20000);
                const auto frac = static_cast<double>(rng() % 1000);
                v.push_back((whole + frac / 1000.0) - 10000.0);
            }
            return v;
        }(),
        [] {
            std::mt19937_64 rng(2);
            std::uniform_real_distribution<double> d(-10000, 10000);
            std::vector<double> v;
            for (size_t i = 0; i < kCount; ++i) v.push_back(d(rng));
            return v;
        }()};
    return sets[set];
}

// The texts FloatToText writes for a set, as UTF-16 (what the reader sees) and as ASCII.
const std::vector<std::u16string>& Texts16(int64_t set) {
    static std::vector<std::u16string> texts[2];
    if (texts[set].empty()) {
        for (double v : Values(set)) texts[set].push_back(FloatToText(v));
    }
    return texts[set];
}

const std::vector<std::string>& Texts8(int64_t set) {
    static std::vector<std::string> texts[2];
    if (texts[set].empty()) {
        for (const auto& t : Texts16(set)) texts[set].emplace_back(t.begin(), t.end());
    }
    return texts[set];
}

void BM_FloatToText(benchmark::State& state) {
    const auto& values = Values(state.range(0));
    std::u16string out;
    out.reserve(64);
    for (auto _ : state) {
        for (double v : values) {
            out.clear();
            AppendFloatText(out, v);
            benchmark::DoNotOptimize(out.data());
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(values.size()));
}
BENCHMARK(BM_FloatToText)->Arg(0)->Arg(1);

// The same returning a new string each time (the form most callers outside the writer use).
void BM_FloatToTextString(benchmark::State& state) {
    const auto& values = Values(state.range(0));
    for (auto _ : state) {
        for (double v : values) benchmark::DoNotOptimize(FloatToText(v));
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(values.size()));
}
BENCHMARK(BM_FloatToTextString)->Arg(0)->Arg(1);

void BM_ToChars(benchmark::State& state) {
    const auto& values = Values(state.range(0));
    char buf[64];
    for (auto _ : state) {
        for (double v : values) {
            const auto r = std::to_chars(buf, buf + sizeof buf, v);
            benchmark::DoNotOptimize(r.ptr);
            benchmark::DoNotOptimize(buf);
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(values.size()));
}
BENCHMARK(BM_ToChars)->Arg(0)->Arg(1);

void BM_TextToFloat(benchmark::State& state) {
    const auto& texts = Texts16(state.range(0));
    for (auto _ : state) {
        for (const auto& t : texts) benchmark::DoNotOptimize(TextToFloat(t));
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(texts.size()));
}
BENCHMARK(BM_TextToFloat)->Arg(0)->Arg(1);

void BM_FromChars(benchmark::State& state) {
    const auto& texts = Texts8(state.range(0));
    for (auto _ : state) {
        for (const auto& t : texts) {
            double v = 0;
            std::from_chars(t.data(), t.data() + t.size(), v);
            benchmark::DoNotOptimize(v);
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(texts.size()));
}
BENCHMARK(BM_FromChars)->Arg(0)->Arg(1);

}  // namespace

int main(int argc, char** argv) {
    std::vector<bench_support::Pair> pairs;
    for (const char* set : {"0", "1"}) {
        const std::string s = set;
        pairs.push_back({"BM_FloatToText/" + s, "BM_ToChars/" + s, "<= 1.5x"});
        pairs.push_back({"BM_FloatToTextString/" + s, "BM_ToChars/" + s, "(for information)"});
        pairs.push_back({"BM_TextToFloat/" + s, "BM_FromChars/" + s, "<= 1.5x"});
    }
    return bench_support::RatioMain(argc, argv, pairs, [](const bench_support::RatioReporter& r) {
        std::printf("\nPer number (set 0: a few decimals, set 1: full precision):\n");
        for (const char* set : {"0", "1"}) {
            const std::string s = set;
            const double n = static_cast<double>(kCount);
            std::printf(
                "  set %s  FloatToText %6.1f ns  to_chars %6.1f ns  TextToFloat %6.1f ns"
                "  from_chars %6.1f ns\n",
                set, r.Seconds("BM_FloatToText/" + s) / n * 1e9,
                r.Seconds("BM_ToChars/" + s) / n * 1e9, r.Seconds("BM_TextToFloat/" + s) / n * 1e9,
                r.Seconds("BM_FromChars/" + s) / n * 1e9);
        }
    });
}
