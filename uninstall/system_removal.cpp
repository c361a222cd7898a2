#include "uninstall/system_removal.h"

#include <shlobj.h>

#include "base/com.h"
#include "base/cp936.h"
#include "base/folder_identity.h"
#include "base/link_check.h"
#include "base/path_exists.h"
#include "base/registry_key.h"
#include "system/previous_install.h"
#include "system/product_links.h"
#include "system/registry.h"
#include "system/shell_folder.h"
#include "system/shortcut_maker.h"
#include "system/taskbar_pin.h"
#include "system/uninstall_entry.h"
#include "uninstall/file_removal.h"
#include "uninstall/install_dir_check.h"

namespace {

std::wstring MachineKeyName(const std::wstring& path)
{
    return L"HKLM\\" + path;
}

// The value's text; empty when the value or its key is missing or unreadable.
std::wstring ReadMachineString(const std::wstring& keyPath, const wchar_t* name)
{
    RegistryKey key;
    std::wstring text;
    if (key.Open(HKEY_LOCAL_MACHINE, keyPath, KEY_QUERY_VALUE) == ERROR_SUCCESS)
        key.QueryString(name, text);
    return text;
}

bool MachineKeyExists(const std::wstring& keyPath)
{
    RegistryKey key;
    return key.Open(HKEY_LOCAL_MACHINE, keyPath, KEY_QUERY_VALUE) == ERROR_SUCCESS;
}

// Whether the text names the install directory (dir in its final form):
// written the same way, or another way to the same folder.
bool NamesInstallDir(const std::wstring& path, const std::wstring& dir)
{
    return IsSamePath(path, dir) || IsSameFolder(path, dir);
}

// Whether the value starts a program inside the install directory, as
// written or with its folders resolved (a short name, another drive letter).
bool StartsProgramIn(const std::wstring& value, const std::wstring& dir)
{
    if (StartsProgramInside(value, dir))
        return true;
    const std::wstring resolved = ResolvedPath(NormalPath(RunValueProgram(value)));
    return !resolved.empty() && StartsProgramInside(resolved, dir);
}

void RecordDeletion(LONG result, const std::wstring& item, RemovalLedger& ledger)
{
    if (result == ERROR_SUCCESS)
        ledger.Removed(item);
    else
        ledger.Failed(L"remove", item, static_cast<unsigned long>(result));
}

void DeleteOwnedKey(const std::wstring& keyPath, bool owned, RemovalLedger& ledger)
{
    if (!MachineKeyExists(keyPath))
        return;
    if (!owned) {
        ledger.Left(MachineKeyName(keyPath), L"names another install directory");
        return;
    }
    RecordDeletion(DeleteRegistryTree(HKEY_LOCAL_MACHINE, keyPath), MachineKeyName(keyPath), ledger);
}

void RemoveRootWhenEmpty(const std::wstring& keyPath, RemovalLedger& ledger)
{
    DWORD subkeys = 0, values = 0;
    {
        RegistryKey key;
        if (key.Open(HKEY_LOCAL_MACHINE, keyPath, KEY_QUERY_VALUE) != ERROR_SUCCESS ||
            key.CountEntries(subkeys, values) != ERROR_SUCCESS)
            return;
    }
    if (subkeys != 0 || values != 0) {
        ledger.Left(MachineKeyName(keyPath), L"holds other keys or values");
        return;
    }
    RecordDeletion(DeleteRegistryKey(HKEY_LOCAL_MACHINE, keyPath), MachineKeyName(keyPath), ledger);
}

void RemoveRunValue(const std::wstring& installDir, RemovalLedger& ledger)
{
    const std::wstring item = MachineKeyName(kRunKey) + kRunValueName;
    RegistryKey run;
    std::wstring value;
    if (run.Open(HKEY_LOCAL_MACHINE, kRunKey, KEY_QUERY_VALUE | KEY_SET_VALUE) != ERROR_SUCCESS ||
        run.QueryString(kRunValueName, value) != ERROR_SUCCESS)
        return;
    if (!StartsProgramIn(value, installDir)) {
        ledger.Left(item, L"starts " + value);
        return;
    }
    RecordDeletion(run.DeleteValue(kRunValueName), item, ledger);
}

// Whether a folder on the way from the shell folder down to the item, or the
// item itself, is a junction or symbolic link: what lies behind it is
// somebody else's, whatever its names.
bool ReachedThroughLink(const std::wstring& shellFolder, const std::wstring& item)
{
    const std::wstring root = NormalPath(shellFolder);
    if (item.size() <= root.size() + 1 || item.compare(0, root.size(), root) != 0)
        return true;  // not below its shell folder as composed: nothing to judge it by
    return LinkBelow(root, item.substr(root.size() + 1));
}

// A link of the product's name that starts a program elsewhere belongs to
// another install of the product (a later one, in another folder): it stays.
void RemoveLink(const std::wstring& link, const std::wstring& shellFolder, const std::wstring& installDir, bool unpin,
                RemovalLedger& ledger)
{
    if (link.empty() || !PathExists(link))
        return;
    if (ReachedThroughLink(shellFolder, link)) {
        ledger.Left(link, L"a link on its way, not followed");
        return;
    }
    std::wstring target = ShortcutTarget(link);
    if (!target.empty() && !StartsProgramIn(target, installDir)) {
        ledger.Left(link, L"starts " + target);
        return;
    }
    if (unpin)
        RunShellVerb(L"taskbarunpin", link);
    RemoveFileOrSchedule(link, ledger);
}

}  // namespace

