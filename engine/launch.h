#pragma once
// Starting other programs: new console, shown normally, no inherited handles,
// the installer's environment and current directory. Nothing is read back
// from a started program; waits are bounded, and one still running after its
// wait keeps running. A program that cannot be started is skipped silently.
#include <string>

// Room for a narrow command line, its terminator included.
constexpr size_t kNarrowCommandBytes = 1200;

// Starts the command line (writable, as CreateProcessW wants it); waits up to 3000 ms.
void RunCommandWide(wchar_t* commandLine);
// Narrow (code page 936) form, copied into a 1200-byte buffer; waits up to
// 1000 ms. A line that does not fit is not run: cut, it would run another command.
void RunCommandNarrow(const char* commandLine);
// Starts InstallDir\fileName without arguments; does not wait.
void LaunchClient(const wchar_t* fileName);

// The client's path: the install directory (backslash form, code page 936),
// a backslash, the file name.
std::wstring ClientPath(const char* installDir, const wchar_t* fileName);
