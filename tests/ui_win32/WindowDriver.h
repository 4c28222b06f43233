// Driving the settings window as a user would, for the window's test programs: the fixture
// that starts the form's start sequence in a fresh folder and opens the real window, and the
// helpers that type into boxes, choose list entries, click tabs and buttons and press keys.
// Every message goes through the window's own message dispatch, so no test waits for time.
#pragma once

// clang-format off
#include <windows.h>
#include <commctrl.h>
#include <imm.h>
// clang-format on
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "app/Form.h"
#include "common/TestSupport.h"
#include "settings/LineTables.h"
#include "ui/Layout.h"
#include "ui/win32/Controls.h"
#include "ui/win32/Frame2.h"
#include "ui/win32/SettingsWindow.h"

namespace window_test {

using testing_support::TempDir;

inline const wchar_t* W(const std::u16string& s) {
    return reinterpret_cast<const wchar_t*>(s.c_str());
}

inline std::u16string Text(HWND h) { return ui_win32::GetText(h); }

// The list entry at a position of a combo box.
inline std::u16string ListText(HWND combo, int pos) {
    const LRESULT n = ::SendMessageW(combo, CB_GETLBTEXTLEN, static_cast<WPARAM>(pos), 0);
    if (n == CB_ERR) return u"<none>";
    std::u16string s(static_cast<size_t>(n) + 1, u'\0');
    ::SendMessageW(combo, CB_GETLBTEXT, static_cast<WPARAM>(pos),
                   reinterpret_cast<LPARAM>(s.data()));
    s.resize(static_cast<size_t>(n));
    return s;
}

inline int ListCount(HWND combo) {
    return static_cast<int>(::SendMessageW(combo, CB_GETCOUNT, 0, 0));
}

// A control's rectangle relative to the client area of window.
inline RECT PlaceIn(HWND window, HWND control) {
    RECT r{};
    ::GetWindowRect(control, &r);
    ::MapWindowPoints(HWND_DESKTOP, window, reinterpret_cast<POINT*>(&r), 2);
    return r;
}

// The edit box inside a combo box whose text can be typed.
inline HWND ComboEdit(HWND combo) {
    COMBOBOXINFO info{};
    info.cbSize = sizeof info;
    ::GetComboBoxInfo(combo, &info);
    return info.hwndItem;
}

class SettingsWindowTest : public ::testing::Test {
  protected:
    TempDir dir{"window"};
    TForm1 form;
    HWND window = nullptr;
    bool quitPosted = false;

    std::u16string DatPath() const { return dir.File(u"multiline.dat"); }

    void TearDown() override {
        if (window != nullptr && ::IsWindow(window)) ::DestroyWindow(window);
        Pump();
    }

    // Writes a settings file with these settings.
    void WriteSettings(const TLineSettings& s) { ASSERT_TRUE(::SaveDatFile(DatPath(), s)); }

    // The start sequence of a start without arguments, then the window.
    void Open() {
        ASSERT_EQ(form.FormShow(dir.File(u"multiline.exe"), {}), 0);
        window = CreateSettingsWindow(::GetModuleHandleW(nullptr), form, SW_SHOWNORMAL);
        ASSERT_NE(window, nullptr);
        Pump();
    }

    // Hands every waiting message to the window's message dispatch.
    void Pump() {
        MSG m;
        while (::PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) {
            if (m.message == WM_QUIT) {
                quitPosted = true;
                continue;
            }
            DispatchSettingsMessage(window, m);
        }
    }

    HWND Item(int id) const { return ::GetDlgItem(window, id); }
    TFrame2& Row(int i) const {
        TFrame2* f = FindRowEditor(window, i);
        EXPECT_NE(f, nullptr) << "Frame2" << i;
        return *f;
    }
    int SelectedTab() const {
        return static_cast<int>(::SendMessageW(Item(ui::kIdTabControl1), TCM_GETCURSEL, 0, 0));
    }

    // Typing: the box gets the focus, its text is selected, and the characters arrive one by
    // one as the keyboard's translation sends them.
    void Type(HWND box, const std::u16string& text) {
        HWND target = ComboEdit(box) != nullptr ? ComboEdit(box) : box;
        ::SetFocus(target);
        ::SendMessageW(target, EM_SETSEL, 0, -1);
        for (char16_t c : text) ::PostMessageW(target, WM_CHAR, c, 1);
        Pump();
    }

    // A key press (and release) in the control that has the focus.
    void Key(UINT vk, bool alt = false) {
        HWND target = ::GetFocus();
        const UINT down = alt ? WM_SYSKEYDOWN : WM_KEYDOWN;
        const UINT up = alt ? WM_SYSKEYUP : WM_KEYUP;
        const LPARAM scan = static_cast<LPARAM>(::MapVirtualKeyW(vk, MAPVK_VK_TO_VSC)) << 16;
        const LPARAM altBit = alt ? (1 << 29) : 0;
        ::PostMessageW(target, down, vk, 1 | scan | altBit);
        Pump();
        if (::IsWindow(target))
            ::PostMessageW(target, up, vk, 1 | scan | altBit | (1 << 30) | (1u << 31));
        Pump();
    }

