// The attribute commands: normalisation, suppression of repeats, force flags and the cross
// effects between layer group and layer, and between line colour and solid colour.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "WriterSupport.h"
#include "common/TestSupport.h"
#include "exchange/JwwGaibu.h"

using testing_support::U16;
using writer_test::Sent;

namespace {

// One table row: run issues commands on a store that RunCases has just reset, and expected is the
// full list of lines the store must then hold. A suppressed command shows up as a missing entry.
// Rows are initialised by position, so the order of the fields matters.
struct SequenceCase {
    const char* name;
    std::function<void(TJGdata&)> run;  // runs on a store right after S_Init
    std::vector<std::string> expected;
};

// Builds a new TJGdata for each case, so last-sent values and force flags don't carry over between
// rows. The host callback runs before S_Init, so tables that use it also rely on the reset leaving
// the host's fields alone. A failed EXPECT does not stop the later rows.
void RunCases(const std::vector<SequenceCase>& cases,
              const std::function<void(TJGdata&)>& host = nullptr) {
    for (const SequenceCase& c : cases) {
        SCOPED_TRACE(c.name);
        TJGdata jg;
        if (host) host(jg);
        jg.S_Init();
        c.run(jg);
        EXPECT_EQ(Sent(jg), c.expected);
    }
}

}  // namespace

TEST(AttrCommands, LayerGroupAndLayer) {
    RunCases({
        {"forced first, then suppressed",
         [](TJGdata& jg) {
             jg.S_LGrp(0);
             jg.S_LGrp(0);
             jg.S_Lay(0);
             jg.S_Lay(0);
         },
         {"lg0", "ly0"}},
        {"same group again does not force the layer",
         [](TJGdata& jg) {
             jg.S_LGrp(1);
             jg.S_Lay(2);
             jg.S_LGrp(1);
             jg.S_Lay(2);
         },
         {"lg1", "ly2"}},
        {"a written group forces the layer",
         [](TJGdata& jg) {
             jg.S_LGrp(1);
             jg.S_Lay(2);
             // Writing lg3 sets the layer's force flag, so layer 2 goes out again with an
             // unchanged number. The suppressed S_LGrp(1) in the case above leaves that flag
             // clear.
             jg.S_LGrp(3);
             jg.S_Lay(2);
         },
         {"lg1", "ly2", "lg3", "ly2"}},
        {"the layer never forces the group",
         [](TJGdata& jg) {
             jg.S_LGrp(1);
             jg.S_Lay(2);
             jg.S_Lay(3);
             jg.S_LGrp(1);
         },
         {"lg1", "ly2", "ly3"}},
        {"hexadecimal without range test",
         [](TJGdata& jg) {
             jg.S_LGrp(10);
             jg.S_Lay(15);
             jg.S_LGrp(-1);
             jg.S_Lay(255);
             jg.S_Lay(-2147483647 - 1);
         },
         {"lgA", "lyF", "lgFFFFFFFF", "lyFF", "ly80000000"}},
    });
}

TEST(AttrCommands, LineColourTypeAndPointColour) {
    RunCases(
        {
            {"colour passes through with mode 0 and is suppressed when unchanged",
             [](TJGdata& jg) {
                 // S_Init leaves w_Col at 1, so this lc1 comes from the force flag, not from a
                 // changed value.
                 jg.S_Col(1, 0);
                 jg.S_Col(1, 0);
                 jg.S_Col(3, 0);
                 jg.S_Col(10, 0);
                 jg.S_Col(-4, 0);
             },
             {"lc1", "lc3", "lc10", "lc-4"}},
            {"colour mode 1 maps list positions",
             [](TJGdata& jg) {
                 jg.S_Col(0, 1);    // host's current colour 5
                 jg.S_Col(5, 0);    // same code: nothing
                 // Mode 1 adds 91 to the positions 10 and 25 used here. The mapped code is what
                 // gets stored and compared, so a plain 101 afterwards is a repeat.
                 jg.S_Col(10, 1);   // 101
                 jg.S_Col(101, 0);  // same code: nothing
                 jg.S_Col(25, 1);   // 116
                 jg.S_Col(10, 2);   // other modes pass the number through
             },
             {"lc5", "lc101", "lc116", "lc10"}},
            {"line type",
             [](TJGdata& jg) {
                 jg.S_Ltp(1, 0);
                 jg.S_Ltp(0, 1);  // host's current line type 4
                 jg.S_Ltp(4, 0);
                 jg.S_Ltp(10, 1);  // 11
                 jg.S_Ltp(18, 1);  // 19
                 // The mapping jumps here: 18 gives 19, one higher, but 19 gives 31.
                 jg.S_Ltp(19, 1);  // 31
                 jg.S_Ltp(31, 0);
                 jg.S_Ltp(2, 0);
             },
             {"lt1", "lt4", "lt11", "lt19", "lt31", "lt2"}},
            {"point colour",
             [](TJGdata& jg) {
                 jg.S_PCol(1, 0);
                 jg.S_PCol(1, 0);
                 jg.S_PCol(2, 0);
                 jg.S_PCol(-1, 1);  // host's current colour 5
                 jg.S_PCol(11, 1);  // 102
             },
             {"pn1", "pn2", "pn5", "pn102"}},
            {"commands keep separate states",
             [](TJGdata& jg) {
                 jg.S_Col(3, 0);
                 jg.S_LGrp(1);
                 jg.S_PCol(3, 0);
                 jg.S_Col(3, 0);
                 jg.S_Ltp(3, 0);
                 jg.S_Ltp(3, 0);
             },
             {"lc3", "lg1", "pn3", "lt3"}},
        },
        [](TJGdata& jg) {
            jg.CurCol = 5;
            jg.CurLtp = 4;
        });
}

