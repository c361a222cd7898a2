#pragma once
// One line per step to the debugger output, with a high-resolution
// timestamp, so a slow run can be split into its steps:
//   "<program> <seconds since boot, 6 decimals> <step>"
// The installer's program word is "zelkor-install", the uninstaller's "zelkor-uninstall".
#include <string>

void TraceStep(const wchar_t* step);  // as "zelkor-install"
void TraceLine(const wchar_t* program, const std::wstring& step);

// The line as it is written, its line feed included.
std::wstring StepTraceLine(const wchar_t* program, double seconds, const std::wstring& step);
