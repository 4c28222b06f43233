// The exchange data store: defaults, the order list and its growth, the attribute helpers and
// the colour and line-type code tables.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "WriterSupport.h"
#include "common/TestSupport.h"
#include "exchange/JwwGaibu.h"

using testing_support::U16;

namespace {

void ExpectDefaults(const TJGdata& jg) {
    writer_test::ExpectWriterDefaults(jg);
    EXPECT_EQ(jg.w_Attr, 0);
    EXPECT_FALSE(jg.w_CrvFl);
    EXPECT_FALSE(jg.w_DimFl);

    EXPECT_FALSE(jg.MojiCode);
    for (double s : jg.LGrpScale) EXPECT_EQ(s, 1.0);
    EXPECT_EQ(jg.ZumenXsize, 1189.0);
    EXPECT_EQ(jg.ZumenYsize, 841.0);
    for (int i = 1; i <= 10; ++i) {
        const auto& m = jg.Mojisyu[static_cast<size_t>(i)];
        EXPECT_EQ(m.W, 3.0);
        EXPECT_EQ(m.H, 3.0);
        EXPECT_EQ(m.D, 0.0);
        EXPECT_EQ(m.C, 2);
    }
    EXPECT_FALSE(jg.Zusun);
    EXPECT_EQ(jg.CurCol, 1);
    EXPECT_EQ(jg.CurLtp, 1);
    EXPECT_EQ(jg.CurWid, 0);
    EXPECT_EQ(jg.CurMjs, 1);
    EXPECT_TRUE(jg.CurFont.empty());
    EXPECT_FALSE(jg.WidF);
    ASSERT_EQ(jg.IPoints.size(), 100u);
    for (const auto& p : jg.IPoints) EXPECT_FALSE(p.flg);
    EXPECT_EQ(jg.IPointN, 0);
    EXPECT_EQ(jg.LGrpStat.size(), 16u);
    EXPECT_EQ(jg.LGrpName.size(), 16u);
    EXPECT_EQ(jg.LayStat.size(), 256u);
    EXPECT_EQ(jg.LayName.size(), 256u);

    EXPECT_EQ(jg.EntN, 0);
    EXPECT_TRUE(jg.EntNo.empty());
    EXPECT_EQ(jg.EntLineN, 0);
    EXPECT_TRUE(jg.EntLine.empty());
    EXPECT_EQ(jg.EntSunLine.att.Col, 1);
    EXPECT_EQ(jg.EntSunLine.att.Ltp, 1);
    EXPECT_EQ(jg.EntSunLine.x2, 1.0);
    EXPECT_EQ(jg.t_MemN, 0);
    EXPECT_EQ(jg.t_Mem.Slots(), 0u);
    EXPECT_EQ(jg.t_PLineN, 0);
    EXPECT_TRUE(jg.t_PLine.empty());
}

}  // namespace

TEST(Store, DefaultsAfterCreationAndAfterDataInit) {
    TJGdata jg;
    {
        SCOPED_TRACE("created");
        ExpectDefaults(jg);
    }
    jg.w_FlgCol = false;
    jg.w_Font = u"x";
    jg.LGrpScale[3] = 50;
    jg.Mojisyu[4].C = 9;
    jg.CurFont = u"Arial";
    jg.IPoints[1].flg = true;
    jg.LayName.clear();
    jg.SetEntNo(kEntLine, 0);
    jg.SendMem(u"x");
    jg.S_PLineSet(0, 0, 1, 1);
    jg.DataInit();
    {
        SCOPED_TRACE("after DataInit");
        ExpectDefaults(jg);
    }
}

TEST(Store, OrderListGrowsInBlocksOfThousand) {
    TJGdata jg;
    jg.SetEntNo(kEntLine, 0);
    jg.SetEntNo(kEntCircle, 0);
    jg.SetEntNo(kEntLine, 1);
    EXPECT_EQ(jg.EntN, 3);
    EXPECT_EQ(jg.EntNo.size(), 1000u);
    EXPECT_EQ(jg.EntNo[1].yn, kEntCircle);
    EXPECT_EQ(jg.EntNo[2].yn, kEntLine);
    EXPECT_EQ(jg.EntNo[2].no, 1);

    for (int32_t i = 3; i < 1000; ++i) jg.SetEntNo(kEntArc, i);
    EXPECT_EQ(jg.EntN, 1000);
    EXPECT_EQ(jg.EntNo.size(), 1000u);
    jg.SetEntNo(kEntSldG, 7);
    EXPECT_EQ(jg.EntN, 1001);
    EXPECT_EQ(jg.EntNo.size(), 2000u);
    EXPECT_EQ(jg.EntNo[999].no, 999);
    EXPECT_EQ(jg.EntNo[1000].yn, kEntSldG);
    EXPECT_EQ(jg.EntNo[1000].no, 7);
    EXPECT_EQ(jg.EntNo[0].yn, kEntLine) << "growing keeps the earlier entries";
}

