// How every window class of the settings window keeps its state: one object per window, made
// when the window is created (WM_NCCREATE) from the window and its creation data, kept in the
// window's user data, and deleted with the window (after its own WM_NCDESTROY handling). The
// window procedure is WindowProc<State, Handle>; Handle sees every message from WM_NCCREATE to
// WM_NCDESTROY with the window's state, messages before it go to the default procedure.
#pragma once

#include <windows.h>

namespace ui_win32 {

// The state of a window whose procedure is a WindowProc of State; nullptr before WM_NCCREATE,
// after WM_NCDESTROY and for any other window.
template <class State>
State* WindowStateOf(HWND hwnd) {
    if (hwnd == nullptr) return nullptr;
    return reinterpret_cast<State*>(::GetWindowLongPtrW(hwnd, GWLP_USERDATA));
}

// State is made as State(hwnd, create), create being the CREATESTRUCTW of WM_NCCREATE (its
// lpCreateParams is what the creator handed to CreateWindowExW).
template <class State, LRESULT (*Handle)(State&, HWND, UINT, WPARAM, LPARAM)>
LRESULT CALLBACK WindowProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_NCCREATE) {
        auto* state = new State(hwnd, *reinterpret_cast<const CREATESTRUCTW*>(lp));
        ::SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(state));
    }
    State* state = WindowStateOf<State>(hwnd);
    if (state == nullptr) return ::DefWindowProcW(hwnd, msg, wp, lp);
    if (msg != WM_NCDESTROY) return Handle(*state, hwnd, msg, wp, lp);
    const LRESULT result = Handle(*state, hwnd, msg, wp, lp);
    ::SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
    delete state;
    return result;
}

}  // namespace ui_win32