// While WidF is false, S_Wid writes nothing and leaves w_Wid and its force flag untouched, even
// with CurWid set.
TEST(AttrCommands, WidthOnlyWhenTheHostSentOne) {
    TJGdata jg;
    jg.CurWid = 3;
    jg.S_Init();
    jg.S_Wid(5);
    jg.S_Wid(-1);
    EXPECT_TRUE(Sent(jg).empty());
    EXPECT_EQ(jg.w_Wid, 0);
    EXPECT_TRUE(jg.w_FlgWid);

    RunCases(
        {
            {"forced first, -1 takes the host's width",
             [](TJGdata& jg) {
                 jg.S_Wid(-1);
                 jg.S_Wid(3);
                 jg.S_Wid(4);
             },
             {"lw3", "lw4"}},
            {"out of range becomes 0",
             [](TJGdata& jg) {
                 // Values below -1 or above 30000 become 0 before the comparison. So 40000 sends
                 // the forced lw0, -2 and 0 repeat it, and 30001 falls back to 0 after 30000.
                 jg.S_Wid(40000);
                 jg.S_Wid(-2);
                 jg.S_Wid(0);
                 jg.S_Wid(30000);
                 jg.S_Wid(30001);
             },
             {"lw0", "lw30000", "lw0"}},
        },
        [](TJGdata& jg) {
            jg.WidF = true;
            jg.CurWid = 3;
        });
}

TEST(AttrCommands, TextCodeAndFont) {
    RunCases(
        {
            {"text code range",
             [](TJGdata& jg) {
                 jg.S_Mbs(9);
                 jg.S_Mbs(0);
                 jg.S_Mbs(-1);
                 jg.S_Mbs(8);
                 jg.S_Mbs(2);
             },
             {"cc0", "cc8", "cc2"}},
            {"empty name and <> take the host's font",
             [](TJGdata& jg) {
                 // Both placeholders are replaced by CurFont before the comparison and the
                 // resolved name is stored, which is why spelling that font out afterwards writes
                 // nothing.
                 jg.S_Font(u"<>");
                 jg.S_Font(u"");
                 jg.S_Font(U16("ＭＳ 明朝"));
             },
             {"cn\"$ＭＳ 明朝"}},
            {"names compare exactly",
             [](TJGdata& jg) {
                 jg.S_Font(u"Arial");
                 jg.S_Font(u"Arial");
                 jg.S_Font(u"arial");
                 jg.S_Font(u"Arial ");
             },
             {"cn\"$Arial", "cn\"$arial", "cn\"$Arial "}},
        },
        [](TJGdata& jg) { jg.CurFont = U16("ＭＳ 明朝"); });

    RunCases({
        {"empty host font", [](TJGdata& jg) { jg.S_Font(u""); }, {"cn\"$"}},
        {"the default font is still forced once",
         [](TJGdata& jg) {
             jg.S_Font(U16("<ＭＳ ゴシック>"));
             jg.S_Font(U16("<ＭＳ ゴシック>"));
         },
         {"cn\"$<ＭＳ ゴシック>"}},
    });
}

