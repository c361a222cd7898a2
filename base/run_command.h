#pragma once
// Starting other programs: new console, shown normally, no inherited handles,
// the installer's environment and current directory. Nothing is read back
// from a started program; waits are bounded, and one still running after its
// wait keeps running. A program that cannot be started is skipped silently.
#include <windows.h>

#include <cstddef>
#include <string>

// Room for the report tool's command line, its terminator included.
constexpr size_t kNarrowCommandRoom = 1200;

// Starts the program (application, command line or both, as CreateProcessW
// takes them; the command line writable) and waits up to waitMs for it, not
// at all for 0. False when it could not be started.
bool StartProgram(const wchar_t* application, wchar_t* commandLine, DWORD waitMs);

// Starts the command line (writable, as CreateProcessW wants it); waits up to
// 3000 ms. False when it could not be started.
bool RunCommandWide(wchar_t* commandLine);
// The program, quoted, and its arguments in code page 936 (the manifest's
// narrow text); waits up to 1000 ms. The program path stays UTF-16 from the
// system to the start: a temporary folder below a user name that code page
// 936 lacks still names the program. A line of 1200 characters or more is not
// run: cut, it would run another command.
void RunCommandNarrow(const std::wstring& program, const char* arguments);
