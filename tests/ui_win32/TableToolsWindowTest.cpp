// The pane's column beside the picture and the checks of OK, driven as a user would: the corner
// mode with its centre-line radius, the sample path's first turn, the scale bar, the table list,
// the fill with the colour dialog, copy and paste, export and import through the standard file
// dialogs, OK refused while a box holds no number, boxes out of range, and a second start of the
// program. The modal dialogs are answered from a timer of the test's thread, which their own
// message loops run: the dialog is found as the thread's dialog window and typed into and
// clicked like any other.
// clang-format off
#include <windows.h>
#include <commctrl.h>
// clang-format on
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "app/Form.h"
#include "common/TestSupport.h"
#include "exchange/JwwGaibu.h"
#include "platform/platform.h"
#include "settings/LineTables.h"
#include "settings/TableFile.h"
#include "ui/Layout.h"
#include "ui/ListTexts.h"
#include "ui/PanePicture.h"
#include "ui/TableValues.h"
#include "ui_win32/WindowDriver.h"

using testing_support::ReadBytes;
using testing_support::TempDir;
using testing_support::U16;
using testing_support::U8;
using testing_support::WriteBytes;
using window_test::BrushColour;
using window_test::ComboEdit;
using window_test::ListText;
using window_test::PanePixels;
using window_test::SettingsWindowTest;
using window_test::Text;
using window_test::W;

namespace {

TLineItem Drawn(double k, int col, double r1 = 0, double r2 = 0) {
    TLineItem r;
    r.Flg = true;
    r.Kankaku = k;
    r.MaruR = r1;
    r.GyakuR = r2;
    r.Col = col;
    r.Ltp = 1;
    return r;
}

// The colour the pane draws a colour list position in (a store without exchange file).
COLORREF Display(int colourPosition) {
    const TJGdata fresh;
    return static_cast<COLORREF>(TJGdata::GetColorDisp(fresh.GetColCode(colourPosition)));
}

// A wall of 150 and a sidewalk of 2.3 m with a curb line.
TLineSettings TwoTables() {
    TLineSettings s;
    s.LinTbl[1].Comment = U16("壁 150");
    s.LinTbl[1].pa[1] = Drawn(75, 2, 100, 50);
    s.LinTbl[1].pa[2] = Drawn(-75, 2, 50, 100);
    s.LinTbl[3].Comment = U16("歩道");
    s.LinTbl[3].pa[1] = Drawn(1150, 5, 3000, 500);
    s.LinTbl[3].pa[2] = Drawn(-1150, 5, 500, 3000);
    s.LinTbl[3].pa[3] = Drawn(0, 1);
    s.LinTbl[3].EndCap = TCapKind::Line;
    return s;
}

// The text of every static control of a dialog, joined (a message box's message).
std::u16string StaticTexts(HWND dialog) {
    std::u16string all;
    ::EnumChildWindows(
        dialog,
        [](HWND h, LPARAM lp) -> BOOL {
            wchar_t cls[16] = {};
            ::GetClassNameW(h, cls, 16);
            if (std::wstring(cls) == L"Static") *reinterpret_cast<std::u16string*>(lp) += Text(h);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&all));
    return all;
}

// Answers the modal dialogs that open on this thread, one step per dialog, from a thread timer
// that the dialogs' message loops run.
class DialogAnswers {
  public:
    using Step = std::function<void(HWND dialog)>;
    explicit DialogAnswers(std::vector<Step> steps) : steps_(std::move(steps)) {
        current_ = this;
        timer_ = ::SetTimer(nullptr, 0, 100, &DialogAnswers::Tick);
    }
    ~DialogAnswers() {
        ::KillTimer(nullptr, timer_);
        current_ = nullptr;
    }
    DialogAnswers(const DialogAnswers&) = delete;
    DialogAnswers& operator=(const DialogAnswers&) = delete;
    size_t Answered() const { return next_; }

