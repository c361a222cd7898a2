#include "support/process_start.h"

#include <cstdio>
#include <vector>

namespace testing_support {

StartedProcess StartProcess(const std::wstring& program, const std::wstring& commandLine, DWORD flags)
{
    std::vector<wchar_t> line(commandLine.begin(), commandLine.end());
    line.push_back(L'\0');
    StartedProcess started;
    constexpr int kTries = 3;
    for (int tries = 1;; ++tries) {
        STARTUPINFOW startup = {};
        startup.cb = sizeof startup;
        PROCESS_INFORMATION process = {};
        if (CreateProcessW(program.empty() ? nullptr : program.c_str(), line.data(), nullptr, nullptr, FALSE, flags,
                           nullptr, nullptr, &startup, &process)) {
            CloseHandle(process.hThread);
            started.process = process.hProcess;
            started.id = process.dwProcessId;
            started.error = 0;
            return started;
        }
        started.error = GetLastError();
        fwprintf(stderr, L"StartProcess: could not start %ls: error %lu\n", commandLine.c_str(), started.error);
        if (started.error != ERROR_INTERNAL_ERROR || tries == kTries)
            return started;
        Sleep(100);  // the machine was busy: give it a moment
    }
}

}  // namespace testing_support
