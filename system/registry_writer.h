#pragma once
// The decisions of RegistryWrite (declared in system/registry.h): which root a
// root name selects, and the install.log lines a write leaves.
#include <windows.h>

#include <string>
#include <vector>

#include "system/registry.h"

// "HKCR", "HKCU", "HKLM", "HKU", "HKCC", compared byte for byte; any other
// text (lower-case names too) selects HKEY_LOCAL_MACHINE.
HKEY RootKeyForName(const char* rootName);

// The log lines of one write, each ending in "\n" (CR LF once in the log):
//   "create key error <n>" or "set key error <n>" when that call failed,
//   "value data: <data in code page 936>", "len :<UTF-16 units of data>".
std::vector<std::string> RegistryWriteLogLines(const RegistryWriteOutcome& outcome, const std::wstring& data);
