// The toolkit-free side of the settings window: list texts, tab texts, help text, layout tables
// and the copy between a line table and the controls' values.
#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <set>
#include <string>

#include "common/LineTablePrint.h"
#include "common/TestSupport.h"
#include "exchange/JwwGaibu.h"
#include "ui/CapLists.h"
#include "ui/Layout.h"
#include "ui/ListTexts.h"
#include "ui/TableValues.h"
#include "ui/TypedNumbers.h"
#include "util/MyFunc.h"

using testing_support::U16;
using testing_support::U8;

namespace {

// The positions form fixed blocks: 0 current colour, 1 to 8 line colours, 9 auxiliary, 10 to 25
// the sixteen named SXF colours, 26 to 265 numbered ones, so 10 + 16 + 240 = 266. Rows store a
// position, not a text, so an inserted entry would change the colour of stored rows.
TEST(ListTexts, ColourListSizeAndLandmarks) {
    const auto& c = ui::ColourList();
    // ASSERT rather than EXPECT, because the indexing below up to 265 would run past a shorter
    // list.
    ASSERT_EQ(c.size(), 266u);
    EXPECT_EQ(U8(c[0]), "現在線色");
    EXPECT_EQ(U8(c[1]), "線色1");
    EXPECT_EQ(U8(c[8]), "線色8");
    EXPECT_EQ(U8(c[9]), "補助線色");
    EXPECT_EQ(U8(c[10]), "SXF/黒色");
    EXPECT_EQ(U8(c[17]), "SXF/白色");
    EXPECT_EQ(U8(c[18]), "S/濃紫色");
    EXPECT_EQ(U8(c[19]), "SXF/茶色");
    EXPECT_EQ(U8(c[20]), "SXF/橙色");
    // The prefix is two ASCII characters, so taking two bytes of the UTF-8 text cuts no character
    // in half.
    for (int p : {21, 22, 23, 24, 25}) EXPECT_EQ(U8(c[p]).substr(0, 2), "S/") << p;
    EXPECT_EQ(U8(c[25]), "S/暗灰色");
    EXPECT_EQ(U8(c[26]), "SXF-17");
    // In the numbered block the SXF number is the position minus 9: 26 gives 17 and 265 gives 256.
    EXPECT_EQ(U8(c[265]), "SXF-256");
}

// Position 35 starts the numbered block here, and the SXF number is the position minus 18: 35
// gives 17 and 50 gives 32, the last of 51 entries.
TEST(ListTexts, LineTypeListSizeAndLandmarks) {
    const auto& l = ui::LineTypeList();
    ASSERT_EQ(l.size(), 51u);
    EXPECT_EQ(U8(l[0]), "現在線種");
    EXPECT_EQ(U8(l[1]), "実線");
    EXPECT_EQ(U8(l[9]), "補助線種");
    EXPECT_EQ(U8(l[10]), "ランダム線1");
    EXPECT_EQ(U8(l[14]), "ランダム線5");
    EXPECT_EQ(U8(l[15]), "倍長線種1");
    EXPECT_EQ(U8(l[18]), "倍長線種4");
    EXPECT_EQ(U8(l[19]), "SXF/実線");
    EXPECT_EQ(U8(l[25]), "点線");
    // The reserved entry keeps its place in the list, since removing it would move the numbered
    // types after it down by one.
    EXPECT_EQ(U8(l[34]), "(予約)");
    EXPECT_EQ(U8(l[35]), "SXF-17");
    EXPECT_EQ(U8(l[50]), "SXF-32");
}

TEST(ListTexts, ListPositionsMatchTheWritersHostCodes) {
    // The list entries named SXF n stand where the writer turns the position into the host's
    // SXF code: colour 100 + n, line type 30 + n.
    const TJGdata jg;
    const auto& c = ui::ColourList();
    // For position 26 the code must be 117, which leaves 17 and so the text SXF-17. A list and a
    // writer that drift apart by one entry fail here, although each may look right by itself.
    for (int p = 26; p < 266; ++p)
        EXPECT_EQ(U8(c[static_cast<size_t>(p)]), "SXF-" + std::to_string(jg.GetColCode(p) - 100));
    const auto& l = ui::LineTypeList();
    for (int p = 35; p < 51; ++p)
        EXPECT_EQ(U8(l[static_cast<size_t>(p)]), "SXF-" + std::to_string(jg.GetLtpCode(p) - 30));
    // Both ends of the SXF colours show the same distance of 91 between position and code: 10 + 91
    // = 101 and 265 + 91 = 356.
    EXPECT_EQ(jg.GetColCode(10), 101);
    EXPECT_EQ(jg.GetColCode(265), 356);
    // Line types have no single offset: position 10 is 1 below its code, while 19 and 50 are 12
    // below theirs (31 and 62). The loop above covers just the numbered types, so these three pin
    // the rest of the mapping.
    EXPECT_EQ(jg.GetLtpCode(10), 11);
    EXPECT_EQ(jg.GetLtpCode(19), 31);
    EXPECT_EQ(jg.GetLtpCode(50), 62);
}

TEST(ListTexts, WidthListInOrder) {
    // Joining the entries into one string checks order, count and repeats in a single comparison.
    // The list is not sorted: after 300 a second run starts at 13, and 50, 70, 100 and 200 occur
    // twice, so a text does not identify one position.
    std::string joined;
    for (const auto& w : ui::WidthList()) joined += U8(w) + ",";
    EXPECT_EQ(joined,
              "-1,0,10,20,30,40,50,60,70,80,90,100,120,150,200,250,300,13,18,25,35,50,70,"
              "100,140,200,");
}

TEST(ListTexts, TextsOfTheRowEditorLists) {
    // The text functions accept positions outside the lists and put the number into the answer, so
    // 266, one past the last colour, gives a readable text instead of an access past the end.
    const std::pair<int, const char*> colours[] = {
        {0, "現在線色"},   {1, "線色1"},     {8, "線色8"},     {9, "補助線色"},
        {10, "SXF/黒色"},  {17, "SXF/白色"}, {18, "S/濃紫色"}, {19, "SXF/茶色"},
        {25, "S/暗灰色"},  {26, "SXF-17"},   {265, "SXF-256"}, {266, "一覧外(266)"},
        {-1, "一覧外(-1)"}};
    for (const auto& [pos, text] : colours) EXPECT_EQ(U8(ui::ColourListText(pos)), text) << pos;
    const std::pair<int, const char*> types[] = {
        {0, "現在線種"},     {1, "実線"},         {8, "二点鎖線2"},     {9, "補助線種"},
        {10, "ランダム線1"}, {14, "ランダム線5"}, {15, "倍長線種1"},    {18, "倍長線種4"},
        {19, "SXF/実線"},    {21, "跳び破線"},    {33, "三点二短鎖線"}, {34, "(予約)"},
        {35, "SXF-17"},      {50, "SXF-32"},      {51, "一覧外(51)"}};
    for (const auto& [pos, text] : types) EXPECT_EQ(U8(ui::LineTypeListText(pos)), text) << pos;
    // The width is written as the number itself, so -1 gets no special wording.
    EXPECT_EQ(U8(ui::WidthText(-1)), "-1");
    EXPECT_EQ(U8(ui::WidthText(35)), "35");
}

// The argument counts from 0 while the text counts from 1. Circled numbers reach 20 at index 19;
// from index 20 plain digits take over, and index 40, past the last tab, gives an empty text.
TEST(ListTexts, TabTexts) {
    EXPECT_EQ(U8(ui::TabText(0)), "①");
    EXPECT_EQ(U8(ui::TabText(4)), "⑤");
    EXPECT_EQ(U8(ui::TabText(19)), "⑳");
    EXPECT_EQ(U8(ui::TabText(20)), "21");
    EXPECT_EQ(U8(ui::TabText(39)), "40");
    EXPECT_EQ(ui::TabText(40), u"");
    // A set drops duplicates, so 40 remaining texts prove that no two tabs read alike.
    std::set<std::u16string> distinct;
    for (int k = 0; k < 40; ++k) distinct.insert(ui::TabText(k));
    EXPECT_EQ(distinct.size(), 40u);
}

TEST(ListTexts, HelpTextLines) {
    const auto& h = ui::HelpLines();
    ASSERT_EQ(h.size(), static_cast<size_t>(ui::kHelpLineCount));
    // A line starts either with the heading mark or with an ideographic blank as indent. The empty
    // check comes first and stops the test, because the first character is read next.
    for (size_t i = 0; i < h.size(); ++i) {
        ASSERT_FALSE(h[i].empty());
        if (h[i][0] != u'◆') {
            EXPECT_EQ(h[i][0], u'\u3000') << "line " << i + 1;
        }
        // At most 12 full-width characters (two ASCII characters count as one), so that every
        // line fits the box beside its scroll bar; the window test measures them in the font.
        size_t halves = 0;
        // Characters from U+2000 up count as two halves, so an indent blank followed by eleven
        // kanji makes exactly 24, the limit.
        for (char16_t c : h[i]) halves += c < 0x2000 ? 1 : 2;
        EXPECT_LE(halves, 24u) << "line " << i + 1 << ": " << U8(h[i]);
    }
    // The help names every column and choice of the window.
    const std::string all = U8(ui::HelpText());
    // The search runs over the joined text, so it does not matter on which line a word stands, but
    // a word broken across two lines would not be found.
    for (const char* word :
         {"間隔", "丸めＲ", "逆方向Ｒ", "同心", "図寸", "線幅－1", "始端", "終端", "前回の点列"})
        EXPECT_NE(all.find(word), std::string::npos) << word;
    // Lines are joined with CR LF, the line end a Windows edit control needs. The text ends with
    // the last line itself, without a break after it that would show as an empty line.
    const std::u16string text = ui::HelpText();
    EXPECT_EQ(text.substr(0, h[0].size() + 2), h[0] + u"\r\n");
    EXPECT_EQ(text.substr(text.size() - h.back().size()), h.back());
}

TEST(ListTexts, Captions) {
    EXPECT_EQ(U8(ui::kFormCaption), "multiline - 線の表（複線・角丸め）");
    // The two blanks after the first word are ideographic, the other three ASCII.
    const std::u16string l2 = ui::kLabel2Caption;
    // The R after 丸め is full width and the one after 逆方向 is ASCII. The comparison is by character,
    // so the two forms are not interchangeable.
    EXPECT_EQ(l2, U16("間隔　　丸めＲ 逆方向R 図寸時ON 色"));
    EXPECT_EQ(l2[2], u'\u3000');
    EXPECT_EQ(l2[3], u'\u3000');
    // Index 7 is the first blank after the second heading: two characters, two ideographic blanks
    // and three characters come before it.
    EXPECT_EQ(l2[7], u' ');
    EXPECT_EQ(U8(ui::kButton1Caption), "ＯＫ (&Y)");
    EXPECT_EQ(U8(ui::kButton2Caption), "キャンセル (&N)");
}

// Controls are laid out relative to an area, and WindowRect turns that into window coordinates.
// The first row editor has top 64 in its own rectangle and 72 in the window, so the area adds 8. A
// width or height of 0 among the labels is the expected value, not an omission.
TEST(Layout, AreasAndControlPlaces) {
    struct Case {
        const char16_t* name;
        ui::Rect inWindow;
    };
    const Case cases[] = {
        {u"Button1", {4, 343, 85, 35}},     {u"Button2", {100, 343, 130, 35}},
        {u"TabControl1", {8, 8, 444, 313}}, {u"Memo1", {458, 8, 199, 313}},
        {u"LabelM", {0, 323, 664, 16}},     {u"EditC", {72, 32, 369, 24}},
        {u"Label1", {12, 36, 0, 0}},        {u"Label2", {32, 56, 230, 0}},
        {u"Label3", {312, 56, 0, 0}},       {u"Label4", {392, 56, 0, 0}},
        {u"Frame21", {14, 72, 436, 24}},    {u"Frame210", {14, 288, 436, 24}},
    };
    for (const Case& c : cases) {
        const ui::ControlSpec* s = ui::FindControl(c.name);
        // Stops the test on an unknown name, since the pointer is dereferenced on the next line.
        ASSERT_NE(s, nullptr) << U8(c.name);
        EXPECT_EQ(ui::WindowRect(*s), c.inWindow) << U8(c.name);
    }
    // The second panel must end at 380, which leaves 2 below the buttons (343 + 35 = 378). The
    // first panel's height of 339 is where the message label ends, 323 + 16.
    EXPECT_EQ(ui::AreaRect(ui::Area::Panel2).top + ui::AreaRect(ui::Area::Panel2).height, 380);
    EXPECT_EQ(ui::AreaRect(ui::Area::Panel1).height, 339);
}

TEST(Layout, TabOrderAndFrames) {
    // The Tab key visits EditC, the ten row editors, Button1, Button2, then the tab control.
    std::vector<std::u16string> order;
    // The order of the layout table is itself the Tab order, so moving an entry in the table
    // changes how the keyboard walks through the window.
    for (const auto& c : ui::FormLayout())
        if (c.tabStop) order.push_back(std::u16string(c.name));
    // One edit box, ten row editors, two buttons and the tab control make 14; the fixed indexes
    // below rely on it.
    ASSERT_EQ(order.size(), 14u);
    EXPECT_EQ(order[0], u"EditC");
    for (int i = 1; i <= 10; ++i)
        EXPECT_EQ(order[static_cast<size_t>(i)],
                  u"Frame2" + std::u16string(U16(std::to_string(i))));
    EXPECT_EQ(order[11], u"Button1");
    EXPECT_EQ(order[12], u"Button2");
    EXPECT_EQ(order[13], u"TabControl1");
    // Labels lie above the tab control: created before it.
    bool seenTab = false;
    // The flag is set before the area is tested, so a control of the tab area that follows the tab
    // control in the table fails, whatever its kind.
    for (const auto& c : ui::FormLayout()) {
        if (c.kind == ui::ControlKind::TabControl) seenTab = true;
        if (c.area == ui::Area::TabControl1) {
            EXPECT_FALSE(seenTab) << U8(c.name);
        }
    }
    // Row editors are 24 apart without a gap, from top 64 to 64 + 24 * 9 = 280. Their ids run
    // consecutively, so a row index can be had by subtracting the first id.
    for (int i = 0; i < 10; ++i) {
        const auto* f = ui::FindControl(u"Frame2" + U16(std::to_string(i + 1)));
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->rect.top, 64 + 24 * i);
        EXPECT_EQ(f->id, ui::kIdFrame21 + i);
    }
    const auto& fl = ui::FrameLayout();
    ASSERT_EQ(fl.size(), 8u);
    const char16_t* names[] = {u"CH1", u"Edit1", u"Edit2", u"Edit3",
                               u"CH2", u"CB1",   u"CB2",   u"CB3"};
    for (size_t i = 0; i < 8; ++i) EXPECT_EQ(fl[i].name, names[i]);
    // The last control ends at 370 + 65 = 435, one short of the frame's width of 436, so there is
    // no room to widen it.
    EXPECT_EQ(fl[7].rect, (ui::Rect{370, 0, 65, 24}));
    // Every control of the row editor fits into the placed frame.
    for (const auto& c : fl) EXPECT_LE(c.rect.left + c.rect.width, 436) << U8(c.name);
}

