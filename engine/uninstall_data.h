#pragma once
// uninstall.dat in the install directory, and the start of a fresh install.log.
#include <string>

void WriteUninstallData(const std::wstring& nativeInstallDir);
