#pragma once
// Shell special folders, as the shortcuts use them.
#include <string>

// The path of a shell special folder (CSIDL), without trailing separator, or
// an empty text when the shell cannot resolve it. CSIDL_APPDATA gives the
// Quick Launch folder below it.
std::wstring SpecialFolderPath(int csidl);
