/*
 * Keeps a test's registry work below one scratch key under HKEY_CURRENT_USER. The constructor
 * picks the path and gives it to the redirect, while the methods reach the same keys directly
 * through Where. The destructor deletes the whole tree, so tests need not remove their keys.
 */
#include "scratch_registry.h"

#include "system/registry.h"

// The process ID and tick count keep runs apart. base_ has to stay declared before redirect_,
// which is initialised from it.
ScratchRegistry::ScratchRegistry()
    : base_(L"Software\\zktest\\scratch-" + std::to_wstring(GetCurrentProcessId()) + L"-" +
            std::to_wstring(GetTickCount())),
      redirect_(base_)
{
}

ScratchRegistry::~ScratchRegistry()
{
    RegDeleteTreeW(HKEY_CURRENT_USER, base_.c_str());
}

std::wstring ScratchRegistry::Where(const wchar_t* rootName, const std::wstring& path) const
{
    // The root name becomes a level of the path: HKLM with SOFTWARE\zk lies at HKLM\SOFTWARE\zk
    // below the base.
    return base_ + L"\\" + rootName + L"\\" + path;
}

// Missing parent keys are created too, and an existing key is kept as it is. A failure is silent,
// so it shows only in a test's later checks.
void ScratchRegistry::Create(const wchar_t* rootName, const std::wstring& path, DWORD options) const
{
    HKEY key;
    if (RegCreateKeyExW(HKEY_CURRENT_USER, Where(rootName, path).c_str(), 0, nullptr, options,
                        KEY_ALL_ACCESS | kRegistryView, nullptr, &key, nullptr) == ERROR_SUCCESS)
        RegCloseKey(key);
}

bool ScratchRegistry::Exists(const wchar_t* rootName, const std::wstring& path) const
{
    HKEY key;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, Where(rootName, path).c_str(), 0, KEY_READ | kRegistryView, &key) !=
        ERROR_SUCCESS)
        return false;
    RegCloseKey(key);
    return true;
}

bool ScratchRegistry::Read(const wchar_t* rootName, const std::wstring& path, const wchar_t* name, DWORD& type,
                           std::string& bytes) const
{
    HKEY key;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, Where(rootName, path).c_str(), 0, KEY_READ | kRegistryView, &key) !=
        ERROR_SUCCESS)
        return false;
    DWORD size = 0;
    // The first query gives the type and size, the second fills a buffer of that size. The bytes
    // are returned as stored, including a terminating zero if there is one.
    LONG result = RegQueryValueExW(key, name, nullptr, &type, nullptr, &size);
    if (result == ERROR_SUCCESS) {
        bytes.assign(size, '\0');
        result = RegQueryValueExW(key, name, nullptr, &type, reinterpret_cast<BYTE*>(bytes.data()), &size);
    }
    RegCloseKey(key);
    return result == ERROR_SUCCESS;
}

void ScratchRegistry::WriteBytes(const wchar_t* rootName, const std::wstring& path, const wchar_t* name, DWORD type,
                                 const void* data, DWORD size) const
{
    HKEY key;
    if (RegCreateKeyExW(HKEY_CURRENT_USER, Where(rootName, path).c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                        KEY_ALL_ACCESS | kRegistryView, nullptr, &key, nullptr) != ERROR_SUCCESS)
        return;
    // Type and size are stored as given, without a check against the data, which lets tests plant
    // malformed values.
    RegSetValueExW(key, name, 0, type, static_cast<const BYTE*>(data), size);
    RegCloseKey(key);
}

std::string RegSzBytes(const std::wstring& text)
{
    // c_str() guarantees the zero unit that the extra 1 counts: "ab" gives 6 bytes.
    return std::string(reinterpret_cast<const char*>(text.c_str()), (text.size() + 1) * sizeof(wchar_t));
}
