#pragma once
// Closing a running client before its files go. The client is recognised by
// its marked window only, never by a process name.
#include <windows.h>

#include "uninstall/removal_ledger.h"

bool ClientIsRunning();

// Posts the close request (WM_CLOSE, wParam 1) to the marked window and the
// marked window below it, waits up to waitMs for the process that owns the
// marked window to end, and then ends that process. True when no marked
// client window is left.
bool CloseRunningClient(DWORD waitMs, RemovalLedger& ledger);