  private:
    static HWND OpenDialog() {
        HWND found = nullptr;
        ::EnumThreadWindows(
            ::GetCurrentThreadId(),
            [](HWND h, LPARAM lp) -> BOOL {
                wchar_t cls[16] = {};
                ::GetClassNameW(h, cls, 16);
                if (std::wstring(cls) == L"#32770" && ::IsWindowVisible(h) && ::IsWindowEnabled(h))
                    *reinterpret_cast<HWND*>(lp) = h;
                return *reinterpret_cast<HWND*>(lp) == nullptr;
            },
            reinterpret_cast<LPARAM>(&found));
        return found;
    }
    static void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD) {
        DialogAnswers* self = current_;
        if (self == nullptr || self->busy_ || self->next_ >= self->steps_.size()) return;
        HWND dialog = OpenDialog();
        if (dialog == nullptr || dialog == self->last_) return;
        self->busy_ = true;
        self->last_ = dialog;
        self->steps_[self->next_++](dialog);
        self->busy_ = false;
    }

    static inline DialogAnswers* current_ = nullptr;
    std::vector<Step> steps_;
    size_t next_ = 0;
    bool busy_ = false;
    HWND last_ = nullptr;
    UINT_PTR timer_ = 0;
};

// Typing into a dialog's edit box: its text selected, then the characters one by one.
void TypeInto(HWND edit, const std::u16string& text) {
    ::SetFocus(edit);
    ::SendMessageW(edit, EM_SETSEL, 0, -1);
    for (char16_t c : text) ::SendMessageW(edit, WM_CHAR, c, 1);
}

void ClickIn(HWND dialog, int id) { ::SendMessageW(::GetDlgItem(dialog, id), BM_CLICK, 0, 0); }

// The file name box of a file dialog: the edit box of cmb13 (a ComboBoxEx, or a combo box), or
// the edit box edt1.
HWND FileNameBox(HWND dialog) {
    HWND box = ::GetDlgItem(dialog, 0x47C);
    if (box == nullptr) return ::GetDlgItem(dialog, 0x480);
    wchar_t cls[32] = {};
    ::GetClassNameW(box, cls, 32);
    if (std::wstring(cls) == L"ComboBoxEx32")
        return reinterpret_cast<HWND>(::SendMessageW(box, CBEM_GETEDITCONTROL, 0, 0));
    if (HWND edit = ComboEdit(box)) return edit;
    return box;
}

// A file dialog answered with a path: typed into its file name box, then its OK button.
DialogAnswers::Step ChooseFile(const std::u16string& path) {
    return [path](HWND dialog) {
        HWND box = FileNameBox(dialog);
        TypeInto(box, path);
        ClickIn(dialog, IDOK);
    };
}

class TableToolsTest : public SettingsWindowTest {
  protected:
    HWND Pane() const { return Item(ui::kIdPanePicture); }
    // The comment, rows and caps as the controls show them.
    TLineTable Shown() const {
        ui::TTableValues v;
        v.EditC = Text(Item(ui::kIdEditC));
        for (int i = 1; i <= kRowCount; ++i) v.rows[static_cast<size_t>(i - 1)] = Row(i).Values();
        v.StartCap = static_cast<int>(::SendMessageW(Item(ui::kIdStartCap), CB_GETCURSEL, 0, 0));
        v.EndCap = static_cast<int>(::SendMessageW(Item(ui::kIdEndCap), CB_GETCURSEL, 0, 0));
        return ui::ValuesToTable(v);
    }
};

// ---- Corner mode, sample turn, scale bar ----

