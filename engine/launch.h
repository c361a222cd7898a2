#pragma once
// Starting other programs: new console, shown normally, no inherited handles.
// Nothing is read back from a started program; waits are bounded.

// Starts the command line (writable, as CreateProcessW wants it); waits up to 3000 ms.
void RunCommandWide(wchar_t* commandLine);
// Narrow (code page 936) form, copied into a 1200-byte buffer; waits up to 1000 ms.
void RunCommandNarrow(const char* commandLine);
// Starts InstallDir\fileName without arguments; does not wait.
void LaunchClient(const wchar_t* fileName);
// Runs a fresh temporary copy of the embedded report tool with the argument.
void SendUsageReport(const char* argument);
