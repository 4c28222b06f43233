// The baseline of bench/wine_run.sh: a Windows program that does nothing, built like the tool
// (Unicode GUI entry point, static runtime) and importing the same DLLs. bench/wine_run.sh
// writes imports.inc with one function of every DLL the tool imports, declared without
// <windows.h> (only their addresses are taken), so that Wine loads the same set of DLLs for both
// programs.

// const void* const kImports[] = { ... };
#include "imports.inc"

extern "C" int wWinMain(void*, void*, wchar_t*, int) {
    // Read the import table so that the linker keeps every entry.
    const void* volatile sink = nullptr;
    for (const void* p : kImports) sink = p;
    (void)sink;
    return 0;
}
