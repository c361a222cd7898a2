#pragma once
// Closing a running client before its files are replaced (the installer's
// silent runs) or go (the uninstaller). A client is a process whose
// program file is the install's own client (by final path) and that has a
// window carrying the client's marker. A marker alone proves nothing: any
// program can set that property on its window, and a window of another
// program is never asked to close, nor its process ended.
#include <windows.h>

#include <functional>
#include <string>

// How long a client asked to close has before its process is ended.
constexpr DWORD kClientCloseWaitMs = 10000;

// Where the steps of a close go: each program's own trace.
using ClientCloseNote = std::function<void(const std::wstring& step)>;

// installFinal is the install directory's final path, resolved once by the
// run (empty for a folder that is gone: then no process is its client).

// Whether the install's client is running (a marked window of its process).
bool ClientIsRunning(const std::wstring& installFinal);

// Posts the close request (WM_CLOSE, wParam 1) to the client's marked window
// and the marked window below it, waits up to waitMs for its process to end,
// and then ends that process. Marked windows of other programs are named in
// the notes and left alone. True when no marked window of the install's
// client is left.
bool CloseRunningClient(const std::wstring& installFinal, DWORD waitMs, const ClientCloseNote& note);
