#pragma once
// Running a program as its debugger, to read what it and every program it
// starts write to the debugger output (the step trace), from inside Windows.
#include <windows.h>

#include <functional>
#include <string>
#include <vector>
#include "product/product_names.h"

namespace testing_support {

struct TracedRun {
    long exitCode = -1;               // of the program started; negative when it did not start or end in time
    std::vector<std::wstring> lines;  // debugger output of it and its descendants, in order, line ends removed
    bool allEnded = false;            // every program of the tree ended within the time
    DWORD startError = 0;             // why it did not start
    bool cut = false;                 // the line RunTracedCutAt or RunTracedActingAt waited for came
    DWORD processId = 0;              // of the program started
};

// Starts the command line (program path first) and follows it and every
// program it starts until all have ended or the time is up.
TracedRun RunTraced(const std::wstring& commandLine, DWORD timeoutMs = 120000);

// The same run ended, every program of it at once, as the step trace line
// of `program` whose step begins with `stepStart` is written: the program
// stops inside its trace call, having done exactly what came before the line
// (a kill at that moment, by the task manager or an administrator's script).
TracedRun RunTracedCutAt(const std::wstring& commandLine, const std::wstring& program, const std::wstring& stepStart,
                         DWORD timeoutMs = 120000);

// The same run, stopped inside that trace call while `act` runs and then let
// go on: what another program does at exactly that moment of the run, however
// busy the machine (a test that reacts to a line it polls for may come late).
TracedRun RunTracedActingAt(const std::wstring& commandLine, const std::wstring& program,
                            const std::wstring& stepStart, const std::function<void()>& act, DWORD timeoutMs = 120000);

// The lines that start with the program word and, after the time stamp, the step word:
// ZK_UNINSTALL_TRACE_WORD " <seconds> removed C:\\..." gives "C:\\..." for (ZK_UNINSTALL_TRACE_WORD, "removed").
std::vector<std::wstring> TracedItems(const TracedRun& run, const std::wstring& program, const std::wstring& step);

}  // namespace testing_support
