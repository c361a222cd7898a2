#include "uninstall/install_dir_check.h"

#include <windows.h>

#include <algorithm>

namespace {

bool EqualIgnoringCase(const std::wstring& a, const std::wstring& b)
{
    return CompareStringOrdinal(a.c_str(), static_cast<int>(a.size()), b.c_str(), static_cast<int>(b.size()), TRUE) ==
           CSTR_EQUAL;
}

bool IsDriveRoot(const std::wstring& path)
{
    return path.size() == 3 && path[1] == L':' && path[2] == L'\\';
}

bool IsDrivePath(const std::wstring& path)
{
    return path.size() >= 3 && iswalpha(path[0]) && path[1] == L':' && path[2] == L'\\';
}

// "\\\\server\\share" and nothing below it.
bool IsShareRoot(const std::wstring& path)
{
    if (path.compare(0, 2, L"\\\\") != 0)
        return false;
    size_t serverEnd = path.find(L'\\', 2);
    return serverEnd == std::wstring::npos || path.find(L'\\', serverEnd + 1) == std::wstring::npos;
}

}  // namespace

bool HasDotOrEmptyStep(const std::wstring& path, size_t from)
{
    size_t start = from;
    while (start <= path.size()) {
        size_t end = path.find(L'\\', start);
        std::wstring step = path.substr(start, end == std::wstring::npos ? std::wstring::npos : end - start);
        if (step.empty() || step == L"." || step == L"..")
            return true;
        if (end == std::wstring::npos)
            return false;
        start = end + 1;
    }
    return false;
}

std::wstring NormalPath(const std::wstring& path)
{
    std::wstring normal = path;
    std::replace(normal.begin(), normal.end(), L'/', L'\\');
    while (normal.size() > 1 && normal.back() == L'\\' && !IsDriveRoot(normal))
        normal.pop_back();
    return normal;
}

bool IsSameOrInside(const std::wstring& path, const std::wstring& folder)
{
    if (folder.empty() || path.size() < folder.size() || !EqualIgnoringCase(path.substr(0, folder.size()), folder))
        return false;
    return path.size() == folder.size() || folder.back() == L'\\' || path[folder.size()] == L'\\';
}

std::wstring InstallDirRefusal(const std::wstring& dir, const std::vector<ProtectedFolder>& protectedFolders)
{
    const std::wstring path = NormalPath(dir);
    if (path.compare(0, 4, L"\\\\?\\") == 0 || path.compare(0, 4, L"\\\\.\\") == 0)
        return L"device or long-path form";
    bool share = path.compare(0, 2, L"\\\\") == 0;
    if (!share && !IsDrivePath(path))
        return L"not an absolute path";
    if (IsDriveRoot(path) || (share && IsShareRoot(path)))
        return L"drive or share root";
    if (HasDotOrEmptyStep(path, share ? 2 : 3))
        return L"empty, \".\" or \"..\" step";
    for (const ProtectedFolder& folder : protectedFolders) {
        std::wstring guarded = NormalPath(folder.path);
        if (guarded.empty())
            continue;  // a folder the machine could not name protects nothing
        if (IsSameOrInside(guarded, path))
            return L"system folder " + guarded;
        if (folder.withEverythingBelow && IsSameOrInside(path, guarded))
            return L"inside system folder " + guarded;
    }
    return {};
}

std::wstring RunValueProgram(const std::wstring& value)
{
    if (!value.empty() && value[0] == L'"') {
        size_t close = value.find(L'"', 1);
        return value.substr(1, close == std::wstring::npos ? std::wstring::npos : close - 1);
    }
    for (size_t at = 0; at + 4 <= value.size(); ++at)
        if (EqualIgnoringCase(value.substr(at, 4), L".exe"))
            return value.substr(0, at + 4);
    return value;
}

bool StartsProgramInside(const std::wstring& value, const std::wstring& installDir)
{
    std::wstring program = NormalPath(RunValueProgram(value));
    std::wstring dir = NormalPath(installDir);
    // A ".." step could climb out of the folder the text seems to be in.
    return !HasDotOrEmptyStep(program, program.compare(0, 2, L"\\\\") == 0 ? 2 : 3) &&
           IsSameOrInside(program, dir) && program.size() > dir.size();
}
