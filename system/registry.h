#pragma once
// Registry writer, uninstall entry and the previous-location lookup. The
// installer is a 32-bit program: every key it touches lies in the 32-bit view,
// also in the 64-bit test build.
#include <windows.h>

#include <string>

constexpr REGSAM kRegistryView = KEY_WOW64_32KEY;

// Where Windows lists installed products; the entry's key is this plus a name.
constexpr wchar_t kUninstallKeyPrefix[] = L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\";

inline std::wstring UninstallKeyPath(const std::wstring& name)
{
    return kUninstallKeyPrefix + name;
}

// Writes one REG_SZ value under the root named "HKCR", "HKCU", "HKLM", "HKU",
// "HKCC" (anything else: HKLM), creating the key; logs the write.
bool RegistryWrite(const char* rootName, const wchar_t* keyPath, const wchar_t* valueName, const wchar_t* data);
// The uninstall entry, the vendor key and, when RunAtStartup is set, the Run value.
void RegisterUninstallEntry();
// Replaces InstallDir with an earlier install's "InstallLocation"; true when it did.
bool PreviousLocationLookup();
