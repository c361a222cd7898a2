#pragma once
// The icon-animation tool's command line (IconAnimationSetup itself is
// declared in system/shortcuts.h).
#include <windows.h>

#include <string>

// The command line is composed in 310 bytes of code page 936.
constexpr size_t kMaxIconAnimationCommand = 309;

// The tool's file name in the install directory: its 64-bit build on 64-bit
// Windows, its 32-bit build otherwise.
const char* IconAnimationTool(bool sixtyFourBitWindows);

// "\"<dir>\\<tool>\" <switch> <name>": the tool of IconAnimationTool and the
// product's icon-animation switch. False when it would not fit its 309 bytes.
bool IconAnimationCommandLine(const std::string& installDir, const std::string& shortcutName, bool sixtyFourBitWindows,
                              std::string& commandLine);

// A 64-bit build, or a 32-bit one under WOW64 (IsWow64Process looked up at
// run time: old Windows releases lack it, and are then 32-bit).
bool IsSixtyFourBitWindows();

// The decision behind it: a 64-bit build runs only on 64-bit Windows; a
// 32-bit one asks isWow64 (null when the system lacks it) about this process,
// and a failed question counts as 32-bit Windows.
using IsWow64ProcessFn = BOOL(WINAPI*)(HANDLE, PBOOL);
bool IsSixtyFourBitWindows(bool sixtyFourBitBuild, IsWow64ProcessFn isWow64);
