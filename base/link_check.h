#pragma once
// Links below the install directory. The directory may hold what somebody
// else put there: a junction or symbolic link named like one of the install's
// files or folders would carry this elevated install's writes (and loads)
// somewhere outside it.
#include <string>

// True when a folder or file on the way from root down to root\relative
// (root itself not counted, the last name counted) exists as a junction or
// symbolic link. relative uses '/' or '\\' separators.
bool LinkBelow(const std::wstring& root, const std::wstring& relative);
