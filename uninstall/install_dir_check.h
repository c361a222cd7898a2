#pragma once
// Which install directory an uninstall may work in, and which outside
// entries point into it. Pure decisions over path texts (read as
// base/path_form.h reads them); the folders of the machine are passed in.
#include <string>
#include <vector>

#include "base/path_form.h"

// Whether a step of the path (separated by '\\'), from the index on, is
// empty or a dot step ("." "..", or any name of dots and spaces).
bool HasDotOrEmptyStep(const std::wstring& path, size_t from);

struct ProtectedFolder {
    enum class Reach {
        Itself,          // the folder and every folder holding it
        FoldersInside,   // besides, each folder directly inside it (the profiles in "C:\\Users")
        EverythingBelow  // besides, everything below it (the Windows folder)
    };
    std::wstring path;
    Reach reach;
};

// Why the directory must not be uninstalled from, or "" when it may: not an
// absolute path ("X:\\..." or "\\\\server\\share\\..."), a device or long-path
// prefix, an empty or dot step, a drive or share root, a protected folder or
// a folder that holds one, a folder directly inside or anywhere below one
// protected so far. Stricter than the installer's CheckInstallDir: an
// uninstall removes, where an install only adds.
std::wstring UninstallDirRefusal(const std::wstring& dir, const std::vector<ProtectedFolder>& protectedFolders);

// The running account's folders that lie in its profile (among `folders`),
// as each of the other profiles names them: another user's Desktop,
// Documents or Music is no install either.
std::vector<std::wstring> SameFoldersInOtherProfiles(const std::vector<std::wstring>& folders,
                                                     const std::wstring& profile,
                                                     const std::vector<std::wstring>& otherProfiles);

// The program a Run value starts: the text inside its leading double quotes,
// or, unquoted, the text up to and including its first ".exe" (else the whole value).
std::wstring RunValueProgram(const std::wstring& value);

// Whether the Run value (or a link's or the product key's path) starts a
// program inside the install directory.
bool StartsProgramInside(const std::wstring& value, const std::wstring& installDir);
