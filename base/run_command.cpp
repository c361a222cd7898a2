#include "base/run_command.h"

#include <cstring>

#include "base/scoped_handle.h"

namespace {

constexpr DWORD kWideCommandWait = 3000;
constexpr DWORD kNarrowCommandWait = 1000;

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
    if (waitMs != 0)
        WaitForSingleObject(process.get(), waitMs);
}

}  // namespace

bool StartProgram(const wchar_t* application, wchar_t* commandLine, DWORD waitMs)
{
    STARTUPINFOW startup = ShownNormally<STARTUPINFOW>();
    PROCESS_INFORMATION started = {};
    if (!CreateProcessW(application, commandLine, nullptr, nullptr, FALSE, CREATE_NEW_CONSOLE, nullptr, nullptr,
                        &startup, &started))
        return false;
    WaitAndRelease(started, waitMs);
    return true;
}

void RunCommandWide(wchar_t* commandLine)
{
    StartProgram(nullptr, commandLine, kWideCommandWait);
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
