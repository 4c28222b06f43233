// The preview pane's window: an off-screen bitmap that each new picture is drawn into, copied
// to the screen when the window paints and to any device context that asks for its picture
// (WM_PRINTCLIENT).
#include "ui/win32/PreviewPane.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>
#include <vector>

#include "ui/win32/Controls.h"
#include "ui/win32/WindowState.h"

namespace ui_win32 {

namespace {

const wchar_t kPaneClass[] = L"TPreviewPane";
constexpr COLORREF kPaper = RGB(255, 255, 255);
constexpr COLORREF kBorder = RGB(128, 128, 128);
constexpr COLORREF kNoteColour = RGB(96, 96, 96);
constexpr COLORREF kMarkColour = RGB(255, 170, 170);
constexpr COLORREF kBarColour = RGB(70, 70, 70);  // apart from every display colour

// The bitmap and what the picture is drawn with; owned by the window.
struct TPaneState {
    HDC dc = nullptr;
    HBITMAP bitmap = nullptr;
    HGDIOBJ oldBitmap = nullptr;
    HFONT font = nullptr;  // not owned
    int width = 0;
    int height = 0;

    TPaneState(HWND, const CREATESTRUCTW&) {}
    TPaneState(const TPaneState&) = delete;
    TPaneState& operator=(const TPaneState&) = delete;
    ~TPaneState() {
        if (dc != nullptr) {
            ::SelectObject(dc, oldBitmap);
            ::DeleteDC(dc);
        }
        if (bitmap != nullptr) ::DeleteObject(bitmap);
    }
};

TPaneState* StateOf(HWND hwnd) { return WindowStateOf<TPaneState>(hwnd); }

// The bitmap of the window's client size, created on first use.
bool EnsureBitmap(HWND hwnd, TPaneState& s) {
    RECT rc{};
    ::GetClientRect(hwnd, &rc);
    if (s.dc != nullptr && s.width == rc.right && s.height == rc.bottom) return true;
    if (s.dc != nullptr) {
        ::SelectObject(s.dc, s.oldBitmap);
        ::DeleteDC(s.dc);
        ::DeleteObject(s.bitmap);
        s.dc = nullptr;
        s.bitmap = nullptr;
    }
    HDC screen = ::GetDC(hwnd);
    s.dc = ::CreateCompatibleDC(screen);
    s.bitmap =
        ::CreateCompatibleBitmap(screen, std::max<LONG>(rc.right, 1), std::max<LONG>(rc.bottom, 1));
    ::ReleaseDC(hwnd, screen);
    if (s.dc == nullptr || s.bitmap == nullptr) return false;
    s.oldBitmap = ::SelectObject(s.dc, s.bitmap);
    s.width = rc.right;
    s.height = rc.bottom;
    return true;
}

int Px(double v) { return static_cast<int>(std::lround(v)); }

// One pen per colour and width of a picture.
class TPens {
  public:
    ~TPens() {
        for (auto& [key, pen] : pens_) ::DeleteObject(pen);
    }
    HPEN Get(COLORREF colour, int width) {
        auto [it, added] = pens_.try_emplace({colour, width}, nullptr);
        if (added) {
            LOGBRUSH lb{BS_SOLID, colour, 0};
            it->second = width <= 1 ? ::CreatePen(PS_SOLID, 1, colour)
                                    : ::ExtCreatePen(
                                          PS_GEOMETRIC | PS_SOLID | PS_ENDCAP_FLAT | PS_JOIN_ROUND,
                                          static_cast<DWORD>(width), &lb, 0, nullptr);
        }
        return it->second;
    }

