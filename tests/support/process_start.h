#pragma once
// Starting a program from a test. Under Wine, on a busy machine, a start now
// and then fails with ERROR_INTERNAL_ERROR: the new process ended before any
// of its own code ran (Wine reports a child lost during its start so). That
// start alone is made again; any other failure, and the last, stand.
#include <windows.h>

#include <string>

namespace testing_support {

struct StartedProcess {
    HANDLE process = nullptr;  // the caller's to close; null when it did not start
    DWORD id = 0;
    DWORD error = 0;  // why it did not start
};

// Starts the program with the command line (argument 0 included); program
// empty: the command line's first word names it. The thread's handle is closed.
StartedProcess StartProcess(const std::wstring& program, const std::wstring& commandLine, DWORD flags = 0);

}  // namespace testing_support
