#pragma once
// Fresh folders inside the temporary directory that only Administrators and
// SYSTEM may change, for copies of programs that then run with administrator
// rights (the report tool, the uninstaller). A copy in a folder the user's
// other programs can write could be swapped between the write and the start.
#include <windows.h>

#include <string>

#include "base/scoped_handle.h"

// The access list of each such folder and of what is created in it, in the
// platform's descriptor language: full control for SYSTEM and
// Administrators, nobody else, nothing inherited from the temporary directory.
extern const char kPrivateFolderSecurity[];

// The temporary directory (ending in '\\'), the prefix and the number in hexadecimal.
std::wstring PrivateFolderName(const std::wstring& tempDirectory, const wchar_t* prefix, unsigned number);

// Whether `folder` has the form of a name PrivateFolderName gives for this
// temporary directory and prefix (letter case aside): directly inside the
// directory, the prefix and one to eight hexadecimal digits.
bool IsPrivateFolderName(const std::wstring& folder, const std::wstring& tempDirectory, const wchar_t* prefix);

// The temporary directory of this process, ending in '\\'; empty when it cannot be read.
std::wstring TempDirectory();

// A folder made here and now in the temporary directory, under a name nobody
// had taken, with the access list above given at its creation, and held from
// that moment while the copy is written and started. Held open without
// delete sharing, it cannot be renamed away and replaced by someone else's,
// which the user's rights on the temporary directory would otherwise allow.
// In the moment between making it and opening it, a process of the user could
// still swap the name for a junction: so it is opened without following
// links, and kept only when it is no link and leads where its name says.
class PrivateTempFolder {
public:
    explicit PrivateTempFolder(const wchar_t* prefix);
    PrivateTempFolder(const PrivateTempFolder&) = delete;
    PrivateTempFolder& operator=(const PrivateTempFolder&) = delete;

    // False when no folder could be made and held: nothing may be copied then.
    bool valid() const { return held_.valid(); }
    const std::wstring& path() const { return path_; }

private:
    std::wstring path_;
    ScopedHandle held_;
};

// Opens the folder just made at the path and holds it, or gives an empty
// owner when what the path names now is a link or no folder,
// or when the handle's final path is not expectedFinal (where the folder was
// made, its parent's final path taken before it was made).
ScopedHandle HoldMadeFolder(const std::wstring& path, const std::wstring& expectedFinal);

// Asks Windows to delete the file or (empty) folder at its next start.
// Refused without administrator rights: it then stays until someone removes it.
bool DeleteAtNextStart(const std::wstring& path);
