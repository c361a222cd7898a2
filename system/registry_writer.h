#pragma once
// The decisions of RegistryWrite (declared in system/registry.h): which root a
// root name selects, and the install.log lines a write leaves.
#include <windows.h>

#include <string>
#include <vector>

// "HKCR", "HKCU", "HKLM", "HKU", "HKCC", compared byte for byte; any other
// text (lower-case names too) selects HKEY_LOCAL_MACHINE.
HKEY RootKeyForName(const char* rootName);

// What became of one write: ERROR_SUCCESS or the error code of the failed call.
struct RegistryWriteOutcome {
    LONG createError = ERROR_SUCCESS;
    LONG setError = ERROR_SUCCESS;  // only looked at when the key was created
};

// The log lines of one write, each ending in "\n" (CR LF once in the log):
//   "create key error <n>" or "set key error <n>" when that call failed,
//   "value data: <data in code page 936>", "len :<UTF-16 units of data>".
std::vector<std::string> RegistryWriteLogLines(const RegistryWriteOutcome& outcome, const std::wstring& data);
