#include "base/path_form.h"

#include <windows.h>

#include <algorithm>

#include "base/same_name.h"

bool IsPathSeparator(wchar_t c)
{
    return c == L'\\' || c == L'/';
}

std::vector<std::wstring> PathSteps(const std::wstring& path)
{
    // Starts with one empty step so that back() is valid from the first character; "a\" gives "a"
    // and "", and an empty path gives one empty step.
    std::vector<std::wstring> steps(1);
    for (wchar_t c : path) {
        if (IsPathSeparator(c))
            steps.emplace_back();
        else
            steps.back() += c;
    }
    return steps;
}

bool IsDotStep(const std::wstring& step)
{
    // The first test is needed because an empty step, or one of spaces alone, would pass the
    // second.
    return step.find(L'.') != std::wstring::npos && step.find_first_not_of(L". ") == std::wstring::npos;
}

bool HasDotOrEmptyStep(const std::wstring& path, size_t from)
{
    for (const std::wstring& step : PathSteps(path.substr(std::min(from, path.size()))))
        if (step.empty() || IsDotStep(step))
            return true;
    return false;
}

bool HasDriveLetter(const std::wstring& path)
{
    return path.size() >= 2 && ((path[0] >= L'A' && path[0] <= L'Z') || (path[0] >= L'a' && path[0] <= L'z')) &&
           path[1] == L':';
}

bool IsDriveRoot(const std::wstring& path)
{
    return HasDriveLetter(path) && std::all_of(path.begin() + 2, path.end(), IsPathSeparator);
}

bool IsDrivePath(const std::wstring& path)
{
    return HasDriveLetter(path) && path.size() >= 3 && IsPathSeparator(path[2]);
}

bool IsSharePath(const std::wstring& path)
{
    return path.size() >= 2 && IsPathSeparator(path[0]) && IsPathSeparator(path[1]);
}

bool IsDevicePath(const std::wstring& path)
{
    return IsSharePath(path) && path.size() >= 4 && (path[2] == L'?' || path[2] == L'.') && IsPathSeparator(path[3]);
}

bool IsShareRoot(const std::wstring& path)
{
    if (!IsSharePath(path))
        return false;
    std::vector<std::wstring> names = PathSteps(path.substr(2));
    // Empty names from doubled or trailing separators don't count: "\\server\share\" leaves two
    // and is a root, "\\server\share\dir" leaves three and is not.
    return std::count_if(names.begin(), names.end(), [](const std::wstring& n) { return !n.empty(); }) <= 2;
}

std::wstring WithoutTrailingSeparators(std::wstring path)
{
    while (!path.empty() && IsPathSeparator(path.back()))
        path.pop_back();
    return path;
}

std::wstring NormalPath(const std::wstring& path)
{
    std::wstring normal = path;
    std::replace(normal.begin(), normal.end(), L'/', L'\\');
    // "C:\\\" shrinks to "C:\" and stops at three characters, since "C:" alone would mean the
    // drive's current folder.
    while (normal.size() > 1 && normal.back() == L'\\' && !(IsDriveRoot(normal) && normal.size() == 3))
        normal.pop_back();
    return normal;
}

std::wstring ParentPath(const std::wstring& path)
{
    const std::wstring normal = NormalPath(path);
    size_t last = normal.rfind(L'\\');
    // The separator goes too, so the parent of "C:\dir" is "C:", not "C:\".
    return last == std::wstring::npos ? std::wstring() : normal.substr(0, last);
}

std::wstring ComparablePath(const std::wstring& path)
{
    std::wstring comparable;
    const std::vector<std::wstring> steps = PathSteps(path);
    for (size_t i = 0; i < steps.size(); ++i) {
        std::wstring step = steps[i];
        if (step.empty() && !(IsSharePath(path) && i < 2))
            continue;
        if (step.size() >= 2 && step.back() == L'.' && step[step.size() - 2] != L'.')
            step.pop_back();
        comparable += (i == 0 ? L"" : L"\\") + step;
    }
    while (!comparable.empty() && (comparable.back() == L'\\' || comparable.back() == L'.' || comparable.back() == L' '))
        comparable.pop_back();
    return FoldedName(comparable);
}

bool IsSamePath(const std::wstring& a, const std::wstring& b)
{
    return ComparablePath(a) == ComparablePath(b);
}

namespace {

enum class Containment { Outside, Same, Below };

Containment ContainmentOf(const std::wstring& path, const std::wstring& folder)
{
    const std::wstring inner = ComparablePath(path);
    const std::wstring outer = ComparablePath(folder);
    // An empty folder text would be a prefix of every path, so it contains nothing.
    if (outer.empty() || inner.size() < outer.size() || inner.compare(0, outer.size(), outer) != 0)
        return Containment::Outside;
    if (inner.size() == outer.size())
        return Containment::Same;
    // A shared prefix is not enough: "C:\APPLE" begins with "C:\APP" but has "L" next, so it is
    // outside, while "C:\APP\BIN" is below.
    return inner[outer.size()] == L'\\' ? Containment::Below : Containment::Outside;
}

}  // namespace

bool IsSameOrInside(const std::wstring& path, const std::wstring& folder)
{
    return ContainmentOf(path, folder) != Containment::Outside;
}

bool IsInside(const std::wstring& path, const std::wstring& folder)
{
    return ContainmentOf(path, folder) == Containment::Below;
}
