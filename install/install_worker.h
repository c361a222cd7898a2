#pragma once
// The one procedure that changes the machine, on a thread of its own.
#include <windows.h>

#include <atomic>
#include <string>
#include <vector>

#include "manifest/install_manifest.h"

// Set once, as the worker's last action (release store); readers load with acquire.
extern std::atomic<bool> InstallDone;

// What a run left for the steps after it (and for the start of the client).
struct InstallOutcome {
    // The install directory existed after the payload step. When it did not
    // (a missing drive, a file in its place), nothing was registered.
    bool wroteDirectory = false;
    // Payload names, as the table has them, that this run did not write: a
    // file held by somebody else keeps content this install cannot vouch for.
    std::vector<std::string> failedWrites;

    // Whether the installer may load or run this file of the install
    // directory: the directory was written and so was the file.
    bool MayUse(const std::string& payloadName) const;
};

// The install itself, in its fixed step order, on the calling thread.
InstallOutcome RunInstall(InstallManifest& m, bool allowShortcuts);

// The outcome of the worker thread's run; read only after InstallDone.
const InstallOutcome& WorkerOutcome();

// The last step: when the edition's choice (CreateShortcuts) and the run
// (AllowShortcuts) both allow it, the earlier desktop shortcut goes, the
// desktop, Quick Launch and taskbar links are made and the icon-animation
// tool runs (when this run wrote it); otherwise none of the three.
void ShortcutStep(const InstallManifest& m, bool allowShortcuts, const InstallOutcome& outcome);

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

// After InstallDone, on every route that starts the client (the silent
// entry, the wizard's finish notice): the client file of the install directory,
// unless this run could not write it. A file another program held keeps
// content this install cannot vouch for, and is never run.
void LaunchClientWrittenByThisRun(const InstallManifest& m);
