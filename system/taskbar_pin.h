#pragma once
// Pinning a link to the taskbar through the shell's verbs.
#include <windows.h>

#include <string>

// Windows 10 no longer offers programs the pin verb, so it runs only below
// major version 10, or when the version could not be learned.
bool ShouldRunPinVerb(bool versionKnown, DWORD majorVersion);

// The major version as NetWkstaGetInfo (level 100) reports it: unlike
// GetVersionEx it does not depend on what the program's manifest declares.
// False when the query fails.
bool QueryWindowsMajorVersion(DWORD& majorVersion);

// Runs the shell verb ("taskbarpin", "taskbarunpin") on the file, hidden.
void RunShellVerb(const wchar_t* verb, const std::wstring& file);
