#include "machine_snapshot.h"

#include <windows.h>

#include <algorithm>
#include <cwchar>

namespace testing_support {

namespace {

bool SameIgnoringCase(const std::wstring& a, const std::wstring& b)
{
    return CompareStringOrdinal(a.c_str(), -1, b.c_str(), -1, TRUE) == CSTR_EQUAL;
}

void AddFiles(const std::wstring& folder, const std::vector<std::wstring>& skip, MachineSnapshot& snapshot)
{
    WIN32_FIND_DATAW entry;
    HANDLE listing = FindFirstFileW((folder + L"\\*").c_str(), &entry);
    if (listing == INVALID_HANDLE_VALUE)
        return;
    do {
        std::wstring name = entry.cFileName;
        if (name == L"." || name == L"..")
            continue;
        std::wstring path = folder + L"\\" + name;
        if (std::any_of(skip.begin(), skip.end(), [&](const std::wstring& s) { return SameIgnoringCase(s, path); }))
            continue;
        if (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
            snapshot.insert(L"folder " + path);
            if (!(entry.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT))
                AddFiles(path, skip, snapshot);
            continue;
        }
        wchar_t detail[64];
        std::swprintf(detail, 64, L" size %llu time %08lx%08lx",
                      (static_cast<unsigned long long>(entry.nFileSizeHigh) << 32) | entry.nFileSizeLow,
                      entry.ftLastWriteTime.dwHighDateTime, entry.ftLastWriteTime.dwLowDateTime);
        snapshot.insert(L"file " + path + detail);
    } while (FindNextFileW(listing, &entry));
    FindClose(listing);
}

std::wstring Hex(const BYTE* bytes, DWORD size)
{
    static const wchar_t digits[] = L"0123456789abcdef";
    std::wstring text;
    for (DWORD i = 0; i < size; ++i) {
        text += digits[bytes[i] >> 4];
        text += digits[bytes[i] & 15];
    }
    return text;
}

void AddKey(HKEY root, const std::wstring& rootName, const std::wstring& path, MachineSnapshot& snapshot)
{
    HKEY key;
    if (RegOpenKeyExW(root, path.c_str(), 0, KEY_READ | KEY_WOW64_64KEY, &key) != ERROR_SUCCESS)
        return;
    const std::wstring keyName = rootName + (path.empty() ? L"" : L"\\" + path);
    snapshot.insert(L"key " + keyName);
    std::vector<wchar_t> name(16384);
    std::vector<BYTE> data(1 << 20);
    for (DWORD i = 0;; ++i) {
        DWORD nameLength = static_cast<DWORD>(name.size()), size = static_cast<DWORD>(data.size()), type = 0;
        LONG result = RegEnumValueW(key, i, name.data(), &nameLength, nullptr, &type, data.data(), &size);
        if (result == ERROR_NO_MORE_ITEMS)
            break;
        if (result != ERROR_SUCCESS)
            continue;
        snapshot.insert(L"value " + keyName + L"\\[" + std::wstring(name.data(), nameLength) + L"] type " +
                        std::to_wstring(type) + L" " + Hex(data.data(), size));
    }
    std::vector<std::wstring> subkeys;
    for (DWORD i = 0;; ++i) {
        DWORD nameLength = static_cast<DWORD>(name.size());
        LONG result = RegEnumKeyExW(key, i, name.data(), &nameLength, nullptr, nullptr, nullptr, nullptr);
        if (result != ERROR_SUCCESS)
            break;
        subkeys.emplace_back(name.data(), nameLength);
    }
    RegCloseKey(key);
    for (const std::wstring& subkey : subkeys)
        AddKey(root, rootName, path.empty() ? subkey : path + L"\\" + subkey, snapshot);
}

}  // namespace

MachineSnapshot TakeMachineSnapshot(const std::vector<std::wstring>& skipFolders)
{
    MachineSnapshot snapshot;
    AddFiles(L"C:", skipFolders, snapshot);
    AddKey(HKEY_LOCAL_MACHINE, L"HKLM", L"", snapshot);
    AddKey(HKEY_CURRENT_USER, L"HKCU", L"", snapshot);
    return snapshot;
}

std::vector<std::wstring> SnapshotDifferences(const MachineSnapshot& before, const MachineSnapshot& after)
{
    std::vector<std::wstring> differences;
    for (const std::wstring& line : after)
        if (!before.count(line))
            differences.push_back(L"+ " + line);
    for (const std::wstring& line : before)
        if (!after.count(line))
            differences.push_back(L"- " + line);
    return differences;
}

}  // namespace testing_support
