// The settings window driven through its controls as a user would: typing into the boxes,
// choosing list entries, clicking tabs and buttons, pressing keys. Each test starts the form's
// start sequence in a fresh folder (the settings file beside a notional multiline.exe there),
// opens the real window (ui_win32/WindowDriver.h) and checks what it shows and what the settings
// file holds afterwards.
// clang-format off
#include <windows.h>
#include <commctrl.h>
#include <imm.h>
// clang-format on
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "app/Form.h"
#include "common/TestSupport.h"
#include "platform/platform.h"
#include "settings/LineTables.h"
#include "ui/Layout.h"
#include "ui/ListTexts.h"
#include "ui/TableValues.h"
#include "ui/win32/Controls.h"
#include "ui/win32/Frame2.h"
#include "ui/win32/SettingsWindow.h"
#include "ui_win32/WindowDriver.h"

using testing_support::ReadBytes;
using testing_support::TempDir;
using testing_support::U16;
using testing_support::U8;
using testing_support::WriteBytes;

namespace {

using window_test::BrushColour;
using window_test::ComboEdit;
using window_test::ListCount;
using window_test::ListText;
using window_test::PlaceIn;
using window_test::SettingsWindowTest;
using window_test::Text;
using window_test::W;

// ---- What the window shows when it opens ----

TEST_F(SettingsWindowTest, OpensAtTheStoredPlaceWithTheCurrentTableShown) {
    TLineSettings s;
    s.Fmx = 120;
    s.Fmy = 90;
    s.LinN = 5;
    TLineTable& t = s.LinTbl[5];
    t.Comment = U16("外壁 150");
    t.pa[1] = {true, 12.5, 0, 3, true, 265, 50, 35};
    t.pa[2] = {false, -7, 2.25, 0, false, 266, 51, -1};  // list positions outside the lists
    s.LinTbl[1].Comment = u"one";
    WriteSettings(s);
    Open();

    RECT wr{};
    ::GetWindowRect(window, &wr);
    EXPECT_EQ(wr.left, 120);
    EXPECT_EQ(wr.top, 90);
    EXPECT_EQ(SelectedTab(), 4);
    EXPECT_EQ(U8(Text(Item(ui::kIdEditC))), "外壁 150");
    TFrame2& r1 = Row(1);
    EXPECT_EQ(::SendMessageW(r1.CH1, BM_GETCHECK, 0, 0), BST_CHECKED);
    EXPECT_EQ(Text(r1.Edit1), u"12.5");
    EXPECT_EQ(Text(r1.Edit2), u"0");
    EXPECT_EQ(Text(r1.Edit3), u"3");
    EXPECT_EQ(::SendMessageW(r1.CH2, BM_GETCHECK, 0, 0), BST_CHECKED);
    EXPECT_EQ(::SendMessageW(r1.CB1, CB_GETCURSEL, 0, 0), 265);
    EXPECT_EQ(::SendMessageW(r1.CB2, CB_GETCURSEL, 0, 0), 50);
    EXPECT_EQ(Text(r1.CB3), u"35");
    TFrame2& r2 = Row(2);
    EXPECT_EQ(Text(r2.Edit1), u"-7");
    EXPECT_EQ(Text(r2.Edit2), u"2.25");
    EXPECT_EQ(::SendMessageW(r2.CB1, CB_GETCURSEL, 0, 0), CB_ERR);
    EXPECT_EQ(::SendMessageW(r2.CB2, CB_GETCURSEL, 0, 0), CB_ERR);
    EXPECT_EQ(Text(r2.CB3), u"-1");
    // An untouched row shows the table's defaults, not DataInit's "0.0".
    EXPECT_EQ(Text(Row(10).Edit1), u"0");
    EXPECT_EQ(Text(Item(ui::kIdLabelM)), u"");
    // The settings file is not touched by opening.
    EXPECT_FALSE(quitPosted);
}

TEST_F(SettingsWindowTest, WithoutSettingsFileOpensAt50x50OnTableOne) {
    Open();
    RECT wr{};
    ::GetWindowRect(window, &wr);
    EXPECT_EQ(wr.left, 50);
    EXPECT_EQ(wr.top, 50);
    EXPECT_EQ(SelectedTab(), 0);
    EXPECT_EQ(Text(Item(ui::kIdEditC)), u"");
    for (int i = 1; i <= 10; ++i) {
        EXPECT_EQ(::SendMessageW(Row(i).CH1, BM_GETCHECK, 0, 0), BST_UNCHECKED);
        EXPECT_EQ(Text(Row(i).CB3), u"-1");
    }
}

TEST_F(SettingsWindowTest, RowEditorListsAfterDataInit) {
    Open();
    for (int i = 1; i <= 10; ++i) {
        TFrame2& r = Row(i);
        ASSERT_EQ(ListCount(r.CB1), 266) << i;
        ASSERT_EQ(ListCount(r.CB2), 51) << i;
        ASSERT_EQ(ListCount(r.CB3), 26) << i;
    }
    TFrame2& r = Row(1);
    EXPECT_EQ(U8(ListText(r.CB1, 0)), "現在線色");
    EXPECT_EQ(U8(ListText(r.CB1, 10)), "SXF/黒色");
    EXPECT_EQ(U8(ListText(r.CB1, 265)), "SXF-256");
    EXPECT_EQ(U8(ListText(r.CB2, 0)), "現在線種");
    EXPECT_EQ(U8(ListText(r.CB2, 19)), "SXF/実線");
    EXPECT_EQ(U8(ListText(r.CB2, 50)), "SXF-32");
    EXPECT_EQ(U8(ListText(r.CB3, 0)), "-1");
    EXPECT_EQ(U8(ListText(r.CB3, 25)), "200");
    // Lists that can't be typed into, and one that can.
    EXPECT_EQ(::GetWindowLongW(r.CB1, GWL_STYLE) & 3, CBS_DROPDOWNLIST);
    EXPECT_EQ(::GetWindowLongW(r.CB2, GWL_STYLE) & 3, CBS_DROPDOWNLIST);
    EXPECT_EQ(::GetWindowLongW(r.CB3, GWL_STYLE) & 3, CBS_DROPDOWN);
    // The input method is off for the edit and combo boxes of every row, and on for the comment.
    for (int i = 1; i <= 10; ++i) {
        TFrame2& f = Row(i);
        for (HWND h : {f.Edit1, f.Edit2, f.Edit3, f.CB1, f.CB2, f.CB3, ComboEdit(f.CB3)}) {
            HIMC ime = ::ImmGetContext(h);
            EXPECT_EQ(ime, nullptr) << "row " << i;
            if (ime != nullptr) ::ImmReleaseContext(h, ime);
        }
    }
    HIMC comment = ::ImmGetContext(Item(ui::kIdEditC));
    EXPECT_NE(comment, nullptr);
    if (comment != nullptr) ::ImmReleaseContext(Item(ui::kIdEditC), comment);
    // DataInit again gives the same lists and the starting state.
    r.DataInit();
    EXPECT_EQ(ListCount(r.CB1), 266);
    EXPECT_EQ(Text(r.Edit1), u"0.0");
    EXPECT_EQ(::SendMessageW(r.CB1, CB_GETCURSEL, 0, 0), 0);
    EXPECT_EQ(Text(r.CB3), u"-1");
}

TEST_F(SettingsWindowTest, WindowAndControlsFollowTheLayoutTable) {
    Open();
    RECT client{};
    ::GetClientRect(window, &client);
    // The layout's 664 x 380 and the preview pane to the right of it.
    EXPECT_EQ(client.right, ui::kWindowClientWidth);
    EXPECT_EQ(client.bottom, 380);
    const LONG style = ::GetWindowLongW(window, GWL_STYLE);
    EXPECT_TRUE(style & WS_SYSMENU);
    EXPECT_TRUE(style & WS_MINIMIZEBOX);
    EXPECT_FALSE(style & WS_MAXIMIZEBOX);
    EXPECT_FALSE(style & WS_THICKFRAME);
    EXPECT_EQ(U8(Text(window)), "multiline - 線の表（複線・角丸め）");
    RECT wr{};
    ::GetWindowRect(window, &wr);
    std::printf("window %ld,%ld %ldx%ld; client 971x380 at screen ", wr.left, wr.top,
                wr.right - wr.left, wr.bottom - wr.top);
    POINT origin{0, 0};
    ::ClientToScreen(window, &origin);
    std::printf("%ld,%ld\n", origin.x, origin.y);

    // Every control at its place, in the window's client area (row editors' controls in their
    // frame); labels without a size fit their caption.
    for (const ui::ControlSpec& ctl : ui::FormLayout()) {
        HWND h = ctl.kind == ui::ControlKind::Frame
                     ? ::FindWindowExW(window, nullptr, L"TFrame2", W(std::u16string(ctl.name)))
                     : Item(ctl.id);
        ASSERT_NE(h, nullptr) << U8(ctl.name);
        const RECT r = PlaceIn(window, h);
        const ui::Rect want = ui::WindowRect(ctl);
        std::printf("%-12s %3ld,%3ld %3ldx%3ld\n", U8(ctl.name).c_str(), r.left, r.top,
                    r.right - r.left, r.bottom - r.top);
        EXPECT_EQ(r.left, want.left) << U8(ctl.name);
        EXPECT_EQ(r.top, want.top) << U8(ctl.name);
        if (want.width != 0) {
            EXPECT_EQ(r.right - r.left, want.width) << U8(ctl.name);
        }
        if (want.height != 0) {
            EXPECT_EQ(r.bottom - r.top, want.height) << U8(ctl.name);
        }
        // Row editors carry their name as window text: that is how they are found. The help
        // box's text is checked line by line below.
        // Without a settings file LabelM says where the example tables are.
        if (ctl.id == ui::kIdLabelM) {
            EXPECT_EQ(Text(h), ui::kFreshInstallMessage);
        } else if (ctl.kind != ui::ControlKind::Memo) {
            EXPECT_EQ(Text(h), ctl.kind == ui::ControlKind::Frame ? std::u16string(ctl.name)
                                                                  : std::u16string(ctl.caption))
                << U8(ctl.name);
        }
    }
    for (const ui::ControlSpec& ctl : ui::FrameLayout()) {
        HWND h = ::GetDlgItem(Row(1).Handle, ctl.id);
        const RECT r = PlaceIn(Row(1).Handle, h);
        std::printf("Frame21.%-6s %3ld,%3ld %3ldx%3ld\n", U8(ctl.name).c_str(), r.left, r.top,
                    r.right - r.left, r.bottom - r.top);
        EXPECT_EQ(r.left, ctl.rect.left) << U8(ctl.name);
        EXPECT_EQ(r.top, ctl.rect.top) << U8(ctl.name);
        EXPECT_EQ(r.right - r.left, ctl.rect.width) << U8(ctl.name);
        EXPECT_EQ(r.bottom - r.top, ctl.rect.height) << U8(ctl.name);
    }

    // Tahoma at a character height of 13 pixels for every control.
    std::vector<HWND> controls;
    ::EnumChildWindows(
        window,
        [](HWND h, LPARAM lp) -> BOOL {
            reinterpret_cast<std::vector<HWND>*>(lp)->push_back(h);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&controls));
    int checked = 0;
    for (HWND h : controls) {
        wchar_t cls[64] = {};
        ::GetClassNameW(h, cls, 64);
        if (std::wstring(cls) == L"ComboLBox" || std::wstring(cls) == L"msctls_updown32") continue;
        HFONT f = reinterpret_cast<HFONT>(::SendMessageW(h, WM_GETFONT, 0, 0));
        if (std::wstring(cls) == L"TFrame2") continue;
        ASSERT_NE(f, nullptr) << ::GetDlgCtrlID(h);
        LOGFONTW lf{};
        ::GetObjectW(f, sizeof lf, &lf);
        EXPECT_EQ(lf.lfHeight, -13);
        EXPECT_EQ(std::wstring(lf.lfFaceName), L"Tahoma");
        ++checked;
    }
    EXPECT_GE(checked, 14 + 10 * 8);

    // 40 tabs of width 26 in one row.
    HWND tab = Item(ui::kIdTabControl1);
    ASSERT_EQ(::SendMessageW(tab, TCM_GETITEMCOUNT, 0, 0), 40);
    EXPECT_EQ(::SendMessageW(tab, TCM_GETROWCOUNT, 0, 0), 1);
    // The row is wider than the control: the scroll arrows are shown.
    HWND arrows = ::FindWindowExW(tab, nullptr, L"msctls_updown32", nullptr);
    ASSERT_NE(arrows, nullptr);
    EXPECT_TRUE(::IsWindowVisible(arrows));
    for (int k : {0, 4, 19, 20, 39}) {
        wchar_t buf[8] = {};
        TCITEMW item{};
        item.mask = TCIF_TEXT;
        item.pszText = buf;
        item.cchTextMax = 8;
        ::SendMessageW(tab, TCM_GETITEMW, static_cast<WPARAM>(k), reinterpret_cast<LPARAM>(&item));
        EXPECT_EQ(std::u16string(reinterpret_cast<char16_t*>(buf)), ui::TabText(k));
        RECT r{};
        ::SendMessageW(tab, TCM_GETITEMRECT, static_cast<WPARAM>(k), reinterpret_cast<LPARAM>(&r));
        EXPECT_EQ(r.right - r.left, 26) << k;
    }
    RECT t0{};
    ::SendMessageW(tab, TCM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&t0));
    std::printf("tab 0 %ld,%ld %ldx%ld in TabControl1\n", t0.left, t0.top, t0.right - t0.left,
                t0.bottom - t0.top);

