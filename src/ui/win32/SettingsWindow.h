// The settings window of the Windows build: the main form's window with the comment box, the
// 40 tabs, the ten row editors, OK and Cancel, and the help text. A thin layer that moves values
// between ui/TableValues and the controls.
#pragma once

#include <windows.h>

class TForm1;
class TFrame2;

// Registers the window classes "TForm1" and "TFrame2" and the common controls (once per
// process; later calls do nothing).
bool RegisterSettingsWindowClasses(HINSTANCE instance);

// Creates the settings window for a form whose start sequence (FormShow) has run: placed with
// its outer left and top edges at Fmx, Fmy, the ten row editors initialised (DataInit), the tab
// of table LinN selected and table LinN shown; then shown with the given show command. When the
// window closes, by OK, Cancel, the close box or Alt+F4, the form's FormClose runs and WM_QUIT
// is posted. OK saves the settings first and closes the window only when they were saved;
// otherwise the window stays open with every edit, and its status line and a message box
// (platform::ShowNotice) say why. nullptr when the window cannot be created.
HWND CreateSettingsWindow(HINSTANCE instance, TForm1& form, int show);

// One message of the loop: the dialog keys (Tab, Enter, Escape, mnemonics) of the settings
// window, or translation and dispatch.
void DispatchSettingsMessage(HWND window, MSG& msg);

// The whole settings-window start: create, show, run the message loop until the window has
// closed. Returns the process exit code.
int RunSettingsWindow(HINSTANCE instance, int show, TForm1& form);

// The row editor of row i (1..10), Frame21 ... Frame210; nullptr for any other i.
TFrame2* FindRowEditor(HWND window, int i);

// ShowLinTbl and ReadLinTbl of the window's form (n in 1..40).
void ShowLinTbl(HWND window, int n);
void ReadLinTbl(HWND window, int n);
