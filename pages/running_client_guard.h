#pragma once
// Before the client's files are overwritten: when a marked client window is
// found, ask whether to close it. Both forms return true when the user
// declined; the calling page then ends the process.
namespace pages {

// The main page's form: asks the client to close (its marked main window and
// the marked window below it); declining sends the cancel report and
// broadcasts -100.
bool RunningClientGuardClosing();
// The custom page's form: ends the first process named "zelkor.exe";
// declining only broadcasts -100.
bool RunningClientGuardTerminating();

}  // namespace pages