TEST(AttrCommands, TextSizeKinds) {
    RunCases(
        {
            {"preset kind ignores the free sizes",
             [](TJGdata& jg) {
                 jg.S_Mjs(3, 1, 1, 0, 1, 0);
                 jg.S_Mjs(3, 5, 6, 7, 8, 0);
                 jg.S_Mjs(10, 0, 0, 0, 0, 0);
             },
             {"cn3", "cn10"}},
            {"free size forced after the reset, then compared field by field",
             [](TJGdata& jg) {
                 jg.S_Mjs(0, 2, 2, 0, 1, 0);
                 jg.S_Mjs(0, 2, 2, 0, 1, 0);
                 // Each of the next four calls changes one value and must give a full cn0 line; a
                 // comparison that skipped a field would lose one.
                 jg.S_Mjs(0, 2.5, 2, 0, 1, 0);
                 jg.S_Mjs(0, 2.5, 3, 0, 1, 0);
                 jg.S_Mjs(0, 2.5, 3, 0.25, 1, 0);
                 jg.S_Mjs(0, 2.5, 3, 0.25, 6, 0);
                 jg.S_Mjs(0, 2.5, 3, 0.25, 6, 0);
             },
             {"cn0 2 2 0 1", "cn0 2.5 2 0 1", "cn0 2.5 3 0 1", "cn0 2.5 3 0.25 1",
              "cn0 2.5 3 0.25 6"}},
            {"switching between preset and free",
             [](TJGdata& jg) {
                 jg.S_Mjs(3, 0, 0, 0, 0, 0);
                 jg.S_Mjs(0, 2, 2, 0, 1, 0);
                 // The kind is part of the comparison: after this cn3 the free size is sent again
                 // although its four values match the stored ones.
                 jg.S_Mjs(3, 9, 9, 9, 9, 0);
                 jg.S_Mjs(0, 2, 2, 0, 1, 0);
             },
             {"cn3", "cn0 2 2 0 1", "cn3", "cn0 2 2 0 1"}},
            {"mode 1 maps the free colour",
             [](TJGdata& jg) {
                 jg.S_Mjs(0, 1, 1, 0, 10, 1);
                 jg.S_Mjs(0, 1, 1, 0, 101, 0);
                 jg.S_Mjs(0, 1, 1, 0, 0, 1);  // host's current colour 7
             },
             {"cn0 1 1 0 101", "cn0 1 1 0 7"}},
            {"out of range kind takes the host's preset kind",
             [](TJGdata& jg) {
                 // -1 and 11 lie outside 0 to 10 and are replaced by CurMjs, so the three calls
                 // resolve to kind 4 and leave a single cn4.
                 jg.S_Mjs(-1, 1, 1, 1, 1, 0);
                 jg.S_Mjs(4, 2, 2, 2, 2, 0);
                 jg.S_Mjs(11, 3, 3, 3, 3, 0);
             },
             {"cn4"}},
        },
        [](TJGdata& jg) {
            jg.CurMjs = 4;
            jg.CurCol = 7;
        });

    // The host callback applies to a whole RunCases call, so CurMjs = 0 needs its own table. An
    // out of range kind then means the free size, with its values read from the host's fields and
    // not from the arguments. The colour is taken as a finished code: 12 stays 12 even in mode 1.
    RunCases(
        {
            {"out of range kind takes the host's free size, colour unmapped",
             [](TJGdata& jg) {
                 jg.S_Mjs(11, 1, 1, 1, 1, 1);
                 jg.S_Mjs(-3, 9, 9, 9, 9, 0);
                 jg.S_Mjs(0, 4.5, 5, 0.5, 12, 0);
             },
             {"cn0 4.5 5 0.5 12"}},
        },
        [](TJGdata& jg) {
            jg.CurMjs = 0;
            jg.CurMjsW = 4.5;
            jg.CurMjsH = 5;
            jg.CurMjsD = 0.5;
            jg.CurMjsC = 12;  // would be 103 if it were mapped
        });
}

// A preset call updates w_Mjs but leaves the stored free size at 4, 5, 1, 3; the passed 8, 9, 2, 6
// are dropped.
TEST(AttrCommands, PresetKindKeepsTheFreeSizeState) {
    TJGdata jg;
    jg.S_Init();
    jg.S_Mjs(0, 4, 5, 1, 3, 0);
    jg.S_Mjs(2, 8, 9, 2, 6, 0);
    EXPECT_EQ(jg.w_Mjs, 2);
    EXPECT_EQ(jg.w_MjsW, 4);
    EXPECT_EQ(jg.w_MjsH, 5);
    EXPECT_EQ(jg.w_MjsD, 1);
    EXPECT_EQ(jg.w_MjsC, 3);
    EXPECT_FALSE(jg.w_FlgMjs);
}

