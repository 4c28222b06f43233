// The entity commands: the exact lines, and the degenerate input that writes nothing.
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

// One row of a table: run issues the commands, and expected holds the complete reply in order, so
// an empty list asserts that nothing at all is written.
struct CommandCase {
    const char* name;
    std::function<void(TJGdata&)> run;
    std::vector<std::string> expected;
};

// Every case gets a fresh TJGdata, so pending polyline segments or attributes from one row cannot
// reach the next. The whole vector is compared, so an extra line fails as surely as a missing one.
void RunCases(const std::vector<CommandCase>& cases) {
    for (const CommandCase& c : cases) {
        // All rows share one EXPECT_EQ, so only this trace tells which row failed.
        SCOPED_TRACE(c.name);
        TJGdata jg;
        jg.S_Init();
        c.run(jg);
        EXPECT_EQ(Sent(jg), c.expected);
    }
}

using Lines = std::vector<std::string>;

}  // namespace

TEST(EntityCommands, LinesPointsMarksCirclesArcs) {
    RunCases({
        {"line", [](TJGdata& jg) { jg.S_Line(0, 0, 100, 50); }, {"0 0 100 50"}},
        {"line values pass through unchanged",
         [](TJGdata& jg) { jg.S_Line(1.5, -2.25, 1e20, 0.1); },
         {"1.5 -2.25 1E20 0.1"}},
        {"line shorter than the tolerance",
         [](TJGdata& jg) {
             // Lengths of 5e-11 along x, 5e-11 along y, and exactly 0: all lie below the 1e-10
             // tolerance.
             jg.S_Line(1, 1, 1 + 5e-11, 1);
             jg.S_Line(1, 1, 1, 1 - 5e-11);
             jg.S_Line(3, 4, 3, 4);
         },
         {}},
        {"line as long as the tolerance or longer",
         [](TJGdata& jg) {
             jg.S_Line(1, 1, 1 + 2e-10, 1);
             jg.S_Line(0, 0, 0, 2e-10);
             // A line exactly as long as the tolerance is still written, whereas a circle of
             // radius 1e-10 is not.
             jg.S_Line(0, 0, 1e-10, 0);
         },
         {"1 1 1.0000000002 1", "0 0 0 2E-10", "0 0 1E-10 0"}},
        {"point", [](TJGdata& jg) { jg.S_Ten(10, 20); }, {"pt 10 20"}},
        {"mark",
         [](TJGdata& jg) {
             jg.S_Mark(10, 20, 1, 0, 3);
             // A scale within the tolerance of zero does not drop the mark: it goes out with scale
             // 1 and code -3, whatever code was passed (12 here, -8 below).
             jg.S_Mark(0, 0, 0, 0, 12);
             jg.S_Mark(0, 0, 2, 45, -7);
             jg.S_Mark(0, 0, 5e-11, 0, -8);
             // The scale is judged by its magnitude, so -2 is kept with its sign, angle and code.
             jg.S_Mark(0, 0, -2, 30, 11);
             jg.S_Mark(0, 0, 2e-10, 0, 0);
         },
         {"pt 10 20 1 0 3", "pt 0 0 1 0 -3", "pt 0 0 2 45 -7", "pt 0 0 1 0 -3", "pt 0 0 -2 30 11",
          "pt 0 0 2E-10 0 0"}},
        {"circle",
         [](TJGdata& jg) {
             jg.S_Circle(0, 0, 5);
             // The radius must exceed 1e-10: 5e-11, 1e-10 itself and -5 write nothing, and 2e-10
             // is the first to pass.
             jg.S_Circle(0, 0, 5e-11);
             jg.S_Circle(0, 0, 1e-10);
             jg.S_Circle(0, 0, -5);
             jg.S_Circle(-1, 2, 2e-10);
         },
         {"ci 0 0 5", "ci -1 2 2E-10"}},
        {"arc",
         [](TJGdata& jg) {
             jg.S_Arc(0, 0, 5, 0, 90, 1, 0);
             // The sixth argument may be negative but not near zero: 0 and 1e-10 suppress the arc,
             // while -1 is written. The radius has to be positive, so 0 and -5 below write
             // nothing.
             jg.S_Arc(0, 0, 5, 0, 90, 0, 0);
             jg.S_Arc(0, 0, 5, 0, 90, 1e-10, 0);
             jg.S_Arc(0, 0, 5, 0, 90, -1, 0);
             jg.S_Arc(0, 0, 0, 0, 90, 1, 0);
             jg.S_Arc(0, 0, -5, 0, 90, 1, 0);
             // Angles are passed on as given: an arc from 350 to 10 is neither reordered nor
             // turned into 350 to 370.
             jg.S_Arc(1, 2, 3, 350, 10, 0.5, 30);
         },
         {"ci 0 0 5 0 90 1 0", "ci 0 0 5 0 90 -1 0", "ci 1 2 3 350 10 0.5 30"}},
    });
}

