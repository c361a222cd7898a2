#include "engine/launch.h"

#include <windows.h>

#include <cstring>

#include "engine/cp936.h"
#include "engine/scoped_handle.h"
#include "entry/install_manifest.h"

namespace {

constexpr DWORD kWideCommandWait = 3000;
constexpr DWORD kNarrowCommandWait = 1000;
constexpr DWORD kNoWait = 0;

template <typename StartupInfo>
StartupInfo ShownNormally()
{
    StartupInfo startup = {};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = SW_SHOWNORMAL;
    return startup;
}

// Waits up to the bound, then lets go of the process: it runs on by itself.
void WaitAndRelease(const PROCESS_INFORMATION& started, DWORD waitMs)
{
    ScopedHandle process(started.hProcess);
    ScopedHandle thread(started.hThread);
    if (waitMs != kNoWait)
        WaitForSingleObject(process.get(), waitMs);
}

}  // namespace

void RunCommandWide(wchar_t* commandLine)
{
    STARTUPINFOW startup = ShownNormally<STARTUPINFOW>();
    PROCESS_INFORMATION started = {};
    if (CreateProcessW(nullptr, commandLine, nullptr, nullptr, FALSE, CREATE_NEW_CONSOLE, nullptr, nullptr, &startup,
                       &started))
        WaitAndRelease(started, kWideCommandWait);
}

void RunCommandNarrow(const char* commandLine)
{
    char buffer[kNarrowCommandBytes];
    size_t length = std::strlen(commandLine);
    if (length >= sizeof buffer)
        return;
    std::memcpy(buffer, commandLine, length + 1);
    STARTUPINFOA startup = ShownNormally<STARTUPINFOA>();
    PROCESS_INFORMATION started = {};
    if (CreateProcessA(nullptr, buffer, nullptr, nullptr, FALSE, CREATE_NEW_CONSOLE, nullptr, nullptr, &startup,
                       &started))
        WaitAndRelease(started, kNarrowCommandWait);
}

std::wstring ClientPath(const char* installDir, const wchar_t* fileName)
{
    return Cp936ToWide(installDir) + L"\\" + fileName;
}

void LaunchClient(const wchar_t* fileName)
{
    std::wstring client = ClientPath(g_manifest.InstallDir, fileName);
    STARTUPINFOW startup = ShownNormally<STARTUPINFOW>();
    PROCESS_INFORMATION started = {};
    // The path alone, as the application: the client takes no arguments.
    if (CreateProcessW(client.c_str(), nullptr, nullptr, nullptr, FALSE, CREATE_NEW_CONSOLE, nullptr, nullptr,
                       &startup, &started))
        WaitAndRelease(started, kNoWait);
}