// The state of a row editor before a row is put into it. Other tests start from it so that the
// fields they leave alone hold known values.
TEST(TableValues, DataInitState) {
    const ui::TRowValues v = ui::DataInitValues();
    EXPECT_FALSE(v.Drawn);
    EXPECT_FALSE(v.DrawingSize);
    // The initial text is "0.0", while a stored zero is shown as "0" by RowToValues. Both read
    // back as 0, but a comparison of the texts tells them apart.
    EXPECT_EQ(v.Interval, u"0.0");
    EXPECT_EQ(v.Radius, u"0.0");
    EXPECT_EQ(v.ReverseRadius, u"0.0");
    EXPECT_EQ(v.Colour, 0);
    EXPECT_EQ(v.LineType, 0);
    EXPECT_EQ(v.Width, u"-1");
}

// Showing a row applies no limits to its numbers; the limits belong to the way back in
// ValuesToRow. Colour and line type use the last valid positions here, 265 and 50, to check the
// upper edge.
TEST(TableValues, ShowFormsOfARow) {
    TLineItem row;
    row.Flg = true;
    row.Kankaku = 12.5;
    row.MaruR = 0;
    row.GyakuR = -3;  // as read from a file, shown as it stands
    row.Zusun = true;
    row.Col = 265;
    row.Ltp = 50;
    row.Wid = 35;
    const ui::TRowValues v = ui::RowToValues(row);
    EXPECT_TRUE(v.Drawn);
    EXPECT_EQ(v.Interval, u"12.5");
    EXPECT_EQ(v.Radius, u"0");
    EXPECT_EQ(v.ReverseRadius, u"-3");
    EXPECT_TRUE(v.DrawingSize);
    EXPECT_EQ(v.Colour, 265);
    EXPECT_EQ(v.LineType, 50);
    EXPECT_EQ(v.Width, u"35");
}

