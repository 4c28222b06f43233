// The points a drafter clicked, as the construction takes them (multiline/MultiLineGeometry.h):
// the indicated points of the store's slots, the consecutive set ones from slot 1 (slot 0 is
// unused; the first slot not set ends them). O(slots).
#pragma once

#include <cstddef>
#include <vector>

#include "exchange/JwwGaibu.h"
#include "util/Point.h"

inline std::vector<TPoint> IndicatedPoints(const TJwwIndPoint* slots, size_t count) {
    std::vector<TPoint> points;
    if (slots == nullptr) return points;
    for (size_t i = 1; i < count && slots[i].flg; ++i) points.push_back({slots[i].x, slots[i].y});
    return points;
}

inline std::vector<TPoint> IndicatedPoints(const std::vector<TJwwIndPoint>& slots) {
    return IndicatedPoints(slots.data(), slots.size());
}
