#pragma once
// Removes what an earlier install registered, as named by its unins000.dat or uninstall.dat.
#include <windows.h>

#include <string>

#include "manifest/install_manifest.h"

void OldUninstallEntryRemoval(const std::wstring& nativeInstallDir);

// Whether the edition's uninstall entry is there but starts no program that
// can uninstall (its UninstallString missing, naming a file that is gone, or
// one without its uninstall data beside it): Programs and Features would
// list an entry nothing can remove.
bool UninstallEntryNamesNoProgram(const InstallManifest& m);

// Deletes the edition's uninstall entry as one key, and has the deletion
// written to disk before returning; ERROR_SUCCESS, or the failed call's code.
LONG DeleteUninstallEntry(const InstallManifest& m);

// An entry that names no program is deleted (an uninstall cut short after
// its program went, before its deletion of the entry reached the disk).
void ClearUninstallEntryWithoutProgram(const InstallManifest& m);
void OldDesktopShortcutRemoval(const InstallManifest& m);
