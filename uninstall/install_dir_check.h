#pragma once
// Which install directory an uninstall may work in, and which outside
// entries point into it. Pure decisions over path texts; the folders of the
// machine are passed in.
#include <string>
#include <vector>

// The path with '/' turned into '\\' and trailing separators dropped (a
// drive root keeps its "X:\\").
std::wstring NormalPath(const std::wstring& path);

// Whether a step of the path (separated by '\\'), from the index on, is empty, "." or "..".
bool HasDotOrEmptyStep(const std::wstring& path, size_t from);

// Whether path is folder itself or lies below it; letter case is ignored, as
// Windows ignores it. Both in normal form.
bool IsSameOrInside(const std::wstring& path, const std::wstring& folder);

struct ProtectedFolder {
    std::wstring path;
    bool withEverythingBelow;  // the Windows folder: nothing below it either
};

// Why the directory must not be uninstalled from, or "" when it may: not an
// absolute path ("X:\\..." or "\\\\server\\share\\..."), a device or long-path
// prefix, a "." or ".." step, a drive or share root, a protected folder or a
// folder that holds one, or anything below a folder protected with everything below it.
std::wstring InstallDirRefusal(const std::wstring& dir, const std::vector<ProtectedFolder>& protectedFolders);

// The program a Run value starts: the text inside its leading double quotes,
// or, unquoted, the text up to and including its first ".exe" (else the whole value).
std::wstring RunValueProgram(const std::wstring& value);

// Whether the Run value (or a link's or the product key's path) starts a
// program inside the install directory.
bool StartsProgramInside(const std::wstring& value, const std::wstring& installDir);
