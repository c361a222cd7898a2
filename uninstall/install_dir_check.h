#pragma once
// Which outside entries point into the install directory. Pure decisions
// over path texts (read as base/path_form.h reads them); where an uninstall
// may work at all is the folder guard's (base/folder_guard.h).
#include <string>

#include "base/path_form.h"

// The program a Run value starts: the text inside its leading double quotes,
// or, unquoted, the text up to and including its first ".exe" (else the whole value).
std::wstring RunValueProgram(const std::wstring& value);

// Whether the Run value (or a link's or the product key's path) starts a
// program inside the install directory.
bool StartsProgramInside(const std::wstring& value, const std::wstring& installDir);
