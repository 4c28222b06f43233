// Mode 3 on the run side: its arguments, which selected entities become path elements, and a
// large selection written back whole before the drawn rows.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/ReplyRows.h"
#include "app/RunModes.h"
#include "exchange/JwwGaibu.h"
#include "settings/LineTables.h"

namespace {

std::u16string U(const std::string& s) { return std::u16string(s.begin(), s.end()); }

std::vector<std::u16string> ReplyLines(const TJGdata& g) {
    std::vector<std::u16string> out;
    for (size_t i = 0; i < g.t_Mem.Count(); ++i) out.push_back(g.t_Mem.Line(i));
    return out;
}

TLineSettings OneRowTable(double k) {
    TLineSettings s;
    s.LinN = 1;
    s.LinTbl[1].pa[1] = {true, k, 0, 0, false, 2, 1, -1};
    return s;
}

TEST(Mode3, ArgumentsAreTakenWhole) {
    const std::vector<std::pair<std::u16string, int>> cases = {
        {u"3", kModeAlong}, {u"3r", kModeAlongReversed},
        {u"3R", 0},         {u"03", 0},
        {u" 3", 0},         {u"3 ", 0},
        {u"3rr", 0},        {u"2", 2},
        {u"4", 4},          {u"1", 1},
    };
    for (const auto& [arg, mode] : cases) {
        EXPECT_EQ(ModeFromArguments({arg}), mode) << std::string(arg.begin(), arg.end());
    }
}

TEST(Mode3, PathElementsAreLinesCircularArcsAndCircles) {
    TJGdata g;
    for (const char* line : {
             "0 0 10 0",                             // a free line
             "ch 0 0 1 0 \"a\"",                     // a text: written back only
             "pl", "10 0 10 10", "10 10 0 10", "#",  // a polyline's two segments
             "ci 5 5 3 0 90 1 0",                    // a circular arc
             "ci 5 5 3 0 90 0.5 0",                  // an elliptic arc: written back only
             "ci 5 5 3 0 90 1 30",                   // a tilted arc: written back only
             "ci 20 20 4",                           // a full circle
             "pt 1 1",                               // a point: written back only
             "sl 0 0 1 0 1 1 0 1",                   // a solid: written back only
         }) {
        g.ReadTempLine(U(line));
    }
    const std::vector<TPathElement> el = SelectedPathElements(g);
    ASSERT_EQ(el.size(), 5u);
    EXPECT_EQ(el[0].kind, TPathElement::Kind::Line);
    EXPECT_EQ(el[1].kind, TPathElement::Kind::Line);
    EXPECT_EQ(el[1].b.y, 10);
    EXPECT_EQ(el[2].kind, TPathElement::Kind::Line);
    EXPECT_EQ(el[3].kind, TPathElement::Kind::Arc);
    EXPECT_EQ(el[3].ea, 90);
    EXPECT_EQ(el[4].kind, TPathElement::Kind::Circle);
    EXPECT_EQ(el[4].r, 4);
}

// Every selected entity comes back, in the file's order with the polyline segments last, before
// anything is drawn; here 30 000 lines forming 300 zigzag paths, 10 000 texts and a polyline.
TEST(Mode3, LargeSelectionComesBackWholeBeforeTheRows) {
    TJGdata g;
    g.ReadTempLine(u"lg0");
    g.ReadTempLine(u"ly1");
    std::vector<std::u16string> lines;
    for (int p = 0; p < 300; ++p) {
        for (int i = 0; i < 100; ++i) {
            const int y = p * 1000 + (i % 2) * 7;
            lines.push_back(U(std::to_string(i * 10) + " " + std::to_string(y) + " " +
                              std::to_string(i * 10 + 10) + " " +
                              std::to_string(p * 1000 + ((i + 1) % 2) * 7)));
        }
    }
    std::vector<std::u16string> texts;
    for (int t = 0; t < 10000; ++t) {
        texts.push_back(U("ch " + std::to_string(t) + " -50 1 0 \"t" + std::to_string(t) + "\""));
    }
    for (const std::u16string& l : lines) g.ReadTempLine(l);
    for (const std::u16string& t : texts) g.ReadTempLine(t);
    for (const char16_t* l : {u"pl", u"0 -100 10 -100", u"10 -100 10 -90", u"#"}) {
        g.ReadTempLine(l);
    }
    g.S_Init();
    RunMode3(OneRowTable(2), g, false);
    const std::vector<std::u16string> reply = ReplyLines(g);

    // The written-back part ends where the current layer is selected again for the rows.
    size_t at = 0;
    size_t lineCount = 0, textCount = 0;
    for (; at < reply.size() && lineCount < lines.size(); ++at) {
        if (reply[at] == lines[lineCount]) ++lineCount;
    }
    for (; at < reply.size() && textCount < texts.size(); ++at) {
        if (reply[at] == texts[textCount]) ++textCount;
    }
    EXPECT_EQ(lineCount, lines.size());
    EXPECT_EQ(textCount, texts.size());
    const std::vector<std::u16string> block = {u"pl", u"0 -100 10 -100", u"10 -100 10 -90", u"#"};
    ASSERT_LE(at + block.size(), reply.size());
    EXPECT_TRUE(std::equal(block.begin(), block.end(), reply.begin() + static_cast<long>(at)))
        << std::string(reply[at].begin(), reply[at].end());
    // Then the rows: one offset line per selected line at least (a zigzag's corners may add
    // bevels), one path per zigzag and one for the polyline.
    const size_t drawn = reply.size() - at - block.size();
    EXPECT_GE(drawn, lines.size() + 2);
}

// The host erases what was selected and draws the reply in its place: every selected entity
// comes back as it was read, the degenerate ones that the writer's zero tests would drop too,
// and the rows are drawn along the path elements among them.
TEST(Mode3, DegenerateEntitiesComeBackAsRead) {
    TJGdata g;
    for (const char16_t* l :
         {u"lg0", u"ly1", u"0 0 100 0", u"5 5 5 5", u"ci 7 7 0", u"ci 0 0 0.0000000001 0 90 1 0",
          u"ch 1 1 0 0 \"a", u"ci 3 3 nan", u"nan inf -inf nan"}) {
        g.ReadTempLine(l);
    }
    g.S_Init();
    RunMode3(OneRowTable(2), g, false);
    const std::vector<std::u16string> reply = ReplyLines(g);
    const std::vector<std::u16string> back = {
        u"0 0 100 0",      u"5 5 5 5",  u"ci 7 7 0", u"ci 0 0 1E-10 0 90 1 0",
        u"ch 1 1 0 0 \"a", u"ci 3 3 0", u"0 0 0 0"};
    auto at = reply.begin();
    for (const std::u16string& line : back) {
        at = std::find(at, reply.end(), line);
        ASSERT_NE(at, reply.end()) << std::string(line.begin(), line.end());
    }
    // Then the row along the one path element of length.
    EXPECT_NE(std::find(at, reply.end(), u"0 2 100 2"), reply.end());
}

// With drawing-size coordinates the reply says so once, first; a real-size row is divided by the
// layer group's scale (1/50 here), a drawing-size one stands as it is.
TEST(Mode3, DrawingSizeSelectionRepliesWithOneBzFirst) {
    TJGdata g;
    for (const char16_t* l :
         {u"hk 0", u"hs 50 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1", u"bz", u"lg0", u"ly1", u"0 0 100 0"}) {
        g.ReadTempLine(l);
    }
    g.S_Init();
    TLineSettings s = OneRowTable(500);  // 500 mm at 1/50: 10 mm on the paper
    s.LinTbl[1].pa[2] = {true, -2, 0, 0, true, 2, 1, -1};
    RunMode3(s, g, false);
    const std::vector<std::u16string> reply = ReplyLines(g);
    ASSERT_FALSE(reply.empty());
    EXPECT_EQ(reply.front(), u"bz");
    EXPECT_EQ(std::count(reply.begin(), reply.end(), u"bz"), 1);
    EXPECT_NE(std::find(reply.begin(), reply.end(), u"0 10 100 10"), reply.end());
    EXPECT_NE(std::find(reply.begin(), reply.end(), u"0 -2 100 -2"), reply.end());
}

}  // namespace