// A position outside its list becomes -1, the value for no selection, and ValuesToRow hands the -1
// on. The original number is therefore gone after one trip through the window.
TEST(TableValues, OutOfRangeListPositionsShowNoSelectionAndReadBackMinusOne) {
    struct Case {
        int32_t col, ltp;
        int shownCol, shownLtp;
    };
    // 266 and 51 are the first positions past the lists, 265 and 50 the last inside. The row with
    // 2147483647 and 1 shows that the two columns are judged separately.
    const Case cases[] = {{266, 51, -1, -1},
                          {-1, -7, -1, -1},
                          {265, 50, 265, 50},
                          {0, 0, 0, 0},
                          {2147483647, 1, -1, 1}};
    for (const Case& c : cases) {
        TLineItem row;
        row.Col = c.col;
        row.Ltp = c.ltp;
        const ui::TRowValues v = ui::RowToValues(row);
        EXPECT_EQ(v.Colour, c.shownCol) << c.col;
        EXPECT_EQ(v.LineType, c.shownLtp) << c.ltp;
        const TLineItem back = ui::ValuesToRow(v);
        EXPECT_EQ(back.Col, c.shownCol);
        EXPECT_EQ(back.Ltp, c.shownLtp);
    }
}

// Without a previous row, a text that is no number falls back to an empty row's value, 0 or a
// width of -1. The limits are then applied: radii not below 0, width from -1 to 30000 or else -1,
// interval unlimited.
TEST(TableValues, ReadLimits) {
    struct Case {
        const char* edit1;
        const char* edit2;
        const char* edit3;
        const char* cb3;
        double kankaku, maruR, gyakuR;
        int32_t wid;
    };
    // "-5" stays -5 as an interval but becomes 0 as a radius. 30000 is kept and 30001 gives -1.
    // "$10" is read as hexadecimal, hence 16, and "1,5" is not a number, hence 0.
    const Case cases[] = {
        {"-5", "-5", "-0.001", "40000", -5, 0, 0, -1},
        {"abc", "abc", "2.5", "-2", 0, 0, 2.5, -1},
        {"12.5", "0", "1E-5", "abc", 12.5, 0, 1e-5, -1},  // "abc": the empty row's width
        {"1,5", "3", "0", "30000", 0, 3, 0, 30000},
        {"", "", "", "-1", 0, 0, 0, -1},
        {"0.0", "0.0", "0.0", "30001", 0, 0, 0, -1},
        {"7", "1", "1", "35", 7, 1, 1, 35},
        {"7", "1", "1", "$10", 7, 1, 1, 16},
    };
    for (const Case& c : cases) {
        ui::TRowValues v = ui::DataInitValues();
        v.Interval = U16(c.edit1);
        v.Radius = U16(c.edit2);
        v.ReverseRadius = U16(c.edit3);
        v.Width = U16(c.cb3);
        const TLineItem row = ui::ValuesToRow(v);
        EXPECT_EQ(row.Kankaku, c.kankaku) << c.edit1;
        EXPECT_EQ(row.MaruR, c.maruR) << c.edit2;
        EXPECT_EQ(row.GyakuR, c.gyakuR) << c.edit3;
        EXPECT_EQ(row.Wid, c.wid) << c.cb3;
    }
}