    // A click on tab index k, as the mouse would make it.
    void ClickTab(int k) {
        HWND tab = Item(ui::kIdTabControl1);
        RECT r{};
        ASSERT_TRUE(::SendMessageW(tab, TCM_GETITEMRECT, static_cast<WPARAM>(k),
                                   reinterpret_cast<LPARAM>(&r)));
        const LPARAM at = MAKELPARAM((r.left + r.right) / 2, (r.top + r.bottom) / 2);
        ::PostMessageW(tab, WM_LBUTTONDOWN, MK_LBUTTON, at);
        ::PostMessageW(tab, WM_LBUTTONUP, 0, at);
        Pump();
    }

    // Choosing a list entry: the selection and the notification the list sends with it.
    void Choose(HWND combo, int pos) {
        ::SendMessageW(combo, CB_SETCURSEL, static_cast<WPARAM>(pos), 0);
        ::SendMessageW(::GetParent(combo), WM_COMMAND,
                       MAKEWPARAM(::GetDlgCtrlID(combo), CBN_SELCHANGE),
                       reinterpret_cast<LPARAM>(combo));
        Pump();
    }

    void Click(HWND button) {
        ::SendMessageW(button, BM_CLICK, 0, 0);
        Pump();
    }
};

// The colour a brush paints with.
inline COLORREF BrushColour(HBRUSH brush) {
    LOGBRUSH lb{};
    if (brush == nullptr || ::GetObjectW(brush, sizeof lb, &lb) != sizeof lb) return CLR_INVALID;
    return lb.lbColor;
}

// What the pane shows: its bitmap, copied by the pane itself into a device context of ours.
class PanePixels {
  public:
    explicit PanePixels(HWND pane) {
        RECT rc{};
        ::GetClientRect(pane, &rc);
        w_ = rc.right;
        h_ = rc.bottom;
        BITMAPINFO bi{};
        bi.bmiHeader.biSize = sizeof bi.bmiHeader;
        bi.bmiHeader.biWidth = w_;
        bi.bmiHeader.biHeight = -h_;  // top-down
        bi.bmiHeader.biPlanes = 1;
        bi.bmiHeader.biBitCount = 32;
        bi.bmiHeader.biCompression = BI_RGB;
        HDC dc = ::CreateCompatibleDC(nullptr);
        void* bits = nullptr;
        HBITMAP dib = ::CreateDIBSection(dc, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
        HGDIOBJ old = ::SelectObject(dc, dib);
        ::SendMessageW(pane, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc), PRF_CLIENT);
        ::GdiFlush();
        const auto* p = static_cast<const uint32_t*>(bits);
        px_.assign(p, p + static_cast<size_t>(w_) * static_cast<size_t>(h_));
        ::SelectObject(dc, old);
        ::DeleteObject(dib);
        ::DeleteDC(dc);
    }

    COLORREF At(int x, int y) const {
        if (x < 0 || y < 0 || x >= w_ || y >= h_) return CLR_INVALID;
        const uint32_t v =
            px_[static_cast<size_t>(y) * static_cast<size_t>(w_) + static_cast<size_t>(x)];
        return RGB((v >> 16) & 0xFF, (v >> 8) & 0xFF, v & 0xFF);
    }
    // True when a pixel within one pixel of (x, y) has the colour.
    bool Near(double x, double y, COLORREF c) const {
        const int cx = static_cast<int>(std::lround(x));
        const int cy = static_cast<int>(std::lround(y));
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                if (At(cx + dx, cy + dy) == c) return true;
        return false;
    }
    // True when one of the pixels at x and one above or below it has the colour.
    bool NearInColumn(int x, double y, COLORREF c) const {
        const int cy = static_cast<int>(std::lround(y));
        return At(x, cy - 1) == c || At(x, cy) == c || At(x, cy + 1) == c;
    }
    // The leftmost and rightmost columns inside the border that hold anything but paper.
    std::pair<int, int> DrawnColumns() const {
        int first = w_, last = -1;
        for (int y = 1; y + 1 < h_; ++y)
            for (int x = 1; x + 1 < w_; ++x)
                if (At(x, y) != RGB(255, 255, 255)) {
                    first = std::min(first, x);
                    last = std::max(last, x);
                }
        return {first, last};
    }
    int Count(COLORREF c) const {
        int n = 0;
        for (int y = 0; y < h_; ++y)
            for (int x = 0; x < w_; ++x) n += At(x, y) == c;
        return n;
    }
    bool operator==(const PanePixels& o) const { return px_ == o.px_; }

  private:
    int w_ = 0;
    int h_ = 0;
    std::vector<uint32_t> px_;
};

}  // namespace window_test
