#pragma once
// Removes what an earlier install registered, as named by its unins000.dat or uninstall.dat.
#include <string>

#include "manifest/install_manifest.h"

void OldUninstallEntryRemoval(const std::wstring& nativeInstallDir);
void OldDesktopShortcutRemoval(const InstallManifest& m);