// The values lie inside the limits, so nothing is clipped on the way back: the largest colour is
// 260, the largest line type 50, and widths run from -1 to 899.
TEST(TableValues, TableRoundTripKeepsEveryField) {
    TLineTable t;
    t.Comment = U16("外壁 150");
    for (int i = 1; i <= 10; ++i) {
        // The table's rows count from 1 and the controls' rows from 0, so row 10 here is rows[9]
        // below.
        TLineItem& r = t.pa[static_cast<size_t>(i)];
        r.Flg = i % 2 == 0;
        // Multiples of 12.5, like those of 0.25 below, are exact in binary, so the trip through
        // text can be compared for equality.
        r.Kankaku = -i * 12.5;
        r.MaruR = i;
        r.GyakuR = i * 0.25;
        r.Zusun = i % 3 == 0;
        r.Col = i * 26;
        r.Ltp = i * 5;
        r.Wid = i * 100 - 101;
    }
    const ui::TTableValues v = ui::TableToValues(t);
    EXPECT_EQ(v.EditC, t.Comment);
    EXPECT_EQ(v.rows[9].Interval, u"-125");
    // Comparing whole tables also covers a field added later, provided the table's equality
    // includes it.
    EXPECT_EQ(ui::ValuesToTable(v), t);
}

TEST(TableValues, ShowAndReadLinTblByTableNumber) {
    TLineSettings s;
    s.LinTbl[3].Comment = u"three";
    s.LinTbl[3].pa[2].Wid = 70;
    s.LinTbl[40].pa[10].Kankaku = 12.5;
    s.LinTbl[40].pa[10].Col = 266;  // outside the colour list

    // ShowLinTbl(n) shows table n, the tables counted from 1.
    ui::TTableValues v = ui::ShowLinTbl(s, 3);
    EXPECT_EQ(v.EditC, u"three");
    EXPECT_EQ(v.rows[1].Width, u"70");
    const ui::TTableValues last = ui::ShowLinTbl(s, 40);
    EXPECT_EQ(last.rows[9].Interval, u"12.5");
    EXPECT_EQ(last.rows[9].Colour, -1);
    // Table 1 was not touched, so it must look like a newly made table.
    EXPECT_EQ(ui::ShowLinTbl(s, 1), ui::TableToValues(TLineTable{}));

    // ReadLinTbl(n) stores the edited values into table n only, with the limits.
    v.EditC = u"edited";
    v.rows[0].Radius = u"-5";
    v.rows[0].Width = u"40000";
    v.rows[9].Interval = u"abc";
    // The values came from table 3, so its width of 70 in row 2 is copied into table 7 as well,
    // along with the edits. The target number alone decides where the values go.
    ui::ReadLinTbl(s, 7, v);
    EXPECT_EQ(s.LinTbl[7].Comment, u"edited");
    EXPECT_EQ(s.LinTbl[7].pa[1].MaruR, 0);
    EXPECT_EQ(s.LinTbl[7].pa[1].Wid, -1);
    EXPECT_EQ(s.LinTbl[7].pa[2].Wid, 70);
    // The typed "abc" falls back to what table 7 held before, which is 0.
    EXPECT_EQ(s.LinTbl[7].pa[10].Kankaku, 0);
    EXPECT_EQ(s.LinTbl[3].Comment, u"three");  // the table shown first is left as it was

    // Numbers outside 1..40 change nothing and show an empty table.
    const TLineSettings before = s;
    // Index 0 exists in the array but is not a table, so it must be refused like 41 and -1 instead
    // of being written.
    for (int n : {0, 41, -1}) {
        ui::ReadLinTbl(s, n, v);
        EXPECT_EQ(ui::ShowLinTbl(s, n), ui::TableToValues(TLineTable{})) << n;
    }
    // The loop includes the unused index 0. The shown values carry the comment "edited", so a
    // stray write into another slot would show up in this comparison.
    for (int t = 0; t <= 40; ++t)
        EXPECT_EQ(s.LinTbl[static_cast<size_t>(t)].Comment,
                  before.LinTbl[static_cast<size_t>(t)].Comment)
            << t;
}

// ---- Typed numbers ----

