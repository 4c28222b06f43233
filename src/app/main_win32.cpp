// Program entry on Windows: modes 1, 2 and 4 run without any window; mode 0 opens the settings
// window.
#include <windows.h>

#include "app/Form.h"
#include "platform/platform.h"
#include "ui/win32/SettingsWindow.h"

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int show) {
    const std::u16string exe = platform::ExecutablePath();
    const std::vector<std::u16string> args = platform::Arguments();
    if (ModeFromArguments(args) != 0) {
        RunTool(exe, args);
        return 0;
    }
    TForm1 form;
    form.FormShow(exe, args);
    return RunSettingsWindow(instance, show, form);
}
