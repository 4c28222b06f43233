// The one table of dash patterns that every picture of a line uses.
#include <gtest/gtest.h>

#include <vector>

#include "ui/DashPatterns.h"

namespace {

std::vector<double> Of(int ltp) {
    const auto d = ui::DashPattern(ltp);
    return {d.begin(), d.end()};
}

TEST(DashPatterns, EachHostLineTypeHasItsPattern) {
    EXPECT_EQ(Of(2), (std::vector<double>{6, 3}));
    EXPECT_EQ(Of(3), (std::vector<double>{10, 6}));
    EXPECT_EQ(Of(4), (std::vector<double>{2, 2}));
    EXPECT_EQ(Of(5), (std::vector<double>{10, 2, 2, 2}));
    EXPECT_EQ(Of(6), (std::vector<double>{16, 2, 2, 2}));
    EXPECT_EQ(Of(7), (std::vector<double>{10, 2, 2, 2, 2, 2}));
    EXPECT_EQ(Of(8), (std::vector<double>{16, 2, 2, 2, 2, 2}));
    EXPECT_EQ(Of(9), (std::vector<double>{4, 2}));
    EXPECT_EQ(Of(36), (std::vector<double>{16, 2, 2, 2, 2, 2, 2, 2}));
}

TEST(DashPatterns, SxfTypesShareThePatternOfTheirHostCounterpart) {
    const std::pair<int, int> same[] = {{32, 2}, {33, 3}, {37, 4}, {38, 5},
                                        {34, 6}, {39, 7}, {35, 8}};
    for (const auto& [sxf, host] : same) EXPECT_EQ(Of(sxf), Of(host)) << sxf;
}

TEST(DashPatterns, SolidAndUnpatternedCodesHaveNone) {
    for (int ltp : {-1, 0, 1, 10, 11, 15, 19, 31, 40, 62, 1000})
        EXPECT_TRUE(Of(ltp).empty()) << ltp;
}

TEST(DashPatterns, EveryPatternHasPairsOfPositiveLengths) {
    for (int ltp = 0; ltp <= 64; ++ltp) {
        const auto d = Of(ltp);
        EXPECT_EQ(d.size() % 2, 0u) << ltp;
        for (double v : d) EXPECT_GT(v, 0) << ltp;
    }
}

}  // namespace
