// In-memory appending: the setters, every appender's rejection boundary and adjustments, the
// records they add, and the second form's attributes.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "WriterSupport.h"
#include "common/TestSupport.h"
#include "exchange/EntityText.h"
#include "exchange/JwwGaibu.h"

using entity_text::DescribeEntity;
using testing_support::U16;
using writer_test::Sent;

namespace {

// What the store holds after one call: the kind recorded in EntNo (0 when nothing was added)
// and the added record described as text.
struct Added {
    int32_t kind = 0;
    std::string record;
};

Added AddOne(TJGdata& jg, const std::function<void(TJGdata&)>& call) {
    const int32_t before = jg.EntN;
    call(jg);
    if (jg.EntN == before) return {};
    EXPECT_EQ(jg.EntN, before + 1) << "one entity per call";
    const TJwwEntNo e = jg.EntNo[static_cast<size_t>(jg.EntN) - 1];
    return {e.yn, DescribeEntity(jg, e)};
}

struct AppendCase {
    const char* name;
    std::function<void(TJGdata&)> call;
    int32_t kind;        // 0: rejected
    const char* record;  // the record added; nullptr: not checked
};

void RunCases(const std::vector<AppendCase>& cases) {
    for (const AppendCase& c : cases) {
        SCOPED_TRACE(c.name);
        TJGdata jg;
        const Added a = AddOne(jg, c.call);
        EXPECT_EQ(a.kind, c.kind);
        if (c.record != nullptr) {
            EXPECT_EQ(a.record, c.record);
        }
        // A rejected call changes nothing at all.
        if (c.kind == 0) {
            int32_t total = 0;
            ForEachEntKind(jg, [&](auto, const auto& arr, int32_t count) {
                total += count + static_cast<int32_t>(arr.size());
            });
            EXPECT_EQ(total, 0);
            EXPECT_TRUE(jg.EntNo.empty());
        }
    }
}

}  // namespace

