#pragma once
// The uninstall run itself, in the copy that does the work: question, running
// client, the product's own uninstall steps, files, links, registry, then the
// uninstaller's original file and the install directory, and the notice.
#include <string>

#include "manifest/install_manifest.h"
#include "uninstall/uninstall_run.h"

// Returns the exit code (see uninstall_run.h). dir has passed the folder
// guard (base/folder_guard.h).
int RunUninstall(const InstallManifest& m, const UninstallDir& dir, bool silent);

// The finish notice's text for an outcome, and whether files of the user stayed.
std::wstring FinishNoticeText(int exitCode, bool userFilesLeft);
