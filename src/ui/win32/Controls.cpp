// Creating controls from the layout tables and moving values in and out of them.
#include "ui/win32/Controls.h"

#include <commctrl.h>
#include <imm.h>

namespace ui_win32 {

namespace {

constexpr int kDroppedListHeight = 320;

struct ClassAndStyle {
    const wchar_t* className;
    DWORD style;
    DWORD exStyle;
};

ClassAndStyle StyleOf(const ui::ControlSpec& ctl) {
    const DWORD tab = ctl.tabStop ? WS_TABSTOP | WS_GROUP : 0;
    switch (ctl.kind) {
        case ui::ControlKind::Label:
            return {
                L"STATIC",
                static_cast<DWORD>(SS_NOPREFIX | (ctl.id == ui::kIdLabelM ? SS_CENTER : SS_LEFT)),
                0};
        case ui::ControlKind::Edit:
            return {L"EDIT", tab | ES_AUTOHSCROLL, WS_EX_CLIENTEDGE};
        case ui::ControlKind::Button:
            return {L"BUTTON", tab | (ctl.id == ui::kIdButton1 ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON),
                    0};
        case ui::ControlKind::TabControl:
            return {WC_TABCONTROLW,
                    tab | WS_CLIPSIBLINGS | TCS_TABS | TCS_SINGLELINE | TCS_FIXEDWIDTH, 0};
        case ui::ControlKind::Memo:
            return {L"EDIT",
                    WS_VSCROLL | ES_MULTILINE | ES_READONLY | ES_AUTOHSCROLL | ES_AUTOVSCROLL,
                    WS_EX_CLIENTEDGE};
        case ui::ControlKind::CheckBox:
            return {L"BUTTON", tab | BS_AUTOCHECKBOX, 0};
        case ui::ControlKind::DropDownList:
            return {L"COMBOBOX", tab | WS_VSCROLL | CBS_DROPDOWNLIST, 0};
        case ui::ControlKind::ComboBox:
            return {L"COMBOBOX", tab | WS_VSCROLL | CBS_DROPDOWN | CBS_AUTOHSCROLL, 0};
        case ui::ControlKind::Picture:
            return {L"TPreviewPane", 0, 0};
        case ui::ControlKind::Frame:
            break;
    }
    return {L"STATIC", 0, 0};
}

// The size a label needs for its caption in the font.
SIZE CaptionSize(const std::u16string_view caption, HFONT font) {
    SIZE size{0, 0};
    HDC dc = ::GetDC(nullptr);
    HGDIOBJ old = ::SelectObject(dc, font);
    TEXTMETRICW tm{};
    ::GetTextMetricsW(dc, &tm);
    ::GetTextExtentPoint32W(dc, reinterpret_cast<const wchar_t*>(caption.data()),
                            static_cast<int>(caption.size()), &size);
    size.cy = tm.tmHeight;
    ::SelectObject(dc, old);
    ::ReleaseDC(nullptr, dc);
    return size;
}

// A closed combo box is as high as its selection field plus its frame: set the field so that the
// whole box is height pixels high. The field height is corrected by what the box then measures,
// as implementations differ in what they add to it.
void SetClosedHeight(HWND combo, int height) {
    const LRESULT field = ::SendMessageW(combo, CB_GETITEMHEIGHT, static_cast<WPARAM>(-1), 0);
    if (field == CB_ERR) return;
    LRESULT want = field;
    for (int step = 0; step < 3; ++step) {
        RECT r{};
        ::GetWindowRect(combo, &r);
        const int now = r.bottom - r.top;
        want += height - now;
        if (now == height || want < 1) return;
        ::SendMessageW(combo, CB_SETITEMHEIGHT, static_cast<WPARAM>(-1), want);
    }
}

}  // namespace

HWND CreateControl(HWND parent, const ui::ControlSpec& ctl, RECT place, HFONT font) {
    const ClassAndStyle cs = StyleOf(ctl);
    const std::u16string caption(ctl.caption);
    int width = place.right - place.left;
    int height = place.bottom - place.top;
    if (width == 0 || height == 0) {
        const SIZE fit = CaptionSize(ctl.caption, font);
        if (width == 0) width = fit.cx;
        if (height == 0) height = fit.cy;
    }
    const bool combo =
        ctl.kind == ui::ControlKind::DropDownList || ctl.kind == ui::ControlKind::ComboBox;
    HWND h = ::CreateWindowExW(
        cs.exStyle, cs.className, W(caption), WS_CHILD | WS_VISIBLE | cs.style, place.left,
        place.top, width, combo ? kDroppedListHeight : height, parent,
        reinterpret_cast<HMENU>(static_cast<INT_PTR>(ctl.id)),
        reinterpret_cast<HINSTANCE>(::GetWindowLongPtrW(parent, GWLP_HINSTANCE)), nullptr);
    if (h == nullptr) return nullptr;
    ::SendMessageW(h, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    if (combo) SetClosedHeight(h, height);
    return h;
}

std::u16string GetText(HWND control) {
    const int n = ::GetWindowTextLengthW(control);
    if (n <= 0) return std::u16string();
    std::u16string s(static_cast<size_t>(n) + 1, u'\0');
    const int got = ::GetWindowTextW(control, reinterpret_cast<wchar_t*>(s.data()), n + 1);
    s.resize(static_cast<size_t>(got > 0 ? got : 0));
    return s;
}

void SetText(HWND control, const std::u16string& text) { ::SetWindowTextW(control, W(text)); }

bool GetCheck(HWND box) { return ::SendMessageW(box, BM_GETCHECK, 0, 0) == BST_CHECKED; }

void SetCheck(HWND box, bool checked) {
    ::SendMessageW(box, BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
}

int GetSelection(HWND combo) {
    const LRESULT r = ::SendMessageW(combo, CB_GETCURSEL, 0, 0);
    return r == CB_ERR ? -1 : static_cast<int>(r);
}

void SetSelection(HWND combo, int position) {
    const LRESULT count = ::SendMessageW(combo, CB_GETCOUNT, 0, 0);
    if (position < 0 || position >= count) position = -1;
    ::SendMessageW(combo, CB_SETCURSEL, static_cast<WPARAM>(position), 0);
}

void FillList(HWND combo, const std::vector<std::u16string>& items) {
    ::SendMessageW(combo, CB_RESETCONTENT, 0, 0);
    for (const std::u16string& s : items)
        ::SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(W(s)));
}

void SwitchImeOff(HWND control) {
    ::ImmAssociateContext(control, nullptr);
    COMBOBOXINFO info{};
    info.cbSize = sizeof info;
    if (::GetComboBoxInfo(control, &info) && info.hwndItem != nullptr && info.hwndItem != control)
        ::ImmAssociateContext(info.hwndItem, nullptr);
}

}  // namespace ui_win32
