// Small helpers shared by the settings window and the row editor: creating a control from its
// layout entry and moving texts, check marks and list positions in and out of controls.
#pragma once

#include <windows.h>

#include <string>
#include <string_view>
#include <vector>

#include "ui/Layout.h"

namespace ui_win32 {

inline const wchar_t* W(const std::u16string& s) {
    return reinterpret_cast<const wchar_t*>(s.c_str());
}

// Creates the control of a layout entry as a child of parent at place (parent's client
// coordinates), with the font set. Sizes of 0 fit the caption.
HWND CreateControl(HWND parent, const ui::ControlSpec& ctl, RECT place, HFONT font);

std::u16string GetText(HWND control);
void SetText(HWND control, const std::u16string& text);
bool GetCheck(HWND box);
void SetCheck(HWND box, bool checked);
// The selected position of a list, -1 when nothing is selected.
int GetSelection(HWND combo);
// Selects a position; -1 (or any position outside the list) leaves no selection.
void SetSelection(HWND combo, int position);
// Replaces the items of a combo box.
void FillList(HWND combo, const std::vector<std::u16string>& items);
// Switches the input method off for the control (and a combo box's edit box).
void SwitchImeOff(HWND control);

}  // namespace ui_win32
