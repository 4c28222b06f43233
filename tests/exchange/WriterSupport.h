// Helpers of the command writer tests: the buffered reply lines as UTF-8 texts.
#pragma once

#include <string>
#include <vector>

#include "common/TestSupport.h"
#include "exchange/JwwGaibu.h"

namespace writer_test {

// The lines in the reply buffer, in order, as UTF-8.
inline std::vector<std::string> Sent(const TJGdata& jg) {
    std::vector<std::string> lines;
    for (int32_t i = 0; i < jg.t_MemN; ++i) {
        lines.push_back(testing_support::U8(jg.t_Mem[static_cast<size_t>(i)]));
    }
    return lines;
}

}  // namespace writer_test
