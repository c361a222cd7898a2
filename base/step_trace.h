#pragma once
// One line per install step to the debugger output, with a high-resolution
// timestamp, so a slow install can be split into its steps:
//   "zelkor-install <seconds since boot, 6 decimals> <step>"
void TraceStep(const wchar_t* step);