TEST(TypedNumbers, BlanksAroundAndFullWidthFormsReadAsTheirAsciiForms) {
    // An empty optional means that the text is no number. That is different from 0, which blank
    // texts and a lone point give.
    struct Case {
        const char* text;
        std::optional<double> value;
    };
    // Grouping commas count only in the whole part, with one to three digits first and exactly
    // three after each comma: "1,234,567" is read, "1234,567" and "1,50" are not. So a comma meant
    // as a decimal sign is refused instead of turning 1,5 into 15. "1e999" is beyond the range of
    // a double and gives no value.
    const Case cases[] = {
        {"5", 5},
        {"5 ", 5},
        {"  -12.5\t", -12.5},
        {"\u3000２０\u3000", 20},
        {"－７．５", -7.5},
        {"\u2212"
         "3",
         -3},
        {"＋１Ｅ２", 100},
        {"１ｅ－１", 0.1},
        {"1E-5", 1e-5},
        {"", 0},
        {"  ", 0},
        {".", 0},
        {"abc", std::nullopt},
        {"1,500", 1500},
        {"-12,000.5", -12000.5},
        {"１，５００", 1500},
        {"1,234,567", 1234567},
        {"1,000e3", 1e6},
        {"1,5", std::nullopt},
        {"1,50", std::nullopt},
        {"1,5000", std::nullopt},
        {"1234,567", std::nullopt},
        {",500", std::nullopt},
        {"1,,000", std::nullopt},
        {"1,000,", std::nullopt},
        {"1,000.5,5", std::nullopt},
        {"1.5,000", std::nullopt},
        {"5 5", std::nullopt},
        {"-", std::nullopt},
        {"１０ｍｍ", std::nullopt},
        {"1e999", std::nullopt},
        {"二十", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(ui::TypedFloat(U16(c.text)), c.value) << c.text;
    // Normalising trims blanks at both ends, including the ideographic one, and maps full-width
    // digits, signs, point and E to ASCII one for one. Upper and lower case stay as typed.
    EXPECT_EQ(U8(ui::NormaliseTypedNumber(U16("\u3000 －０１２３４５６７８９．Ｅｅ＋ \t"))),
              "-0123456789.Ee+");
}

TEST(TypedNumbers, WholeNumbersForTheWidthBox) {
    struct Case {
        const char* text;
        std::optional<int32_t> value;
    };
    // The same blanks, full-width forms and grouping commas are accepted, but no fraction or
    // exponent: "3.5" and "1e2" are refused although they are numbers. 2147483648 is one above the
    // largest 32-bit value and is refused instead of wrapping round.
    const Case cases[] = {
        {"35", 35},
        {" 35 ", 35},
        {"３５", 35},
        {"1,500", 1500},
        {"1,5", std::nullopt},
        {"－１", -1},
        {"$10", 16},
        {"", 0},
        {"3.5", std::nullopt},
        {"abc", std::nullopt},
        {"1e2", std::nullopt},
        {"2147483648", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(ui::TypedInt(U16(c.text)), c.value) << c.text;
}

// Every text the file's number forms read is read to the same value as before.
TEST(TypedNumbers, ValidTextsKeepTheirValues) {
    // The list reaches both ends of a double, the largest finite value and the smallest one above
    // zero, so rounding or clipping added by the typed reader would show.
    for (const char* t : {"0", "-0", "12.5", "  -2.5e2", ".5", "5.", "1E-5", "+7", "000123.45",
                          "1.7976931348623157e308", "5e-324"}) {
        EXPECT_EQ(ui::TypedFloat(U16(t)), TextToFloat(U16(t))) << t;
    }
    // Both hexadecimal spellings and the smallest 32-bit value must come through the typed reader
    // unchanged.
    for (const char* t : {"0", "-1", "30000", "  42", "$1F", "0x10", "-2147483648"})
        EXPECT_EQ(ui::TypedInt(U16(t)), TextToInt(U16(t))) << t;
}

// With a previous row given, an unreadable box keeps that row's value in its own field, while
// readable boxes beside it are still taken over.
TEST(TableValues, WrongBoxesKeepTheFieldsPreviousValue) {
    TLineItem previous;
    previous.Kankaku = 12.5;
    previous.MaruR = 3;
    previous.GyakuR = 2;
    previous.Wid = 70;
    struct Case {
        const char* edit1;
        const char* edit2;
        const char* edit3;
        const char* cb3;
        double kankaku, maruR, gyakuR;
        int32_t wid;
        // One flag per box in the order interval, radius, reverse radius, width, the same order as
        // the four texts.
        std::array<bool, 4> wrong;
    };
    // Wrong and out of limits are different things. The full-width -3 is a readable number, so its
    // flag stays false and the limit makes it 0; "x" sets the flag and keeps 2. An empty width is
    // no error either: it reads as 0 and does not keep the 70.
    const Case cases[] = {
        // valid: as before
        {"-7", "0", "1", "35", -7, 0, 1, 35, {false, false, false, false}},
        // blanks around
        {" 20 ", "5 ", "\u30001", " -1", 20, 5, 1, -1, {false, false, false, false}},
        // full width
        {"２０", "１．５", "－３", "１００", 20, 1.5, 0, 100, {false, false, false, false}},
        // no number: the previous values
        {"abc", "1,5", "--", "3.5", 12.5, 3, 2, 70, {true, true, true, true}},
        {"20mm", "2", "x", "", 12.5, 2, 2, 0, {true, false, true, false}},
        // the limits still apply to what is read
        {"1", "-5", "0", "40000", 1, 0, 0, -1, {false, false, false, false}},
    };
    for (const Case& c : cases) {
        ui::TRowValues v = ui::DataInitValues();
        v.Interval = U16(c.edit1);
        v.Radius = U16(c.edit2);
        v.ReverseRadius = U16(c.edit3);
        v.Width = U16(c.cb3);
        EXPECT_EQ(ui::WrongBoxes(v), c.wrong) << c.edit1;
        EXPECT_EQ(ui::AnyWrongBox(v), (c.wrong != std::array<bool, 4>{})) << c.edit1;
        const TLineItem row = ui::ValuesToRow(v, previous);
        EXPECT_EQ(row.Kankaku, c.kankaku) << c.edit1;
        EXPECT_EQ(row.MaruR, c.maruR) << c.edit2;
        EXPECT_EQ(row.GyakuR, c.gyakuR) << c.edit3;
        EXPECT_EQ(row.Wid, c.wid) << c.cb3;
    }
    // A previous value outside the limits is limited like any other.
    previous.MaruR = -4;
    // The fallback comes first and the limit second: "abc" brings back -4, which then becomes 0.
    ui::TRowValues v = ui::DataInitValues();
    v.Radius = u"abc";
    EXPECT_EQ(ui::ValuesToRow(v, previous).MaruR, 0);
}

TEST(TableValues, ReadLinTblKeepsTheStoredValueOfAWrongBox) {
    TLineSettings s;
    // The braces follow the order of the row's fields: drawn flag, interval 150, radius 20,
    // reverse radius 10, and the width 50 at the end.
    s.LinTbl[4].pa[2] = {true, 150, 20, 10, false, 2, 1, 50};
    ui::TTableValues v = ui::ShowLinTbl(s, 4);
    v.rows[1].Interval = u"１５Ｏ";  // a letter O for the zero
    v.rows[1].ReverseRadius = u"12 ";
    v.rows[1].Width = u"abc";
    // Storing into the table the values were shown from makes its present contents the fallback.
    // That is why the bad interval keeps 150 and the bad width 50, while "12 " replaces the 10.
    ui::ReadLinTbl(s, 4, v);
    EXPECT_EQ(s.LinTbl[4].pa[2].Kankaku, 150);
    EXPECT_EQ(s.LinTbl[4].pa[2].MaruR, 20);
    EXPECT_EQ(s.LinTbl[4].pa[2].GyakuR, 12);
    EXPECT_EQ(s.LinTbl[4].pa[2].Wid, 50);
    // Showing the table again gives the stored number, so the mistyped text does not come back.
    EXPECT_EQ(ui::ShowLinTbl(s, 4).rows[1].Interval, u"150");
}

// The first wrong box is looked for row by row and from left to right within a row. Row numbers in
// the message count from 1, so rows[2] is named as row 3.
TEST(TableValues, WrongBoxMessageNamesRowAndColumn) {
    ui::TTableValues v = ui::TableToValues(TLineTable{});
    EXPECT_EQ(ui::WrongBoxMessage(v), u"");
    v.rows[2].Radius = u"x";
    EXPECT_EQ(U8(ui::WrongBoxMessage(v)),
              "3行目の丸めＲが数値ではありません（前の値のまま残ります）");
    v.rows[6].Width = u"1.5";
    // Now three boxes are wrong. The interval stands left of the radius and takes its place in the
    // message, and the other two are given as a count.
    v.rows[2].Interval = u"--";
    EXPECT_EQ(U8(ui::WrongBoxMessage(v)),
              "3行目の間隔が数値ではありません（前の値のまま残ります）　ほか2か所");
    // With row 3 repaired, row 7 moves up. It is the only one left, so the count at the end
    // disappears.
    v.rows[2].Interval = v.rows[2].Radius = u"1";
    EXPECT_EQ(U8(ui::WrongBoxMessage(v)),
              "7行目の線幅が数値ではありません（前の値のまま残ります）");
    EXPECT_EQ(U8(ui::NumberBoxName(ui::NumberBox::ReverseRadius)), "逆方向R");
}

TEST(TableValues, StatusMessageSaysWhenTheSettingsFileCouldNotBeRead) {
    ui::TTableValues v = ui::TableToValues(TLineTable{});
    TLineSettings s;
    EXPECT_EQ(ui::StatusMessage(v, s, u"C:\\jww\\multiline.dat"), u"");
    s.Kept.Unreadable = true;
    // The message names the file without its folder. Both backslash and slash end a folder name,
    // as the second path shows.
    EXPECT_EQ(U8(ui::StatusMessage(v, s, u"C:\\jww\\multiline.dat")),
              "設定ファイルを読めませんでした。OKで保存する前に元のファイルを"
              "multiline.dat.bakとして残します");
    EXPECT_EQ(U8(ui::StatusMessage(v, s, u"/tmp/tool/線.dat")),
              "設定ファイルを読めませんでした。OKで保存する前に元のファイルを"
              "線.dat.bakとして残します");
    // A wrong box is named first: it is what the user is typing.
    v.rows[0].Interval = u"x";
    EXPECT_EQ(ui::StatusMessage(v, s, u"multiline.dat"), ui::WrongBoxMessage(v));
}

TEST(TableValues, StatusMessageSaysWhatWasWrongWithADamagedSettingsFile) {
    const ui::TTableValues v = ui::TableToValues(TLineTable{});
    const std::string keep = "。OKで保存する前に元のファイルをmultiline.dat.bakとして残します";
    struct Case {
        TDatDamage damage;
        std::string says;
    };
    // Each single kind of damage has its own wording. The last case sets all four to check their
    // order and the separator between them; a count of 0 adds no text.
    const std::vector<Case> cases = {
        {{.Mark = true}, "先頭のUTF-8の印が壊れています"},
        {{.Bytes = true}, "文字として読めないバイトがあります"},
        {{.Missing = 12}, "12行足りません"},
        {{.Extra = 1}, "余分な行が1行あります"},
        {{.Mark = true, .Bytes = true, .Missing = 2, .Extra = 3},
         "先頭のUTF-8の印が壊れています、文字として読めないバイトがあります、2行足りません、"
         "余分な行が3行あります"},
    };
    for (const Case& c : cases) {
        // New settings for each case, so that damage from one case does not add to the next
        // message.
        TLineSettings s;
        s.Kept.Damage = c.damage;
        EXPECT_EQ(U8(ui::StatusMessage(v, s, u"C:\\jww\\multiline.dat")),
                  "設定ファイルが壊れています（" + c.says + "）" + keep);
    }
}

TEST(TableValues, SaveFailedMessageSaysWhyAndThatTheEditsAreKept) {
    const std::u16string path = u"C:\\jww\\multiline.dat";
    // The second argument says whether the file is read-only. It picks between two texts for the
    // same failed write: the user can lift the read-only state, while the other text points to
    // disk space or the folder.
    EXPECT_EQ(U8(ui::SaveFailedMessage(TDatSave::WriteFailed, true, path)),
              "設定ファイルmultiline.datが読み取り専用のため保存できませんでした。読み取り専用を"
              "外してからもう一度OKを押してください（表の変更はそのまま残っています）");
    EXPECT_EQ(U8(ui::SaveFailedMessage(TDatSave::WriteFailed, false, path)),
              "設定ファイルmultiline.datを保存できませんでした（ディスクの空きが足りないか、"
              "フォルダーに書き込めません）。表の変更はそのまま残っています");
    // A failed backup means that nothing was saved, so the text names the backup file and not the
    // settings file as the one that could not be written.
    EXPECT_EQ(U8(ui::SaveFailedMessage(TDatSave::BackupFailed, false, path)),
              "元の設定ファイルをmultiline.dat.bakとして残せなかったため、保存しませんでした"
              "（ディスクの空きとフォルダーへの書き込みを確かめてください）。表の変更はそのまま"
              "残っています");
}

TEST(TableValues, PictureTableDrawsEveryRowAtTheValueItWouldStore) {
    TLineTable stored;
    stored.pa[1] = {true, 10, 0, 0, false, 1, 1, -1};
    stored.pa[2] = {true, -10, 4, 0, false, 2, 1, 70};
    stored.pa[3] = {false, 5, 0, 0, false, 3, 1, -1};
    ui::TTableValues v = ui::TableToValues(stored);
    // Row 1 gets a full-width 20, which is a valid number, while row 2 gets two unreadable boxes
    // and a radius below its limit, so one picture shows all three outcomes.
    v.rows[0].Interval = u"２０";
    v.rows[1].Width = u"wide";
    v.rows[1].Interval = u"abc";
    v.rows[1].Radius = u"-5";
    const TLineTable p = ui::PictureTable(v, stored);
    EXPECT_TRUE(p.pa[1].Flg);
    EXPECT_EQ(p.pa[1].Kankaku, 20);
    // The ticked row with wrong boxes is drawn, at the values OK would store: the stored
    // interval and width, the radius at its limit.
    EXPECT_TRUE(p.pa[2].Flg);
    EXPECT_EQ(p.pa[2].Kankaku, -10);
    EXPECT_EQ(p.pa[2].Wid, 70);
    EXPECT_EQ(p.pa[2].MaruR, 0);
    EXPECT_FALSE(p.pa[3].Flg);
    // The picture and the stored table must come from the same rules. If one of them changes, the
    // user sees something other than what OK saves.
    EXPECT_EQ(p, ui::ValuesToTable(v, stored));
    // A typed number that differs from the stored one does not mark a row; the wrong boxes in the
    // second row do.
    EXPECT_FALSE(ui::RowMarked(v.rows[0]));
    EXPECT_TRUE(ui::RowMarked(v.rows[1]));
}

TEST(TableValues, OutOfRangeBoxesAreMarkedWithTheLimitNamed) {
    struct Case {
        ui::NumberBox box;
        const char16_t* text;
        bool out;
    };
    // The limits themselves are allowed: 0 for a radius, -1 and 30000 for a width. A radius of
    // -1E-9 is already out, and an interval may be negative. "abc" is not out of range, because a
    // text without a number is the concern of WrongBoxes.
    const Case cases[] = {
        {ui::NumberBox::Radius, u"-5", true},        {ui::NumberBox::Radius, u"0", false},
        {ui::NumberBox::Radius, u"－0.5", true},     {ui::NumberBox::ReverseRadius, u"-1E-9", true},
        {ui::NumberBox::Width, u"40000", true},      {ui::NumberBox::Width, u"30000", false},
        {ui::NumberBox::Width, u"-2", true},         {ui::NumberBox::Width, u"-1", false},
        {ui::NumberBox::Interval, u"-40000", false}, {ui::NumberBox::Radius, u"abc", false},
    };
    for (const Case& c : cases) EXPECT_EQ(ui::BoxOutOfRange(c.box, c.text), c.out) << U8(c.text);

    ui::TTableValues v = ui::TableToValues(TLineTable{});
    EXPECT_EQ(ui::OutOfRangeMessage(v), u"");
    v.rows[3].Width = u"40000";
    EXPECT_EQ(U8(ui::OutOfRangeMessage(v)),
              "4行目の線幅が範囲外です（-1～30000。範囲外は-1として保存されます）");
    // Row 2 comes before row 4, so the message switches to it. Unlike the wrong-box message, it
    // gives no count of further places.
    v.rows[1].Radius = u"-5";
    EXPECT_EQ(U8(ui::StatusMessage(v, TLineSettings{}, u"multiline.dat")),
              "2行目の丸めＲが範囲外です（0以上。負の値は0として保存されます）");
    // A box that holds no number comes first.
    v.rows[5].Interval = u"x";
    EXPECT_EQ(ui::StatusMessage(v, TLineSettings{}, u"multiline.dat"), ui::WrongBoxMessage(v));
}

// The row result has three meanings: -1 for no wrong box, 0 for the shared centre radius, and 1 to
// 10 for a table row.
TEST(TableValues, FirstWrongBoxAndTheRefusedOk) {
    ui::TTableValues v = ui::TableToValues(TLineTable{});
    EXPECT_EQ(ui::FirstWrongBox(v).row, -1);
    EXPECT_EQ(ui::RefusedOkMessage(v), u"");
    v.CentreR = u"R";
    EXPECT_EQ(ui::FirstWrongBox(v).row, -1);  // its box is closed: each row's radii
    // Position 1 is the concentric mode. From here the centre radius is in use, so the text that
    // was ignored before now blocks OK.
    v.CornerMode = 1;
    EXPECT_EQ(ui::FirstWrongBox(v).row, 0);
    EXPECT_EQ(U8(ui::RefusedOkMessage(v)),
              "保存できません：同心のRが数値ではありません。直してからOKを押してください");
    v.rows[6].Width = u"1.5";
    v.rows[8].Interval = u"abc";
    // The centre radius is still wrong, yet row 7 is reported: the table's rows are searched
    // before it. Row order also beats column order, so the width in row 7 comes before the
    // interval in row 9.
    EXPECT_EQ(ui::FirstWrongBox(v).row, 7);
    EXPECT_EQ(ui::FirstWrongBox(v).box, ui::NumberBox::Width);
    EXPECT_EQ(U8(ui::RefusedOkMessage(v)),
              "保存できません：7行目の線幅が数値ではありません。直してからOKを押してください");
    // Out of range alone does not refuse OK.
    v = ui::TableToValues(TLineTable{});
    v.rows[0].Radius = u"-3";
    EXPECT_EQ(ui::FirstWrongBox(v).row, -1);
}

TEST(TableValues, CornerModeCentreRadiusAndFillTravelWithTheTable) {
    TLineTable t;
    t.CornerMode = TCornerMode::Concentric;
    t.CentreR = 2500;
    t.Fill = TFillKind::Colour;
    t.FillColour = 7;
    t.FillRgb = 0x123456;
    ui::TTableValues v = ui::TableToValues(t);
    EXPECT_EQ(v.CornerMode, 1);
    EXPECT_EQ(v.CentreR, u"2500");
    // The list position of a line colour equals its number, since position 0 is taken by no fill.
    EXPECT_EQ(v.Fill, 7);
    EXPECT_EQ(ui::ValuesToTable(v), t);
    // Any colour keeps the line colour chosen before, and back.
    v.Fill = ui::kFillRgbPosition;
    // No stored table is passed here, so the line colour 7 and the RGB value can only come from
    // the values themselves. They must carry both, although the list shows one choice at a time.
    TLineTable r = ui::ValuesToTable(v);
    EXPECT_EQ(r.Fill, TFillKind::Rgb);
    EXPECT_EQ(r.FillRgb, 0x123456);
    EXPECT_EQ(r.FillColour, 7);
    EXPECT_EQ(ui::TableToValues(r).Fill, ui::kFillRgbPosition);
    v.Fill = 0;
    EXPECT_EQ(ui::ValuesToTable(v).Fill, TFillKind::None);
    v.Fill = -1;  // no selection
    EXPECT_EQ(ui::ValuesToTable(v).Fill, TFillKind::None);
    // A centre radius that is no number keeps the stored one; the mode list's no selection is
    // each row's radii.
    v.CentreR = u"abc";
    v.CornerMode = -1;
    // The stored table supplies the 2500. The mode has no such fallback: the stored one is
    // concentric, but -1 gives the row radii.
    r = ui::ValuesToTable(v, t);
    EXPECT_EQ(r.CentreR, 2500);
    EXPECT_EQ(r.CornerMode, TCornerMode::RowRadii);
    // A damaged line colour shows no fill rather than a wrong one.
    t.FillColour = 12;
    // 12 is beyond the nine line colours the list offers, so there is no position that could stand
    // for it.
    EXPECT_EQ(ui::TableToValues(t).Fill, 0);
}

TEST(ListTexts, PaneListsAndTheTableList) {
    // No fill, nine line colours and the free colour make 11 entries.
    ASSERT_EQ(ui::FillList().size(), 11u);
    EXPECT_EQ(U8(ui::FillList()[0]), "なし");
    EXPECT_EQ(U8(ui::FillList()[1]), "線色1");
    EXPECT_EQ(U8(ui::FillList()[9]), "線色9");
    EXPECT_EQ(U8(ui::FillList()[ui::kFillRgbPosition]), "任意色…");
    EXPECT_EQ(U8(ui::CornerModeList()[1]), "同心");
    EXPECT_EQ(U8(ui::SampleTurnList()[1]), "右折から");
    // The table number counts from 1, while TabText counts from 0. Two blanks separate number and
    // comment, and a table without a comment gets no trailing blanks.
    EXPECT_EQ(U8(ui::TableListText(3, U16("歩道"))), "③  歩道");
    EXPECT_EQ(U8(ui::TableListText(40, u"")), "40");
}

}  // namespace

namespace {

// The caps belong to the table and not to a row, but they take the same way through ShowLinTbl and
// ReadLinTbl.
TEST(TableValues, CapsTravelWithTheValuesLikeTheRows) {
    TLineSettings s;
    s.LinTbl[4].StartCap = TCapKind::Arc;
    s.LinTbl[4].EndCap = TCapKind::Line;
    // ShowLinTbl: the lists' positions; ReadLinTbl: the caps chosen, with the rows.
    ui::TTableValues v = ui::ShowLinTbl(s, 4);
    EXPECT_EQ(v.StartCap, 2);
    EXPECT_EQ(v.EndCap, 1);
    EXPECT_EQ(ui::ShowLinTbl(s, 5).StartCap, 0);
    v.rows[0].Drawn = true;
    // The first store changes only a row, which shows that caps nobody touched survive the trip.
    // The second one below changes both caps.
    ui::ReadLinTbl(s, 4, v);
    EXPECT_TRUE(s.LinTbl[4].pa[1].Flg);
    EXPECT_EQ(s.LinTbl[4].StartCap, TCapKind::Arc);
    EXPECT_EQ(s.LinTbl[4].EndCap, TCapKind::Line);
    v.StartCap = 0;
    v.EndCap = 2;
    ui::ReadLinTbl(s, 4, v);
    EXPECT_EQ(s.LinTbl[4].StartCap, TCapKind::None);
    EXPECT_EQ(s.LinTbl[4].EndCap, TCapKind::Arc);
    EXPECT_EQ(s.LinTbl[5].EndCap, TCapKind::None);  // other tables keep theirs
    // No selection reads as none; the pane's table has the caps too.
    v.StartCap = -1;
    // This overload gets no stored table, and the missing selection is read as a choice of none,
    // not as an error.
    EXPECT_EQ(ui::ValuesToTable(v).StartCap, TCapKind::None);
    EXPECT_EQ(ui::PictureTable(v).EndCap, TCapKind::Arc);
}

}  // namespace

TEST(CapLists, EntriesAndPositions) {
    EXPECT_EQ(ui::CapList(), (std::vector<std::u16string>{u"なし", u"線", u"円弧"}));
    // These pairs fix the link between enum value and list position in both directions. Reordering
    // the list without the two conversions would give tables a different cap from the one chosen.
    const std::vector<std::pair<TCapKind, int>> caps = {
        {TCapKind::None, 0}, {TCapKind::Line, 1}, {TCapKind::Arc, 2}};
    for (const auto& [cap, pos] : caps) {
        EXPECT_EQ(ui::CapPosition(cap), pos);
        EXPECT_EQ(ui::CapAtPosition(pos), cap);
        EXPECT_EQ(ui::CapText(cap), ui::CapList()[static_cast<size_t>(pos)]);
    }
    // -1 is what a list without a selection gives, and 3 is the first position past the end; both
    // mean no cap.
    for (const int pos : {-1, 3, 100}) EXPECT_EQ(ui::CapAtPosition(pos), TCapKind::None) << pos;
    // A value outside the enum takes position 0, so the list still has a valid entry to show.
    EXPECT_EQ(ui::CapPosition(static_cast<TCapKind>(7)), 0);
}
