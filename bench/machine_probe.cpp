// The uninstall benchmark's eyes inside Windows (output in UTF-8):
//   machine_probe snapshot FILE SKIP...   writes to FILE what the machine
//       holds, one line each: every file and folder under C:\ but the SKIP
//       folders (the first also takes the probe's scratch file), every
//       registry value. Taken before an install and after its uninstall, the
//       two show anything the round left behind.
//   machine_probe uninstall-entries       prints "InstallLocation<TAB>QuietUninstallString"
//       for each uninstall entry of the 32-bit registry view, where the
//       installers under measure register.
#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

#include "machine_snapshot.h"

namespace {

constexpr wchar_t kUninstallKey[] = L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall";

std::string Utf8(const std::wstring& text)
{
    int n = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
    std::string bytes(n, '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), bytes.data(), n, nullptr, nullptr);
    return bytes;
}

int WriteSnapshot(const std::wstring& file, const std::vector<std::wstring>& skip)
{
    std::string text;
    for (const std::wstring& line : testing_support::TakeMachineSnapshot(skip))
        text += Utf8(line) + "\n";
    HANDLE out = CreateFileW(file.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (out == INVALID_HANDLE_VALUE)
        return 1;
    DWORD written = 0;
    bool complete = WriteFile(out, text.data(), static_cast<DWORD>(text.size()), &written, nullptr) &&
                    written == text.size();
    CloseHandle(out);
    return complete ? 0 : 1;
}

// A REG_SZ value's text; empty when it is missing or of another type.
std::wstring StringValue(HKEY key, const wchar_t* name)
{
    wchar_t data[1024] = {};
    DWORD size = sizeof data - sizeof(wchar_t), type = 0;
    if (RegQueryValueExW(key, name, nullptr, &type, reinterpret_cast<BYTE*>(data), &size) != ERROR_SUCCESS ||
        type != REG_SZ)
        return L"";
    return data;
}

int PrintUninstallEntries()
{
    HKEY entries;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, kUninstallKey, 0, KEY_READ | KEY_WOW64_32KEY, &entries) != ERROR_SUCCESS)
        return 0;  // no entry at all
    wchar_t name[256];
    for (DWORD i = 0;; ++i) {
        DWORD length = 256;
        if (RegEnumKeyExW(entries, i, name, &length, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS)
            break;
        HKEY entry;
        if (RegOpenKeyExW(entries, name, 0, KEY_READ | KEY_WOW64_32KEY, &entry) != ERROR_SUCCESS)
            continue;
        std::printf("%s\t%s\n", Utf8(StringValue(entry, L"InstallLocation")).c_str(),
                    Utf8(StringValue(entry, L"QuietUninstallString")).c_str());
        RegCloseKey(entry);
    }
    RegCloseKey(entries);
    return 0;
}

}  // namespace

int wmain(int argc, wchar_t** argv)
{
    const std::wstring mode = argc > 1 ? argv[1] : L"";
    int result = 2;
    if (mode == L"snapshot" && argc > 3)
        result = WriteSnapshot(argv[2], std::vector<std::wstring>(argv + 3, argv + argc));
    else if (mode == L"uninstall-entries")
        result = PrintUninstallEntries();
    std::fflush(stdout);
    return result;
}
