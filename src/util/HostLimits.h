// The host's fixed numbers: the exchange store, the construction, the snapshot and the settings
// window all count with them.
#pragma once

#include <cstddef>
#include <cstdint>

// Layer groups, and the layers of each group, numbered from 0 (written as one hexadecimal digit).
inline constexpr int32_t kLayerGroups = 16;
inline constexpr int32_t kLayers = 16;

// The indicated points: slots 0 to 99 of the store, the host numbers them from 1.
inline constexpr int32_t kIPointSlots = 100;
inline constexpr int32_t kLastIPoint = kIPointSlots - 1;

// The base path through points 1 to 99 has at most this many segments.
inline constexpr int32_t kMaxBaseSegments = kLastIPoint - 1;

// The widest line width the host takes.
inline constexpr int32_t kMaxLineWidth = 30000;

// The colour values an "hrgb" line keeps: the first 356.
inline constexpr int32_t kRgbValues = 356;

// The store's growth rule, shared by every entity array and the reply's line slots: when a count
// n reaches n mod 1000 = 1, the array's length becomes n + 999 (room up to the next thousand).
inline constexpr size_t kGrowthStep = 1000;
constexpr bool StartsGrowthStep(size_t n) { return n % kGrowthStep == 1; }
constexpr size_t GrownLength(size_t n) { return n + kGrowthStep - 1; }