    // The help box: read-only, vertical scroll bar, skipped by Tab, 28 lines.
    HWND memo = Item(ui::kIdMemo1);
    const LONG ms = ::GetWindowLongW(memo, GWL_STYLE);
    EXPECT_TRUE(ms & ES_READONLY);
    EXPECT_TRUE(ms & WS_VSCROLL);
    EXPECT_TRUE(ms & ES_MULTILINE);
    EXPECT_FALSE(ms & WS_TABSTOP);
    EXPECT_FALSE(ms & ES_WANTRETURN);  // Enter inserts no line
    EXPECT_TRUE(ms & ES_AUTOHSCROLL);  // no word wrap
    EXPECT_EQ(::GetWindowLongW(Item(ui::kIdLabelM), GWL_STYLE) & SS_TYPEMASK, SS_CENTER);
    ASSERT_EQ(::SendMessageW(memo, EM_GETLINECOUNT, 0, 0), ui::kHelpLineCount);
    // Every line fits the box beside its scroll bar, in the box's own font: nothing is clipped.
    RECT text{};
    ::SendMessageW(memo, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&text));
    HDC dc = ::GetDC(memo);
    HGDIOBJ oldFont =
        ::SelectObject(dc, reinterpret_cast<HFONT>(::SendMessageW(memo, WM_GETFONT, 0, 0)));
    for (const std::u16string& line : ui::HelpLines()) {
        SIZE size{};
        ::GetTextExtentPoint32W(dc, W(line), static_cast<int>(line.size()), &size);
        EXPECT_LE(size.cx, text.right - text.left) << U8(line);
    }
    TEXTMETRICW tm{};
    ::GetTextMetricsW(dc, &tm);
    EXPECT_LE(ui::kHelpLineCount * tm.tmHeight, text.bottom - text.top);
    ::SelectObject(dc, oldFont);
    ::ReleaseDC(memo, dc);
    for (int i = 0; i < ui::kHelpLineCount; ++i) {
        wchar_t buf[64] = {};
        buf[0] = 63;
        const LRESULT n =
            ::SendMessageW(memo, EM_GETLINE, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(buf));
        EXPECT_EQ(std::u16string(reinterpret_cast<char16_t*>(buf), static_cast<size_t>(n)),
                  ui::HelpLines()[static_cast<size_t>(i)])
            << "line " << i + 1;
    }
    // Default and cancel buttons.
    EXPECT_EQ(::GetWindowLongW(Item(ui::kIdButton1), GWL_STYLE) & 0x0F, BS_DEFPUSHBUTTON);
    EXPECT_EQ(LOWORD(::SendMessageW(window, DM_GETDEFID, 0, 0)), ui::kIdButton1);
}

