// Program entry on Linux: modes 1, 2 and 4 run exactly as on Windows; the settings window of
// mode 0 exists only in the Windows build.
#include <cstdio>

#include "app/RunModes.h"
#include "platform/platform.h"

int main(int argc, char** argv) {
    platform::SetCommandLine(argc, argv);
    const int mode = ModeFromArguments(platform::Arguments());
    if (mode == 0) {
        std::fputs("multiline: the settings window is part of the Windows build\n", stderr);
        return 0;
    }
    RunTool(platform::ExecutablePath(), platform::Arguments());
    return 0;
}
