// The indicated-point slots of a clicked path, as the exchange store holds them: points 1..n set
// from the path, slot 0 and the rest unset.
#pragma once

#include <utility>
#include <vector>

#include "exchange/JwwGaibu.h"
#include "util/Point.h"

namespace testing_support {

using Path = std::vector<std::pair<double, double>>;

inline std::vector<TJwwIndPoint> Points(const Path& path) {
    std::vector<TJwwIndPoint> pts(100);
    for (size_t i = 0; i < path.size(); ++i) {
        pts[i + 1].flg = true;
        pts[i + 1].x = path[i].first;
        pts[i + 1].y = path[i].second;
    }
    return pts;
}

// The same from points.
inline std::vector<TJwwIndPoint> SlotsOf(const std::vector<TPoint>& path) {
    std::vector<TJwwIndPoint> pts(100);
    for (size_t i = 0; i < path.size() && i + 1 < pts.size(); ++i) {
        pts[i + 1].flg = true;
        pts[i + 1].x = path[i].x;
        pts[i + 1].y = path[i].y;
    }
    return pts;
}

}  // namespace testing_support
