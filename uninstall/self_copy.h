#pragma once
// A running program cannot delete its own file. The uninstaller inside the
// install directory therefore copies itself into a fresh private temporary
// folder (only Administrators and SYSTEM may change it), marks copy and
// folder for deletion at the next start of Windows, and lets the copy do the
// work with the install directory as its argument.
//
// The copy reports its exit code through its standard output as soon as
// only its original's file and the install directory are left; the original
// then ends with that code, and the copy removes both once the original's
// file is free. A copy that reports nothing ends with its code all the same.
#include <string>

// Runs the copy and returns the exit code it reported; 1 when no copy could be made or started.
int RunFromPrivateCopy(const std::wstring& ownPath, const std::wstring& installDir, bool silent);

// In the copy: hands the exit code to the original, when one waits for it.
void ReportExitCodeToOriginal(int exitCode);