  private:
    std::map<std::pair<COLORREF, int>, HPEN> pens_;
};

void Render(TPaneState& s, const ui::TPanePicture& picture) {
    RECT all{0, 0, s.width, s.height};
    HBRUSH paper = ::CreateSolidBrush(kPaper);
    ::FillRect(s.dc, &all, paper);
    ::DeleteObject(paper);

    TPens pens;
    HGDIOBJ oldPen = ::GetCurrentObject(s.dc, OBJ_PEN);
    std::vector<POINT> pts;
    // The fill under everything else: each solid a polygon in its colour, without an outline.
    if (!picture.fills.empty()) {
        HGDIOBJ oldBrush = ::GetCurrentObject(s.dc, OBJ_BRUSH);
        ::SelectObject(s.dc, ::GetStockObject(NULL_PEN));
        for (const ui::TPaneFill& f : picture.fills) {
            pts.clear();
            for (size_t i = f.first; i < f.first + f.count && i < picture.fillPoints.size(); ++i)
                pts.push_back({Px(picture.fillPoints[i].x), Px(picture.fillPoints[i].y)});
            if (pts.size() < 3) continue;
            HBRUSH brush = ::CreateSolidBrush(static_cast<COLORREF>(f.colour));
            ::SelectObject(s.dc, brush);
            ::Polygon(s.dc, pts.data(), static_cast<int>(pts.size()));
            ::SelectObject(s.dc, oldBrush);
            ::DeleteObject(brush);
        }
        ::SelectObject(s.dc, oldPen);
    }
    // The rows that store other values than their boxes say: a light red edge under their lines.
    for (const ui::TPaneStroke& st : picture.strokes) {
        if (!st.marked) continue;
        pts.clear();
        for (size_t i = st.first; i < st.first + st.count && i < picture.points.size(); ++i)
            pts.push_back({Px(picture.points[i].x), Px(picture.points[i].y)});
        if (pts.size() < 2) continue;
        ::SelectObject(s.dc, pens.Get(kMarkColour, st.width + 6));
        ::Polyline(s.dc, pts.data(), static_cast<int>(pts.size()));
    }
    for (const ui::TPaneStroke& st : picture.strokes) {
        pts.clear();
        for (size_t i = st.first; i < st.first + st.count && i < picture.points.size(); ++i)
            pts.push_back({Px(picture.points[i].x), Px(picture.points[i].y)});
        if (pts.size() < 2) continue;
        ::SelectObject(s.dc, pens.Get(static_cast<COLORREF>(st.colour), st.width));
        ::Polyline(s.dc, pts.data(), static_cast<int>(pts.size()));
        // A one-pixel pen leaves out a polyline's last pixel; the end of a dash is drawn too.
        if (st.width <= 1) ::SetPixel(s.dc, pts.back().x, pts.back().y, st.colour);
    }
    const ui::TScaleBar& bar = picture.scaleBar;
    if (bar.shown) {
        const int x1 = Px(bar.from.x), x2 = Px(bar.to.x), y = Px(bar.from.y);
        ::SelectObject(s.dc, pens.Get(kBarColour, 1));
        const POINT line[] = {{x1, y - 4}, {x1, y}, {x2, y}, {x2, y - 5}};
        ::Polyline(s.dc, line, 4);
    }
    ::SelectObject(s.dc, oldPen);

    HGDIOBJ oldFont = s.font != nullptr ? ::SelectObject(s.dc, s.font) : nullptr;
    ::SetBkMode(s.dc, TRANSPARENT);
    if (!picture.note.empty()) {
        ::SetTextColor(s.dc, kNoteColour);
        ::TextOutW(s.dc, 6, 4, W(picture.note), static_cast<int>(picture.note.size()));
    }
    if (bar.shown) {
        ::SetTextColor(s.dc, kBarColour);
        ::SetTextAlign(s.dc, TA_LEFT | TA_BOTTOM);
        ::TextOutW(s.dc, Px(bar.to.x) + 6, Px(bar.from.y) + 3, W(bar.text),
                   static_cast<int>(bar.text.size()));
        ::SetTextAlign(s.dc, TA_LEFT | TA_TOP);
    }
    if (oldFont != nullptr) ::SelectObject(s.dc, oldFont);

    HBRUSH border = ::CreateSolidBrush(kBorder);
    ::FrameRect(s.dc, &all, border);
    ::DeleteObject(border);
}

void CopyTo(HWND hwnd, TPaneState& s, HDC target) {
    if (!EnsureBitmap(hwnd, s)) return;
    ::BitBlt(target, 0, 0, s.width, s.height, s.dc, 0, 0, SRCCOPY);
}

LRESULT PaneMessage(TPaneState& s, HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
        case WM_SETFONT:
            s.font = reinterpret_cast<HFONT>(wp);
            return 0;
        case WM_GETFONT:
            return reinterpret_cast<LRESULT>(s.font);
        case WM_ERASEBKGND:
            return 1;  // the bitmap covers the whole window
        case WM_PAINT: {
            PAINTSTRUCT ps;
            HDC dc = ::BeginPaint(hwnd, &ps);
            CopyTo(hwnd, s, dc);
            ::EndPaint(hwnd, &ps);
            return 0;
        }
        case WM_PRINTCLIENT:
            CopyTo(hwnd, s, reinterpret_cast<HDC>(wp));
            return 0;
        default:
            break;
    }
    return ::DefWindowProcW(hwnd, msg, wp, lp);
}

}  // namespace

bool RegisterPreviewPane(HINSTANCE instance) {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = WindowProc<TPaneState, PaneMessage>;
    wc.hInstance = instance;
    wc.hCursor = ::LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
    wc.lpszClassName = kPaneClass;
    return ::RegisterClassExW(&wc) != 0 || ::GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
}

void SetPanePicture(HWND pane, const ui::TPanePicture& picture) {
    TPaneState* s = StateOf(pane);
    if (s == nullptr || !EnsureBitmap(pane, *s)) return;
    Render(*s, picture);
    ::SetWindowTextW(pane, W(picture.scaleBar.text));
    ::InvalidateRect(pane, nullptr, FALSE);
}

ui::Rect PaneArea(HWND pane) {
    RECT rc{};
    ::GetClientRect(pane, &rc);
    return {0, 0, rc.right, rc.bottom};
}

}  // namespace ui_win32
