#include "system/previous_install.h"

#include <shlobj.h>

#include "base/cp936.h"
#include "base/registry_key.h"
#include "system/shell_folder.h"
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
