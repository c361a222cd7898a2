#pragma once
// A scratch registry key for one test: while it lives, every root the
// installer's registry code opens is found below it (RegistryRootRedirect).
#include <windows.h>

#include <string>

#include "base/registry_key.h"

class ScratchRegistry {
public:
    ScratchRegistry();
    ~ScratchRegistry();
    ScratchRegistry(const ScratchRegistry&) = delete;
    ScratchRegistry& operator=(const ScratchRegistry&) = delete;

    // Where the key root\path of the installer's code really lies (below HKCU).
    std::wstring Where(const wchar_t* rootName, const std::wstring& path) const;

    // Creates the key as the installer's code would see it, e.g. Create(L"HKLM", L"SOFTWARE\\x").
    void Create(const wchar_t* rootName, const std::wstring& path, DWORD options = REG_OPTION_NON_VOLATILE) const;
    bool Exists(const wchar_t* rootName, const std::wstring& path) const;
    // A value's type and raw bytes; false when it cannot be read.
    bool Read(const wchar_t* rootName, const std::wstring& path, const wchar_t* name, DWORD& type,
              std::string& bytes) const;
    void WriteBytes(const wchar_t* rootName, const std::wstring& path, const wchar_t* name, DWORD type,
                    const void* data, DWORD size) const;

private:
    std::wstring base_;
    RegistryRootRedirect redirect_;
};

// The REG_SZ bytes of a text: its UTF-16 units and one terminating zero unit.
std::string RegSzBytes(const std::wstring& text);
