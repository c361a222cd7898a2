/*
 * Cuts the program path out of a command text and decides whether that path lies inside the
 * install directory.
 */
#include "uninstall/install_dir_check.h"

#include <windows.h>

#include "base/same_name.h"

std::wstring RunValueProgram(const std::wstring& value)
{
    if (!value.empty() && value[0] == L'"') {
        size_t close = value.find(L'"', 1);
        // For "C:\a.exe" -s the closing quote is at 9, so 8 characters are taken from index 1.
        return value.substr(1, close == std::wstring::npos ? std::wstring::npos : close - 1);
    }
    for (size_t at = 0; at + 4 <= value.size(); ++at)
        if (SameName(value.substr(at, 4), L".exe"))
            return value.substr(0, at + 4);
    return value;
}

bool StartsProgramInside(const std::wstring& value, const std::wstring& installDir)
{
    std::wstring program = NormalPath(RunValueProgram(value));
    // A ".." step could climb out of the folder the text seems to be in.
    return !HasDotOrEmptyStep(program, IsSharePath(program) ? 2 : 3) && IsInside(program, installDir);
}
