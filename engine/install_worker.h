#pragma once
// The one procedure that changes the machine, on a thread of its own.
#include <windows.h>

#include <atomic>

// Set once, as the worker's last action (release store); readers load with acquire.
extern std::atomic<bool> InstallDone;

// Thread routine; the parameter is AllowShortcuts (non-zero permits the shortcut step).
DWORD WINAPI InstallWorker(LPVOID allowShortcuts);

// Starts InstallWorker on a new thread; nobody keeps or waits on its handle.
void StartInstallWorker(int allowShortcuts);

// Polls InstallDone every 1000 ms (the first test before the first sleep).
void WaitForInstallDone();
