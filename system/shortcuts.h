#pragma once
// Shell shortcuts, taskbar pins and the icon-animation tool.
#include "manifest/install_manifest.h"

// The Start-menu group (all users) and its links of the product's links table.
void ProgramGroupShortcuts(const InstallManifest& m);
// The Quick Launch, pinned-taskbar and common desktop links of the table.
void DesktopAndTaskbarShortcuts(const InstallManifest& m);
// Runs the icon-animation tool (its 64-bit build on 64-bit Windows) from the install directory.
void IconAnimationSetup(const InstallManifest& m);
