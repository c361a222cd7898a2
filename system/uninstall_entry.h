#pragma once
// The values the uninstall entry registration writes, composed from the
// manifest: a pure function, so the composition is checked without a registry.
#include <string>
#include <vector>

#include "manifest/install_manifest.h"

struct RegistryValue {
    std::wstring keyPath;  // under HKEY_LOCAL_MACHINE
    std::wstring name;
    std::wstring data;
};

// In writing order: the uninstall entry's values, the vendor key's "path" and,
// when RunAtStartup is set, the Run value. A path text that would not fit its
// 259 bytes of code page 936 is left out rather than cut into a wrong path.
std::vector<RegistryValue> UninstallEntryValues(const InstallManifest& m, const char* siteUrl);
