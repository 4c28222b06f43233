// The row editor TFrame2: a child window of class "TFrame2" holding the eight controls of one
// table row. It keeps no values of its own; the settings window reads and writes its controls.
// Whenever the user changes one of them it tells its parent (kMsgRowEdited), and a number box
// whose text is no number, or a number outside the row's limits, is shown on a warning
// background.
#pragma once

#include <windows.h>

#include <string>

#include "ui/TableValues.h"

// Sent by a row editor to its parent after the user has changed one of its controls (typed,
// ticked, chosen); lParam is the row editor's window.
inline constexpr UINT kMsgRowEdited = WM_APP + 1;

class TFrame2 {
  public:
    HWND Handle = nullptr;
    HWND CH1 = nullptr;
    HWND Edit1 = nullptr;
    HWND Edit2 = nullptr;
    HWND Edit3 = nullptr;
    HWND CH2 = nullptr;
    HWND CB1 = nullptr;
    HWND CB2 = nullptr;
    HWND CB3 = nullptr;

    // Made by the window when it is created (ui_win32::WindowProc), freed with it.
    TFrame2(HWND frame, const CREATESTRUCTW& create);
    TFrame2(const TFrame2&) = delete;
    TFrame2& operator=(const TFrame2&) = delete;

    // Registers the window class "TFrame2" (once per process).
    static bool Register(HINSTANCE instance);

    // Creates a row editor named name (its window text, e.g. "Frame21") in parent at the given
    // place; the window owns the returned object and frees it when it is destroyed. nullptr
    // when the window cannot be created.
    static TFrame2* Create(HWND parent, int id, const std::u16string& name, RECT place, HFONT font);

    // The row editor of a frame window, or nullptr.
    static TFrame2* FromHandle(HWND frame);

    // Fills the three lists and sets every control to its starting state.
    void DataInit();

    // The values of the eight controls, and setting them.
    ui::TRowValues Values() const;
    void SetValues(const ui::TRowValues& values);
};
