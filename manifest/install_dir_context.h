#pragma once
// What the install directory check needs of this edition and this machine.
#include <cstddef>

#include "base/install_dir_checks.h"
#include "manifest/install_manifest.h"

// The longest text the install joins to the directory's slash form: a stale
// entry (without its leading '/'), a payload name, or an install command
// with the two quotes that enclose the directory and its program.
size_t LongestTableEntry(const InstallManifest& m);

// The machine's system folders and the edition's longest entry: what
// CheckInstallDir is given for every directory the installer is handed, from
// the command line, the previous install or the wizard:
//   !CheckInstallDir(text, InstallDirContextFor(m)).Refused()
InstallDirContext InstallDirContextFor(const InstallManifest& m);
