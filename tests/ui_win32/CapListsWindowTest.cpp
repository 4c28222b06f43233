// The cap lists of the preview pane, "始端" and "終端", driven through the real window under Wine:
// their entries, the shown table's caps, choosing caps and OK, reopening, and Cancel.
// clang-format off
#include <windows.h>
#include <commctrl.h>
// clang-format on
#include <gtest/gtest.h>

#include <string>

#include "app/Form.h"
#include "common/TestSupport.h"
#include "settings/LineTables.h"
#include "ui/CapLists.h"
#include "ui/Layout.h"
#include "ui/win32/SettingsWindow.h"
#include "ui_win32/WindowDriver.h"

using testing_support::ReadBytes;
using window_test::ListCount;
using window_test::ListText;
using window_test::SettingsWindowTest;
using window_test::Text;

namespace {

class CapListsTest : public SettingsWindowTest {
  protected:
    int Shown(int id) const {
        return static_cast<int>(::SendMessageW(Item(id), CB_GETCURSEL, 0, 0));
    }
};

}  // namespace

TEST_F(CapListsTest, ListsShowTheShownTablesCaps) {
    TLineSettings s;
    s.LinN = 4;
    s.LinTbl[4].StartCap = TCapKind::Arc;
    s.LinTbl[6].EndCap = TCapKind::Line;
    WriteSettings(s);
    Open();
    for (const int id : {ui::kIdStartCap, ui::kIdEndCap}) {
        ASSERT_NE(Item(id), nullptr);
        ASSERT_EQ(ListCount(Item(id)), 3);
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(ListText(Item(id), i), ui::CapList()[static_cast<size_t>(i)]);
        }
    }
    EXPECT_EQ(Text(Item(ui::kIdLabelStartCap)), u"始端");
    EXPECT_EQ(Text(Item(ui::kIdLabelEndCap)), u"終端");
    EXPECT_EQ(Shown(ui::kIdStartCap), 2);
    EXPECT_EQ(Shown(ui::kIdEndCap), 0);
    ClickTab(5);
    EXPECT_EQ(Shown(ui::kIdStartCap), 0);
    EXPECT_EQ(Shown(ui::kIdEndCap), 1);
    // The lists lie inside the pane, below its check box, and do not overlap it.
    RECT pane{}, start{}, end{}, box{};
    ::GetWindowRect(Item(ui::kIdPanePicture), &pane);
    ::GetWindowRect(Item(ui::kIdStartCap), &start);
    ::GetWindowRect(Item(ui::kIdEndCap), &end);
    ::GetWindowRect(Item(ui::kIdLastPath), &box);
    EXPECT_GE(start.top, box.bottom);
    EXPECT_GE(end.left, start.right);
    EXPECT_GE(start.left, pane.left);
    EXPECT_LE(end.right, pane.right);
}

TEST_F(CapListsTest, ChosenCapsAreStoredWithOkAndShownOnReopening) {
    TLineSettings s;
    s.LinTbl[3].StartCap = TCapKind::Line;
    s.LinTbl[3].EndCap = TCapKind::Line;
    WriteSettings(s);
    Open();
    // Table 1: start line, end arc; then table 3: its end none; OK on table 3.
    Choose(Item(ui::kIdStartCap), 1);
    Choose(Item(ui::kIdEndCap), 2);
    ClickTab(2);
    EXPECT_EQ(Shown(ui::kIdStartCap), 1);
    Choose(Item(ui::kIdEndCap), 0);
    ClickTab(0);  // back: table 1 kept what was chosen
    EXPECT_EQ(Shown(ui::kIdStartCap), 1);
    EXPECT_EQ(Shown(ui::kIdEndCap), 2);
    ClickTab(2);
    Click(Item(ui::kIdButton1));
    EXPECT_FALSE(::IsWindow(window));

    TLineSettings saved;
    ::OpenDatFile(DatPath(), saved);
    EXPECT_EQ(saved.LinN, 3);
    EXPECT_EQ(saved.LinTbl[1].StartCap, TCapKind::Line);
    EXPECT_EQ(saved.LinTbl[1].EndCap, TCapKind::Arc);
    EXPECT_EQ(saved.LinTbl[3].StartCap, TCapKind::Line);
    EXPECT_EQ(saved.LinTbl[3].EndCap, TCapKind::None);
    EXPECT_EQ(saved.LinTbl[2].StartCap, TCapKind::None);
    EXPECT_NE(ReadBytes(dir.path() / "multiline.dat").find("[multiline extension 2]"),
              std::string::npos);

    // The next start shows them.
    TForm1 next;
    ASSERT_EQ(next.FormShow(dir.File(u"multiline.exe"), {}), 0);
    window = CreateSettingsWindow(::GetModuleHandleW(nullptr), next, SW_SHOWNORMAL);
    ASSERT_NE(window, nullptr);
    Pump();
    EXPECT_EQ(SelectedTab(), 2);
    EXPECT_EQ(Shown(ui::kIdStartCap), 1);
    EXPECT_EQ(Shown(ui::kIdEndCap), 0);
    ClickTab(0);
    EXPECT_EQ(Shown(ui::kIdStartCap), 1);
    EXPECT_EQ(Shown(ui::kIdEndCap), 2);
    ::DestroyWindow(window);  // while its form lives
    Pump();
}

TEST_F(CapListsTest, CancelKeepsTheFileByteForByte) {
    TLineSettings s;
    s.LinTbl[1].StartCap = TCapKind::Arc;
    s.LinTbl[2].EndCap = TCapKind::Line;
    WriteSettings(s);
    const std::string before = ReadBytes(dir.path() / "multiline.dat");
    Open();
    Choose(Item(ui::kIdStartCap), 0);
    Choose(Item(ui::kIdEndCap), 1);
    ClickTab(1);
    Choose(Item(ui::kIdEndCap), 2);
    Click(Item(ui::kIdButton2));
    EXPECT_FALSE(::IsWindow(window));
    EXPECT_FALSE(form.OKflag);
    EXPECT_TRUE(ReadBytes(dir.path() / "multiline.dat") == before) << "settings file changed";
}
