#pragma once
// Starting the installed client once the install is done.
#include <string>

#include "manifest/install_manifest.h"

// Starts the client, InstallDir\fileName, without arguments; does not wait.
void LaunchClient(const InstallManifest& m, const wchar_t* fileName);

// The client's path: the install directory (backslash form, code page 936),
// a backslash, the file name.
std::wstring ClientPath(const char* installDir, const wchar_t* fileName);
