// The preview pane of the settings window, driven as a user would drive the window: its place,
// the picture it draws as the rows are typed, ticked and chosen, the tab change, the last run's
// points, and the number boxes that hold no number. Pixels are read from the pane's picture (the
// bitmap it shows, handed over by WM_PRINTCLIENT) where the line must be and where it was; the
// places are the drawing's points mapped by the view the toolkit-free picture fits.
// clang-format off
#include <windows.h>
#include <commctrl.h>
// clang-format on
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/Form.h"
#include "common/TestSupport.h"
#include "exchange/JwwGaibu.h"
#include "settings/LineTables.h"
#include "ui/Layout.h"
#include "ui/ListTexts.h"
#include "ui/PanePicture.h"
#include "ui/SamplePath.h"
#include "ui/TableValues.h"
#include "ui_win32/WindowDriver.h"

using testing_support::U16;
using testing_support::U8;
using testing_support::WriteBytes;
using window_test::BrushColour;
using window_test::ComboEdit;
using window_test::PanePixels;
using window_test::PlaceIn;
using window_test::SettingsWindowTest;
using window_test::Text;

namespace {

constexpr COLORREF kPaper = RGB(255, 255, 255);

COLORREF Display(int colourPosition) {
    const TJGdata fresh;
    return static_cast<COLORREF>(TJGdata::GetColorDisp(fresh.GetColCode(colourPosition)));
}

ui::Rect PictureArea() {
    const ui::ControlSpec* c = ui::FindControl(u"PanePicture");
    return {0, 0, c->rect.width, c->rect.height};
}

// The view the pane fits a table's picture with (at scale 1, along the sample path).
ui::TPaneView ViewOf(const TLineTable& t, double scale = 1.0,
                     const std::vector<TJwwIndPoint>& lastPoints = {}) {
    ui::TPaneInput in;
    in.table = t;
    in.scale = scale;
    in.lastPoints = lastPoints;
    return ui::BuildPanePicture(in, PictureArea()).view;
}

// A point of the drawing as the pane's pixel.
struct Pixel {
    double x, y;
};
Pixel At(const ui::TPaneView& v, double x, double y) { return {v.PixelX(x), v.PixelY(y)}; }

TLineItem Line(double k, int col, bool flg = true) {
    TLineItem r;
    r.Flg = flg;
    r.Kankaku = k;
    r.Col = col;
    r.Ltp = 1;  // solid
    return r;
}

class PreviewPaneTest : public SettingsWindowTest {
  protected:
    HWND Pane() const { return Item(ui::kIdPanePicture); }
    PanePixels Pixels() { return PanePixels(Pane()); }

