#pragma once
// Starting other programs: new console, shown normally, no inherited handles,
// the installer's environment and current directory. Nothing is read back
// from a started program; waits are bounded, and one still running after its
// wait keeps running. A program that cannot be started is skipped silently.
#include <windows.h>

#include <cstddef>

// Room for a narrow command line, its terminator included.
constexpr size_t kNarrowCommandBytes = 1200;

// Starts the program (application, command line or both, as CreateProcessW
// takes them; the command line writable) and waits up to waitMs for it, not
// at all for 0. False when it could not be started.
bool StartProgram(const wchar_t* application, wchar_t* commandLine, DWORD waitMs);

// Starts the command line (writable, as CreateProcessW wants it); waits up to 3000 ms.
void RunCommandWide(wchar_t* commandLine);
// Narrow (code page 936) form, copied into a 1200-byte buffer; waits up to
// 1000 ms. A line that does not fit is not run: cut, it would run another command.
void RunCommandNarrow(const char* commandLine);
