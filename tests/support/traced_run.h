#pragma once
// Running a program as its debugger, to read what it and every program it
// starts write to the debugger output (the step trace), from inside Windows.
#include <windows.h>

#include <string>
#include <vector>
#include "product/product_names.h"

namespace testing_support {

struct TracedRun {
    long exitCode = -1;               // of the program started; negative when it did not start or end in time
    std::vector<std::wstring> lines;  // debugger output of it and its descendants, in order, line ends removed
    bool allEnded = false;            // every program of the tree ended within the time
    DWORD startError = 0;             // why it did not start
};

// Starts the command line (program path first) and follows it and every
// program it starts until all have ended or the time is up.
TracedRun RunTraced(const std::wstring& commandLine, DWORD timeoutMs = 120000);

// The lines that start with the program word and, after the time stamp, the step word:
// ZK_UNINSTALL_TRACE_WORD " <seconds> removed C:\\..." gives "C:\\..." for (ZK_UNINSTALL_TRACE_WORD, "removed").
std::vector<std::wstring> TracedItems(const TracedRun& run, const std::wstring& program, const std::wstring& step);

}  // namespace testing_support
