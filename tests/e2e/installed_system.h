#pragma once
// What an install leaves in Windows besides files, read and reset from inside
// Windows: the product's registry keys (32-bit view, as the installer writes
// them) and its shell shortcuts.
#include <windows.h>

#include <string>
#include <vector>

#include "edition_under_test.h"
#include "product/product_names.h"

namespace testing_support {

// The edition under test's DisplayName (the uninstall entry's key and the
// program group) and ShortcutName (the links), from edition_under_test.h.
extern const wchar_t* const kProductName;
extern const wchar_t* const kShortcutName;

// TEXT cut or padded with NULs to BYTES: a field of uninstall.dat.
std::string Padded(std::string text, size_t bytes);
// uninstall.dat as the edition under test's installer writes it (texts in code page 936).
std::string EditionUninstallData();

// SOFTWARE\Microsoft\Windows\CurrentVersion\Uninstall\<name>
std::wstring UninstallKey(const std::wstring& name);
constexpr wchar_t kVendorKey[] = ZK_VENDOR_KEY_W;
// The maker's key above it: present on a machine that had an install of the
// maker's before, which makes the installer run its repeat-install commands.
constexpr wchar_t kVendorKeyParent[] = L"SOFTWARE\\dorvi";
constexpr wchar_t kRunKey[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Run";

struct RegistryValueBytes {
    std::wstring name;
    DWORD type;
    std::string bytes;
    bool operator==(const RegistryValueBytes& o) const { return name == o.name && type == o.type && bytes == o.bytes; }
};

// Keys under HKEY_LOCAL_MACHINE, in the installer's (32-bit) view.
bool MachineKeyExists(const std::wstring& path);
void CreateMachineKey(const std::wstring& path);
void DeleteMachineTree(const std::wstring& path);
void SetMachineString(const std::wstring& path, const wchar_t* name, const std::wstring& data);
// Every value of the key, sorted by name; empty when the key is missing.
std::vector<RegistryValueBytes> MachineValues(const std::wstring& path);
// A REG_SZ value as the installer writes it: the text and one zero unit.
RegistryValueBytes RegSz(const std::wstring& name, const std::wstring& text);

std::wstring ShellFolder(int csidl);

using edition_under_test::LinkPlace;

// One link of the product's links table where the installer puts it.
struct ExpectedLink {
    LinkPlace place;
    std::wstring path;
    std::wstring target;  // a file name in the install directory
    std::wstring arguments;
};

// Where the installer puts the Start-menu group and every link of the table.
struct ProductShortcuts {
    std::wstring startMenuGroup;
    std::vector<ExpectedLink> links;  // in table order

    // The paths of the links in those places; every link's with none named.
    std::vector<std::wstring> In(std::vector<LinkPlace> places = {}) const;
    // Every link's path outside the Start-menu group.
    std::vector<std::wstring> OutsideGroup() const;
    // The first link in the place ("" when none lies there).
    std::wstring First(LinkPlace place) const;
    std::wstring QuickLaunch() const { return First(LinkPlace::QuickLaunch); }
    std::wstring Pinned() const { return First(LinkPlace::PinnedTaskbar); }
    std::wstring Desktop() const { return First(LinkPlace::Desktop); }
};
ProductShortcuts ProductShortcutPaths();
// Deletes every link and the Start-menu group, as on a machine without the product.
void RemoveProductShortcuts();

// install.log as it stands ("" when missing).
std::string InstallLogBytes();

}  // namespace testing_support