TEST(AppendSetters, WorkingAttributesAndDisplayColours) {
    struct SetterCase {
        const char* name;
        std::function<void(TJGdata&)> call;
        std::function<int32_t(const TJGdata&)> field;
        int32_t expected;
    };
    auto wCol = [](const TJGdata& g) { return g.w_Col; };
    auto aCol = [](const TJGdata& g) { return g.aCol; };
    auto wWid = [](const TJGdata& g) { return g.w_Wid; };
    auto wAttr = [](const TJGdata& g) { return g.w_Attr; };
    auto wSlCol = [](const TJGdata& g) { return g.w_SlCol; };
    auto aSCol = [](const TJGdata& g) { return g.aSCol; };
    auto wMbs = [](const TJGdata& g) { return g.w_Mbs; };
    auto wLtp = [](const TJGdata& g) { return g.w_Ltp; };
    auto wPtCol = [](const TJGdata& g) { return g.w_PtCol; };
    const int32_t grey = 128 + 256 * 128 + 65536 * 128;
    const std::vector<SetterCase> cases = {
        {"A_LGrp unchecked", [](TJGdata& g) { g.A_LGrp(-3); },
         [](const TJGdata& g) { return g.w_LGrp; }, -3},
        {"A_Lay unchecked", [](TJGdata& g) { g.A_Lay(99); },
         [](const TJGdata& g) { return g.w_Lay; }, 99},
        {"A_Col(25, 1): colour 116", [](TJGdata& g) { g.A_Col(25, 1); }, wCol, 116},
        {"A_Col(25, 1): grey display", [](TJGdata& g) { g.A_Col(25, 1); }, aCol, grey},
        {"A_Col(0, 1): current colour", [](TJGdata& g) { g.A_Col(0, 1); }, wCol, 7},
        {"A_Col(25, 0): unmapped", [](TJGdata& g) { g.A_Col(25, 0); }, wCol, 25},
        {"A_Ltp(19, 1)", [](TJGdata& g) { g.A_Ltp(19, 1); }, wLtp, 31},
        {"A_Ltp(0, 1): current line type", [](TJGdata& g) { g.A_Ltp(0, 1); }, wLtp, 4},
        {"A_Wid(-1): current width", [](TJGdata& g) { g.A_Wid(-1); }, wWid, 6},
        {"A_Wid(30000)", [](TJGdata& g) { g.A_Wid(30000); }, wWid, 30000},
        {"A_Wid(30001)", [](TJGdata& g) { g.A_Wid(30001); }, wWid, 0},
        {"A_Wid(-2)", [](TJGdata& g) { g.A_Wid(-2); }, wWid, 0},
        {"A_Mbs(8)", [](TJGdata& g) { g.A_Mbs(8); }, wMbs, 8},
        {"A_Mbs(9)", [](TJGdata& g) { g.A_Mbs(9); }, wMbs, 0},
        {"A_Mbs(-1)", [](TJGdata& g) { g.A_Mbs(-1); }, wMbs, 0},
        {"A_PCol(10, 1)", [](TJGdata& g) { g.A_PCol(10, 1); }, wPtCol, 101},
        {"A_PCol(3, 0) display", [](TJGdata& g) { g.A_PCol(3, 0); }, aCol, 192 * 256},
        {"A_SCol(-1)", [](TJGdata& g) { g.A_SCol(-1); }, wSlCol, 0},
        {"A_SCol(-1) display", [](TJGdata& g) { g.A_SCol(-1); }, aSCol, 0},
        {"A_SCol(16777215)", [](TJGdata& g) { g.A_SCol(16777215); }, aSCol, 16777215},
        {"A_SCol(16777216)", [](TJGdata& g) { g.A_SCol(16777216); }, wSlCol, 0},
        {"A_SColRGB(255, 0, 300)", [](TJGdata& g) { g.A_SColRGB(255, 0, 300); }, wSlCol, 255},
        {"A_SColRGB(255, 0, 300) display", [](TJGdata& g) { g.A_SColRGB(255, 0, 300); }, aSCol,
         255},
        {"A_SColRGB(-1, 255, 1)", [](TJGdata& g) { g.A_SColRGB(-1, 255, 1); }, wSlCol,
         255 * 256 + 65536},
        {"A_SCol leaves the line colour", [](TJGdata& g) { g.A_SCol(255); }, wCol, 1},
        {"A_Attr(24): z5 wins over z4", [](TJGdata& g) { g.A_Attr(24); }, wAttr, 16},
        {"A_Attr(8)", [](TJGdata& g) { g.A_Attr(8); }, wAttr, 8},
        {"A_Attr(63)", [](TJGdata& g) { g.A_Attr(63); }, wAttr, 23},
        {"A_Attr(32): other bits dropped", [](TJGdata& g) { g.A_Attr(32); }, wAttr, 0},
    };
    for (const SetterCase& c : cases) {
        SCOPED_TRACE(c.name);
        TJGdata jg;
        jg.CurCol = 7;
        jg.CurLtp = 4;
        jg.CurWid = 6;
        c.call(jg);
        EXPECT_EQ(c.field(jg), c.expected);
    }
}

TEST(AppendSetters, TextSizeAndFont) {
    TJGdata jg;
    jg.CurMjs = 0;
    jg.CurMjsW = 4, jg.CurMjsH = 5, jg.CurMjsD = 1, jg.CurMjsC = 6;
    jg.CurFont = u"Arial";

    jg.A_Mjs(11, 9, 9, 9, 9, 0);  // out of range: the current free size
    EXPECT_EQ(jg.w_Mjs, 0);
    EXPECT_EQ(jg.w_MjsW, 4);
    EXPECT_EQ(jg.w_MjsH, 5);
    EXPECT_EQ(jg.w_MjsD, 1);
    EXPECT_EQ(jg.w_MjsC, 6);
    EXPECT_EQ(jg.aCol, TJGdata::GetColorDisp(6));

    jg.A_Mjs(3, 2.5, 3.5, 0.5, 10, 1);  // colour mapped; sizes taken even for a preset kind
    EXPECT_EQ(jg.w_Mjs, 3);
    EXPECT_EQ(jg.w_MjsW, 2.5);
    EXPECT_EQ(jg.w_MjsC, 101);

    jg.A_Font(u"");
    EXPECT_EQ(jg.w_Font, u"Arial");
    jg.A_Font(u"Meiryo");
    EXPECT_EQ(jg.w_Font, u"Meiryo");
    jg.A_Font(u"<>");
    EXPECT_EQ(jg.w_Font, u"Arial");
}

