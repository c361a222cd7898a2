#include "installed_system.h"

#include <shlobj.h>

#include <algorithm>

#include "edition_under_test.h"
#include "support/files.h"

namespace testing_support {

const wchar_t* const kProductName = edition_under_test::kDisplayName;
const wchar_t* const kShortcutName = edition_under_test::kShortcutName;

std::string Padded(std::string text, size_t bytes)
{
    // A text that fills the whole field is left without a closing NUL.
    text.resize(bytes, '\0');
    return text;
}

std::string EditionUninstallData()
{
    // The fields lie end to end without separators: link name at offset 0, display name at 64,
    // first uninstall line at 192. A change of one width moves everything behind it.
    std::string record = Padded(std::string(edition_under_test::kShortcutNameAnsi) + ".lnk", 64) +
                         Padded(edition_under_test::kDisplayNameAnsi, 128);
    // The list ends at a null pointer, not at an empty string; an empty line still takes its 128
    // bytes.
    for (const char* const* line = edition_under_test::kUninstallLinesAnsi; *line; ++line)
        record += Padded(*line, 128);
    return record;
}

namespace {

// Without this flag a 64-bit process would open the native branch of SOFTWARE and miss keys
// written in the 32-bit view.
constexpr REGSAM kView = KEY_WOW64_32KEY;

}  // namespace

std::wstring UninstallKey(const std::wstring& name)
{
    return L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\" + name;
}

bool MachineKeyExists(const std::wstring& path)
{
    HKEY key;
    // A key that exists but cannot be opened for reading also counts as missing.
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, path.c_str(), 0, KEY_READ | kView, &key) != ERROR_SUCCESS)
        return false;
    RegCloseKey(key);
    return true;
}

void CreateMachineKey(const std::wstring& path)
{
    HKEY key;
    // An existing key is opened with its values and subkeys left as they are, so this does not
    // reset one.
    if (RegCreateKeyExW(HKEY_LOCAL_MACHINE, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS | kView, nullptr, &key,
                        nullptr) == ERROR_SUCCESS)
        RegCloseKey(key);
}

void DeleteMachineTree(const std::wstring& path)
{
    HKEY key;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, path.c_str(), 0, KEY_ALL_ACCESS | kView, &key) != ERROR_SUCCESS)
        return;
    // With a null subkey this empties the key but leaves the key itself, which the RegDeleteKeyExW
    // call below then removes in the same view.
    RegDeleteTreeW(key, nullptr);
    RegCloseKey(key);
    RegDeleteKeyExW(HKEY_LOCAL_MACHINE, path.c_str(), kView, 0);
}

void SetMachineString(const std::wstring& path, const wchar_t* name, const std::wstring& data)
{
    HKEY key;
    if (RegCreateKeyExW(HKEY_LOCAL_MACHINE, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS | kView, nullptr, &key,
                        nullptr) != ERROR_SUCCESS)
        return;
    // The size is in bytes and includes the terminator: "ab" is stored as 6 bytes.
    RegSetValueExW(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(data.c_str()),
                   static_cast<DWORD>((data.size() + 1) * sizeof(wchar_t)));
    RegCloseKey(key);
}

std::vector<RegistryValueBytes> MachineValues(const std::wstring& path)
{
    std::vector<RegistryValueBytes> values;
    HKEY key;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, path.c_str(), 0, KEY_READ | kView, &key) != ERROR_SUCCESS)
        return values;
    for (DWORD i = 0;; ++i) {
        wchar_t name[16384];
        DWORD nameChars = 16384, type = 0, size = 0;
        // The first call passes no data buffer and only learns the size; the second fetches the
        // bytes.
        if (RegEnumValueW(key, i, name, &nameChars, nullptr, &type, nullptr, &size) != ERROR_SUCCESS)
            break;
        std::string bytes(size, '\0');
        // The first call replaced the buffer's capacity with the name's length, which leaves no
        // room for the terminator, so the second call would fail without this reset.
        nameChars = 16384;
        RegEnumValueW(key, i, name, &nameChars, nullptr, &type, reinterpret_cast<BYTE*>(bytes.data()), &size);
        values.push_back({std::wstring(name, nameChars), type, bytes});
    }
    RegCloseKey(key);
    // The registry promises no order of enumeration, so sorting is what lets two lists be
    // compared.
    std::sort(values.begin(), values.end(),
              [](const RegistryValueBytes& a, const RegistryValueBytes& b) { return a.name < b.name; });
    return values;
}

RegistryValueBytes RegSz(const std::wstring& name, const std::wstring& text)
{
    return {name, REG_SZ,
            std::string(reinterpret_cast<const char*>(text.c_str()), (text.size() + 1) * sizeof(wchar_t))};
}

std::wstring ShellFolder(int csidl)
{
    // Starts empty, so that a failed lookup does not return uninitialised characters.
    wchar_t path[MAX_PATH] = L"";
    SHGetFolderPathW(nullptr, csidl, nullptr, SHGFP_TYPE_CURRENT, path);
    return path;
}

std::vector<std::wstring> ProductShortcuts::In(std::vector<LinkPlace> places) const
{
    std::vector<std::wstring> paths;
    for (const ExpectedLink& link : links)
        if (places.empty() || std::find(places.begin(), places.end(), link.place) != places.end())
            paths.push_back(link.path);
    return paths;
}

std::vector<std::wstring> ProductShortcuts::OutsideGroup() const
{
    return In({LinkPlace::QuickLaunch, LinkPlace::PinnedTaskbar, LinkPlace::Desktop});
}

std::wstring ProductShortcuts::First(LinkPlace place) const
{
    const std::vector<std::wstring> paths = In({place});
    return paths.empty() ? std::wstring() : paths.front();
}

ProductShortcuts ProductShortcutPaths()
{
    const std::wstring group = ShellFolder(CSIDL_COMMON_PROGRAMS) + L"\\" + kProductName;
    const std::wstring quickLaunch = ShellFolder(CSIDL_APPDATA) + L"\\Microsoft\\Internet Explorer\\Quick Launch";
    auto folderOf = [&](LinkPlace place) -> std::wstring {
        switch (place) {
        case LinkPlace::StartMenuGroup:
            return group;
        case LinkPlace::QuickLaunch:
            return quickLaunch;
        case LinkPlace::PinnedTaskbar:
            return quickLaunch + L"\\User Pinned\\TaskBar";
        case LinkPlace::Desktop:
            return ShellFolder(CSIDL_COMMON_DESKTOPDIRECTORY);
        }
        return {};
    };
    ProductShortcuts shortcuts{group, {}};
    for (const edition_under_test::Link& link : edition_under_test::kLinks)
        shortcuts.links.push_back({link.place, folderOf(link.place) + L"\\" + link.name, link.target, link.arguments});
    return shortcuts;
}

void RemoveProductShortcuts()
{
    ProductShortcuts s = ProductShortcutPaths();
    for (const std::wstring& link : s.OutsideGroup())
        DeleteFileW(link.c_str());
    RemoveTree(s.startMenuGroup);
}

std::string InstallLogBytes()
{
    return ReadFileOrEmpty(L"C:\\Windows\\install.log");
}

}  // namespace testing_support