void RemoveProductLinks(const InstallManifest& m, const std::wstring& installDir, RemovalLedger& ledger)
{
    ComApartment com;
    const std::wstring programs = SpecialFolderPath(CSIDL_COMMON_PROGRAMS);
    const ShellFolders folders = {programs, SpecialFolderPath(CSIDL_APPDATA),  // its Quick Launch folder
                                  SpecialFolderPath(CSIDL_COMMON_DESKTOPDIRECTORY)};
    DWORD major = 0;
    bool versionKnown = QueryWindowsMajorVersion(major);
    // The installer pins only where the shell offers its verb; where it did, the pin goes back the same way.
    bool unpin = ShouldRunPinVerb(versionKnown, major);
    for (const ProductLink& link : ProductLinks(m, folders)) {
        bool pinned = link.folder == LinkFolder::QuickLaunch || link.folder == LinkFolder::PinnedTaskbar;
        RemoveLink(link.path, link.shellFolder, installDir, unpin && pinned, ledger);
    }
    const std::wstring group = ProductLinkGroup(m, programs);
    if (group.empty() || !PathExists(group))
        return;
    if (ReachedThroughLink(programs, group))
        ledger.Left(group, L"a link, not followed");  // somebody else's: neither it nor what it leads to is ours
    else
        RemoveFolderIfEmpty(group, ledger);
}

void RemoveRegistryEntries(const std::wstring& installDir, RemovalLedger& ledger)
{
    std::wstring client = ReadMachineString(kVendorKey, L"path");
    DeleteOwnedKey(kVendorKey, client.empty() || StartsProgramIn(client, installDir), ledger);
    RemoveRootWhenEmpty(kVendorRootKey, ledger);

    RemoveRunValue(installDir, ledger);
}

bool RemoveUninstallEntry(const InstallManifest& m, const std::wstring& installDir, RemovalLedger& ledger)
{
    const std::wstring uninstallKey = UninstallKeyPath(Cp936ToWide(m.DisplayName));
    if (!MachineKeyExists(uninstallKey))
        return true;
    const std::wstring location = NormalPath(ReadMachineString(uninstallKey, L"InstallLocation"));
    if (!location.empty() && !NamesInstallDir(location, installDir) && !UninstallEntryNamesNoProgram(m)) {
        ledger.Left(MachineKeyName(uninstallKey), L"names another install directory");
        return true;  // another install's: this one's program is not what it starts
    }
    const LONG result = DeleteUninstallEntry(m);
    RecordDeletion(result, MachineKeyName(uninstallKey), ledger);
    return result == ERROR_SUCCESS;
}
