#pragma once
// How an uninstall run starts and how it ends: its command line, its role,
// and the exit code its outcome gives.
//
//   Uninstall.exe            the question, then the uninstall, then a notice
//   Uninstall.exe -s         no window at all
//   <copy> [-s] <dir>        the copy in a private temporary folder that does
//                            the work for an uninstaller inside <dir>
#include <string>
#include <vector>

#include "base/run_outcome.h"
#include "product/product_names.h"

struct UninstallArguments {
    bool valid = true;
    bool silent = false;
    std::wstring installDir;  // empty: the folder of the program itself
};

// The install directory of one run, made once (uninstall_main.cpp) from the
// directory that passed the folder guard, and handed down: nothing below
// resolves or normalises it again.
struct UninstallDir {
    std::wstring path;   // '\\' separated, no trailing separator: the final path, or the text of a folder that is gone
    std::wstring final;  // the final path; empty when the folder is gone
};

// Arguments after argument 0: "-s" or "/s" (any letter case) and at most one
// directory. Anything else (another switch, a second directory) is not valid.
UninstallArguments ParseUninstallArguments(const std::vector<std::wstring>& arguments);

// The copy's command line: its quoted path, "-s" when silent, the quoted directory.
std::wstring WorkerCommandLine(const std::wstring& copyPath, bool silent, const std::wstring& installDir);

// The folder of a program path: everything before its last backslash.
std::wstring FolderOf(const std::wstring& programPath);

struct UninstallOutcome {
    bool cancelled = false;      // the user said no
    bool failed = false;         // refused, or something of ours could be neither removed nor scheduled
    bool restartNeeded = false;  // something of ours goes at the next start of Windows
};

// Windows installers' codes: 1602 cancelled, 1 failed, 3010 done but a
// restart finishes it, 0 done.
int ExitCodeFor(const UninstallOutcome& outcome);
constexpr int kExitDone = 0;
constexpr int kExitFailed = 1;
constexpr int kExitCancelled = 1602;
constexpr int kExitRestartNeeded = 3010;

// The words of the run's outcome line (base/run_outcome.h) for its exit
// code: 0 "ok", 3010 "ok restart-needed", 1602 "cancelled"; for 1 the cause
// noted where the run stopped ("refused <reason>", "busy", "in-use <client>"),
// else what is unfinished ("incomplete <count> <first item>").
std::wstring UninstallOutcomeText(int exitCode, const std::wstring& cause, const Unfinished& unfinished);
// The cause of a run that ends with 1 before its removals, noted where it
// stops; the first one noted counts.
void NoteUninstallCause(const std::wstring& outcome);
const std::wstring& UninstallCause();

// Held by the run that does the work (the copy, or a run from outside the
// install directory) for as long as it works: a second one ends at once.
constexpr wchar_t kUninstallRunsMutex[] = ZK_UNINSTALLER_MUTEX_W;
