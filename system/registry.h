#pragma once
// Registry writer, uninstall entry and the previous-location lookup, all in
// the installer's registry view (base/registry_key.h).
#include <windows.h>

#include <string>

#include "base/registry_key.h"
#include "manifest/install_manifest.h"

// Where Windows lists installed products; the entry's key is this plus a name.
constexpr wchar_t kUninstallKeyPrefix[] = L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\";

inline std::wstring UninstallKeyPath(const std::wstring& name)
{
    return kUninstallKeyPrefix + name;
}

// What became of one write: ERROR_SUCCESS or the error code of the failed call.
struct RegistryWriteOutcome {
    LONG createError = ERROR_SUCCESS;
    LONG setError = ERROR_SUCCESS;  // only looked at when the key was created
    // The code of the call that failed, ERROR_SUCCESS when the value was written.
    LONG Error() const { return createError != ERROR_SUCCESS ? createError : setError; }
};

// Writes one REG_SZ value under the root named "HKCR", "HKCU", "HKLM", "HKU",
// "HKCC" (anything else: HKLM), creating the key; logs the write to
// install.log, and a failure also to the step trace.
RegistryWriteOutcome RegistryWrite(const char* rootName, const wchar_t* keyPath, const wchar_t* valueName,
                                   const wchar_t* data);
// The uninstall entry, the vendor key and, when RunAtStartup is set, the Run value.
void RegisterUninstallEntry(const InstallManifest& m);
// Replaces InstallDir with an earlier install's "InstallLocation"; true when it did.
bool PreviousLocationLookup(InstallManifest& m);