TEST(AttrCommands, SolidColourAndLineColour) {
    RunCases({
        {"solid colour makes the line colour track 10",
         [](TJGdata& jg) {
             jg.S_Col(3, 0);
             jg.S_SCol(255);
             jg.S_Col(10, 0);
             jg.S_Col(3, 0);
         },
         {"lc3", "lc10 255", "lc3"}},
        {"solid colour again after another line colour",
         [](TJGdata& jg) {
             jg.S_SCol(5);
             jg.S_SCol(5);
             jg.S_Col(3, 0);
             // The stored solid value is still 5, but the line colour is now 3 instead of 10, so
             // the command has to be written again. Comparing the solid value alone would suppress
             // it.
             jg.S_SCol(5);
         },
         {"lc10 5", "lc3", "lc10 5"}},
        {"forced line colour forces the solid colour too",
         [](TJGdata& jg) {
             jg.S_SColRGB(0, 0, 0);  // clears only the solid colour's flag
             jg.S_SCol(0);           // line colour still forced
         },
         {"lc10 0", "lc10 0"}},
        {"the two solid colour commands share one state",
         [](TJGdata& jg) {
             jg.S_SCol(255);
             // The components are packed as first + second * 256 + third * 65536. So (255, 0, 0)
             // repeats the 255 just sent, and (0, 1, 0) is 256, which makes the last S_SCol a
             // repeat.
             jg.S_SColRGB(255, 0, 0);
             jg.S_SColRGB(0, 1, 0);
             jg.S_SCol(256);
         },
         {"lc10 255", "lc10 256"}},
        {"a written line colour clears the solid colour's force flag",
         [](TJGdata& jg) {
             jg.S_Col(3, 0);
             // Black equals the solid value left by the reset, and lc3 has already cleared the
             // force flag, so nothing is sent.
             jg.S_SColRGB(0, 0, 0);
         },
         {"lc3"}},
        {"the rgb form leaves the line colour alone",
         [](TJGdata& jg) {
             jg.S_Col(3, 0);
             // Sends lc10 1 but keeps w_Col at 3, so the next S_Col(3, 0) is suppressed. S_SCol
             // would have stored 10 there and caused a second lc3.
             jg.S_SColRGB(1, 0, 0);
             jg.S_Col(3, 0);
         },
         {"lc3", "lc10 1"}},
        {"rgb components out of range become 0",
         [](TJGdata& jg) {
             // The components are tested one by one: 300 and -1 become 0 while the 1 is kept,
             // giving 1 * 65536.
             jg.S_SColRGB(300, -1, 1);
             jg.S_SColRGB(0, 255, 0);
             jg.S_SColRGB(255, 255, 255);
             jg.S_SColRGB(256, 256, 256);
         },
         {"lc10 65536", "lc10 65280", "lc10 16777215", "lc10 0"}},
        {"solid colour values out of range become 0",
         [](TJGdata& jg) {
             // -1 is replaced by 0, not masked to 24 bits, which would give 16777215. 16777216
             // also becomes 0 and so repeats the first line.
             jg.S_SCol(-1);
             jg.S_SCol(16777216);
             jg.S_SCol(16777215);
         },
         {"lc10 0", "lc10 16777215"}},
    });
}

// Checks the stored state behind the output. S_SCol sets w_Col to 10 and clears both flags, while
// S_SColRGB after a new reset leaves w_Col at 1 with its flag still set.
TEST(AttrCommands, SolidColourSetsTheLineColourState) {
    TJGdata jg;
    jg.S_Init();
    jg.S_SCol(255);
    EXPECT_EQ(jg.w_Col, 10);
    EXPECT_FALSE(jg.w_FlgCol);
    EXPECT_EQ(jg.w_SlCol, 255);
    EXPECT_FALSE(jg.w_FlgSCol);

    jg.S_Init();
    jg.S_SColRGB(1, 2, 3);
    EXPECT_EQ(jg.w_Col, 1);
    EXPECT_TRUE(jg.w_FlgCol);
    EXPECT_EQ(jg.w_SlCol, 1 + 2 * 256 + 3 * 65536);
}

TEST(AttrCommands, AttributeFlagsAreNeverSuppressed) {
    RunCases({
        {"integer bits",
         [](TJGdata& jg) {
             // Bits 1, 2, 4, 8 and 16 stand for z1 to z5, but 16 takes precedence over 8: 24 gives
             // z5 alone, and 31 gives z1, z2, z3, z5. Neither 0 nor 32 sends a line. The second
             // S_Attr(5) sends z1 and z3 again because nothing is compared with the previous call.
             jg.S_Attr(24);
             jg.S_Attr(8);
             jg.S_Attr(0);
             jg.S_Attr(5);
             jg.S_Attr(5);
             jg.S_Attr(31);
             jg.S_Attr(32);
         },
         {"z5", "z4", "z1", "z3", "z1", "z3", "z1", "z2", "z3", "z5"}},
        {"booleans",
         [](TJGdata& jg) { jg.S_Attr(true, false, true, true, false); },
         {"z1", "z3", "z4"}},
        {"integers, any non-zero value sets the flag",
         [](TJGdata& jg) {
             // The fifth argument outranks the fourth, as bit 16 does bit 8, so -1 and 7 together
             // give z5 without z4.
             jg.S_Attr(0, 2, 0, -1, 7);
             jg.S_Attr(0, 0, 0, 0, 0);
             jg.S_Attr(0, 0, 0, 1, 0);
         },
         {"z2", "z5", "z4"}},
    });
}
