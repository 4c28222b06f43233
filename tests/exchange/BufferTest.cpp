// The reply buffer, its growth, the writer's reset and the free-standing comment and area lines.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "WriterSupport.h"
#include "common/TestSupport.h"
#include "exchange/JwwGaibu.h"

using testing_support::U16;
using writer_test::Sent;

// t_MemN counts the lines and Slots() the places allocated for them. SendMem adds a block of 1000
// when the present places are full, and earlier lines must keep their index and text across that
// growth.
TEST(ReplyBuffer, KeepsLinesInOrderAndGrowsInBlocksOfThousand) {
    TJGdata jg;
    EXPECT_EQ(jg.t_MemN, 0);
    EXPECT_EQ(jg.t_Mem.Slots(), 0u);

    jg.SendMem(u"first");
    EXPECT_EQ(jg.t_MemN, 1);
    EXPECT_EQ(jg.t_Mem.Slots(), 1000u);

    // i is the line's position counted from 1, so the last one ends in 1000 % 10 = 0 and sits at
    // index 999 as x0.
    for (int i = 2; i <= 1000; ++i)
        jg.SendMem(u"x" + std::u16string(1, static_cast<char16_t>(u'0' + i % 10)));
    EXPECT_EQ(jg.t_MemN, 1000);
    EXPECT_EQ(jg.t_Mem.Slots(), 1000u) << "the 1000th line fits without growth";

    jg.SendMem(u"line 1001");
    EXPECT_EQ(jg.t_MemN, 1001);
    EXPECT_EQ(jg.t_Mem.Slots(), 2000u) << "the 1001st line grows the buffer to 2000";
    EXPECT_EQ(jg.t_Mem[0], u"first");
    EXPECT_EQ(jg.t_Mem[999], u"x0");
    EXPECT_EQ(jg.t_Mem[1000], u"line 1001");
}

TEST(ReplyBuffer, StopDiscardsLinesAndReleasesStorage) {
    TJGdata jg;
    for (int i = 0; i < 1500; ++i) jg.SendMem(u"a");
    jg.StopJwwGaibu();
    EXPECT_EQ(jg.t_MemN, 0);
    EXPECT_EQ(jg.t_Mem.Slots(), 0u);
    // Clearing the lines could leave capacity behind; zero here shows that the storage itself was
    // given back.
    EXPECT_EQ(jg.t_Mem.SlotCapacity(), 0u);

    // The buffer starts over from the first line.
    jg.SendMem(u"again");
    EXPECT_EQ(jg.t_Mem.Slots(), 1000u);
    EXPECT_EQ(Sent(jg), std::vector<std::string>{"again"});
}

TEST(ReplyBuffer, CommentAndAreaLines) {
    TJGdata jg;
    jg.S_Comment(u"abc");
    jg.S_Comment(u"");
    jg.S_Comment(U16("ａ b \"q"));
    jg.AreaX2 = 420;
    jg.AreaY2 = 297;
    jg.S_Area();
    jg.AreaX1 = -1.5;
    jg.AreaY1 = 0.25;
    // Large values go out with a capital E and no plus sign, and 1/3 is cut to 15 significant
    // digits.
    jg.AreaX2 = 1e20;
    jg.AreaY2 = 1.0 / 3.0;
    jg.S_Area();
    EXPECT_EQ(Sent(jg), (std::vector<std::string>{
                            "h#abc",
                            "h#",
                            "h#ａ b \"q",
                            "hn 0 0 420 297",
                            "hn -1.5 0.25 1E20 0.333333333333333",
                        }));
}

TEST(WriterReset, RestoresLastSentValuesAndForceFlagsOnly) {
    TJGdata jg;
    // The flags have to be off beforehand, or the check could not tell whether S_Init turns them
    // on again.
    jg.w_FlgLGrp = jg.w_FlgLay = jg.w_FlgCol = jg.w_FlgLtp = jg.w_FlgWid = false;
    jg.w_FlgMjs = jg.w_FlgMbs = jg.w_FlgFont = jg.w_FlgPCol = jg.w_FlgSCol = false;
    jg.w_LGrp = 5;
    jg.w_Lay = 6;
    jg.w_Col = 7;
    jg.w_Ltp = 8;
    jg.w_Wid = 9;
    jg.w_Mjs = 0;
    jg.w_MjsW = 7.5;
    jg.w_MjsH = 8.5;
    jg.w_MjsD = 1.5;
    jg.w_MjsC = 4;
    jg.w_Mbs = 3;
    jg.w_Font = u"Arial";
    jg.w_PtCol = 6;
    jg.w_SlCol = 255;
    // Not part of the writer's state: must survive the reset.
    jg.w_IPNo = 4;
    jg.w_Attr = 16;
    jg.w_CrvNo = 2;
    jg.w_CrvFl = true;
    jg.w_DimFl = true;
    jg.CurCol = 9;
    jg.SendMem(u"kept");
    // Queues one entry without writing a line. S_Init must neither send nor drop it, so t_PLineN
    // stays 1 and the output holds just the kept line.
    jg.S_PLineSet(0, 0, 1, 1);

    jg.S_Init();

    writer_test::ExpectWriterDefaults(jg);

    EXPECT_EQ(jg.w_IPNo, 4);
    EXPECT_EQ(jg.w_Attr, 16);
    EXPECT_EQ(jg.w_CrvNo, 2);
    EXPECT_TRUE(jg.w_CrvFl);
    EXPECT_TRUE(jg.w_DimFl);
    EXPECT_EQ(jg.CurCol, 9);
    EXPECT_EQ(Sent(jg), std::vector<std::string>{"kept"});
    EXPECT_EQ(jg.t_PLineN, 1);
}