TEST(AppendSetters, ASetterIsWhatTheWriterRegardsAsSent) {
    TJGdata jg;
    jg.S_Init();
    jg.S_Col(5, 0);
    jg.A_Col(7, 0);
    jg.S_Col(7, 0);  // the writer takes colour 7 as sent
    jg.S_Col(5, 0);
    jg.S_LGrp(2);
    jg.A_LGrp(4);
    jg.S_LGrp(4);
    EXPECT_EQ(Sent(jg), (std::vector<std::string>{"lc5", "lc5", "lg2"}));

    TJGdata forced;
    forced.S_Init();
    forced.A_Col(5, 0);
    forced.S_Col(5, 0);  // the force flag still writes it
    EXPECT_EQ(Sent(forced), (std::vector<std::string>{"lc5"}));
}

TEST(Append, RejectionBoundariesOfLinesCirclesArcsPointsMarks) {
    RunCases({
        {"line of zero length", [](TJGdata& g) { g.A_Line(0, 0, 0, 0); }, 0, nullptr},
        {"line 5e-11 long", [](TJGdata& g) { g.A_Line(1, 1, 1 + 5e-11, 1); }, 0, nullptr},
        {"line 1e-10 along x", [](TJGdata& g) { g.A_Line(0, 0, 1e-10, 0); }, kEntLine, nullptr},
        {"line 2e-10 along y", [](TJGdata& g) { g.A_Line(0, 0, 0, -2e-10); }, kEntLine, nullptr},
        {"line", [](TJGdata& g) { g.A_Line(0, 0, 3, 4); }, kEntLine,
         "line[0] att=0,0,0,1,1,0,0 crv=0 0,0 3,4"},
        {"circle of radius 1e-10", [](TJGdata& g) { g.A_Circle(0, 0, 1e-10); }, 0, nullptr},
        {"circle of negative radius", [](TJGdata& g) { g.A_Circle(0, 0, -5); }, 0, nullptr},
        {"circle of radius 2e-10", [](TJGdata& g) { g.A_Circle(1, 2, 2e-10); }, kEntCircle,
         "circle[0] att=0,0,0,1,1,0,0 c=1,2 r=2e-10"},
        {"arc of radius 1e-10", [](TJGdata& g) { g.A_Arc(0, 0, 1e-10, 0, 90, 1, 0); }, 0, nullptr},
        {"arc with shape ratio 0 becomes circular",
         [](TJGdata& g) { g.A_Arc(0, 0, 5, 0, 90, 0, 0); }, kEntArc,
         "arc[0] att=0,0,0,1,1,0,0 c=0,0 r=5 sa=0 ea=90 he=1 ka=0"},
        {"arc with shape ratio 1e-10", [](TJGdata& g) { g.A_Arc(0, 0, 5, 0, 90, 1e-10, 3); },
         kEntArc, "arc[0] att=0,0,0,1,1,0,0 c=0,0 r=5 sa=0 ea=90 he=1 ka=3"},
        {"arc with shape ratio -1 kept", [](TJGdata& g) { g.A_Arc(0, 0, 5, 10, 20, -1, 3); },
         kEntArc, "arc[0] att=0,0,0,1,1,0,0 c=0,0 r=5 sa=10 ea=20 he=-1 ka=3"},
        {"point takes the point colour",
         [](TJGdata& g) {
             g.A_PCol(4, 0);
             g.A_Ten(1, 2);
         },
         kEntPnt, "pnt[0] att=0,0,0,4,1,0,0 p=1,2"},
        {"mark code 12 becomes -3, factor 0 becomes 1",
         [](TJGdata& g) { g.A_Mark(1, 2, 0, 45, 12); }, kEntMark,
         "mark[0] att=0,0,0,1,1,0,0 p=1,2 bai=1 ang=45 cod=-3"},
        {"mark code -8 becomes -3, factor 1e-10 becomes 1",
         [](TJGdata& g) { g.A_Mark(1, 2, 1e-10, 0, -8); }, kEntMark,
         "mark[0] att=0,0,0,1,1,0,0 p=1,2 bai=1 ang=0 cod=-3"},
        {"mark codes -7 and 11 and factor -2 kept", [](TJGdata& g) { g.A_Mark(1, 2, -2, 0, -7); },
         kEntMark, "mark[0] att=0,0,0,1,1,0,0 p=1,2 bai=-2 ang=0 cod=-7"},
        {"mark code 11", [](TJGdata& g) { g.A_Mark(1, 2, 2, 0, 11); }, kEntMark,
         "mark[0] att=0,0,0,1,1,0,0 p=1,2 bai=2 ang=0 cod=11"},
    });
}

