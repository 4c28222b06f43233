#include "ui/DashPatterns.h"

namespace ui {

namespace {

// Dots and the gaps inside a chain are 2 units; of the host's paired types (chain 1 and 2,
// double-dot chain 1 and 2) the second has the longer dash.
constexpr double kShortDashes[] = {6, 3};
constexpr double kSpacedDashes[] = {10, 6};
constexpr double kDots[] = {2, 2};
constexpr double kChain[] = {10, 2, 2, 2};
constexpr double kLongChain[] = {16, 2, 2, 2};
constexpr double kDoubleDotChain[] = {10, 2, 2, 2, 2, 2};
constexpr double kLongDoubleDotChain[] = {16, 2, 2, 2, 2, 2};
constexpr double kLongTripleDotChain[] = {16, 2, 2, 2, 2, 2, 2, 2};
constexpr double kAuxiliary[] = {4, 2};

}  // namespace

std::span<const double> DashPattern(int32_t hostLtp) {
    switch (hostLtp) {
        case 2:   // dotted 1
        case 32:  // SXF dashed
            return kShortDashes;
        case 3:   // dotted 2
        case 33:  // SXF spaced dashed
            return kSpacedDashes;
        case 4:   // dotted 3
        case 37:  // SXF dotted
            return kDots;
        case 5:   // chain 1
        case 38:  // SXF chain
            return kChain;
        case 6:   // chain 2
        case 34:  // SXF long chain
            return kLongChain;
        case 7:   // double-dot chain 1
        case 39:  // SXF double-dot chain
            return kDoubleDotChain;
        case 8:   // double-dot chain 2
        case 35:  // SXF long double-dot chain
            return kLongDoubleDotChain;
        case 36:  // SXF long triple-dot chain
            return kLongTripleDotChain;
        case 9:  // auxiliary
            return kAuxiliary;
        default:
            return {};
    }
}

}  // namespace ui
