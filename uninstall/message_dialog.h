#pragma once
// The uninstaller's questions and notices, in the installer's message-dialog
// look: 300 x 150, cut corners, the dialog background, the message centred in
// green, and "continue" / "quit" buttons (or one "continue"). No close path
// but its buttons. While open it carries the message-dialog marker.
#include <windows.h>

// IDYES for "continue", IDNO for "quit", -1 when the dialog could not be made.
INT_PTR ShowUninstallMessage(const wchar_t* text, bool twoButtons);