TEST(Append, RejectionBoundariesOfTextsAndDimensions) {
    RunCases({
        {"text without extent", [](TJGdata& g) { g.A_Text(0, 0, 0, 0, 0, u"A"); }, 0, nullptr},
        {"text vector (1e-10, -1e-10)", [](TJGdata& g) { g.A_Text(0, 0, 0, 1e-10, -1e-10, u"A"); },
         0, nullptr},
        {"text vector (0, 2e-10)", [](TJGdata& g) { g.A_Text(0, 0, 0, 0, 2e-10, u"A"); }, kEntText,
         nullptr},
        {"text of blanks and ideographic spaces",
         [](TJGdata& g) { g.A_Text(0, 0, 0, 1, 0, U16(" 　 ")); }, 0, nullptr},
        {"text of line breaks only", [](TJGdata& g) { g.A_Text(0, 0, 0, 1, 0, u"\r\n\t"); }, 0,
         nullptr},
        {"text kind 10 becomes 0", [](TJGdata& g) { g.A_Text(10, 1, 2, 1, 0, u" A "); }, kEntText,
         "text[0] att=0,0,0,2,1,0,0 no=0 cc=0 cn=1 m=3,3,0 p=1,2 v=1,0 fo=\"<ＭＳ ゴシック>\" "
         "st=\" A \""},
        {"text kind -1 becomes 0", [](TJGdata& g) { g.A_Text(-1, 0, 0, 1, 0, u"A"); }, kEntText,
         nullptr},
        {"text kind 9 kept", [](TJGdata& g) { g.A_Text(9, 0, 0, 1, 0, u"A"); }, kEntText,
         "text[0] att=0,0,0,2,1,0,0 no=9 cc=0 cn=1 m=3,3,0 p=0,0 v=1,0 fo=\"<ＭＳ ゴシック>\" "
         "st=\"A\""},
        {"dimension on a point", [](TJGdata& g) { g.A_Dim(1, 1, 1, 1, 0, 0, 1, 0, u""); }, 0,
         nullptr},
        {"dimension text without extent",
         [](TJGdata& g) { g.A_Dim(0, 0, 3, 4, 0, 0, 0, 1e-10, u"x"); }, 0, nullptr},
        {"dimension with an empty text gets the length",
         [](TJGdata& g) { g.A_Dim(0, 0, 3, 4, 1, 2, 1, 0, u""); }, kEntDim,
         "dim[0] att=0,0,0,1,1,0,0 lin=[att=0,0,0,1,1,0,0 crv=0 0,0 3,4] txt=[att=0,0,0,2,1,0,0 "
         "no=2 cc=0 cn=1 m=3,3,0 p=1,2 v=1,0 fo=\"<ＭＳ ゴシック>\" st=\"5\"]"},
        {"dimension text of blanks gets the length, rounded to 1e-10",
         [](TJGdata& g) { g.A_Dim(0, 0, 1, 1, 1, 2, 1, 0, u"  "); }, kEntDim, nullptr},
        {"dimension keeps its text", [](TJGdata& g) { g.A_Dim(0, 0, 3, 4, 1, 2, 1, 0, u"ab"); },
         kEntDim, nullptr},
    });
    TJGdata jg;
    jg.A_Dim(0, 0, 1, 1, 1, 2, 1, 0, u"  ");
    EXPECT_EQ(jg.EntDim[0].txt.st, u"1.4142135624");
}

