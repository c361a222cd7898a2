#pragma once
// config\subSalesID.txt from the sub-sales ID in the installer's own file name.
#include <string>

// 1 once the encoding export has succeeded, 0 otherwise.
int SubSalesIdWriter(const std::wstring& nativeInstallDir);
