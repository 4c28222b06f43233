// What the fuzz targets of the construction share: reading numbers from the input bytes and the
// checks on what they draw.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <span>
#include <string_view>

namespace fuzz_input {

// Stops the run (libFuzzer keeps the input) when a check fails, naming it on standard error.
inline void Check(bool ok, const char* what = "a check of the target") {
    if (ok) return;
    std::fprintf(stderr, "fuzz check failed: %s\n", what);
    std::abort();
}

// Set by the replay program (FuzzReplay.cpp): every input gets the costly checks that fuzzing
// gives only a sample of the inputs.
inline bool g_everyInput = false;

// Whether this input gets the checks given to one input in every: always when replaying, else
// by a hash of its bytes, so that an input kept by libFuzzer is checked the same way again.
inline bool Sampled(const uint8_t* data, size_t size, uint32_t every) {
    if (g_everyInput) return true;
    uint32_t h = 2166136261u;  // FNV-1a
    for (size_t i = 0; i < size; ++i) h = (h ^ data[i]) * 16777619u;
    return h % every == 0;
}

// The input bytes read from the front; past the end every byte is 0. A number is one of the
// target's hostile choices (picked by a byte below their count), a small whole number (a byte
// below smallEnd, less smallZero), or the next eight raw bytes.
class TBytes {
  public:
    TBytes(const uint8_t* data, size_t size) : data_(data), size_(size) {}

    bool Empty() const { return pos_ >= size_; }
    uint8_t Byte() { return pos_ < size_ ? data_[pos_++] : 0; }

    double Number(std::span<const double> choices, int smallEnd, int smallZero, double smallStep) {
        const uint8_t pick = Byte();
        if (pick < choices.size()) return choices[pick];
        if (pick < smallEnd)
            return static_cast<double>(static_cast<int>(pick) - smallZero) * smallStep;
        double v = 0.0;
        uint8_t raw[sizeof v] = {};
        for (uint8_t& b : raw) b = Byte();
        std::memcpy(&v, raw, sizeof v);
        return v;
    }

  private:
    const uint8_t* data_;
    size_t size_;
    size_t pos_ = 0;
};

// True when a reply line holds a number that is not finite in the reply's form (the keywords of
// the lines the construction writes hold none of these letters).
inline bool NonFiniteText(std::u16string_view line) {
    return line.find(u"INF") != std::u16string_view::npos ||
           line.find(u"NAN") != std::u16string_view::npos;
}

}  // namespace fuzz_input
