#pragma once
// The one procedure that changes the machine, on a thread of its own.
#include <windows.h>

#include <atomic>

#include "manifest/install_manifest.h"

// Set once, as the worker's last action (release store); readers load with acquire.
extern std::atomic<bool> InstallDone;

// The install itself, in its fixed step order, on the calling thread.
void RunInstall(InstallManifest& m, bool allowShortcuts);

// The last step: when the edition's choice (CreateShortcuts) and the run
// (AllowShortcuts) both allow it, the earlier desktop shortcut goes, the
// desktop, Quick Launch and taskbar links are made and the icon-animation
// tool runs; otherwise none of the three.
void ShortcutStep(const InstallManifest& m, bool allowShortcuts);

// The install commands to run: the repeat-install list when the vendor key
// exists (the machine had an install of the maker's before), else the
// first-install list.
struct InstallCommandList {
    const Slot* entries;
    int count;
};
InstallCommandList InstallCommandsFor(const InstallManifest& m, bool vendorKeyExists);

// Thread routine over the process-wide manifest, setting InstallDone at its end; the parameter is AllowShortcuts (non-zero permits the shortcut step).
DWORD WINAPI InstallWorker(LPVOID allowShortcuts);

// Starts InstallWorker on a new thread; nobody keeps or waits on its handle.
void StartInstallWorker(int allowShortcuts);

// Polls InstallDone every 1000 ms (the first test before the first sleep).
void WaitForInstallDone();
