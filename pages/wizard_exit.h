#pragma once
// Every end of the wizard: one place, on the main thread. The custom page's
// thread asks the main thread and waits there, so that nothing process-wide
// (the listener set, the skin's image thread, GDI+) is torn down under a
// thread still using it.
#include <windows.h>

namespace pages {

// The thread that runs the main page and its message loop, and the page
// window that wakes it. Called by the main page's thread before the page is
// created, and with the page once it is.
void SetWizardMainThread(HWND mainPage);

// An orderly end of the process with exit code 0 (process-exit handlers
// run), after the start report. From another thread: the main thread is
// asked to end it, and the calling thread waits for the end.
[[noreturn]] void EndWizardProcess();

// The main page, woken by another thread's request: ends the process then.
void EndWizardIfAsked();

}  // namespace pages