TEST_F(TableToolsTest, ConcentricGreysTheRowRadiiAndItsRadiusRedrawsThePane) {
    WriteSettings(TwoTables());
    Open();
    HWND mode = Item(ui::kIdCornerMode);
    HWND centre = Item(ui::kIdCentreR);
    ASSERT_EQ(ListText(mode, 1), u"同心");
    EXPECT_EQ(::SendMessageW(mode, CB_GETCURSEL, 0, 0), 0);
    EXPECT_TRUE(::IsWindowEnabled(Row(1).Edit2));
    EXPECT_FALSE(::IsWindowEnabled(centre));
    const PanePixels rowRadii(Pane());

    Choose(mode, 1);
    for (int i = 1; i <= kRowCount; ++i) {
        EXPECT_FALSE(::IsWindowEnabled(Row(i).Edit2)) << i;
        EXPECT_FALSE(::IsWindowEnabled(Row(i).Edit3)) << i;
        EXPECT_TRUE(::IsWindowEnabled(Row(i).Edit1)) << i;
    }
    // Greyed, not cleared.
    EXPECT_EQ(Text(Row(1).Edit2), u"100");
    EXPECT_EQ(Text(Row(2).Edit3), u"100");
    ASSERT_TRUE(::IsWindowEnabled(centre));
    Type(centre, u"300");
    const PanePixels r300(Pane());
    EXPECT_FALSE(r300 == rowRadii);
    Type(centre, u"600");
    const PanePixels r600(Pane());
    EXPECT_FALSE(r600 == r300);

    // Back to each row's radii: the boxes open again with their values, the first picture.
    Choose(mode, 0);
    EXPECT_TRUE(::IsWindowEnabled(Row(1).Edit2));
    EXPECT_FALSE(::IsWindowEnabled(centre));
    EXPECT_TRUE(PanePixels(Pane()) == rowRadii);

    // A centre radius that is no number refuses OK like a row's box.
    Choose(mode, 1);
    Type(centre, u"R");
    Click(Item(ui::kIdButton1));
    EXPECT_FALSE(quitPosted);
    EXPECT_EQ(::GetFocus(), centre);
    EXPECT_EQ(U8(Text(Item(ui::kIdLabelM))),
              "保存できません：同心のRが数値ではありません。直してからOKを押してください");
    // Stored with the table by OK, the row radii as they were.
    Type(centre, u"600");
    Click(Item(ui::kIdButton1));
    EXPECT_TRUE(quitPosted);
    EXPECT_EQ(form.LinTbl[1].CornerMode, TCornerMode::Concentric);
    EXPECT_EQ(form.LinTbl[1].CentreR, 600);
    EXPECT_EQ(form.LinTbl[1].pa[1].MaruR, 100);
    EXPECT_EQ(form.LinTbl[1].pa[2].GyakuR, 100);
}

TEST_F(TableToolsTest, SampleTurnSwitchDrawsThePathMirrored) {
    WriteSettings(TwoTables());
    Open();
    HWND turn = Item(ui::kIdSampleTurn);
    ASSERT_EQ(ListText(turn, 0), u"左折から");
    ASSERT_EQ(ListText(turn, 1), u"右折から");
    EXPECT_EQ(::SendMessageW(turn, CB_GETCURSEL, 0, 0), 0);
    const PanePixels left(Pane());
    Choose(turn, 1);
    const PanePixels right(Pane());
    EXPECT_FALSE(right == left);
    // Where the toolkit-free picture of the mirrored path has its row 1, the pane has drawn it.
    ui::TPaneInput in;
    in.table = TwoTables().LinTbl[1];
    in.rightFirst = true;
    RECT rc{};
    ::GetClientRect(Pane(), &rc);
    const ui::TPanePicture expected = ui::BuildPanePicture(in, ui::Rect{0, 0, rc.right, rc.bottom});
    const COLORREF colour = Display(2);
    int checked = 0, drawnRight = 0, drawnLeft = 0;
    for (const ui::TPaneStroke& st : expected.strokes) {
        if (st.row != 1) continue;
        for (size_t i = st.first; i < st.first + st.count; i += 3) {
            const TPoint q = expected.points[i];
            ++checked;
            drawnRight += right.Near(q.x, q.y, colour);
            drawnLeft += left.Near(q.x, q.y, colour);
        }
    }
    ASSERT_GT(checked, 20);
    EXPECT_EQ(drawnRight, checked);
    EXPECT_LT(drawnLeft, checked / 2);
    // The switch belongs to the pane, not to the table: another tab keeps it.
    ClickTab(2);
    EXPECT_EQ(::SendMessageW(turn, CB_GETCURSEL, 0, 0), 1);
}