TEST(Append, RejectionBoundariesOfSolids) {
    RunCases({
        {"two-point solid on one point", [](TJGdata& g) { g.A_Solid2(0, 0, 5e-11, 0); }, 0,
         nullptr},
        {"two-point solid 1e-10 apart", [](TJGdata& g) { g.A_Solid2(0, 0, 0, 1e-10); }, kEntSld2,
         nullptr},
        {"solids take the solid colour value",
         [](TJGdata& g) {
             g.A_SCol(255);
             g.A_Col(10, 0);
             g.A_Solid2(0, 0, 1, 1);
         },
         kEntSld2, "sld2[0] att=0,0,0,10,1,0,0 color=255 0,0 1,1"},
        {"triangle: P1 = P2", [](TJGdata& g) { g.A_Solid3(0, 0, 0, 0, 1, 1); }, 0, nullptr},
        {"triangle: P1 = P3", [](TJGdata& g) { g.A_Solid3(0, 0, 1, 1, 0, 0); }, 0, nullptr},
        {"triangle: P2 = P3", [](TJGdata& g) { g.A_Solid3(0, 0, 1, 1, 1, 1); }, 0, nullptr},
        {"triangle on a line", [](TJGdata& g) { g.A_Solid3(0, 0, 1, 0, 2, 0); }, kEntSld3,
         "sld3[0] att=0,0,0,1,1,0,0 color=0 0,0 1,0 2,0"},
        {"quadrilateral: P1 = P2, a triangle P1 P3 P4",
         [](TJGdata& g) { g.A_Solid4(0, 0, 0, 0, 10, 0, 10, 10); }, kEntSld3,
         "sld3[0] att=0,0,0,1,1,0,0 color=0 0,0 10,0 10,10"},
        {"quadrilateral: P3 = P1, nothing",
         [](TJGdata& g) { g.A_Solid4(0, 0, 10, 0, 0, 0, 0, 10); }, 0, nullptr},
        {"quadrilateral: P4 = P1, a triangle P1 P2 P3",
         [](TJGdata& g) { g.A_Solid4(0, 0, 10, 0, 10, 10, 0, 0); }, kEntSld3,
         "sld3[0] att=0,0,0,1,1,0,0 color=0 0,0 10,0 10,10"},
        {"quadrilateral: P3 = P2, a triangle P1 P2 P4",
         [](TJGdata& g) { g.A_Solid4(0, 0, 10, 0, 10, 0, 0, 10); }, kEntSld3,
         "sld3[0] att=0,0,0,1,1,0,0 color=0 0,0 10,0 0,10"},
        {"quadrilateral: P4 = P2, nothing",
         [](TJGdata& g) { g.A_Solid4(0, 0, 10, 0, 10, 10, 10, 0); }, 0, nullptr},
        {"quadrilateral: P4 = P3, a triangle P1 P2 P3",
         [](TJGdata& g) { g.A_Solid4(0, 0, 10, 0, 10, 10, 10, 10); }, kEntSld3,
         "sld3[0] att=0,0,0,1,1,0,0 color=0 0,0 10,0 10,10"},
        {"quadrilateral: three corners on one point",
         [](TJGdata& g) { g.A_Solid4(0, 0, 0, 0, 0, 0, 10, 10); }, 0, nullptr},
        {"quadrilateral", [](TJGdata& g) { g.A_Solid4(0, 0, 10, 0, 10, 10, 0, 10); }, kEntSld4,
         "sld4[0] att=0,0,0,1,1,0,0 color=0 0,0 10,0 10,10 0,10"},
        {"sc code 1", [](TJGdata& g) { g.A_SolidC(0, 0, 5, 1, 0, 0, 90, 1); }, 0, nullptr},
        {"sc code -1", [](TJGdata& g) { g.A_SolidC(1, 2, 5, 0.5, 10, 20, 90, -1); }, kEntSldC,
         "sldc[0] att=0,0,0,1,1,0,0 color=0 c=1,2 r=5 he=0.5 ka=10 sa=20 da=90 fl=-1"},
        {"sc code 5", [](TJGdata& g) { g.A_SolidC(0, 0, 5, 1, 0, 0, 90, 5); }, kEntSldC, nullptr},
        {"sc code 100", [](TJGdata& g) { g.A_SolidC(0, 0, 5, 1, 0, 0, 90, 100); }, kEntSldC,
         nullptr},
        {"sc radius 1e-10", [](TJGdata& g) { g.A_SolidC(0, 0, 1e-10, 1, 0, 0, 90, 0); }, 0,
         nullptr},
        {"sc shape ratio 1e-10", [](TJGdata& g) { g.A_SolidC(0, 0, 5, 1e-10, 0, 0, 90, 0); }, 0,
         nullptr},
        {"sc shape ratio -1", [](TJGdata& g) { g.A_SolidC(0, 0, 5, -1, 0, 0, 90, 0); }, kEntSldC,
         nullptr},
        {"se code 5", [](TJGdata& g) { g.A_SolidD(0, 0, 5, 1, 0, 0, 90, 5); }, 0, nullptr},
        {"se code -1", [](TJGdata& g) { g.A_SolidD(0, 0, 5, 1, 0, 0, 90, -1); }, 0, nullptr},
        {"se code 100", [](TJGdata& g) { g.A_SolidD(0, 0, 5, 1, 0, 0, 90, 100); }, kEntSldE,
         "slde[0] att=0,0,0,1,1,0,0 color=0 c=0,0 r=5 he=1 ka=0 sa=0 da=90 fl=100"},
        {"se code 0", [](TJGdata& g) { g.A_SolidD(0, 0, 5, 1, 0, 0, 90, 0); }, kEntSldE, nullptr},
        {"so inner radius equal to the radius",
         [](TJGdata& g) { g.A_SolidO(0, 0, 5, 1, 0, 0, 90, 5); }, 0, nullptr},
        {"so inner radius r - 2e-10",
         [](TJGdata& g) { g.A_SolidO(0, 0, 1, 1, 0, 0, 90, 1 - 2e-10); }, kEntSldO, nullptr},
        {"so inner radius 1e-10", [](TJGdata& g) { g.A_SolidO(0, 0, 5, 1, 0, 0, 90, 1e-10); }, 0,
         nullptr},
        {"so inner radius 2e-10", [](TJGdata& g) { g.A_SolidO(0, 0, 5, 1, 0, 0, 90, 2e-10); },
         kEntSldO, "sldo[0] att=0,0,0,1,1,0,0 color=0 c=0,0 r=5 he=1 ka=0 sa=0 da=90 ri=2e-10"},
        {"so shape ratio 0", [](TJGdata& g) { g.A_SolidO(0, 0, 5, 0, 0, 0, 90, 2); }, 0, nullptr},
        {"sg inner radius equal to the radius",
         [](TJGdata& g) { g.A_SolidG(0, 0, 5, 1, 0, 0, 90, 5); }, 0, nullptr},
        {"sg radius 1e-10", [](TJGdata& g) { g.A_SolidG(0, 0, 1e-10, 1, 0, 0, 90, 5e-11); }, 0,
         nullptr},
        {"sg", [](TJGdata& g) { g.A_SolidG(0, 0, 5, -1, 0, 0, 90, 2); }, kEntSldG,
         "sldg[0] att=0,0,0,1,1,0,0 color=0 c=0,0 r=5 he=-1 ka=0 sa=0 da=90 ri=2"},
    });
}

