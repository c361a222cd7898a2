#pragma once
// Fresh folders inside the temporary directory that only Administrators and
// SYSTEM may change, for copies of programs that then run with administrator
// rights (the report tool, the uninstaller). A copy in a folder the user's
// other programs can write could be swapped between the write and the start.
#include <windows.h>

#include <string>

// The access list of each such folder and of what is created in it, in the
// platform's descriptor language: full control for SYSTEM and
// Administrators, nobody else, nothing inherited from the temporary directory.
extern const char kPrivateFolderSecurity[];

// The temporary directory (ending in '\\'), the prefix and the number in hexadecimal.
std::wstring PrivateFolderName(const std::wstring& tempDirectory, const wchar_t* prefix, unsigned number);

// A folder made here and now under a name nobody had taken, with the access
// list above; empty when none could be made.
std::wstring CreatePrivateTempFolder(const wchar_t* prefix);

// Held open without delete sharing while a copy is written and started, the
// folder cannot be renamed away and replaced by someone else's, which the
// user's rights on the temporary directory would otherwise allow.
HANDLE HoldFolder(const std::wstring& path);

// Asks Windows to delete the file or (empty) folder at its next start.
// Refused without administrator rights: it then stays until someone removes it.
bool DeleteAtNextStart(const std::wstring& path);