TEST_F(TableToolsTest, ScaleBarNamesItsLengthInTheDrawingsUnits) {
    WriteSettings(TwoTables());
    Open();
    RECT rc{};
    ::GetClientRect(Pane(), &rc);
    auto expected = [&](const TLineTable& t) {
        ui::TPaneInput in;
        in.table = t;
        return ui::BuildPanePicture(in, ui::Rect{0, 0, rc.right, rc.bottom}).scaleBar.text;
    };
    // The wall and the sidewalk, each fitted to the pane, told apart by their bars.
    EXPECT_EQ(U8(Text(Pane())), "2000 mm");
    EXPECT_EQ(Text(Pane()), expected(TwoTables().LinTbl[1]));
    ClickTab(2);
    EXPECT_EQ(U8(Text(Pane())), "50000 mm");
    // The bar is drawn in dark grey under the picture.
    const PanePixels walk(Pane());
    int black = 0;
    for (int x = 8; x < rc.right / 3; ++x) black += walk.At(x, rc.bottom - 5) == RGB(70, 70, 70);
    EXPECT_GT(black, rc.right / 6 - 10);
    // Typing a larger interval changes the bar with the picture.
    ClickTab(0);
    Type(Row(1).Edit1, u"7500");
    TLineTable typed = TwoTables().LinTbl[1];
    typed.pa[1].Kankaku = 7500;
    EXPECT_EQ(Text(Pane()), expected(typed));
    EXPECT_NE(U8(Text(Pane())), "2000 mm");
}

// ---- Honest checks ----

TEST_F(TableToolsTest, OkWithABoxThatHoldsNoNumberStaysOpenUntilItIsFixed) {
    TLineSettings s;
    s.LinTbl[1].pa[1] = Drawn(0, 1);
    WriteSettings(s);
    const std::string before = ReadBytes(dir.path() / "multiline.dat");
    Open();
    Type(Row(1).Edit1, u"abc");
    ::SetFocus(Item(ui::kIdEditC));
    Click(Item(ui::kIdButton1));
    EXPECT_FALSE(quitPosted);
    EXPECT_TRUE(::IsWindow(window));
    EXPECT_EQ(::GetFocus(), Row(1).Edit1);
    EXPECT_EQ(U8(Text(Item(ui::kIdLabelM))),
              "保存できません：1行目の間隔が数値ではありません。直してからOKを押してください");
    EXPECT_EQ(ReadBytes(dir.path() / "multiline.dat"), before);
    // Enter (the default button) is refused the same way, from the width box as well.
    Type(Row(1).Edit1, u"12");
    Type(Row(4).CB3, u"w");
    Key(VK_RETURN);
    EXPECT_FALSE(quitPosted);
    EXPECT_EQ(::GetFocus(), ComboEdit(Row(4).CB3));
    EXPECT_NE(U8(Text(Item(ui::kIdLabelM))).find("4行目の線幅"), std::string::npos);
    Type(Row(4).CB3, u"35");
    EXPECT_EQ(Text(Item(ui::kIdLabelM)), u"");
    Click(Item(ui::kIdButton1));
    EXPECT_TRUE(quitPosted);
    TLineSettings saved;
    ::OpenDatFile(DatPath(), saved);
    EXPECT_EQ(saved.LinTbl[1].pa[1].Kankaku, 12);
    EXPECT_EQ(saved.LinTbl[1].pa[4].Wid, 35);
}

TEST_F(TableToolsTest, CancelStillClosesWithAWrongBox) {
    Open();
    Type(Row(2).Edit3, u"x");
    Click(Item(ui::kIdButton2));
    EXPECT_TRUE(quitPosted);
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "multiline.dat"));
}

