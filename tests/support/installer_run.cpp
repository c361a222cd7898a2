#include "support/installer_run.h"

#include <vector>

namespace testing_support {

std::wstring InstallerPath()
{
    wchar_t path[MAX_PATH];
    DWORD n = GetEnvironmentVariableW(L"ZK_INSTALLER", path, MAX_PATH);
    return n > 0 && n < MAX_PATH ? std::wstring(path) : std::wstring();
}

long RunProcess(const std::wstring& program, const std::wstring& commandLine, DWORD timeoutMs)
{
    std::vector<wchar_t> line(commandLine.begin(), commandLine.end());
    line.push_back(L'\0');
    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process = {};
    if (!CreateProcessW(program.c_str(), line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process))
        return -1;
    CloseHandle(process.hThread);
    long result = -2;
    if (WaitForSingleObject(process.hProcess, timeoutMs) == WAIT_OBJECT_0) {
        DWORD code = 0;
        GetExitCodeProcess(process.hProcess, &code);
        result = static_cast<long>(code);
    } else {
        TerminateProcess(process.hProcess, 1);
    }
    CloseHandle(process.hProcess);
    return result;
}

long RunInstaller(const std::wstring& arguments, DWORD timeoutMs)
{
    std::wstring installer = InstallerPath();
    return RunProcess(installer, L"\"" + installer + L"\" " + arguments, timeoutMs);
}

ScopedEnvironment::ScopedEnvironment(const wchar_t* name, const std::wstring& value) : name_(name)
{
    wchar_t old[32767];
    DWORD n = GetEnvironmentVariableW(name, old, 32767);
    had_ = n > 0 && n < 32767;
    if (had_)
        old_ = old;
    SetEnvironmentVariableW(name, value.c_str());
}

ScopedEnvironment::~ScopedEnvironment()
{
    SetEnvironmentVariableW(name_.c_str(), had_ ? old_.c_str() : nullptr);
}

}  // namespace testing_support