TEST(Store, EntityAttributesFromTheWorkingAttributes) {
    TJGdata jg;
    jg.w_IPNo = 3;
    jg.w_LGrp = 4;
    jg.w_Lay = 15;
    jg.w_Col = 102;
    jg.w_Ltp = 5;
    jg.w_Wid = 7;
    jg.w_Attr = 16;
    TJwwEntAttr at;
    jg.SetEntAttr(at);
    EXPECT_EQ(at.IPNo, 3);
    EXPECT_EQ(at.LGrp, 4);
    EXPECT_EQ(at.Lay, 15);
    EXPECT_EQ(at.Col, 102);
    EXPECT_EQ(at.Ltp, 5);
    EXPECT_EQ(at.Wid, 7);
    EXPECT_EQ(at.Attr, 16);

    TJwwEntAttr copy;
    TJGdata::CopyEntAttr(copy, at);
    EXPECT_EQ(copy.IPNo, 3);
    EXPECT_EQ(copy.Lay, 15);
    EXPECT_EQ(copy.Attr, 16);
}

TEST(Store, ColourAndLineTypeCodes) {
    TJGdata jg;
    jg.CurCol = 6;
    jg.CurLtp = 3;
    struct Case {
        int32_t position;
        int32_t colour;
        int32_t lineType;
    };
    const Case cases[] = {
        {-5, 6, 3},    {0, 6, 3},     {1, 1, 1},     {9, 9, 9},       {10, 101, 11},
        {18, 109, 19}, {19, 110, 31}, {25, 116, 37}, {265, 356, 277},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.position);
        EXPECT_EQ(jg.GetColCode(c.position), c.colour);
        EXPECT_EQ(jg.GetLtpCode(c.position), c.lineType);
    }
    // Line type code 10 is never produced.
    for (int32_t a = -2; a <= 40; ++a) EXPECT_NE(jg.GetLtpCode(a), 10) << a;
}

TEST(Store, DisplayColours) {
    struct Case {
        int32_t code;
        int32_t r, g, b;
    };
    const Case cases[] = {
        {1, 0, 192, 192},     {2, 0, 0, 0},       {3, 0, 192, 0},      {4, 192, 192, 0},
        {5, 192, 0, 192},     {6, 0, 0, 255},     {7, 0, 128, 128},    {8, 255, 0, 128},
        {9, 255, 128, 255},   {101, 0, 0, 0},     {102, 255, 0, 0},    {103, 0, 255, 0},
        {104, 0, 0, 255},     {105, 255, 255, 0}, {106, 255, 0, 255},  {107, 0, 255, 255},
        {108, 0, 0, 0},       {109, 192, 0, 128}, {110, 192, 128, 64}, {111, 255, 128, 0},
        {112, 128, 192, 128}, {113, 0, 128, 255}, {114, 128, 64, 255}, {115, 192, 192, 192},
        {116, 128, 128, 128}, {0, 0, 0, 0},       {10, 0, 0, 0},       {100, 0, 0, 0},
        {117, 0, 0, 0},       {-1, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(TJGdata::GetColorDisp(c.code), c.r + 256 * c.g + 65536 * c.b);
    }
}

TEST(Store, KindTableNamesEveryArrayOnceInCodeOrder) {
    TJGdata jg;
    // Give every kind a different count, then check that the table hands out each count with
    // its own array, in code order.
    std::vector<int32_t> codes;
    std::vector<const void*> arrays;
    ForEachEntKind(jg, [&](auto kind, auto& arr, int32_t& count) {
        count = kind() * 10;
        arr.resize(static_cast<size_t>(count));
    });
    ForEachEntKind(std::as_const(jg), [&](auto kind, const auto& arr, int32_t count) {
        codes.push_back(kind());
        arrays.push_back(&arr);
        EXPECT_EQ(count, kind() * 10);
        EXPECT_EQ(arr.size(), static_cast<size_t>(kind() * 10));
    });
    EXPECT_EQ(codes, (std::vector<int32_t>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}));
    EXPECT_EQ(jg.EntLineN, 10);
    EXPECT_EQ(jg.EntSldCN, 120);
    EXPECT_EQ(jg.EntSldEN, 130);
    EXPECT_EQ(jg.EntSldGN, 150);
    EXPECT_EQ(arrays[12], static_cast<const void*>(&jg.EntSldE));
    std::sort(arrays.begin(), arrays.end());
    EXPECT_EQ(std::unique(arrays.begin(), arrays.end()), arrays.end()) << "fifteen arrays";

    jg.DataInit();
    ForEachEntKind(jg, [](auto, const auto& arr, int32_t count) {
        EXPECT_EQ(count, 0);
        EXPECT_TRUE(arr.empty());
    });
}

TEST(Store, VisitEntityFindsOnlyStoredEntities) {
    TJGdata jg;
    jg.A_Circle(1, 2, 3);
    jg.A_SolidD(0, 0, 5, 1, 0, 0, 90, 0);
    struct Case {
        TJwwEntNo entry;
        int32_t kind;  // 0: nothing visited
    };
    const Case cases[] = {
        {{kEntCircle, 0}, kEntCircle},
        {{kEntSldE, 0}, kEntSldE},
        {{kEntCircle, 1}, 0},
        {{kEntCircle, -1}, 0},
        {{kEntSldC, 0}, 0},
        {{0, 0}, 0},
        {{16, 0}, 0},
    };
    for (const Case& c : cases) {
        int32_t visited = 0;
        const bool found =
            VisitEntity(jg, c.entry, [&](auto kind, const auto&) { visited = kind(); });
        EXPECT_EQ(found, c.kind != 0) << c.entry.yn << ":" << c.entry.no;
        EXPECT_EQ(visited, c.kind) << c.entry.yn << ":" << c.entry.no;
    }
}