TEST(EntityCommands, Texts) {
    const char* const keywords[] = {"ch", "cv", "cs", "cr", "co", "cp", "ct", "ck", "cz", "c2"};
    // Runs one past either end of the table, so that -1 and 10 show the fallback to "ch", the
    // keyword of number 0.
    for (int no = -1; no <= 10; ++no) {
        SCOPED_TRACE(no);
        TJGdata jg;
        jg.S_Text(no, 0, 0, 1, 0, u"ABC");
        // The range test comes first because keywords has only the indexes 0 to 9.
        const std::string kw = (no < 0 || no > 9) ? "ch" : keywords[no];
        EXPECT_EQ(Sent(jg), Lines{kw + " 0 0 1 0 \"ABC"});
    }

    RunCases({
        {"values and text",
         [](TJGdata& jg) { jg.S_Text(2, 10.5, -3, 0.5, 0.866, U16("寸法 text")); },
         {"cs 10.5 -3 0.5 0.866 \"寸法 text"}},
        {"text without visible characters",
         [](TJGdata& jg) {
             // Blanks, the ideographic space U+3000, tabs and line breaks all count as invisible,
             // alone or mixed.
             jg.S_Text(0, 0, 0, 1, 0, u"");
             jg.S_Text(0, 0, 0, 1, 0, U16("  \u3000 \u3000"));
             jg.S_Text(0, 0, 0, 1, 0, u"\t\r\n");
         },
         {}},
        {"spaces around the text are kept",
         [](TJGdata& jg) { jg.S_Text(0, 0, 0, 1, 0, U16(" a\u3000b ")); },
         {"ch 0 0 1 0 \" a\u3000b "}},
        {"double quotes are written unchanged",
         [](TJGdata& jg) {
             // The opening quote starts a text that runs to the end of the line, with no closing
             // quote, so inner quotes need no escape. A text of one quote therefore gives two in a
             // row.
             jg.S_Text(0, 0, 0, 1, 0, u"say \"hi\"");
             jg.S_Text(0, 0, 0, 1, 0, u"\"");
             jg.S_Text(0, 0, 0, 1, 0, u"end\"");
         },
         {"ch 0 0 1 0 \"say \"hi\"", "ch 0 0 1 0 \"\"", "ch 0 0 1 0 \"end\""}},
        {"direction vector within the tolerance of zero",
         [](TJGdata& jg) {
             jg.S_Text(0, 0, 0, 0, 0, u"a");
             jg.S_Text(0, 0, 0, 5e-11, 0, u"a");
             // The -1e-10 is the y position; the direction is (1e-10, 0), which shows that a
             // component equal to the tolerance still counts as zero.
             jg.S_Text(0, 0, -1e-10, 1e-10, 0, u"a");
         },
         {}},
        {"one direction component is enough",
         [](TJGdata& jg) {
             // Either component alone can carry the direction: y = 1 with x = 0, then x = 2e-10,
             // just above the tolerance.
             jg.S_Text(0, 0, 0, 0, 1, u"a");
             jg.S_Text(0, 0, 0, 2e-10, 0, u"b");
         },
         {"ch 0 0 0 1 \"a", "ch 0 0 2E-10 0 \"b"}},
    });
}

