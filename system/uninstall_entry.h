#pragma once
// The values the uninstall entry registration writes, composed from the
// manifest: a pure function, so the composition is checked without a registry.
#include <string>
#include <vector>

#include "manifest/install_manifest.h"
#include "product/product_names.h"

// The maker's key with the client's path, and its parent, the maker's root.
constexpr wchar_t kVendorKey[] = ZK_VENDOR_KEY_W;
constexpr wchar_t kVendorRootKey[] = ZK_VENDOR_ROOT_KEY_W;
// The log-on Run key; the trailing separator is part of the text the key has
// always been written with.
constexpr wchar_t kRunKey[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Run\\";
constexpr wchar_t kRunValueName[] = ZK_RUN_VALUE_NAME_W;

struct RegistryValue {
    std::wstring keyPath;  // under HKEY_LOCAL_MACHINE
    std::wstring name;
    std::wstring data;
};

// In writing order: the uninstall entry's values, the vendor key's "path" and,
// when RunAtStartup is set, the Run value. A path text that would not fit its
// 259 bytes of code page 936 is left out rather than cut into a wrong path.
std::vector<RegistryValue> UninstallEntryValues(const InstallManifest& m, const char* siteUrl);

// The program an UninstallString starts: the quoted text when it begins with
// a quote, else the whole text. Empty for an empty or missing value.
std::wstring UninstallStringProgram(const std::wstring& uninstallString);
