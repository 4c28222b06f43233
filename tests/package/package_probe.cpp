// Checks of the release package that need Windows itself (run under Wine by the package test,
// inside the package folder):
//   package_probe version FILE VERSION   FILE carries version information for VERSION (x.y.z)
//   package_probe window BATCH           "cmd /c BATCH" opens the settings window of the
//                                        multiline.exe in this folder; the window is then
//                                        closed and the batch must end
// Exit status 0 when the check holds; otherwise 1 and one line on standard error.
#include <windows.h>

#include <cstdio>
#include <cwchar>
#include <string>
#include <vector>

namespace {

// The settings window's title: "multiline - 線の表（複線・角丸め）".
const wchar_t kCaption[] =
    L"multiline - \x7DDA\x306E\x8868\xFF08\x8907\x7DDA\x30FB\x89D2\x4E38\x3081\xFF09";

int Fail(const char* what) {
    std::fprintf(stderr, "package_probe: %s\n", what);
    return 1;
}

std::wstring StringValue(const std::vector<char>& info, const wchar_t* name) {
    void* p = nullptr;
    UINT len = 0;
    const std::wstring key = std::wstring(L"\\StringFileInfo\\041104B0\\") + name;
    if (!VerQueryValueW(info.data(), key.c_str(), &p, &len) || len == 0) return {};
    return static_cast<const wchar_t*>(p);
}

int Version(const wchar_t* file, const wchar_t* version) {
    unsigned major = 0, minor = 0, patch = 0;
    if (std::swscanf(version, L"%u.%u.%u", &major, &minor, &patch) != 3)
        return Fail("VERSION must be x.y.z");
    DWORD handle = 0;
    const DWORD size = GetFileVersionInfoSizeW(file, &handle);
    if (size == 0) return Fail("no version information");
    std::vector<char> info(size);
    if (!GetFileVersionInfoW(file, 0, size, info.data()))
        return Fail("version information unreadable");
    void* p = nullptr;
    UINT len = 0;
    if (!VerQueryValueW(info.data(), L"\\", &p, &len) || len < sizeof(VS_FIXEDFILEINFO))
        return Fail("no fixed version block");
    const auto* fixed = static_cast<const VS_FIXEDFILEINFO*>(p);
    const DWORD ms = (major << 16) | minor, ls = patch << 16;
    if (fixed->dwSignature != 0xFEEF04BD || fixed->dwFileVersionMS != ms ||
        fixed->dwFileVersionLS != ls || fixed->dwProductVersionMS != ms ||
        fixed->dwProductVersionLS != ls)
        return Fail("the fixed file and product versions differ from VERSION");
    if (StringValue(info, L"FileVersion") != version ||
        StringValue(info, L"ProductVersion") != version)
        return Fail("the version texts differ from VERSION");
    if (StringValue(info, L"ProductName") != L"multiline") return Fail("wrong product name");
    if (StringValue(info, L"FileDescription").find(L"Jw_cad") == std::wstring::npos)
        return Fail("the description does not name Jw_cad");
    if (StringValue(info, L"OriginalFilename") != L"multiline.exe")
        return Fail("wrong original file name");
    return 0;
}

// The top-level window with the settings window's caption that belongs to the given program.
struct Search {
    std::wstring program;
    HWND found = nullptr;
};

BOOL CALLBACK Visit(HWND hwnd, LPARAM lp) {
    auto* s = reinterpret_cast<Search*>(lp);
    wchar_t caption[64] = {};
    GetWindowTextW(hwnd, caption, 64);
    if (std::wcscmp(caption, kCaption) != 0) return TRUE;
    DWORD pid = 0;
    GetWindowThreadProcessId(hwnd, &pid);
    HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, pid);
    if (!process) return TRUE;
    wchar_t image[MAX_PATH] = {};
    DWORD n = MAX_PATH;
    const bool ok = QueryFullProcessImageNameW(process, 0, image, &n);
    CloseHandle(process);
    if (ok && lstrcmpiW(image, s->program.c_str()) == 0) {
        s->found = hwnd;
        return FALSE;
    }
    return TRUE;
}

int Window(const wchar_t* batch) {
    Search search;
    wchar_t full[MAX_PATH] = {};
    if (!GetFullPathNameW(L"multiline.exe", MAX_PATH, full, nullptr))
        return Fail("no multiline.exe path");
    search.program = full;

    std::wstring cmd = std::wstring(L"cmd.exe /c ") + batch;
    STARTUPINFOW si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    if (!CreateProcessW(nullptr, cmd.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si,
                        &pi))
        return Fail("cmd could not be started");
    CloseHandle(pi.hThread);
    int rc = 0;
    for (int i = 0; i < 300 && !search.found; ++i) {  // up to 30 s for Wine to show it
        EnumWindows(Visit, reinterpret_cast<LPARAM>(&search));
        if (search.found) break;
        if (WaitForSingleObject(pi.hProcess, 100) == WAIT_OBJECT_0) {
            rc = Fail("the batch file ended without showing the settings window");
            break;
        }
    }
    if (rc == 0 && !search.found) rc = Fail("no settings window within 30 seconds");
    if (search.found) {
        PostMessageW(search.found, WM_CLOSE, 0, 0);
        if (WaitForSingleObject(pi.hProcess, 20000) != WAIT_OBJECT_0)
            rc = Fail("the batch file did not end after the window was closed");
    }
    if (WaitForSingleObject(pi.hProcess, 0) != WAIT_OBJECT_0) TerminateProcess(pi.hProcess, 1);
    CloseHandle(pi.hProcess);
    return rc;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc == 4 && std::wcscmp(argv[1], L"version") == 0) return Version(argv[2], argv[3]);
    if (argc == 3 && std::wcscmp(argv[1], L"window") == 0) return Window(argv[2]);
    return Fail("usage: package_probe version FILE VERSION | window BATCH");
}
