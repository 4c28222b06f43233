// The preview pane's picture: a child window of class "TPreviewPane" that shows the strokes of a
// ui::TPanePicture. Each picture is drawn at once into an off-screen bitmap of the window's
// size, and painting only copies that bitmap, so a redraw never flickers.
#pragma once

#include <windows.h>

#include "ui/PanePicture.h"

namespace ui_win32 {

// Registers the window class "TPreviewPane" (once per process).
bool RegisterPreviewPane(HINSTANCE instance);

// Draws the picture into the pane's bitmap and has the window show it; the window's text is
// the scale bar's.
void SetPanePicture(HWND pane, const ui::TPanePicture& picture);

// The pane's area for pictures: its client rectangle in its own pixels.
ui::Rect PaneArea(HWND pane);

}  // namespace ui_win32
