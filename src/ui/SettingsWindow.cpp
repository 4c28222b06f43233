/*
 * Registers the window class, opens one window at the form's stored position and pumps messages
 * until it is destroyed. The address of a local WindowState travels through the creation call into
 * the window's user data, where later messages find the form. Destruction hands the window's last
 * position to FormClose and posts the quit message that ends the loop.
 */
#include "ui/SettingsWindow.h"

namespace {

const wchar_t kClassName[] = L"k482MultiLineMain";
const wchar_t kCaption[] = L"k482\xFF0D\x30ED\x30C7\x30CA\xFF12";  // k482－ロデナ２

struct WindowState {
    TForm1* form = nullptr;
};

void OnDestroy(HWND hwnd, WindowState* state) {
    RECT r{};
    ::GetWindowRect(hwnd, &r);
    if (state != nullptr && state->form != nullptr) state->form->FormClose(r.left, r.top);
    ::PostQuitMessage(0);
}

LRESULT CALLBACK WndProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    auto* state = reinterpret_cast<WindowState*>(::GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    switch (msg) {
        case WM_NCCREATE: {
            auto* cs = reinterpret_cast<CREATESTRUCTW*>(lp);
            ::SetWindowLongPtrW(hwnd, GWLP_USERDATA,
                                reinterpret_cast<LONG_PTR>(cs->lpCreateParams));
            // The default procedure must still see this message, since its result lets creation go
            // on.
            break;
        }
        case WM_DESTROY:
            OnDestroy(hwnd, state);
            return 0;
        default:
            break;
    }
    return ::DefWindowProcW(hwnd, msg, wp, lp);
}

}  // namespace

int RunSettingsWindow(HINSTANCE instance, int show, TForm1& form) {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = WndProc;
    wc.hInstance = instance;
    wc.hCursor = ::LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    wc.lpszClassName = kClassName;
    if (!::RegisterClassExW(&wc)) return 1;

    // Has to outlive the window, which keeps its address.
    WindowState state{&form};
    HWND hwnd = ::CreateWindowExW(0, kClassName, kCaption, WS_OVERLAPPEDWINDOW, form.Fmx, form.Fmy,
                                  640, 480, nullptr, nullptr, instance, &state);
    if (hwnd == nullptr) return 1;
    ::ShowWindow(hwnd, show);
    ::UpdateWindow(hwnd);

    MSG msg;
    while (::GetMessageW(&msg, nullptr, 0, 0) > 0) {
        ::TranslateMessage(&msg);
        ::DispatchMessageW(&msg);
    }
    return 0;
}