TEST(Append, RecordsTakeTheWorkingAttributesWhichStayInForce) {
    TJGdata jg;
    jg.w_IPNo = 3;
    jg.A_LGrp(4);
    jg.A_Lay(15);
    jg.A_Col(102, 0);
    jg.A_Ltp(5, 0);
    jg.A_Wid(7);
    jg.A_Attr(16);
    jg.A_Circle(0, 0, 1);
    jg.A_Line(0, 0, 1, 0);
    jg.A_Circle(0, 0, 2);
    EXPECT_EQ(DescribeEntity(jg, jg.EntNo[0]), "circle[0] att=3,4,15,102,5,7,16 c=0,0 r=1");
    EXPECT_EQ(DescribeEntity(jg, jg.EntNo[1]), "line[0] att=3,4,15,102,5,7,16 crv=0 0,0 1,0");
    EXPECT_EQ(DescribeEntity(jg, jg.EntNo[2]), "circle[1] att=3,4,15,102,5,7,16 c=0,0 r=2");
    EXPECT_EQ(jg.EntNo[2].yn, kEntCircle);
    EXPECT_EQ(jg.EntNo[2].no, 1);
    EXPECT_EQ(jg.EntCirc.size(), 1000u) << "arrays grow in blocks of 1000";
}

TEST(Append, TextSizesFromThePresetKindOrTheFreeSize) {
    TJGdata jg;
    jg.Mojisyu[4] = TJwwMojisyu{4.5, 5.5, 0.5, 7};
    jg.A_Col(3, 0);
    jg.A_Mbs(2);
    jg.A_Font(u"Arial");
    jg.A_Mjs(4, 1, 1, 1, 9, 0);
    jg.A_Text(1, 1, 2, 0, 1, u"preset");
    jg.A_Mjs(0, 2.5, 3.5, 0.25, 5, 0);
    jg.A_Text(1, 1, 2, 0, 1, u"free");
    EXPECT_EQ(DescribeEntity(jg, jg.EntNo[0]),
              "text[0] att=0,0,0,7,1,0,0 no=1 cc=2 cn=4 m=4.5,5.5,0.5 p=1,2 v=0,1 fo=\"Arial\" "
              "st=\"preset\"");
    EXPECT_EQ(DescribeEntity(jg, jg.EntNo[1]),
              "text[1] att=0,0,0,5,1,0,0 no=1 cc=2 cn=0 m=2.5,3.5,0.25 p=1,2 v=0,1 fo=\"Arial\" "
              "st=\"free\"");
}

