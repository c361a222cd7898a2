// A command-line tool of the product (usage reporter, repair tool, icon
// animation, uninstallers) and the installer's embedded report tool: it
// records its start and exits at once.
// With %ZK_TOOL_LIFETIME_MS% set it runs that long instead, or until the event
// named "ZkStandInRelease" is set, and then records "end": whoever started it
// can tell whether it returned while the tool was still running.
#include <windows.h>

#include <cwchar>

#include "standin_log.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int)
{
    RecordStandInEvent(L"start");
    wchar_t lifetime[16];
    DWORD n = GetEnvironmentVariableW(L"ZK_TOOL_LIFETIME_MS", lifetime, 16);
    if (n == 0 || n >= 16)
        return 0;
    HANDLE release = CreateEventW(nullptr, TRUE, FALSE, L"ZkStandInRelease");
    WaitForSingleObject(release, static_cast<DWORD>(wcstoul(lifetime, nullptr, 10)));
    RecordStandInEvent(L"end");
    if (release)
        CloseHandle(release);
    return 0;
}
