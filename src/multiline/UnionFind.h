// Disjoint sets over the indices 0 .. n-1 with path halving; each set is named by its smallest
// index. Used to group path ends that meet.
#pragma once

#include <algorithm>
#include <cstddef>
#include <numeric>
#include <vector>

class UnionFind {
  public:
    UnionFind() = default;
    explicit UnionFind(size_t n) : parent_(n) { std::iota(parent_.begin(), parent_.end(), 0); }
    size_t Find(size_t k) {
        while (parent_[k] != k) {
            parent_[k] = parent_[parent_[k]];
            k = parent_[k];
        }
        return k;
    }
    void Join(size_t a, size_t b) {
        a = Find(a);
        b = Find(b);
        if (a != b) parent_[std::max(a, b)] = std::min(a, b);
    }

  private:
    std::vector<size_t> parent_;
};
