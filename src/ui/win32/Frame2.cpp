// The row editor: window class "TFrame2", its eight controls and DataInit.
#include "ui/win32/Frame2.h"

#include <utility>

#include "ui/Layout.h"
#include "ui/ListTexts.h"
#include "ui/win32/Controls.h"
#include "ui/win32/WindowState.h"

namespace {

const wchar_t kFrameClass[] = L"TFrame2";

// Check boxes on the white strip.
LRESULT OnCtlColor(HDC dc) {
    ::SetBkColor(dc, ui::kFrameColour);
    return reinterpret_cast<LRESULT>(::GetStockObject(WHITE_BRUSH));
}

HBRUSH WrongBoxBrush() {
    static const HBRUSH brush = ::CreateSolidBrush(ui::kWrongBoxColour);
    return brush;
}

// The number box a control is (a combo box's edit box counts as the combo box), if any.
bool NumberBoxOf(const TFrame2& f, HWND control, ui::NumberBox& box, HWND& holder) {
    const std::pair<HWND, ui::NumberBox> boxes[] = {{f.Edit1, ui::NumberBox::Interval},
                                                    {f.Edit2, ui::NumberBox::Radius},
                                                    {f.Edit3, ui::NumberBox::ReverseRadius},
                                                    {f.CB3, ui::NumberBox::Width}};
    for (const auto& [h, b] : boxes) {
        if (control == h || ::GetParent(control) == h) {
            box = b;
            holder = h;
            return true;
        }
    }
    return false;
}

// Edit boxes: the warning background while their text is no number or a number outside the
// row's limits.
LRESULT OnCtlColorEdit(const TFrame2& f, HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    ui::NumberBox box{};
    HWND holder = nullptr;
    if (NumberBoxOf(f, reinterpret_cast<HWND>(lp), box, holder) &&
        (!ui::BoxHoldsNumber(box, ui_win32::GetText(holder)) ||
         ui::BoxOutOfRange(box, ui_win32::GetText(holder)))) {
        ::SetBkColor(reinterpret_cast<HDC>(wp), ui::kWrongBoxColour);
        return reinterpret_cast<LRESULT>(WrongBoxBrush());
    }
    return ::DefWindowProcW(hwnd, msg, wp, lp);
}

// A change the user made: the box repaints in its colour, and the window hears of it.
void OnCommand(HWND hwnd, WPARAM wp, LPARAM lp) {
    const UINT code = HIWORD(wp);
    const int id = LOWORD(wp);
    const bool edited =
        (code == EN_CHANGE && (id == ui::kIdEdit1 || id == ui::kIdEdit2 || id == ui::kIdEdit3)) ||
        (code == BN_CLICKED && (id == ui::kIdCH1 || id == ui::kIdCH2)) ||
        (code == CBN_SELCHANGE && (id == ui::kIdCB1 || id == ui::kIdCB2 || id == ui::kIdCB3)) ||
        (code == CBN_EDITCHANGE && id == ui::kIdCB3);
    if (!edited) return;
    HWND control = reinterpret_cast<HWND>(lp);
    if (id == ui::kIdCB3) {
        COMBOBOXINFO info{};
        info.cbSize = sizeof info;
        if (::GetComboBoxInfo(control, &info) && info.hwndItem != nullptr) control = info.hwndItem;
    }
    ::InvalidateRect(control, nullptr, TRUE);
    ::SendMessageW(::GetParent(hwnd), kMsgRowEdited, 0, reinterpret_cast<LPARAM>(hwnd));
}

LRESULT FrameMessage(TFrame2& f, HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
        case WM_CTLCOLORSTATIC:
        case WM_CTLCOLORBTN:
            return OnCtlColor(reinterpret_cast<HDC>(wp));
        case WM_CTLCOLOREDIT:
            return OnCtlColorEdit(f, hwnd, msg, wp, lp);
        case WM_COMMAND:
            OnCommand(hwnd, wp, lp);
            return 0;
        default:
            break;
    }
    return ::DefWindowProcW(hwnd, msg, wp, lp);
}

}  // namespace

