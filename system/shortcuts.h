#pragma once
// Shell shortcuts, taskbar pins and the icon-animation tool.
#include "manifest/install_manifest.h"

// Start-menu group (all users): client, network repair tool, uninstaller.
void ProgramGroupShortcuts(const InstallManifest& m);
// Quick Launch, pinned taskbar and common desktop links of the client.
void DesktopAndTaskbarShortcuts(const InstallManifest& m);
// Runs the icon-animation tool (its 64-bit build on 64-bit Windows) from the install directory.
void IconAnimationSetup(const InstallManifest& m);
