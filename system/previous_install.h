#pragma once
// Removes what an earlier install registered, as named by its unins000.dat or uninstall.dat.
#include <string>

void OldUninstallEntryRemoval(const std::wstring& nativeInstallDir);
void OldDesktopShortcutRemoval();
