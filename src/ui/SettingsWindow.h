// The settings window (Windows build only).
#pragma once

#include <windows.h>

#include "multiline/Form.h"

// Shows the main window for the form and runs the message loop until it closes; the close
// event of the form runs before the function returns. Returns the process exit code.
int RunSettingsWindow(HINSTANCE instance, int show, TForm1& form);
