#pragma once
// The two UI threads of a custom install both write InstallDir and
// RunAtStartup and both read the progress listeners: one lock serialises
// every access, held for the whole copy or set.
#include <windows.h>

#include <string>

#include "manifest/install_manifest.h"

// InstallDir as it stands.
std::string CurrentInstallDir();
// Stores a text of at most 259 bytes; false, and nothing changed, when longer.
bool StoreInstallDir(const std::string& dir);
void CopyInstallDirTo(Slot& copy);
void RestoreInstallDirFrom(const Slot& copy);
void SetRunAtStartup(bool run);
void SetCreateShortcuts(bool create);

// The lock itself, for the listener set.
SRWLOCK& WizardLock();