TEST_F(TableToolsTest, OutOfRangeValuesAreMarkedWhileTypingWithTheLimitNamed) {
    TLineSettings s;
    s.LinTbl[1].pa[2] = Drawn(10, 3, 5, 5);
    WriteSettings(s);
    Open();
    HDC dc = ::GetDC(window);
    auto boxColour = [&](HWND box) {
        return BrushColour(reinterpret_cast<HBRUSH>(
            ::SendMessageW(::GetParent(box), WM_CTLCOLOREDIT, reinterpret_cast<WPARAM>(dc),
                           reinterpret_cast<LPARAM>(box))));
    };
    const COLORREF warning = ui::kWrongBoxColour;
    EXPECT_NE(boxColour(Row(2).Edit2), warning);
    const PanePixels before(Pane());
    Type(Row(2).Edit2, u"-5");
    EXPECT_EQ(boxColour(Row(2).Edit2), warning);
    EXPECT_EQ(U8(Text(Item(ui::kIdLabelM))),
              "2行目の丸めＲが範囲外です（0以上。負の値は0として保存されます）");
    // Drawn at the value that would be stored (radius 0), and marked.
    EXPECT_FALSE(PanePixels(Pane()) == before);
    Type(Row(2).Edit2, u"5");
    EXPECT_NE(boxColour(Row(2).Edit2), warning);
    EXPECT_EQ(Text(Item(ui::kIdLabelM)), u"");
    EXPECT_TRUE(PanePixels(Pane()) == before);
    Type(Row(2).CB3, u"40000");
    EXPECT_EQ(boxColour(ComboEdit(Row(2).CB3)), warning);
    EXPECT_EQ(U8(Text(Item(ui::kIdLabelM))),
              "2行目の線幅が範囲外です（-1～30000。範囲外は-1として保存されます）");
    ::ReleaseDC(window, dc);
    // OK stores the limit's values, as it always has.
    Type(Row(2).Edit2, u"-5");
    Click(Item(ui::kIdButton1));
    EXPECT_TRUE(quitPosted);
    EXPECT_EQ(form.LinTbl[1].pa[2].MaruR, 0);
    EXPECT_EQ(form.LinTbl[1].pa[2].Wid, -1);
}

TEST_F(TableToolsTest, ATickedRowWithAWrongBoxIsDrawnAtItsStoredValueAndMarked) {
    TLineSettings s;
    s.LinTbl[1].pa[1] = Drawn(0, 3);
    s.LinTbl[1].pa[2] = Drawn(40, 4);
    WriteSettings(s);
    Open();
    const PanePixels before(Pane());
    const COLORREF mark = RGB(255, 170, 170);
    EXPECT_EQ(before.Count(mark), 0);
    Type(Row(1).Edit1, u"abc");
    const PanePixels typed(Pane());
    // Row 1 still stands on the path (its stored interval 0), with the mark's edge around it.
    EXPECT_GT(typed.Count(mark), 50);
    const COLORREF row1 = Display(3);
    EXPECT_GT(typed.Count(row1), before.Count(row1) / 2);
}

// ---- Table list, title, second start ----

TEST_F(TableToolsTest, TheTableListJumpsToATableAndShowsTheComments) {
    WriteSettings(TwoTables());
    Open();
    HWND list = Item(ui::kIdTableList);
    Type(Item(ui::kIdEditC), u"new name");
    ::SendMessageW(list, CB_SHOWDROPDOWN, TRUE, 0);
    Pump();
    ASSERT_EQ(window_test::ListCount(list), 40);
    EXPECT_EQ(ListText(list, 0), u"①  new name");  // as typed
    EXPECT_EQ(U8(ListText(list, 2)), "③  歩道");
    EXPECT_EQ(ListText(list, 39), u"40");
    ::SendMessageW(list, CB_SHOWDROPDOWN, FALSE, 0);
    Choose(list, 2);
    EXPECT_EQ(SelectedTab(), 2);
    EXPECT_EQ(U8(Text(Item(ui::kIdEditC))), "歩道");
    EXPECT_EQ(Text(Row(1).Edit1), u"1150");
    EXPECT_EQ(form.LinTbl[1].Comment, u"new name");  // the table left was read
    // The tab control moves the list along.
    ClickTab(0);
    EXPECT_EQ(::SendMessageW(list, CB_GETCURSEL, 0, 0), 0);
    EXPECT_EQ(Text(Item(ui::kIdEditC)), u"new name");
}