TEST_F(SettingsWindowTest, BackgroundColours) {
    Open();
    const COLORREF green = RGB(192, 220, 192);
    const COLORREF help = RGB(187, 235, 244);
    const COLORREF white = RGB(255, 255, 255);
    // The window (and so both panels) and the row editors' strips.
    EXPECT_EQ(BrushColour(reinterpret_cast<HBRUSH>(::GetClassLongPtrW(window, GCLP_HBRBACKGROUND))),
              green);
    EXPECT_EQ(BrushColour(
                  reinterpret_cast<HBRUSH>(::GetClassLongPtrW(Row(1).Handle, GCLP_HBRBACKGROUND))),
              white);
    // What the window and a strip answer when a control asks for its colours.
    HDC dc = ::GetDC(window);
    struct Case {
        HWND parent;
        UINT message;
        HWND control;
        COLORREF colour;
        const char* what;
    };
    const Case cases[] = {
        {window, WM_CTLCOLORSTATIC, Item(ui::kIdMemo1), help, "Memo1"},
        {window, WM_CTLCOLORSTATIC, Item(ui::kIdLabelM), green, "LabelM"},
        {Row(1).Handle, WM_CTLCOLORSTATIC, Row(1).CH1, white, "CH1"},
        {Row(10).Handle, WM_CTLCOLORBTN, Row(10).CH2, white, "CH2"},
    };
    for (const Case& c : cases) {
        ::SetBkColor(dc, RGB(1, 2, 3));
        const auto brush = reinterpret_cast<HBRUSH>(
            ::SendMessageW(c.parent, c.message, reinterpret_cast<WPARAM>(dc),
                           reinterpret_cast<LPARAM>(c.control)));
        EXPECT_EQ(BrushColour(brush), c.colour) << c.what;
        EXPECT_EQ(::GetBkColor(dc), c.colour) << c.what;
    }
    ::ReleaseDC(window, dc);
}

