#pragma once
// A running program cannot delete its own file. The uninstaller inside the
// install directory therefore copies itself into a fresh private temporary
// folder (only Administrators and SYSTEM may change it), marks copy and
// folder for deletion at the next start of Windows, and lets the copy do the
// work with the install directory as its argument.
//
// The copy reports its exit code through its standard output once every
// removal of its run is made: the original's own file included, which, held
// while the original runs, cannot be deleted but can be moved, into the
// copy's private folder (deleted at the next start of Windows). The original
// ends with that code; a copy that ends without reporting (it crashed, or
// was ended) gives 1, whatever its status.
#include <string>

#include "uninstall/removal_ledger.h"

// The running program's own path; empty when it cannot be read.
std::wstring OwnProgramPath();

// Runs the copy and returns the exit code it reported; 1 when no copy could
// be made or started, or when it ended without reporting one.
int RunFromPrivateCopy(const std::wstring& ownPath, const std::wstring& installDir, bool silent);

// In the copy: hands the exit code to the original, when one waits for it.
// Only the first call reports.
void ReportExitCodeToOriginal(int exitCode);

// The uninstaller's file in the install directory. In the copy, with the
// original still running from it, the file is moved beside the copy;
// elsewhere it is deleted, or marked for deletion at the next start.
void RemoveOriginalFile(const std::wstring& path, RemovalLedger& ledger);
