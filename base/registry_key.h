#pragma once
// The one place registry keys are opened, created and deleted, always in the
// installer's registry view, with a thin owner for an open key. Tests send
// every root below a scratch key of their own (RegistryRootRedirect), so the
// installer's registry work can be checked without touching the machine's keys.
#include <windows.h>

#include <string>

// The installer is a 32-bit program: every key it touches lies in the 32-bit
// view, also in the 64-bit test build.
constexpr REGSAM kRegistryView = KEY_WOW64_32KEY;

class RegistryKey {
public:
    RegistryKey() = default;
    RegistryKey(RegistryKey&& other) noexcept;
    RegistryKey& operator=(RegistryKey&& other) noexcept;
    RegistryKey(const RegistryKey&) = delete;
    ~RegistryKey();

    // Both close the key held first.
    // Opens the key, creating it and its missing parents; an error code.
    LONG Create(HKEY root, const std::wstring& path);
    // Opens an existing key with the access asked for; an error code.
    LONG Open(HKEY root, const std::wstring& path, REGSAM access);

    // Writes a REG_SZ value: the text and one terminating zero unit.
    LONG SetString(const wchar_t* name, const std::wstring& data);
    // Reads a value's raw bytes into the buffer, and its type when asked for.
    LONG QueryBytes(const wchar_t* name, void* buffer, DWORD size, DWORD* type = nullptr);
    // Reads a REG_SZ or REG_EXPAND_SZ value of any length (unexpanded); other types are ERROR_INVALID_DATA.
    LONG QueryString(const wchar_t* name, std::wstring& text);
    LONG DeleteValue(const wchar_t* name);
    // Deletes every value and subkey, leaving the key itself.
    LONG DeleteContents();
    // How many subkeys and values the key holds.
    LONG CountEntries(DWORD& subkeys, DWORD& values);
    // Writes the key's changes (a deletion of a subkey included) to disk
    // before returning, so that a power cut after it cannot bring them back.
    LONG Flush();

    bool IsOpen() const { return key_ != nullptr; }
    void Close();

private:
    HKEY key_ = nullptr;
};

// Deletes a key that has no subkeys; an error code.
LONG DeleteRegistryKey(HKEY root, const std::wstring& path);
// Deletes a key with its values and everything below it; an error code.
LONG DeleteRegistryTree(HKEY root, const std::wstring& path);

// While one exists, a key under root R is found at
// HKEY_CURRENT_USER\<scratch>\<name of R>\<path> instead ("HKLM", "HKCU", ...).
class RegistryRootRedirect {
public:
    explicit RegistryRootRedirect(const std::wstring& scratchPathUnderCurrentUser);
    ~RegistryRootRedirect();
    RegistryRootRedirect(const RegistryRootRedirect&) = delete;
    RegistryRootRedirect& operator=(const RegistryRootRedirect&) = delete;
};
