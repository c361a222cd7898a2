#pragma once
// The checks every wizard route makes before it lets the worker loose on a
// directory: the worker deletes stale files below it and writes every
// payload entry into it.
#include <string>
#include <vector>

#include "manifest/install_manifest.h"

// Why a directory (backslash form, code page 936) is refused; empty when it
// is acceptable. systemFolders are compared without regard to letter case,
// the directory itself and everything below them.
std::string InstallDirRefusal(const InstallManifest& manifest, const std::string& dir,
                              const std::vector<std::string>& systemFolders);

// The same against this machine's Windows folder.
bool IsAcceptableInstallDir(const InstallManifest& manifest, const std::string& dir);