TEST_F(SettingsWindowTest, TabKeyVisitsCommentRowsButtonsThenTabs) {
    Open();
    ::SetFocus(Item(ui::kIdEditC));
    std::vector<HWND> want;
    for (int i = 1; i <= 10; ++i) {
        TFrame2& r = Row(i);
        for (HWND h : {r.CH1, r.Edit1, r.Edit2, r.Edit3, r.CH2, r.CB1, r.CB2, ComboEdit(r.CB3)})
            want.push_back(h);
    }
    want.push_back(Item(ui::kIdButton1));
    want.push_back(Item(ui::kIdButton2));
    want.push_back(Item(ui::kIdTabControl1));
    // The pane's cap lists (its check box is disabled without a snapshot).
    want.push_back(Item(ui::kIdStartCap));
    want.push_back(Item(ui::kIdEndCap));
    // The column beside the picture; the centre radius box is disabled while the table rounds
    // with each row's radii, the paste button until a table is copied.
    for (int id : {ui::kIdTableList, ui::kIdCornerMode, ui::kIdSampleTurn, ui::kIdFill,
                   ui::kIdCopyTable, ui::kIdExportTable, ui::kIdImportTable})
        want.push_back(Item(id));
    want.push_back(Item(ui::kIdEditC));
    for (size_t i = 0; i < want.size(); ++i) {
        Key(VK_TAB);
        ASSERT_EQ(::GetFocus(), want[i]) << "Tab press " << i + 1;
    }
    EXPECT_TRUE(::IsWindow(window));
}

// ---- ReadLinTbl's limits through the tab events ----

TEST_F(SettingsWindowTest, TabChangeStoresTheTableWithItsLimitsAndShowsItAgain) {
    Open();
    struct Case {
        const char* edit1;  // Kankaku
        const char* edit2;  // MaruR
        const char* cb3;    // Wid
        double kankaku, maruR;
        int32_t wid;
        const char* shown1;
        const char* shown2;
        const char* shown3;
    };
    const Case cases[] = {
        {"abc", "-5", "40000", 0, 0, -1, "0", "0", "-1"},
        {"-12.5", "3", "-2", -12.5, 3, -1, "-12.5", "3", "-1"},
        {"1E-5", "abc", "abc", 1e-5, 0, -1, "1E-5", "0", "-1"},  // "abc": the previous values
        {"7", "0", "30000", 7, 0, 30000, "7", "0", "30000"},
        {"0.0", "2.5", "-1", 0, 2.5, -1, "0", "2.5", "-1"},
        {"1,5", "-0.1", "35", 0, 0, 35, "0", "0", "35"},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        TFrame2& r = Row(static_cast<int>(i) + 1);
        Type(r.Edit1, U16(cases[i].edit1));
        Type(r.Edit2, U16(cases[i].edit2));
        Type(r.CB3, U16(cases[i].cb3));
    }
    Type(Row(1).Edit3, u"-1");
    Choose(Row(1).CB1, 17);
    Choose(Row(1).CB2, 34);
    Click(Row(1).CH1);
    Click(Row(1).CH2);
    Type(Item(ui::kIdEditC), U16("テスト表"));
    ASSERT_EQ(Text(Row(1).CB3), u"40000");

    ClickTab(1);  // leaves table 1, shows table 2
    ASSERT_EQ(SelectedTab(), 1);
    const TLineTable& t = form.LinTbl[1];
    EXPECT_EQ(U8(t.Comment), "テスト表");
    for (size_t i = 0; i < std::size(cases); ++i) {
        const TLineItem& row = t.pa[i + 1];
        EXPECT_EQ(row.Kankaku, cases[i].kankaku) << cases[i].edit1;
        EXPECT_EQ(row.MaruR, cases[i].maruR) << cases[i].edit2;
        EXPECT_EQ(row.Wid, cases[i].wid) << cases[i].cb3;
    }
    EXPECT_EQ(t.pa[1].GyakuR, 0);
    EXPECT_TRUE(t.pa[1].Flg);
    EXPECT_TRUE(t.pa[1].Zusun);
    EXPECT_EQ(t.pa[1].Col, 17);
    EXPECT_EQ(t.pa[1].Ltp, 34);
    EXPECT_FALSE(t.pa[2].Flg);
    // Table 2 is shown: empty.
    EXPECT_EQ(Text(Item(ui::kIdEditC)), u"");
    EXPECT_EQ(Text(Row(1).CB3), u"-1");

    ClickTab(0);  // back to table 1: the stored values in their shown forms
    ASSERT_EQ(SelectedTab(), 0);
    EXPECT_EQ(U8(Text(Item(ui::kIdEditC))), "テスト表");
    for (size_t i = 0; i < std::size(cases); ++i) {
        TFrame2& r = Row(static_cast<int>(i) + 1);
        EXPECT_EQ(U8(Text(r.Edit1)), cases[i].shown1);
        EXPECT_EQ(U8(Text(r.Edit2)), cases[i].shown2);
        EXPECT_EQ(U8(Text(r.CB3)), cases[i].shown3);
    }
    EXPECT_EQ(::SendMessageW(Row(1).CB1, CB_GETCURSEL, 0, 0), 17);
    EXPECT_EQ(::SendMessageW(Row(1).CB2, CB_GETCURSEL, 0, 0), 34);
}

