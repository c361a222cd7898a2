#include "base/registry_key.h"

namespace {

// Set only by tests, before any registry work; the installer never sets it.
std::wstring g_redirect;

const wchar_t* RootName(HKEY root)
{
    if (root == HKEY_CLASSES_ROOT)
        return L"HKCR";
    if (root == HKEY_CURRENT_USER)
        return L"HKCU";
    if (root == HKEY_USERS)
        return L"HKU";
    if (root == HKEY_CURRENT_CONFIG)
        return L"HKCC";
    // Any root not listed above also gets this name.
    return L"HKLM";
}

struct Location {
    HKEY root;
    std::wstring path;
};

Location Locate(HKEY root, const std::wstring& path)
{
    if (g_redirect.empty())
        return {root, path};
    // With scratch key "T", HKEY_LOCAL_MACHINE and "Software\A" become HKEY_CURRENT_USER and
    // "T\HKLM\Software\A".
    return {HKEY_CURRENT_USER, g_redirect + L"\\" + RootName(root) + L"\\" + path};
}

}  // namespace

RegistryKey::RegistryKey(RegistryKey&& other) noexcept : key_(other.key_)
{
    // The source must forget the handle, or both destructors would close it.
    other.key_ = nullptr;
}

RegistryKey& RegistryKey::operator=(RegistryKey&& other) noexcept
{
    // Without this test, moving a key onto itself would close the handle and lose it.
    if (this != &other) {
        Close();
        key_ = other.key_;
        other.key_ = nullptr;
    }
    return *this;
}

RegistryKey::~RegistryKey()
{
    Close();
}

void RegistryKey::Close()
{
    if (key_)
        RegCloseKey(key_);
    // Null makes a second Close, or the destructor after it, do nothing.
    key_ = nullptr;
}

LONG RegistryKey::Create(HKEY root, const std::wstring& path)
{
    Close();
    Location at = Locate(root, path);
    return RegCreateKeyExW(at.root, at.path.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                           KEY_READ | KEY_WRITE | kRegistryView, nullptr, &key_, nullptr);
}

LONG RegistryKey::Open(HKEY root, const std::wstring& path, REGSAM access)
{
    Close();
    Location at = Locate(root, path);
    return RegOpenKeyExW(at.root, at.path.c_str(), 0, access | kRegistryView, &key_);
}

LONG RegistryKey::SetString(const wchar_t* name, const std::wstring& data)
{
    // The size is in bytes and counts the terminator: "ab" gives (2 + 1) * 2 = 6.
    DWORD bytes = static_cast<DWORD>((data.size() + 1) * sizeof(wchar_t));
    return RegSetValueExW(key_, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(data.c_str()), bytes);
}

LONG RegistryKey::QueryBytes(const wchar_t* name, void* buffer, DWORD size, DWORD* type)
{
    // Size is a local copy, so the caller doesn't learn how many bytes were read; a buffer too
    // small gives ERROR_MORE_DATA.
    return RegQueryValueExW(key_, name, nullptr, type, static_cast<BYTE*>(buffer), &size);
}

LONG RegistryKey::QueryString(const wchar_t* name, std::wstring& text)
{
    DWORD type = 0, size = 0;
    // This call has no buffer and only asks for type and size, so the buffer can be made to fit.
    LONG result = RegQueryValueExW(key_, name, nullptr, &type, nullptr, &size);
    if (result != ERROR_SUCCESS)
        return result;
    if (type != REG_SZ && type != REG_EXPAND_SZ)
        return ERROR_INVALID_DATA;
    // The extra unit leaves room when the stored size is odd: 5 bytes give 5 / 2 + 1 = 3 units, or
    // 6 bytes.
    std::wstring data(size / sizeof(wchar_t) + 1, L'\0');
    size = static_cast<DWORD>(data.size() * sizeof(wchar_t));
    result = RegQueryValueExW(key_, name, nullptr, &type, reinterpret_cast<BYTE*>(&data[0]), &size);
    if (result != ERROR_SUCCESS)
        return result;
    // The second call has set size to the bytes it really read.
    data.resize(size / sizeof(wchar_t));
    text = data.substr(0, data.find(L'\0'));  // stored with or without its terminating zero
    return ERROR_SUCCESS;
}

LONG RegistryKey::DeleteContents()
{
    // With no subkey named, the call empties the open key itself.
    return RegDeleteTreeW(key_, nullptr);
}

LONG RegistryKey::DeleteValue(const wchar_t* name)
{
    return RegDeleteValueW(key_, name);
}

LONG RegistryKey::Flush()
{
    return RegFlushKey(key_);
}

LONG RegistryKey::CountEntries(DWORD& subkeys, DWORD& values)
{
    return RegQueryInfoKeyW(key_, nullptr, nullptr, nullptr, &subkeys, nullptr, nullptr, &values, nullptr, nullptr,
                            nullptr, nullptr);
}

LONG DeleteRegistryTree(HKEY root, const std::wstring& path)
{
    RegistryKey key;
    LONG result = key.Open(root, path, DELETE | KEY_ENUMERATE_SUB_KEYS | KEY_QUERY_VALUE | KEY_SET_VALUE);
    if (result != ERROR_SUCCESS)
        return result;
    result = key.DeleteContents();
    // Passes the caller's root and path, not the located ones, because DeleteRegistryKey applies
    // the redirect itself. Windows removes the key once its last handle closes, here when this
    // function returns.
    return result == ERROR_SUCCESS ? DeleteRegistryKey(root, path) : result;
}

LONG DeleteRegistryKey(HKEY root, const std::wstring& path)
{
    Location at = Locate(root, path);
    return RegDeleteKeyExW(at.root, at.path.c_str(), kRegistryView, 0);
}

RegistryRootRedirect::RegistryRootRedirect(const std::wstring& scratchPathUnderCurrentUser)
{
    g_redirect = scratchPathUnderCurrentUser;
}

RegistryRootRedirect::~RegistryRootRedirect()
{
    // Locate takes an empty text as no redirect, so later calls reach the real roots again; keys
    // already open stay where they were opened.
    g_redirect.clear();
}