TEST_F(TableToolsTest, AFreshInstallSaysWhereTheExampleTablesAre) {
    Open();
    EXPECT_EQ(Text(Item(ui::kIdLabelM)), ui::kFreshInstallMessage);
    EXPECT_NE(U8(Text(Item(ui::kIdLabelM))).find("examples\\multiline.dat"), std::string::npos);
    // A box being typed wrong is named first, and the note comes back after.
    Type(Row(1).Edit1, u"x");
    EXPECT_NE(Text(Item(ui::kIdLabelM)), ui::kFreshInstallMessage);
    Type(Row(1).Edit1, u"1");
    EXPECT_EQ(Text(Item(ui::kIdLabelM)), ui::kFreshInstallMessage);
}

TEST_F(TableToolsTest, WithASettingsFileNoInstallNote) {
    WriteSettings(TwoTables());
    Open();
    EXPECT_EQ(Text(Item(ui::kIdLabelM)), u"");
    EXPECT_EQ(U8(Text(window)), "multiline - 線の表（複線・角丸め）");
}

// A second start of the program for the same settings file brings this window to the front and
// ends without a window of its own and without writing anything.
TEST_F(TableToolsTest, ASecondStartBringsTheOpenWindowForward) {
    const std::filesystem::path exe = dir.path() / "multiline.exe";
    std::filesystem::copy_file(std::filesystem::path(std::u16string(ML_PROGRAM_PATH)), exe);
    WriteSettings(TwoTables());
    const std::string before = ReadBytes(dir.path() / "multiline.dat");
    ASSERT_FALSE(before.empty());
    Open();
    // Another window in front.
    HWND other = ::CreateWindowExW(0, L"STATIC", L"other", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0,
                                   200, 100, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(other, nullptr);
    ::SetForegroundWindow(other);
    Pump();
    ASSERT_NE(::GetForegroundWindow(), window);
    ::ShowWindow(window, SW_MINIMIZE);
    Pump();

    std::u16string cmd = u"\"" + dir.File(u"multiline.exe") + u"\"";
    STARTUPINFOW si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    ASSERT_TRUE(::CreateProcessW(W(dir.File(u"multiline.exe")),
                                 reinterpret_cast<wchar_t*>(cmd.data()), nullptr, nullptr, FALSE, 0,
                                 nullptr, W(dir.Folder()), &si, &pi));
    // This thread keeps answering its window's messages while the program runs.
    DWORD waited = 0;
    while (::MsgWaitForMultipleObjects(1, &pi.hProcess, FALSE, 100, QS_ALLINPUT) != WAIT_OBJECT_0 &&
           waited < 60000) {
        Pump();
        waited += 100;
    }
    DWORD code = 0xFFFFFFFF;
    ::GetExitCodeProcess(pi.hProcess, &code);
    ::CloseHandle(pi.hThread);
    ::CloseHandle(pi.hProcess);
    Pump();
    EXPECT_EQ(code, 0u);
    EXPECT_FALSE(::IsIconic(window));
    EXPECT_EQ(::GetForegroundWindow(), window);
    EXPECT_EQ(ReadBytes(dir.path() / "multiline.dat"), before);
    ::DestroyWindow(other);
}

// ---- Fill ----

TEST_F(TableToolsTest, FillColoursAreTakenWithTheTable) {
    WriteSettings(TwoTables());
    Open();
    HWND fill = Item(ui::kIdFill);
    ASSERT_EQ(window_test::ListCount(fill), 11);
    EXPECT_EQ(ListText(fill, 0), u"なし");
    EXPECT_EQ(ListText(fill, 3), u"線色3");
    EXPECT_EQ(ListText(fill, 10), u"任意色…");
    EXPECT_EQ(::SendMessageW(fill, CB_GETCURSEL, 0, 0), 0);
    const PanePixels unfilled(Pane());
    Choose(fill, 3);
    // The pane fills the band between the wall's two lines at once.
    EXPECT_FALSE(PanePixels(Pane()) == unfilled);
    Choose(fill, 0);
    EXPECT_TRUE(PanePixels(Pane()) == unfilled);
    Choose(fill, 3);
    ClickTab(2);
    EXPECT_EQ(::SendMessageW(fill, CB_GETCURSEL, 0, 0), 0);  // table 3 has none
    ClickTab(0);
    EXPECT_EQ(::SendMessageW(fill, CB_GETCURSEL, 0, 0), 3);
    Click(Item(ui::kIdButton1));
    EXPECT_EQ(form.LinTbl[1].Fill, TFillKind::Colour);
    EXPECT_EQ(form.LinTbl[1].FillColour, 3);
    EXPECT_EQ(form.LinTbl[3].Fill, TFillKind::None);
}

TEST_F(TableToolsTest, AnyColourThroughTheColourDialog) {
    WriteSettings(TwoTables());
    Open();
    HWND fill = Item(ui::kIdFill);
    Choose(fill, 4);
    {
        // Cancelled: the list goes back to the colour chosen before.
        DialogAnswers answers({[](HWND dialog) { ClickIn(dialog, IDCANCEL); }});
        Choose(fill, ui::kFillRgbPosition);
        EXPECT_EQ(answers.Answered(), 1u);
    }
    EXPECT_EQ(::SendMessageW(fill, CB_GETCURSEL, 0, 0), 4);
    {
        // Red 18, green 52, blue 86 typed into the dialog's boxes, then OK.
        DialogAnswers answers({[](HWND dialog) {
            TypeInto(::GetDlgItem(dialog, 706), u"18");
            TypeInto(::GetDlgItem(dialog, 707), u"52");
            TypeInto(::GetDlgItem(dialog, 708), u"86");
            ClickIn(dialog, IDOK);
        }});
        Choose(fill, ui::kFillRgbPosition);
        EXPECT_EQ(answers.Answered(), 1u);
    }
    EXPECT_EQ(::SendMessageW(fill, CB_GETCURSEL, 0, 0), ui::kFillRgbPosition);
    // The band between the lines is painted in exactly that colour.
    EXPECT_GT(PanePixels(Pane()).Count(RGB(18, 52, 86)), 100);
    Click(Item(ui::kIdButton1));
    EXPECT_TRUE(quitPosted);
    EXPECT_EQ(form.LinTbl[1].Fill, TFillKind::Rgb);
    EXPECT_EQ(form.LinTbl[1].FillRgb, 18 | 52 << 8 | 86 << 16);
    EXPECT_EQ(form.LinTbl[1].FillColour, 4);
}

// ---- Copy and paste ----

TEST_F(TableToolsTest, CopyThenPasteOntoAnotherTabThenCancelKeepsTheFile) {
    WriteSettings(TwoTables());
    const std::string before = ReadBytes(dir.path() / "multiline.dat");
    Open();
    HWND paste = Item(ui::kIdPasteTable);
    EXPECT_FALSE(::IsWindowEnabled(paste));
    ClickTab(2);
    Click(Item(ui::kIdCopyTable));
    EXPECT_TRUE(::IsWindowEnabled(paste));
    ClickTab(5);
    Click(paste);
    EXPECT_EQ(U8(Text(Item(ui::kIdEditC))), "歩道");
    EXPECT_EQ(Shown(), TwoTables().LinTbl[3]);
    EXPECT_EQ(::SendMessageW(Item(ui::kIdEndCap), CB_GETCURSEL, 0, 0), 1);
    Click(Item(ui::kIdButton2));
    EXPECT_TRUE(quitPosted);
    EXPECT_EQ(ReadBytes(dir.path() / "multiline.dat"), before);
}

TEST_F(TableToolsTest, PastedTableIsStoredByOk) {
    TLineSettings s = TwoTables();
    s.LinTbl[3].Fill = TFillKind::Colour;
    s.LinTbl[3].FillColour = 8;
    s.LinTbl[3].CornerMode = TCornerMode::Concentric;
    s.LinTbl[3].CentreR = 4000;
    WriteSettings(s);
    Open();
    // The copied table as its boxes show it (not yet stored), then pasted over table 6.
    ClickTab(2);
    form.LinTbl[3] = s.LinTbl[3];  // what the settings file would give with the added block
    ShowLinTbl(window, 3);
    Pump();
    Type(Row(4).Edit1, u"99");
    Click(Item(ui::kIdCopyTable));
    ClickTab(5);
    Click(Item(ui::kIdPasteTable));
    Click(Item(ui::kIdButton1));
    EXPECT_TRUE(quitPosted);
    TLineTable want = s.LinTbl[3];
    want.pa[4].Kankaku = 99;
    EXPECT_EQ(form.LinTbl[6], want);
    EXPECT_EQ(form.LinTbl[3], want);  // the typed change left with its tab
    TLineSettings saved;
    ::OpenDatFile(DatPath(), saved);
    EXPECT_EQ(saved.LinTbl[6].pa, want.pa);
    EXPECT_EQ(saved.LinTbl[6].Comment, want.Comment);
    EXPECT_EQ(saved.LinN, 6);
}

// ---- Export and import ----

TEST_F(TableToolsTest, ExportThenImportIntoAnotherTabThenOkStoresIt) {
    TLineSettings s = TwoTables();
    WriteSettings(s);
    Open();
    ClickTab(2);
    Choose(Item(ui::kIdFill), 6);
    const std::u16string path = dir.File(U16("表 ③ テーブル.mltable"));
    {
        DialogAnswers answers({ChooseFile(path)});
        Click(Item(ui::kIdExportTable));
        EXPECT_EQ(answers.Answered(), 1u);
    }
    TLineTable exported = s.LinTbl[3];
    exported.Fill = TFillKind::Colour;
    exported.FillColour = 6;
    const std::filesystem::path file = dir.path() / U16("表 ③ テーブル.mltable");
    ASSERT_TRUE(std::filesystem::exists(file));
    EXPECT_EQ(platform::ReadFileBytes(path), TableFileBytes(exported));

    ClickTab(9);
    {
        DialogAnswers answers({ChooseFile(path)});
        Click(Item(ui::kIdImportTable));
        EXPECT_EQ(answers.Answered(), 1u);
    }
    EXPECT_EQ(U8(Text(Item(ui::kIdEditC))), "歩道");
    EXPECT_EQ(::SendMessageW(Item(ui::kIdFill), CB_GETCURSEL, 0, 0), 6);
    Click(Item(ui::kIdButton1));
    EXPECT_TRUE(quitPosted);
    EXPECT_EQ(form.LinTbl[10], exported);
    TLineSettings saved;
    ::OpenDatFile(DatPath(), saved);
    EXPECT_EQ(saved.LinTbl[10].pa, exported.pa);
    EXPECT_EQ(saved.LinTbl[10].EndCap, TCapKind::Line);
}

TEST_F(TableToolsTest, ADamagedFileIsRefusedAndTheTableStays) {
    WriteSettings(TwoTables());
    Open();
    std::string bytes = TableFileBytes(TwoTables().LinTbl[3]);
    // Row 2's rounding radius (line 24) negative.
    size_t at = 0;
    for (int line = 1; line < 24; ++line) at = bytes.find("\r\n", at) + 2;
    bytes.replace(at, bytes.find("\r\n", at) - at, "-5");
    const std::u16string path = dir.File(u"damaged.mltable");
    WriteBytes(dir.path() / "damaged.mltable", bytes);
    const std::u16string notTable = dir.File(u"notes.txt");
    WriteBytes(dir.path() / "notes.txt", "just some notes\r\n");

    const TLineTable shown = Shown();
    std::u16string message;
    for (const std::u16string& file : {path, notTable}) {
        DialogAnswers answers({ChooseFile(file), [&](HWND box) {
                                   message = StaticTexts(box);
                                   ClickIn(box, IDOK);
                               }});
        Click(Item(ui::kIdImportTable));
        EXPECT_EQ(answers.Answered(), 2u);
        EXPECT_EQ(Shown(), shown);
        if (file == path) {
            EXPECT_NE(U8(message).find("24行目の2行目の丸めＲ"), std::string::npos) << U8(message);
        } else {
            EXPECT_NE(U8(message).find("線の表のファイルではありません"), std::string::npos)
                << U8(message);
        }
    }
    Click(Item(ui::kIdButton1));
    TLineSettings saved;
    ::OpenDatFile(DatPath(), saved);
    EXPECT_EQ(saved.LinTbl[1].pa, TwoTables().LinTbl[1].pa);
}

}  // namespace