TEST_F(SettingsWindowTest, OutOfRangeListPositionReadsBackMinusOne) {
    TLineSettings s;
    s.LinTbl[1].pa[3].Col = 300;
    s.LinTbl[1].pa[3].Ltp = -4;
    WriteSettings(s);
    Open();
    ClickTab(1);
    EXPECT_EQ(form.LinTbl[1].pa[3].Col, -1);
    EXPECT_EQ(form.LinTbl[1].pa[3].Ltp, -1);
}

TEST_F(SettingsWindowTest, SelectingATabFromTheProgramRaisesNoTabEvent) {
    Open();
    Type(Item(ui::kIdEditC), u"typed");
    ::SendMessageW(Item(ui::kIdTabControl1), TCM_SETCURSEL, 3, 0);
    Pump();
    EXPECT_EQ(SelectedTab(), 3);
    EXPECT_EQ(form.LinTbl[1].Comment, u"");         // nothing stored
    EXPECT_EQ(Text(Item(ui::kIdEditC)), u"typed");  // nothing shown
}

// ---- OK, Cancel and the other ways to close ----

TEST_F(SettingsWindowTest, TwoTablesEditedThenOkSavesBothAndTheNewCurrentTable) {
    Open();
    ClickTab(2);  // table 3
    Type(Item(ui::kIdEditC), U16("三"));
    Click(Row(1).CH1);
    Type(Row(1).Edit1, u"150");
    ClickTab(6);  // table 7
    Type(Item(ui::kIdEditC), U16("七"));
    Type(Row(4).Edit3, u"12.5");
    Choose(Row(4).CB1, 265);
    ::SetWindowPos(window, nullptr, 210, 160, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    Click(Item(ui::kIdButton1));
    EXPECT_FALSE(::IsWindow(window));
    EXPECT_TRUE(quitPosted);

    TLineSettings saved;
    ::OpenDatFile(DatPath(), saved);
    EXPECT_EQ(saved.LinN, 7);
    EXPECT_EQ(saved.Fmx, 210);
    EXPECT_EQ(saved.Fmy, 160);
    EXPECT_EQ(U8(saved.LinTbl[3].Comment), "三");
    EXPECT_TRUE(saved.LinTbl[3].pa[1].Flg);
    EXPECT_EQ(saved.LinTbl[3].pa[1].Kankaku, 150);
    EXPECT_EQ(U8(saved.LinTbl[7].Comment), "七");
    EXPECT_EQ(saved.LinTbl[7].pa[4].GyakuR, 12.5);
    EXPECT_EQ(saved.LinTbl[7].pa[4].Col, 265);
    EXPECT_EQ(saved.LinTbl[1].Comment, u"");
    const std::string bytes = ReadBytes(dir.path() / "multiline.dat");
    EXPECT_EQ(bytes.substr(0, 3), "\xEF\xBB\xBF");

    // The next start opens the window where it was, on table 7.
    TForm1 next;
    ASSERT_EQ(next.FormShow(dir.File(u"multiline.exe"), {}), 0);
    window = CreateSettingsWindow(::GetModuleHandleW(nullptr), next, SW_SHOWNORMAL);
    ASSERT_NE(window, nullptr);
    Pump();
    RECT wr{};
    ::GetWindowRect(window, &wr);
    EXPECT_EQ(wr.left, 210);
    EXPECT_EQ(wr.top, 160);
    EXPECT_EQ(SelectedTab(), 6);
    EXPECT_EQ(U8(Text(Item(ui::kIdEditC))), "七");
}

TEST_F(SettingsWindowTest, OkOverASettingsFileThatCouldNotBeReadKeepsItAsBak) {
    // UTF-16 with an odd number of bytes after its mark: nothing of it can be read.
    const std::string unreadable(
        "\xFF\xFE"
        "5\0"
        "0",
        5);
    WriteBytes(dir.path() / "multiline.dat", unreadable);
    Open();
    EXPECT_EQ(U8(Text(Item(ui::kIdLabelM))),
              "設定ファイルを読めませんでした。OKで保存する前に元のファイルを"
              "multiline.dat.bakとして残します");
    Type(Item(ui::kIdEditC), u"new");
    Click(Item(ui::kIdButton1));
    EXPECT_FALSE(::IsWindow(window));
    EXPECT_TRUE(ReadBytes(dir.path() / "multiline.dat.bak") == unreadable) << "not kept";
    TLineSettings saved;
    ::OpenDatFile(DatPath(), saved);
    EXPECT_EQ(saved.LinTbl[1].Comment, u"new");
    EXPECT_FALSE(saved.Kept.Unreadable);
}

// Damage the reader reports: the status line names it, and OK keeps the damaged bytes as .bak
// before it saves what was read (the tables as written where the damage allows).
TEST_F(SettingsWindowTest, OkOverADamagedSettingsFileKeepsItAsBak) {
    TLineSettings s;
    s.LinTbl[1].Comment = U16("外壁");
    s.LinTbl[2].StartCap = TCapKind::Arc;
    s.LinTbl[40].Fill = TFillKind::Colour;
    s.LinTbl[40].FillColour = 4;
    WriteSettings(s);
    const std::string whole = ReadBytes(dir.path() / "multiline.dat");
    struct Case {
        const char* what;
        std::string bytes;
        const char* says;
    };
    std::string flipped = whole;
    flipped[2] = static_cast<char>(flipped[2] ^ 0x01);
    // A byte between the CR and the LF of table 5's first line: every later line one late.
    std::string shifted = whole;
    size_t at = 3;
    for (int line = 1; line < 3 + 4 * kTableBlockLines + 1; ++line)
        at = shifted.find("\r\n", at) + 2;
    shifted.insert(shifted.find("\r\n", at) + 1, "x");
    const std::vector<Case> cases = {
        {"one bit flipped in the mark", flipped, "先頭のUTF-8の印が壊れています"},
        {"a byte between CR and LF", shifted, "余分な行が1行あります"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove(dir.path() / "multiline.dat.bak");
        WriteBytes(dir.path() / "multiline.dat", c.bytes);
        form = TForm1{};
        Open();
        EXPECT_EQ(U8(Text(Item(ui::kIdLabelM))),
                  std::string("設定ファイルが壊れています（") + c.says +
                      "）。OKで保存する前に元のファイルをmultiline.dat.bakとして残します");
        // Read as UTF-8 (not in the code page), the block found where it is.
        EXPECT_EQ(U8(Text(Item(ui::kIdEditC))), "外壁");
        Click(Item(ui::kIdButton1));
        EXPECT_FALSE(::IsWindow(window));
        EXPECT_TRUE(ReadBytes(dir.path() / "multiline.dat.bak") == c.bytes) << "not kept";
        TLineSettings saved;
        ::OpenDatFile(DatPath(), saved);
        EXPECT_FALSE(saved.Kept.KeepsBackup());
        EXPECT_EQ(U8(saved.LinTbl[1].Comment), "外壁");
        EXPECT_EQ(saved.LinTbl[2].StartCap, TCapKind::Arc);
        EXPECT_EQ(saved.LinTbl[40].Fill, TFillKind::Colour);
        EXPECT_EQ(saved.LinTbl[40].FillColour, 4);
        Pump();
    }
}

std::vector<std::u16string> g_notices;
void CatchNotice(std::u16string_view, std::u16string_view text) { g_notices.emplace_back(text); }

// OK that cannot save: the window stays open with every edit, the status line and a message box
// say why; OK once the cause is gone saves; Cancel after a failed OK still closes.
TEST_F(SettingsWindowTest, OkThatCannotSaveStaysOpenAndKeepsEveryEdit) {
    TLineSettings s;
    s.LinTbl[1].Comment = u"before";
    WriteSettings(s);
    const std::string before = ReadBytes(dir.path() / "multiline.dat");
    g_notices.clear();
    platform::SetNoticeHookForTests(&CatchNotice);
    // A read-only settings file.
    ASSERT_TRUE(::SetFileAttributesW(W(DatPath()), FILE_ATTRIBUTE_READONLY));
    Open();
    Type(Item(ui::kIdEditC), u"edited");
    ClickTab(3);
    Type(Row(2).Edit1, u"12.5");
    Click(Item(ui::kIdButton1));
    ASSERT_TRUE(::IsWindow(window)) << "closed";
    const std::u16string readOnly = ui::SaveFailedMessage(TDatSave::WriteFailed, true, DatPath());
    EXPECT_EQ(Text(Item(ui::kIdLabelM)), readOnly);
    EXPECT_EQ(g_notices, std::vector<std::u16string>{readOnly});
    EXPECT_EQ(SelectedTab(), 3);
    EXPECT_EQ(Text(Row(2).Edit1), u"12.5");
    ClickTab(0);
    EXPECT_EQ(Text(Item(ui::kIdEditC)), u"edited");
    ::SetFileAttributesW(W(DatPath()), FILE_ATTRIBUTE_NORMAL);
    EXPECT_TRUE(ReadBytes(dir.path() / "multiline.dat") == before) << "settings file changed";

    // A full disk: another reason, said again.
    platform::SetWriteFailureForTests(true);
    Click(Item(ui::kIdButton1));
    platform::SetWriteFailureForTests(false);
    ASSERT_TRUE(::IsWindow(window)) << "closed";
    const std::u16string full = ui::SaveFailedMessage(TDatSave::WriteFailed, false, DatPath());
    EXPECT_EQ(Text(Item(ui::kIdLabelM)), full);
    EXPECT_EQ(g_notices.size(), 2u);
    EXPECT_EQ(g_notices.back(), full);
    // The status line keeps saying it while the user goes on editing.
    Type(Row(1).Edit1, u"3");
    EXPECT_EQ(Text(Item(ui::kIdLabelM)), full);

    // The cause gone: OK saves every edit and closes.
    Click(Item(ui::kIdButton1));
    platform::SetNoticeHookForTests(nullptr);
    EXPECT_FALSE(::IsWindow(window));
    EXPECT_EQ(g_notices.size(), 2u);
    TLineSettings saved;
    ::OpenDatFile(DatPath(), saved);
    EXPECT_EQ(saved.LinTbl[1].Comment, u"edited");
    EXPECT_EQ(saved.LinTbl[4].pa[2].Kankaku, 12.5);
    EXPECT_EQ(saved.LinTbl[1].pa[1].Kankaku, 3);
}

TEST_F(SettingsWindowTest, CancelAfterAnOkThatCannotSaveClosesWithoutSaving) {
    TLineSettings s;
    WriteSettings(s);
    const std::string before = ReadBytes(dir.path() / "multiline.dat");
    g_notices.clear();
    platform::SetNoticeHookForTests(&CatchNotice);
    Open();
    Type(Item(ui::kIdEditC), u"edited");
    platform::SetWriteFailureForTests(true);
    Click(Item(ui::kIdButton1));
    platform::SetWriteFailureForTests(false);
    ASSERT_TRUE(::IsWindow(window));
    Click(Item(ui::kIdButton2));
    platform::SetNoticeHookForTests(nullptr);
    EXPECT_FALSE(::IsWindow(window));
    EXPECT_FALSE(form.OKflag);
    EXPECT_EQ(g_notices.size(), 1u);
    EXPECT_TRUE(ReadBytes(dir.path() / "multiline.dat") == before) << "settings file changed";
}

// The ways to leave without saving: the settings file stays byte for byte.
enum class Leave { CancelButton, EscapeKey, CloseBox, AltF4, AltN };

class LeaveWithoutSaving : public SettingsWindowTest,
                           public ::testing::WithParamInterface<Leave> {};

TEST_P(LeaveWithoutSaving, KeepsTheSettingsFile) {
    TLineSettings s;
    s.LinN = 2;
    s.LinTbl[3].Comment = u"before";
    WriteSettings(s);
    const std::string before = ReadBytes(dir.path() / "multiline.dat");
    Open();
    ClickTab(2);
    Type(Item(ui::kIdEditC), u"after");
    Type(Row(2).Edit1, u"99");
    ClickTab(6);
    Type(Row(1).Edit1, u"77");
    ::SetFocus(Row(1).Edit1);
    switch (GetParam()) {
        case Leave::CancelButton:
            Click(Item(ui::kIdButton2));
            break;
        case Leave::EscapeKey:
            Key(VK_ESCAPE);
            break;
        case Leave::CloseBox:
            ::SendMessageW(window, WM_SYSCOMMAND, SC_CLOSE, 0);
            Pump();
            break;
        case Leave::AltF4:
            Key(VK_F4, true);
            break;
        case Leave::AltN:
            Key('N', true);
            break;
    }
    EXPECT_FALSE(::IsWindow(window));
    EXPECT_TRUE(quitPosted);
    EXPECT_FALSE(form.OKflag);
    EXPECT_TRUE(ReadBytes(dir.path() / "multiline.dat") == before) << "settings file changed";
}

INSTANTIATE_TEST_SUITE_P(Ways, LeaveWithoutSaving,
                         ::testing::Values(Leave::CancelButton, Leave::EscapeKey, Leave::CloseBox,
                                           Leave::AltF4, Leave::AltN));

// The keys that press OK: Enter in the comment or in a row's edit box, and Alt+Y.
enum class Confirm { EnterInComment, EnterInRowEdit, EnterInWidthBox, AltY };

class ConfirmByKey : public SettingsWindowTest, public ::testing::WithParamInterface<Confirm> {};

TEST_P(ConfirmByKey, SavesLikeOk) {
    Open();
    ClickTab(3);
    Type(Item(ui::kIdEditC), u"four");
    Type(Row(2).Edit2, u"-5");
    Type(Row(2).CB3, u"120");
    switch (GetParam()) {
        case Confirm::EnterInComment:
            ::SetFocus(Item(ui::kIdEditC));
            Key(VK_RETURN);
            break;
        case Confirm::EnterInRowEdit:
            ::SetFocus(Row(2).Edit2);
            Key(VK_RETURN);
            break;
        case Confirm::EnterInWidthBox:
            ::SetFocus(ComboEdit(Row(2).CB3));
            Key(VK_RETURN);
            break;
        case Confirm::AltY:
            Key('Y', true);
            break;
    }
    EXPECT_FALSE(::IsWindow(window));
    TLineSettings saved;
    ::OpenDatFile(DatPath(), saved);
    EXPECT_EQ(saved.LinN, 4);
    EXPECT_EQ(saved.LinTbl[4].Comment, u"four");
    EXPECT_EQ(saved.LinTbl[4].pa[2].MaruR, 0);
    EXPECT_EQ(saved.LinTbl[4].pa[2].Wid, 120);
}

INSTANTIATE_TEST_SUITE_P(Keys, ConfirmByKey,
                         ::testing::Values(Confirm::EnterInComment, Confirm::EnterInRowEdit,
                                           Confirm::EnterInWidthBox, Confirm::AltY));

// A settings file that cannot be replaced keeps what it held; the window stays open with the
// edit, says why, and Cancel then closes it without saving.
enum class Blocked { ReadOnly, HeldOpen };

class SaveFails : public SettingsWindowTest, public ::testing::WithParamInterface<Blocked> {};

TEST_P(SaveFails, PreviousFileStaysAndTheWindowStaysOpen) {
    TLineSettings s;
    s.LinTbl[1].Comment = u"kept";
    WriteSettings(s);
    const std::string before = ReadBytes(dir.path() / "multiline.dat");
    g_notices.clear();
    platform::SetNoticeHookForTests(&CatchNotice);
    Open();
    Type(Item(ui::kIdEditC), u"not saved");
    HANDLE held = INVALID_HANDLE_VALUE;
    if (GetParam() == Blocked::ReadOnly) {
        ASSERT_TRUE(::SetFileAttributesW(W(DatPath()), FILE_ATTRIBUTE_READONLY));
    } else {
        held = ::CreateFileW(W(DatPath()), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                             FILE_ATTRIBUTE_NORMAL, nullptr);
        ASSERT_NE(held, INVALID_HANDLE_VALUE);
    }
    Click(Item(ui::kIdButton1));
    ASSERT_TRUE(::IsWindow(window)) << "closed";
    EXPECT_FALSE(quitPosted);
    const std::u16string why =
        ui::SaveFailedMessage(TDatSave::WriteFailed, GetParam() == Blocked::ReadOnly, DatPath());
    EXPECT_EQ(Text(Item(ui::kIdLabelM)), why);
    EXPECT_EQ(g_notices, std::vector<std::u16string>{why});
    EXPECT_EQ(Text(Item(ui::kIdEditC)), u"not saved");
    Click(Item(ui::kIdButton2));
    platform::SetNoticeHookForTests(nullptr);
    EXPECT_FALSE(::IsWindow(window));
    EXPECT_TRUE(quitPosted);
    if (held != INVALID_HANDLE_VALUE) ::CloseHandle(held);
    ::SetFileAttributesW(W(DatPath()), FILE_ATTRIBUTE_NORMAL);
    EXPECT_TRUE(ReadBytes(dir.path() / "multiline.dat") == before) << "settings file changed";
    // No temporary file is left beside it.
    int files = 0;
    for (const auto& e : std::filesystem::directory_iterator(dir.path())) {
        (void)e;
        ++files;
    }
    EXPECT_EQ(files, 1);
}

INSTANTIATE_TEST_SUITE_P(Files, SaveFails, ::testing::Values(Blocked::ReadOnly, Blocked::HeldOpen));

// ---- The built program: without a mode argument it waits in its window and writes nothing ----

// The built program, copied into a folder of its own, started with a command line; its window
// is found once the program waits for input.
class RunningProgram {
  public:
    TempDir dir{"program"};
    PROCESS_INFORMATION pi{};
    HWND window = nullptr;

    RunningProgram() {
        exe_ = dir.File(u"multiline.exe");
        copied_ = ::CopyFileW(W(ML_PROGRAM_PATH), W(exe_), FALSE) != 0;
    }
    ~RunningProgram() {
        if (pi.hProcess != nullptr) {
            if (::WaitForSingleObject(pi.hProcess, 0) != WAIT_OBJECT_0)
                ::TerminateProcess(pi.hProcess, 1);
            ::CloseHandle(pi.hThread);
            ::CloseHandle(pi.hProcess);
        }
    }

    // Starts the program with one argument (none for nullptr); true when its window is open.
    bool Start(const char* argument) {
        if (!copied_) return false;
        std::u16string cmd = u"\"" + exe_ + u"\"";
        if (argument != nullptr) cmd += u" \"" + U16(argument) + u"\"";
        STARTUPINFOW si{};
        si.cb = sizeof si;
        if (!::CreateProcessW(W(exe_), reinterpret_cast<wchar_t*>(cmd.data()), nullptr, nullptr,
                              FALSE, 0, nullptr, W(dir.Folder()), &si, &pi))
            return false;
        // WaitForInputIdle returns once the program has shown its window and waits for input.
        if (::WaitForInputIdle(pi.hProcess, 60000) != 0) return false;
        ::EnumWindows(
            [](HWND h, LPARAM lp) -> BOOL {
                auto* self = reinterpret_cast<RunningProgram*>(lp);
                DWORD pid = 0;
                ::GetWindowThreadProcessId(h, &pid);
                wchar_t cls[32] = {};
                ::GetClassNameW(h, cls, 32);
                if (pid == self->pi.dwProcessId && std::wstring(cls) == L"TForm1") self->window = h;
                return self->window == nullptr;
            },
            reinterpret_cast<LPARAM>(this));
        return window != nullptr;
    }

    // Waits for the program to end; its exit code.
    DWORD Finish() {
        if (::WaitForSingleObject(pi.hProcess, 60000) != WAIT_OBJECT_0) return 0xFFFFFFFF;
        DWORD code = 0xFFFFFFFF;
        ::GetExitCodeProcess(pi.hProcess, &code);
        return code;
    }

  private:
    std::u16string exe_;
    bool copied_ = false;
};

class ProgramStart : public ::testing::TestWithParam<const char*> {};

TEST_P(ProgramStart, OpensTheSettingsWindowAndWritesNothing) {
    RunningProgram p;
    const std::string exchange = "lg0\r\nly0\r\nhp1 10 20\r\nhp2 110 20\r\n";
    WriteBytes(p.dir.path() / "JWC_TEMP.TXT", exchange);
    ASSERT_TRUE(p.Start(GetParam()));
    EXPECT_TRUE(::IsWindowVisible(p.window));
    EXPECT_EQ(U8(Text(p.window)), "multiline - 線の表（複線・角丸め）");
    ::PostMessageW(p.window, WM_CLOSE, 0, 0);
    EXPECT_EQ(p.Finish(), 0u);
    EXPECT_EQ(ReadBytes(p.dir.path() / "JWC_TEMP.TXT"), exchange);  // no reply
    EXPECT_FALSE(std::filesystem::exists(p.dir.path() / "multiline.dat"));
    EXPECT_FALSE(std::filesystem::exists(p.dir.path() / "multiline.pre"));
}

// Another process (this test) holds the settings file open without sharing, from before the
// program starts: the program cannot read it, and OK, which must keep it as .bak first, leaves
// the window open, its status line saying why, and the file keeps what it held. Once the file is
// free, OK keeps it as .bak, saves and the program ends.
TEST(ProgramSave, FileHeldOpenByAnotherProcessStaysAsItWas) {
    // The program's notice goes to its standard error, not to a message box no one would close.
    ::SetEnvironmentVariableW(L"MULTILINE_NOTICE_TO_STDERR", L"1");
    RunningProgram p;
    TLineSettings s;
    s.LinTbl[2].Comment = u"kept";
    const std::u16string dat = p.dir.File(u"multiline.dat");
    ASSERT_TRUE(::SaveDatFile(dat, s));
    const std::string before = ReadBytes(p.dir.path() / "multiline.dat");
    HANDLE held = ::CreateFileW(W(dat), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    ASSERT_TRUE(p.Start(nullptr));
    HWND ok = ::GetDlgItem(p.window, ui::kIdButton1);
    ASSERT_NE(ok, nullptr);
    ::SendMessageW(ok, BM_CLICK, 0, 0);
    EXPECT_EQ(::WaitForSingleObject(p.pi.hProcess, 0), static_cast<DWORD>(WAIT_TIMEOUT)) << "ended";
    EXPECT_TRUE(::IsWindow(p.window));
    EXPECT_EQ(Text(::GetDlgItem(p.window, ui::kIdLabelM)),
              ui::SaveFailedMessage(TDatSave::BackupFailed, false, dat));
    ::CloseHandle(held);
    EXPECT_TRUE(ReadBytes(p.dir.path() / "multiline.dat") == before) << "settings file changed";
    ::SendMessageW(ok, BM_CLICK, 0, 0);
    EXPECT_EQ(p.Finish(), 0u);
    EXPECT_TRUE(ReadBytes(p.dir.path() / "multiline.dat.bak") == before) << "not kept";
    int files = 0;
    for (const auto& e : std::filesystem::directory_iterator(p.dir.path())) {
        (void)e;
        ++files;
    }
    EXPECT_EQ(files, 3);  // the program, its settings file and the .bak, no temporary file
}

INSTANTIATE_TEST_SUITE_P(Arguments, ProgramStart,
                         ::testing::Values(nullptr, "01", " 1", "1 ", "3R", "5"));

}  // namespace
