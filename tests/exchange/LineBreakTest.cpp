// Texts with line breaks: a CR or LF in a text, comment or font name would end its reply line
// early and let the rest be read by the host as a command of its own. The writer and the
// appenders write each as a blank (and NUL, which ends the text of a file, likewise).
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "WriterSupport.h"
#include "common/TestSupport.h"
#include "exchange/JwwGaibu.h"

using testing_support::TempDir;
using testing_support::U16;
using writer_test::Sent;

namespace {

using Lines = std::vector<std::string>;
using namespace std::string_literals;

// A text that would smuggle a line segment and a layer group command into the reply.
const std::u16string kSmuggler = u"a\r\n0 0 100 0\rlg5\nb"s;

}  // namespace

TEST(LineBreaks, WrittenAsBlanks) {
    struct Case {
        const char* name;
        std::function<void(TJGdata&)> run;
        Lines expected;
    };
    const std::vector<Case> cases = {
        {"text",
         [](TJGdata& g) { g.S_Text(0, 0, 0, 1, 0, kSmuggler); },
         {"ch 0 0 1 0 \"a  0 0 100 0 lg5 b"}},
        {"dimension text",
         [](TJGdata& g) { g.S_Dim(0, 0, 10, 0, 5, 1, 1, 0, u"10\r\nlg3"); },
         {"msg", "0 0 10 0", "cs 5 1 1 0 \"10  lg3"}},
        {"comment", [](TJGdata& g) { g.S_Comment(u"x\nhq"); }, {"h#x hq"}},
        {"font name", [](TJGdata& g) { g.S_Font(u"Ari\ral"); }, {"cn\"$Ari al"}},
        {"NUL", [](TJGdata& g) { g.S_Comment(u"x\0y"s); }, {"h#x y"}},
        {"a text of line breaks only is still skipped",
         [](TJGdata& g) { g.S_Text(0, 0, 0, 1, 0, u"\r\n"); },
         {}},
        {"a dimension text of line breaks only gets the length",
         [](TJGdata& g) { g.S_Dim(0, 0, 3, 4, 5, 1, 1, 0, u"\r\n"); },
         {"msg", "0 0 3 4", "cs 5 1 1 0 \"5"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TJGdata jg;
        jg.S_Init();
        c.run(jg);
        EXPECT_EQ(Sent(jg), c.expected);
    }
}

TEST(LineBreaks, AppendersStoreBlanks) {
    TJGdata jg;
    jg.A_Font(u"Ari\nal");
    EXPECT_EQ(jg.w_Font, u"Ari al");
    jg.A_Text(0, 0, 0, 1, 0, kSmuggler);
    ASSERT_EQ(jg.EntTextN, 1);
    EXPECT_EQ(jg.EntText[0].st, u"a  0 0 100 0 lg5 b");
    EXPECT_EQ(jg.EntText[0].fo, u"Ari al");
    jg.A_Dim(0, 0, 1, 0, 0, 0, 1, 0, u"1\r\n");
    ASSERT_EQ(jg.EntDimN, 1);
    EXPECT_EQ(jg.EntDim[0].txt.st, u"1  ");
    jg.A_Text(0, 0, 0, 1, 0, u"\r\n");
    EXPECT_EQ(jg.EntTextN, 1) << "a text of line breaks only is rejected";
}

TEST(LineBreaks, TheReplyReadsBackAsOneTextPerCommand) {
    // Re-emitted and written as the reply, the texts read back as texts: no line segment, no
    // layer group change.
    TJGdata jg;
    jg.A_Text(0, 0, 0, 1, 0, kSmuggler);
    jg.A_Dim(0, 0, 10, 0, 5, 1, 1, 0, u"x\nlg7");
    jg.S_Init();
    jg.S_Comment(u"c\r\n5 5 6 6");
    jg.S_EntAll(16, 16, -1, -1, -1, -1, -1, 0);
    TempDir dir("linebreak");
    ASSERT_TRUE(jg.SaveTempFile(dir.File(u"JWC_TEMP.TXT")));

    TJGdata back;
    ASSERT_TRUE(back.OpenTempFile(dir.File(u"JWC_TEMP.TXT")));
    EXPECT_EQ(back.EntN, 2);
    EXPECT_EQ(back.EntLineN, 0);
    ASSERT_EQ(back.EntTextN, 1);
    EXPECT_EQ(back.EntText[0].st, u"a  0 0 100 0 lg5 b");
    ASSERT_EQ(back.EntDimN, 1);
    EXPECT_EQ(back.EntDim[0].txt.st, u"x lg7");
    EXPECT_EQ(back.w_LGrp, 0);
}
