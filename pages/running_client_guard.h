#pragma once
// Before the client's files are overwritten: when a marked client window is
// found, ask whether to close it. Both forms return true when the user
// declined; the calling page then ends the process.
#include <windows.h>

namespace pages {

// The main page's form, for the client's marked main window when one was found
// (null: nothing to ask): asks the client to close (that window and the marked
// window below it); declining sends the cancel report and broadcasts -100.
bool RunningClientGuardClosing(HWND client);
// The custom page's form: ends the first process named as the client's file;
// declining only broadcasts -100.
bool RunningClientGuardTerminating();

}  // namespace pages