TEST(Append, SecondFormOverwritesTheAttributes) {
    const TJwwEntAttr at{9, 1, 2, 3, 4, 5, 16};
    struct SecondCase {
        const char* name;
        std::function<void(TJGdata&)> call;
        const char* record;  // nullptr: nothing added
    };
    const std::vector<SecondCase> cases = {
        {"line", [&](TJGdata& g) { g.A_Line(at, 0, 0, 1, 0); },
         "line[0] att=9,1,2,3,4,5,16 crv=0 0,0 1,0"},
        {"rejected line", [&](TJGdata& g) { g.A_Line(at, 0, 0, 0, 0); }, nullptr},
        {"point: its colour replaces the point colour", [&](TJGdata& g) { g.A_Ten(at, 1, 2); },
         "pnt[0] att=9,1,2,3,4,5,16 p=1,2"},
        {"mark", [&](TJGdata& g) { g.A_Mark(at, 1, 2, 0, 0, 99); },
         "mark[0] att=9,1,2,3,4,5,16 p=1,2 bai=1 ang=0 cod=-3"},
        {"circle", [&](TJGdata& g) { g.A_Circle(at, 0, 0, 1); },
         "circle[0] att=9,1,2,3,4,5,16 c=0,0 r=1"},
        {"rejected circle", [&](TJGdata& g) { g.A_Circle(at, 0, 0, 0); }, nullptr},
        {"arc", [&](TJGdata& g) { g.A_Arc(at, 0, 0, 1, 0, 90, 0, 0); },
         "arc[0] att=9,1,2,3,4,5,16 c=0,0 r=1 sa=0 ea=90 he=1 ka=0"},
        {"text: its colour replaces the size kind's",
         [&](TJGdata& g) { g.A_Text(at, 0, 0, 0, 1, 0, u"A"); },
         "text[0] att=9,1,2,3,4,5,16 no=0 cc=0 cn=1 m=3,3,0 p=0,0 v=1,0 fo=\"<ＭＳ ゴシック>\" "
         "st=\"A\""},
        {"rejected text", [&](TJGdata& g) { g.A_Text(at, 0, 0, 0, 1, 0, u" "); }, nullptr},
        {"dimension of a preset size: its text keeps the size kind's colour",
         [&](TJGdata& g) { g.A_Dim(at, 0, 0, 3, 4, 0, 0, 1, 0, u""); },
         "dim[0] att=9,1,2,3,4,5,16 lin=[att=9,1,2,3,4,5,16 crv=0 0,0 3,4] "
         "txt=[att=9,1,2,2,4,5,16 no=2 cc=0 cn=1 m=3,3,0 p=0,0 v=1,0 fo=\"<ＭＳ ゴシック>\" "
         "st=\"5\"]"},
        {"dimension of a free size: its text takes the colour",
         [&](TJGdata& g) {
             g.A_Mjs(0, 2, 2, 0, 6, 0);
             g.A_Dim(at, 0, 0, 3, 4, 0, 0, 1, 0, u"x");
         },
         "dim[0] att=9,1,2,3,4,5,16 lin=[att=9,1,2,3,4,5,16 crv=0 0,0 3,4] "
         "txt=[att=9,1,2,3,4,5,16 no=2 cc=0 cn=0 m=2,2,0 p=0,0 v=1,0 fo=\"<ＭＳ ゴシック>\" "
         "st=\"x\"]"},
        {"rejected dimension", [&](TJGdata& g) { g.A_Dim(at, 0, 0, 0, 0, 0, 0, 1, 0, u""); },
         nullptr},
        {"two-point solid", [&](TJGdata& g) { g.A_Solid2(at, 0, 0, 1, 1); },
         "sld2[0] att=9,1,2,3,4,5,16 color=0 0,0 1,1"},
        {"triangle", [&](TJGdata& g) { g.A_Solid3(at, 0, 0, 1, 0, 1, 1); },
         "sld3[0] att=9,1,2,3,4,5,16 color=0 0,0 1,0 1,1"},
        {"quadrilateral", [&](TJGdata& g) { g.A_Solid4(at, 0, 0, 1, 0, 1, 1, 0, 1); },
         "sld4[0] att=9,1,2,3,4,5,16 color=0 0,0 1,0 1,1 0,1"},
        {"quadrilateral reduced to a triangle keeps the working attributes",
         [&](TJGdata& g) { g.A_Solid4(at, 0, 0, 1, 0, 1, 1, 1, 1); },
         "sld3[0] att=0,0,0,1,1,0,0 color=0 0,0 1,0 1,1"},
        {"sc", [&](TJGdata& g) { g.A_SolidC(at, 0, 0, 1, 1, 0, 0, 90, 0); },
         "sldc[0] att=9,1,2,3,4,5,16 color=0 c=0,0 r=1 he=1 ka=0 sa=0 da=90 fl=0"},
        {"se", [&](TJGdata& g) { g.A_SolidD(at, 0, 0, 1, 1, 0, 0, 90, 0); },
         "slde[0] att=9,1,2,3,4,5,16 color=0 c=0,0 r=1 he=1 ka=0 sa=0 da=90 fl=0"},
        {"rejected se", [&](TJGdata& g) { g.A_SolidD(at, 0, 0, 1, 1, 0, 0, 90, 5); }, nullptr},
        {"so", [&](TJGdata& g) { g.A_SolidO(at, 0, 0, 2, 1, 0, 0, 90, 1); },
         "sldo[0] att=9,1,2,3,4,5,16 color=0 c=0,0 r=2 he=1 ka=0 sa=0 da=90 ri=1"},
        {"sg", [&](TJGdata& g) { g.A_SolidG(at, 0, 0, 2, 1, 0, 0, 90, 1); },
         "sldg[0] att=9,1,2,3,4,5,16 color=0 c=0,0 r=2 he=1 ka=0 sa=0 da=90 ri=1"},
    };
    for (const SecondCase& c : cases) {
        SCOPED_TRACE(c.name);
        TJGdata jg;
        const Added a = AddOne(jg, c.call);
        if (c.record == nullptr) {
            EXPECT_EQ(a.kind, 0);
        } else {
            EXPECT_EQ(a.record, c.record);
        }
    }
}

TEST(Append, AppendedEntitiesAreReEmitted) {
    TJGdata jg;
    jg.A_LGrp(1);
    jg.A_Col(3, 0);
    jg.A_Line(0, 0, 10, 0);
    jg.A_Circle(0, 0, 5);
    jg.A_Text(0, 0, 0, 1, 0, u"note");
    jg.S_Init();
    jg.S_EntAll(16, 16, -1, -1, -1, -1, -1, 0);
    EXPECT_EQ(Sent(jg), (std::vector<std::string>{"lg1", "ly0", "lc3", "lt1", "0 0 10 0",
                                                  "ci 0 0 5", "cn1", "cc0", "cn\"$<ＭＳ ゴシック>",
                                                  "ch 0 0 1 0 \"note", "lg0", "ly0"}));
}
