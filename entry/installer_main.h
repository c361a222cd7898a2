#pragma once
#include <windows.h>

// Chooses the run mode and runs it; returns 2, the process exit code.
int InstallerMain(HINSTANCE instance, HINSTANCE previousInstance, LPWSTR commandLine, int showCommand);

// GUI bootstrap: 0 when it stops early, otherwise the message loop's exit code.
int RunGui(LPWSTR commandLine, int showCommand);