TEST(EntityCommands, Dimensions) {
    RunCases({
        {"empty text gives the length",
         [](TJGdata& jg) { jg.S_Dim(0, 0, 100, 0, 50, 5, 1, 0, u""); },
         {"msg", "0 0 100 0", "cs 50 5 1 0 \"100"}},
        {"3-4-5",
         [](TJGdata& jg) { jg.S_Dim(0, 0, 3, 4, 1, 2, 0.6, 0.8, U16(" \u3000")); },
         {"msg", "0 0 3 4", "cs 1 2 0.6 0.8 \"5"}},
        {"length rounded to a multiple of 1e-10",
         [](TJGdata& jg) {
             // Only the generated text is rounded: 1.00000000004 becomes 1 and 1.00000000006
             // becomes 1.0000000001, while the line itself keeps the exact end point.
             jg.S_Dim(0, 0, 1.00000000004, 0, 0, 0, 1, 0, u"");
             jg.S_Dim(0, 0, 1.00000000006, 0, 0, 0, 1, 0, u"");
         },
         {"msg", "0 0 1.00000000004 0", "cs 0 0 1 0 \"1", "msg", "0 0 1.00000000006 0",
          "cs 0 0 1 0 \"1.0000000001"}},
        {"a huge length is rounded without leaving floating point",
         [](TJGdata& jg) { jg.S_Dim(0, 0, 0, -1e150, 0, 0, 1, 0, u""); },
         {"msg", "0 0 0 -1E150", "cs 0 0 1 0 \"1E150"}},
        {"given text is kept unchanged",
         [](TJGdata& jg) { jg.S_Dim(0, 0, 3, 4, 0, 0, 1, 0, u" R\"5 "); },
         {"msg", "0 0 3 4", "cs 0 0 1 0 \" R\"5 "}},
        {"degenerate line or text direction",
         [](TJGdata& jg) {
             // A dimension is written whole or not at all. A line of length 5e-11, or a direction
             // of (0, 1e-10), also suppresses "msg" and the other part, though that part is valid.
             jg.S_Dim(1, 1, 1 + 5e-11, 1, 0, 0, 1, 0, u"");
             jg.S_Dim(0, 0, 3, 4, 0, 0, 0, 1e-10, u"a");
         },
         {}},
    });
}

TEST(EntityCommands, PolylineBlocks) {
    RunCases({
        {"start and end lines",
         [](TJGdata& jg) {
             // These two write their lines at once, even with no segment between them; S_PLine
             // below decides by itself whether a block is needed.
             jg.S_PLineStart();
             jg.S_PLineEnd();
         },
         {"pl", "#"}},
        {"nothing pending", [](TJGdata& jg) { jg.S_PLine(); }, {}},
        {"one segment is a plain line",
         [](TJGdata& jg) {
             // S_PLineSet only collects; nothing reaches the reply until S_PLine. A single segment
             // goes out without the "pl" and "#" pair.
             jg.S_PLineSet(0, 0, 10, 0);
             jg.S_PLine();
         },
         {"0 0 10 0"}},
        {"one zero-length segment writes nothing",
         [](TJGdata& jg) {
             jg.S_PLineSet(1, 1, 1, 1);
             jg.S_PLine();
         },
         {}},
        {"block written again while kept",
         [](TJGdata& jg) {
             jg.S_PLineSet(0, 0, 10, 0);
             jg.S_PLineSet(10, 0, 10, 5);
             // Writing does not consume the segments, so the second call repeats the whole block.
             // Callers that start a new polyline have to call S_PLineReset first.
             jg.S_PLine();
             jg.S_PLine();
         },
         {"pl", "0 0 10 0", "10 0 10 5", "#", "pl", "0 0 10 0", "10 0 10 5", "#"}},
        {"zero-length segment skipped inside the block",
         [](TJGdata& jg) {
             jg.S_PLineSet(0, 0, 10, 0);
             jg.S_PLineSet(10, 0, 10, 0);
             jg.S_PLineSet(10, 0, 10, 5);
             jg.S_PLine();
         },
         {"pl", "0 0 10 0", "10 0 10 5", "#"}},
        {"reset empties the pending segments",
         [](TJGdata& jg) {
             jg.S_PLineSet(0, 0, 10, 0);
             jg.S_PLineSet(10, 0, 10, 5);
             jg.S_PLineReset();
             jg.S_PLine();
             // Had the reset left the two earlier segments, this one would come out as the third
             // in a block instead of as a plain line.
             jg.S_PLineSet(1, 2, 3, 4);
             jg.S_PLine();
         },
         {"1 2 3 4"}},
    });
}

// Checks the buffer itself rather than the reply: its length equals the count after each added
// segment, with no spare slots.
TEST(EntityCommands, PolylineBufferGrowsOneSegmentAtATime) {
    TJGdata jg;
    for (int i = 1; i <= 3; ++i) {
        jg.S_PLineSet(i, 0, i + 1, 0);
        EXPECT_EQ(jg.t_PLineN, i);
        EXPECT_EQ(jg.t_PLine.size(), static_cast<size_t>(i));
    }
    // The third segment, at index 2, was added with i = 3 and so runs from x = 3 to x = 4; growing
    // has not disturbed the order.
    EXPECT_EQ(jg.t_PLine[2].x1, 3);
    EXPECT_EQ(jg.t_PLine[2].x2, 4);
    jg.S_PLine();
    EXPECT_EQ(jg.t_PLineN, 3) << "writing keeps the segments";
    jg.S_PLineReset();
    EXPECT_EQ(jg.t_PLineN, 0);
    // Zero capacity, not just zero size: the reset has to release the memory, which clear() alone
    // would not do.
    EXPECT_EQ(jg.t_PLine.capacity(), 0u);
}
