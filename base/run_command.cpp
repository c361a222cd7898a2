#include "base/run_command.h"

#include "base/cp936.h"
#include "base/scoped_handle.h"

namespace {

constexpr DWORD kWideCommandWait = 3000;
constexpr DWORD kNarrowCommandWait = 1000;

STARTUPINFOW ShownNormally()
{
    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = SW_SHOWNORMAL;
    return startup;
}

// Waits up to the bound, then lets go of the process: it runs on by itself.
void WaitAndRelease(const PROCESS_INFORMATION& started, DWORD waitMs)
{
    // Closes both handles on return, which doesn't end the process.
    ScopedHandle process(started.hProcess);
    ScopedHandle thread(started.hThread);
    if (waitMs != 0)
        WaitForSingleObject(process.get(), waitMs);
}

}  // namespace

bool StartProgram(const wchar_t* application, wchar_t* commandLine, DWORD waitMs)
{
    STARTUPINFOW startup = ShownNormally();
    PROCESS_INFORMATION started = {};
    if (!CreateProcessW(application, commandLine, nullptr, nullptr, FALSE, CREATE_NEW_CONSOLE, nullptr, nullptr,
                        &startup, &started))
        return false;
    WaitAndRelease(started, waitMs);
    return true;
}

bool RunCommandWide(wchar_t* commandLine)
{
    return StartProgram(nullptr, commandLine, kWideCommandWait);
}

void RunCommandNarrow(const std::wstring& program, const char* arguments)
{
    // The quotes keep a program path with spaces in one piece.
    std::wstring line = L"\"" + program + L"\" " + Cp936ToWide(arguments);
    // The room includes the terminator, so 1199 characters still run and 1200 do not.
    if (line.size() >= kNarrowCommandRoom)
        return;
    StartProgram(nullptr, line.data(), kNarrowCommandWait);
}
