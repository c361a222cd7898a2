#include "system/previous_install.h"

#include <shlobj.h>

#include "base/cp936.h"
#include "base/registry_key.h"
#include "system/registry.h"
#include "system/shell_folder.h"
#include "system/uninstall_entry.h"
#include "system/uninstall_file_head.h"

void OldUninstallEntryRemoval(const std::wstring& nativeInstallDir)
{
    std::wstring file = ChooseUninstallFile(nativeInstallDir);
    if (file.empty())
        return;
    // A key with subkeys, a missing key or a refused deletion stays as it is;
    // the second form is tried whatever became of the first.
    for (const std::wstring& key : OldUninstallKeys(ReadUninstallFileHead(file)))
        DeleteRegistryKey(HKEY_LOCAL_MACHINE, key);
}

void OldDesktopShortcutRemoval(const InstallManifest& m)
{
    std::wstring file = ChooseUninstallFile(Cp936ToWide(m.InstallDir));
    if (file.empty())
        return;
    UninstallFileHead head = ReadUninstallFileHead(file);
    std::wstring desktop = SpecialFolderPath(CSIDL_COMMON_DESKTOPDIRECTORY);
    if (desktop.empty())
        return;
    for (const std::wstring& name : OldDesktopFileNames(head))
        DeleteFileW((desktop + L"\\" + name).c_str());  // a missing file is no error
}

bool UninstallEntryNamesNoProgram(const InstallManifest& m)
{
    RegistryKey key;
    if (key.Open(HKEY_LOCAL_MACHINE, UninstallKeyPath(Cp936ToWide(m.DisplayName)), KEY_QUERY_VALUE) != ERROR_SUCCESS)
        return false;
    std::wstring command;
    key.QueryString(L"UninstallString", command);  // a missing value names no program
    const std::wstring program = UninstallStringProgram(command);
    const DWORD attributes = program.empty() ? INVALID_FILE_ATTRIBUTES : GetFileAttributesW(program.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY))
        return true;
    // The program uninstalls only with its uninstall data beside it.
    const size_t slash = program.find_last_of(L'\\');
    return slash == std::wstring::npos || ChooseUninstallFile(program.substr(0, slash)).empty();
}

LONG DeleteUninstallEntry(const InstallManifest& m)
{
    // As one key, never value by value: cut at any moment, the entry is whole or gone.
    LONG result = DeleteRegistryKey(HKEY_LOCAL_MACHINE, UninstallKeyPath(Cp936ToWide(m.DisplayName)));
    if (result != ERROR_SUCCESS)
        return result;
    RegistryKey parent;
    result = parent.Open(HKEY_LOCAL_MACHINE, kUninstallKeyPrefix, KEY_QUERY_VALUE);
    return result == ERROR_SUCCESS ? parent.Flush() : result;
}

void ClearUninstallEntryWithoutProgram(const InstallManifest& m)
{
    if (UninstallEntryNamesNoProgram(m))
        DeleteUninstallEntry(m);  // one that cannot be deleted is written over by the registry step
}