TFrame2::TFrame2(HWND frame, const CREATESTRUCTW&) : Handle(frame) {}

bool TFrame2::Register(HINSTANCE instance) {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = ui_win32::WindowProc<TFrame2, FrameMessage>;
    wc.hInstance = instance;
    wc.hCursor = ::LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
    wc.hbrBackground = static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH));
    wc.lpszClassName = kFrameClass;
    return ::RegisterClassExW(&wc) != 0 || ::GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
}

TFrame2* TFrame2::Create(HWND parent, int id, const std::u16string& name, RECT place, HFONT font) {
    HWND h = ::CreateWindowExW(
        WS_EX_CONTROLPARENT, kFrameClass, ui_win32::W(name),
        WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_GROUP, place.left, place.top,
        place.right - place.left, place.bottom - place.top, parent,
        reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
        reinterpret_cast<HINSTANCE>(::GetWindowLongPtrW(parent, GWLP_HINSTANCE)), nullptr);
    TFrame2* frame = FromHandle(h);
    if (frame == nullptr) return nullptr;
    ::SendMessageW(h, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    HWND* slots[] = {&frame->CH1, &frame->Edit1, &frame->Edit2, &frame->Edit3,
                     &frame->CH2, &frame->CB1,   &frame->CB2,   &frame->CB3};
    const auto& layout = ui::FrameLayout();
    for (size_t i = 0; i < layout.size(); ++i) {
        const ui::Rect& r = layout[i].rect;
        *slots[i] = ui_win32::CreateControl(
            h, layout[i], RECT{r.left, r.top, r.left + r.width, r.top + r.height}, font);
    }
    for (HWND c : {frame->Edit1, frame->Edit2, frame->Edit3, frame->CB1, frame->CB2, frame->CB3})
        ui_win32::SwitchImeOff(c);
    return frame;
}

TFrame2* TFrame2::FromHandle(HWND frame) { return ui_win32::WindowStateOf<TFrame2>(frame); }

void TFrame2::DataInit() {
    const ui::TRowValues start = ui::DataInitValues();
    ui_win32::SetCheck(CH1, start.Drawn);
    ui_win32::SetText(Edit1, start.Interval);
    ui_win32::SetText(Edit2, start.Radius);
    ui_win32::SetText(Edit3, start.ReverseRadius);
    ui_win32::SetCheck(CH2, start.DrawingSize);
    ui_win32::FillList(CB1, ui::ColourList());
    ui_win32::FillList(CB2, ui::LineTypeList());
    ui_win32::FillList(CB3, ui::WidthList());
    ui_win32::SetSelection(CB1, start.Colour);
    ui_win32::SetSelection(CB2, start.LineType);
    ui_win32::SetText(CB3, start.Width);
}

ui::TRowValues TFrame2::Values() const {
    ui::TRowValues v;
    v.Drawn = ui_win32::GetCheck(CH1);
    v.Interval = ui_win32::GetText(Edit1);
    v.Radius = ui_win32::GetText(Edit2);
    v.ReverseRadius = ui_win32::GetText(Edit3);
    v.DrawingSize = ui_win32::GetCheck(CH2);
    v.Colour = ui_win32::GetSelection(CB1);
    v.LineType = ui_win32::GetSelection(CB2);
    v.Width = ui_win32::GetText(CB3);
    return v;
}

void TFrame2::SetValues(const ui::TRowValues& values) {
    ui_win32::SetCheck(CH1, values.Drawn);
    ui_win32::SetText(Edit1, values.Interval);
    ui_win32::SetText(Edit2, values.Radius);
    ui_win32::SetText(Edit3, values.ReverseRadius);
    ui_win32::SetCheck(CH2, values.DrawingSize);
    ui_win32::SetSelection(CB1, values.Colour);
    ui_win32::SetSelection(CB2, values.LineType);
    ui_win32::SetText(CB3, values.Width);
}