    // Table 1: row 1 black at 10 to the left of the path, row 2 purple at 40 to the right
    // (which makes the sample unit 100), row 3 blue at 25, not drawn. Table 2: row 1 blue at 20
    // to the right.
    TLineSettings Example() {
        TLineSettings s;
        s.LinTbl[1].pa[1] = Line(10, 2);
        s.LinTbl[1].pa[2] = Line(-40, 5);
        s.LinTbl[1].pa[3] = Line(25, 6, false);
        s.LinTbl[2].pa[1] = Line(-20, 6);
        return s;
    }
    // The middle of the sample path's first segment (0,0)-(4u,0), offset by k.
    static double MidX(const TLineTable& t) { return 2 * ui::SampleUnit(t, 1); }
};

// ---- Place ----

TEST_F(PreviewPaneTest, PaneGrowsTheWindowToTheRightAndKeepsTheLayout) {
    Open();
    RECT client{};
    ::GetClientRect(window, &client);
    EXPECT_EQ(client.right, ui::kWindowClientWidth);
    EXPECT_EQ(client.right, 664 + 308 + 150 + 7);
    EXPECT_EQ(client.bottom, 380);
    for (const ui::ControlSpec& ctl : ui::PaneLayout()) {
        HWND h = Item(ctl.id);
        ASSERT_NE(h, nullptr) << U8(ctl.name);
        const RECT r = PlaceIn(window, h);
        const ui::Rect want = ui::WindowRect(ctl);
        EXPECT_EQ(r.left, want.left) << U8(ctl.name);
        EXPECT_EQ(r.top, want.top) << U8(ctl.name);
        EXPECT_EQ(r.right - r.left, want.width) << U8(ctl.name);
        EXPECT_EQ(r.bottom - r.top, want.height) << U8(ctl.name);
    }
    // The picture at the pane's top left, 300 wide; every pane control inside 664,8 458 x 313
    // (the picture's 300 and the column of lists and buttons beside it).
    const RECT pic = PlaceIn(window, Pane());
    EXPECT_EQ(pic.left, 664);
    EXPECT_EQ(pic.top, 8);
    EXPECT_EQ(pic.right - pic.left, 300);
    const RECT pane{664, 8, 664 + 458, 321};
    const RECT capRow{664 + ui::kPaneCapRow.left, 8 + ui::kPaneCapRow.top,
                      664 + ui::kPaneCapRow.left + ui::kPaneCapRow.width,
                      8 + ui::kPaneCapRow.top + ui::kPaneCapRow.height};
    EXPECT_LE(capRow.bottom, pane.bottom);
    const std::vector<int> capControls = {ui::kIdLabelStartCap, ui::kIdStartCap, ui::kIdLabelEndCap,
                                          ui::kIdEndCap};
    std::vector<HWND> children;
    ::EnumChildWindows(
        window,
        [](HWND h, LPARAM lp) -> BOOL {
            reinterpret_cast<std::vector<HWND>*>(lp)->push_back(h);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&children));
    for (HWND h : children) {
        if (::GetParent(h) != window || !::IsWindowVisible(h)) continue;
        const RECT r = PlaceIn(window, h);
        RECT overlap{};
        // Controls of the layout stay left of the pane, the pane's inside it; the cap row
        // holds the cap lists and their labels, and nothing else.
        if (r.left >= ui::kPaneLeft) {
            EXPECT_GE(r.top, pane.top) << ::GetDlgCtrlID(h);
            EXPECT_LE(r.right, pane.right) << ::GetDlgCtrlID(h);
            EXPECT_LE(r.bottom, pane.bottom) << ::GetDlgCtrlID(h);
        } else {
            EXPECT_LE(r.right, ui::kPaneLeft) << ::GetDlgCtrlID(h);
        }
        const bool cap = std::find(capControls.begin(), capControls.end(), ::GetDlgCtrlID(h)) !=
                         capControls.end();
        EXPECT_EQ(::IntersectRect(&overlap, &r, &capRow) != 0, cap) << ::GetDlgCtrlID(h);
        if (cap) {
            EXPECT_GE(r.top, capRow.top) << ::GetDlgCtrlID(h);
            EXPECT_LE(r.bottom, capRow.bottom) << ::GetDlgCtrlID(h);
        }
    }
    EXPECT_EQ(U8(Text(Item(ui::kIdLastPath))), "前回の点列");
    EXPECT_EQ(U8(Text(Item(ui::kIdPaneScale))), "縮尺 1/1");
    // Drawn off screen and copied: the pane never erases its background.
    EXPECT_EQ(::GetClassLongPtrW(Pane(), GCLP_HBRBACKGROUND), 0);
    HDC dc = ::GetDC(Pane());
    EXPECT_NE(::SendMessageW(Pane(), WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0), 0);
    ::ReleaseDC(Pane(), dc);
}

// ---- What it draws, live ----

TEST_F(PreviewPaneTest, DrawsTheShownTableAlongTheSamplePath) {
    const TLineSettings s = Example();
    WriteSettings(s);
    Open();
    const TLineTable& t = s.LinTbl[1];
    const ui::TPaneView v = ViewOf(t);
    const PanePixels p = Pixels();
    const double u = ui::SampleUnit(t, 1);
    ASSERT_EQ(u, 100);
    // The base path in grey, row 1 black to its left, row 2 purple to its right; the square's
    // first side (11u,0)-(14u,0) too. Row 3 is not drawn.
    const COLORREF grey = ui::kBasePathColour;
    for (double x : {2 * u, 12.5 * u}) {
        const Pixel base = At(v, x, 0), left = At(v, x, 10), right = At(v, x, -40);
        EXPECT_TRUE(p.Near(base.x, base.y, grey)) << x;
        EXPECT_TRUE(p.Near(left.x, left.y, Display(2))) << x;
        EXPECT_TRUE(p.Near(right.x, right.y, Display(5))) << x;
        const Pixel off = At(v, x, 25);
        EXPECT_FALSE(p.Near(off.x, off.y, Display(6))) << x;
    }
    EXPECT_EQ(p.Count(Display(6)), 0);
    // The vertical side of the open path, (4u,0)-(4u,3u): row 1 at x = 4u - 10.
    const Pixel side = At(v, 4 * u - 10, 1.5 * u);
    EXPECT_TRUE(p.Near(side.x, side.y, Display(2)));
}

TEST_F(PreviewPaneTest, TypingAnIntervalMovesTheLine) {
    TLineSettings s = Example();
    WriteSettings(s);
    Open();
    const double x = MidX(s.LinTbl[1]);
    const Pixel before = At(ViewOf(s.LinTbl[1]), x, 10);
    ASSERT_TRUE(Pixels().Near(before.x, before.y, Display(2)));

    // One character at a time: "3" first (an interval of 3), then "35".
    Type(Row(1).Edit1, u"3");
    s.LinTbl[1].pa[1].Kankaku = 3;
    const Pixel at3 = At(ViewOf(s.LinTbl[1]), x, 3);
    EXPECT_TRUE(Pixels().Near(at3.x, at3.y, Display(2)));
    ::PostMessageW(::GetFocus(), WM_CHAR, u'5', 1);
    Pump();
    s.LinTbl[1].pa[1].Kankaku = 35;
    const ui::TPaneView v = ViewOf(s.LinTbl[1]);
    const Pixel now = At(v, x, 35);
    const Pixel was = At(v, x, 10);
    const PanePixels p = Pixels();
    EXPECT_TRUE(p.Near(now.x, now.y, Display(2)));
    EXPECT_FALSE(p.Near(was.x, was.y, Display(2)));
    EXPECT_EQ(p.At(static_cast<int>(std::lround(was.x)), static_cast<int>(std::lround(was.y))),
              kPaper);
    // Nothing was stored: the table in memory is as it was until the tab is left.
    EXPECT_EQ(form.LinTbl[1].pa[1].Kankaku, 10);
}

TEST_F(PreviewPaneTest, ATickAndAColourChoiceChangeThePicture) {
    TLineSettings s = Example();
    WriteSettings(s);
    Open();
    const double x = MidX(s.LinTbl[1]);
    // Ticking row 3 draws it (blue, 25 to the left).
    Click(Row(3).CH1);
    s.LinTbl[1].pa[3].Flg = true;
    ui::TPaneView v = ViewOf(s.LinTbl[1]);
    Pixel row3 = At(v, x, 25);
    EXPECT_TRUE(Pixels().Near(row3.x, row3.y, Display(6)));
    // Unticking row 1 leaves it out.
    Click(Row(1).CH1);
    s.LinTbl[1].pa[1].Flg = false;
    v = ViewOf(s.LinTbl[1]);
    const Pixel row1 = At(v, x, 10);
    EXPECT_EQ(Pixels().Count(Display(2)), 0);
    // Choosing "線色3" (green) for row 3.
    Choose(Row(3).CB1, 3);
    s.LinTbl[1].pa[3].Col = 3;
    v = ViewOf(s.LinTbl[1]);
    row3 = At(v, x, 25);
    const PanePixels p = Pixels();
    EXPECT_TRUE(p.Near(row3.x, row3.y, Display(3)));
    EXPECT_EQ(p.Count(Display(6)), 0);
    EXPECT_FALSE(p.Near(row1.x, row1.y, Display(2)));
    // A line type with dashes: "点線3" (2 on, 2 off) leaves gaps along row 3's first segment.
    Choose(Row(3).CB2, 4);
    const PanePixels dashed = Pixels();
    int on = 0, off = 0;
    const Pixel mid = At(v, x, 25);
    for (int i = -20; i <= 20; ++i) {
        const int col = static_cast<int>(std::lround(mid.x)) + i;
        (dashed.NearInColumn(col, mid.y, Display(3)) ? on : off)++;
    }
    EXPECT_GT(on, 5);
    EXPECT_GT(off, 5);
    // A larger width draws a heavier pen: more green pixels.
    const int thin = dashed.Count(Display(3));
    Choose(Row(3).CB2, 1);
    const int solid = Pixels().Count(Display(3));
    EXPECT_GT(solid, thin);
    Type(Row(3).CB3, u"200");
    EXPECT_GT(Pixels().Count(Display(3)), 2 * solid);
}

TEST_F(PreviewPaneTest, ATabChangeShowsTheOtherTable) {
    const TLineSettings s = Example();
    WriteSettings(s);
    Open();
    ClickTab(1);
    ASSERT_EQ(SelectedTab(), 1);
    const TLineTable& t2 = s.LinTbl[2];
    const ui::TPaneView v = ViewOf(t2);
    const Pixel row1 = At(v, MidX(t2), -20);
    const PanePixels p = Pixels();
    EXPECT_TRUE(p.Near(row1.x, row1.y, Display(6)));
    EXPECT_EQ(p.Count(Display(2)), 0);  // table 1's rows are gone
    EXPECT_EQ(p.Count(Display(5)), 0);
    ClickTab(0);
    EXPECT_GT(Pixels().Count(Display(2)), 0);
}

TEST_F(PreviewPaneTest, DrawingSizeRowsUseTheScaleOfTheExchangeFile) {
    TLineSettings s;
    s.LinTbl[1].pa[1] = Line(2, 2);
    s.LinTbl[1].pa[1].Zusun = true;
    s.LinTbl[1].pa[2] = Line(-100, 5);
    WriteSettings(s);
    // Layer group 3 at 1/50 is the current one.
    WriteBytes(dir.path() / "JWC_TEMP.TXT",
               "hs 1 1 1 50 1 1 1 1 1 1 1 1 1 1 1 1\r\nlg3\r\nly0\r\n");
    Open();
    EXPECT_EQ(U8(Text(Item(ui::kIdPaneScale))), "縮尺 1/50");
    const ui::TPaneView v = ViewOf(s.LinTbl[1], 50);
    const double x = 2 * ui::SampleUnit(s.LinTbl[1], 50);
    const Pixel scaled = At(v, x, 100);  // 2 mm at 1/50
    EXPECT_TRUE(Pixels().Near(scaled.x, scaled.y, Display(2)));
}

// ---- Along the last run's points ----

TEST_F(PreviewPaneTest, LastPathDrawsTheSnapshotsPoints) {
    TLineSettings s = Example();
    WriteSettings(s);
    // A snapshot of a mode-2 run along an L: (0,0) (3000,0) (3000,2000).
    TForm1 run;
    run.JG = std::make_unique<TJGdata>();
    const double pts[][2] = {{0, 0}, {3000, 0}, {3000, 2000}};
    for (int i = 0; i < 3; ++i) {
        TJwwIndPoint& p = run.JG->IPoints[static_cast<size_t>(i + 1)];
        p.flg = true;
        p.x = pts[i][0];
        p.y = pts[i][1];
    }
    run.SavePreFile(dir.File(u"multiline.pre"));
    Open();
    HWND box = Item(ui::kIdLastPath);
    EXPECT_TRUE(::IsWindowEnabled(box));
    EXPECT_EQ(::SendMessageW(box, BM_GETCHECK, 0, 0), BST_UNCHECKED);  // off at start
    const PanePixels sample = Pixels();

    Click(box);
    EXPECT_EQ(::SendMessageW(box, BM_GETCHECK, 0, 0), BST_CHECKED);
    const ui::TPaneView v = ViewOf(s.LinTbl[1], 1, run.JG->IPoints);
    const PanePixels p = Pixels();
    EXPECT_FALSE(p == sample);
    // The grey base path along both legs, row 1 black beside the first leg and left of the
    // second (inside the left turn), row 2 purple outside.
    for (const auto& q : {At(v, 1500, 0), At(v, 3000, 1000)})
        EXPECT_TRUE(p.Near(q.x, q.y, ui::kBasePathColour));
    const Pixel row1a = At(v, 1500, 10), row1b = At(v, 2990, 1000);
    EXPECT_TRUE(p.Near(row1a.x, row1a.y, Display(2)));
    EXPECT_TRUE(p.Near(row1b.x, row1b.y, Display(2)));
    const Pixel row2 = At(v, 3040, 1000);
    EXPECT_TRUE(p.Near(row2.x, row2.y, Display(5)));
    // The picture fills the pane's width (the path is wider than high) up to the margins.
    const auto [first, last] = p.DrawnColumns();
    EXPECT_NEAR(first, ui::kPaneMargin, 1);
    EXPECT_NEAR(last, 300 - 1 - ui::kPaneMargin, 1);

    // Edits still redraw along the last path.
    Type(Row(1).Edit1, u"200");
    s.LinTbl[1].pa[1].Kankaku = 200;
    const ui::TPaneView v2 = ViewOf(s.LinTbl[1], 1, run.JG->IPoints);
    const Pixel moved = At(v2, 1500, 200);
    EXPECT_TRUE(Pixels().Near(moved.x, moved.y, Display(2)));

    // Off again: the sample path.
    Click(box);
    Type(Row(1).Edit1, u"10");
    EXPECT_TRUE(Pixels() == sample);

    // The check box is not stored: OK, and the next window opens with it off.
    Click(box);
    Click(Item(ui::kIdButton1));
    TForm1 next;
    ASSERT_EQ(next.FormShow(dir.File(u"multiline.exe"), {}), 0);
    window = CreateSettingsWindow(::GetModuleHandleW(nullptr), next, SW_SHOWNORMAL);
    ASSERT_NE(window, nullptr);
    Pump();
    EXPECT_EQ(::SendMessageW(Item(ui::kIdLastPath), BM_GETCHECK, 0, 0), BST_UNCHECKED);
    ::DestroyWindow(window);  // while its form lives
    Pump();
}

// Without a snapshot, or with one that holds fewer than two base points, there is no last path.
class LastPathUnavailable : public PreviewPaneTest, public ::testing::WithParamInterface<int> {};

TEST_P(LastPathUnavailable, CheckBoxIsDisabled) {
    const int points = GetParam();
    if (points >= 0) {
        TForm1 run;
        run.JG = std::make_unique<TJGdata>();
        for (int i = 1; i <= points; ++i) {
            TJwwIndPoint& p = run.JG->IPoints[static_cast<size_t>(i)];
            p.flg = true;
            p.x = 100.0 * i;
        }
        run.SavePreFile(dir.File(u"multiline.pre"));
    }
    Open();
    HWND box = Item(ui::kIdLastPath);
    EXPECT_FALSE(::IsWindowEnabled(box));
    EXPECT_EQ(::SendMessageW(box, BM_GETCHECK, 0, 0), BST_UNCHECKED);
    // The keyboard cannot reach it (the mouse cannot click a disabled window): Tab goes from
    // the tab control on to the start cap's list, and the picture stays along the sample path.
    const PanePixels before = Pixels();
    ::SetFocus(Item(ui::kIdTabControl1));
    Key(VK_TAB);
    EXPECT_EQ(::GetFocus(), Item(ui::kIdStartCap));
    Key(VK_SPACE);
    EXPECT_TRUE(Pixels() == before);
}

INSTANTIATE_TEST_SUITE_P(Snapshots, LastPathUnavailable, ::testing::Values(-1, 0, 1));

TEST_F(PreviewPaneTest, TabKeyReachesTheCheckBoxAndTheCapListsAfterTheTabControl) {
    TForm1 run;
    run.JG = std::make_unique<TJGdata>();
    for (int i = 1; i <= 2; ++i) {
        run.JG->IPoints[static_cast<size_t>(i)].flg = true;
        run.JG->IPoints[static_cast<size_t>(i)].x = 100.0 * i;
    }
    run.SavePreFile(dir.File(u"multiline.pre"));
    Open();
    ::SetFocus(Item(ui::kIdTabControl1));
    Key(VK_TAB);
    EXPECT_EQ(::GetFocus(), Item(ui::kIdLastPath));
    Key(VK_SPACE);
    EXPECT_EQ(::SendMessageW(Item(ui::kIdLastPath), BM_GETCHECK, 0, 0), BST_CHECKED);
    Key(VK_TAB);
    EXPECT_EQ(::GetFocus(), Item(ui::kIdStartCap));
    Key(VK_TAB);
    EXPECT_EQ(::GetFocus(), Item(ui::kIdEndCap));
    Key(VK_TAB);
    EXPECT_EQ(::GetFocus(), Item(ui::kIdTableList));
}

// ---- Numbers as typed ----

TEST_F(PreviewPaneTest, TypedNumbersValidBlanksFullWidthInvalidThenOkKeepsTheOldValue) {
    TLineSettings s = Example();
    s.LinTbl[1].pa[1].Wid = 70;
    WriteSettings(s);
    Open();
    HWND edit = Row(1).Edit1;
    HWND label = Item(ui::kIdLabelM);
    HDC dc = ::GetDC(window);
    // The colour a number box is painted in, asked as the box itself asks its parent (the
    // width box's edit box asks the combo box, which asks the row editor).
    auto boxColour = [&](HWND box) {
        HWND asker = ::GetParent(box);
        return BrushColour(reinterpret_cast<HBRUSH>(::SendMessageW(
            asker, WM_CTLCOLOREDIT, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(box))));
    };
    const COLORREF warning = ui::kWrongBoxColour;
    const double x = MidX(s.LinTbl[1]);
    auto rowOneAt = [&](double k) {
        TLineTable t = s.LinTbl[1];
        t.pa[1].Kankaku = k;
        const Pixel q = At(ViewOf(t), x, k);
        return Pixels().Near(q.x, q.y, Display(2));
    };

    struct Case {
        const char* typed;
        double drawnAt;  // NAN: no number, row 1 drawn at its stored interval 10 and marked
    };
    const Case cases[] = {
        {"20", 20},          // valid
        {" 30 ", 30},        // blanks around
        {"\u3000２５", 25},  // full width, with an ideographic space
        {"２Ｏ", NAN},       // a letter O: no number
    };
    for (const Case& c : cases) {
        Type(edit, U16(c.typed));
        if (std::isnan(c.drawnAt)) {
            EXPECT_EQ(boxColour(edit), warning) << c.typed;
            EXPECT_EQ(U8(Text(label)), "1行目の間隔が数値ではありません（前の値のまま残ります）");
            EXPECT_TRUE(rowOneAt(10)) << c.typed;  // at the value OK would keep
            EXPECT_GT(Pixels().Count(RGB(255, 170, 170)), 0) << c.typed;  // marked
            EXPECT_GT(Pixels().Count(Display(5)), 0) << c.typed;          // row 2 drawn
        } else {
            EXPECT_NE(boxColour(edit), warning) << c.typed;
            EXPECT_EQ(Text(label), u"") << c.typed;
            EXPECT_TRUE(rowOneAt(c.drawnAt)) << c.typed;
        }
    }
    // The width box of row 2 too, through its combo box.
    Type(Row(2).CB3, u"3.5");
    EXPECT_EQ(boxColour(ComboEdit(Row(2).CB3)), warning);
    EXPECT_EQ(U8(Text(label)),
              "1行目の間隔が数値ではありません（前の値のまま残ります）　ほか1か所");
    Type(Row(1).CB3, U16("１００"));
    EXPECT_NE(boxColour(ComboEdit(Row(1).CB3)), warning);
    ::ReleaseDC(window, dc);

    // OK is refused while a box holds no number; a tab change reads the table, the wrong boxes
    // keeping their fields' previous values, the others read; then OK stores it.
    Click(Item(ui::kIdButton1));
    EXPECT_FALSE(quitPosted);
    ClickTab(1);
    ClickTab(0);
    Click(Item(ui::kIdButton1));
    EXPECT_TRUE(quitPosted);
    TLineSettings saved;
    ::OpenDatFile(DatPath(), saved);
    EXPECT_EQ(saved.LinTbl[1].pa[1].Kankaku, 10);
    EXPECT_EQ(saved.LinTbl[1].pa[1].Wid, 100);
    EXPECT_EQ(saved.LinTbl[1].pa[2].Wid, -1);
    EXPECT_EQ(saved.LinTbl[1].pa[2].Kankaku, -40);
}

TEST_F(PreviewPaneTest, ATabChangeReadsAWrongBoxAsItsPreviousValueAndClearsTheMessage) {
    TLineSettings s = Example();
    s.LinTbl[1].pa[2].GyakuR = 4;
    WriteSettings(s);
    Open();
    Type(Row(2).Edit3, u"abc");
    EXPECT_EQ(U8(Text(Item(ui::kIdLabelM))),
              "2行目の逆方向Rが数値ではありません（前の値のまま残ります）");
    Type(Row(2).Edit2, U16("７．５"));
    ClickTab(1);
    EXPECT_EQ(form.LinTbl[1].pa[2].GyakuR, 4);
    EXPECT_EQ(form.LinTbl[1].pa[2].MaruR, 7.5);
    EXPECT_EQ(Text(Item(ui::kIdLabelM)), u"");
    ClickTab(0);
    EXPECT_EQ(Text(Row(2).Edit3), u"4");
    EXPECT_EQ(Text(Row(2).Edit2), u"7.5");
}

TEST_F(PreviewPaneTest, ChosenCapsAreDrawnAtOnce) {
    TLineSettings s = Example();
    WriteSettings(s);
    Open();
    const TLineTable& t = s.LinTbl[1];
    const ui::TPaneView v = ViewOf(t);
    // The start of the sample path: row 1 ends at (0, 10), row 2 at (0, -40); the start cap's
    // line joins them across the path, in row 2's colour (the row farthest from the path).
    const Pixel across = At(v, 0, -15);
    EXPECT_FALSE(Pixels().Near(across.x, across.y, Display(5)));
    Choose(Item(ui::kIdStartCap), 1);
    EXPECT_TRUE(Pixels().Near(across.x, across.y, Display(5)));
    Choose(Item(ui::kIdStartCap), 0);
    EXPECT_FALSE(Pixels().Near(across.x, across.y, Display(5)));
}

}  // namespace
