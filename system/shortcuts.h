#pragma once
// Shell shortcuts, taskbar pins and the icon-animation tool.

// Start-menu group (all users): client, network repair tool, uninstaller.
void ProgramGroupShortcuts();
// Quick Launch, pinned taskbar and common desktop links of the client.
void DesktopAndTaskbarShortcuts();
// Runs ZKQuick.exe (ZKQuick64.exe on 64-bit Windows) from the install directory.
void IconAnimationSetup();
