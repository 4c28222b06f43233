// Helpers of the command writer tests: the buffered reply lines as UTF-8 texts.
#pragma once

#include <gtest/gtest.h>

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

// The writer's state as the store is created with it and as S_Init resets it.
inline void ExpectWriterDefaults(const TJGdata& jg) {
    for (bool flag : {jg.w_FlgLGrp, jg.w_FlgLay, jg.w_FlgCol, jg.w_FlgLtp, jg.w_FlgWid, jg.w_FlgMjs,
                      jg.w_FlgMbs, jg.w_FlgFont, jg.w_FlgPCol, jg.w_FlgSCol}) {
        EXPECT_TRUE(flag);
    }
    EXPECT_EQ(jg.w_LGrp, 0);
    EXPECT_EQ(jg.w_Lay, 0);
    EXPECT_EQ(jg.w_Col, 1);
    EXPECT_EQ(jg.w_Ltp, 1);
    EXPECT_EQ(jg.w_Wid, 0);
    EXPECT_EQ(jg.w_Mjs, 1);
    EXPECT_EQ(jg.w_MjsW, 2.0);
    EXPECT_EQ(jg.w_MjsH, 2.0);
    EXPECT_EQ(jg.w_MjsD, 0.0);
    EXPECT_EQ(jg.w_MjsC, 1);
    EXPECT_EQ(jg.w_Mbs, 0);
    EXPECT_EQ(jg.w_Font, testing_support::U16("<ＭＳ ゴシック>"));
    EXPECT_EQ(jg.w_PtCol, 1);
    EXPECT_EQ(jg.w_SlCol, 0);
}

}  // namespace writer_test
