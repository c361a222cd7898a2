/*
 * Judges install directories and program paths as text, after bringing them to the form NormalPath
 * gives. UninstallDirRefusal goes from the path's form to the list of protected folders and
 * returns the first reason that applies, so an empty string is its approval.
 * SameFoldersInOtherProfiles derives more folders for such a list, and StartsProgramInside puts
 * RunValueProgram and the step check together.
 */
#include "uninstall/install_dir_check.h"

#include <windows.h>

#include <algorithm>

#include "base/same_name.h"

bool HasDotOrEmptyStep(const std::wstring& path, size_t from)
{
    // Without the clamp, substr would throw std::out_of_range for a path shorter than the index.
    for (const std::wstring& step : PathSteps(path.substr(std::min(from, path.size()))))
        if (step.empty() || IsDotStep(step))
            return true;
    return false;
}

std::wstring UninstallDirRefusal(const std::wstring& dir, const std::vector<ProtectedFolder>& protectedFolders)
{
    const std::wstring path = NormalPath(dir);
    if (IsDevicePath(path))
        return L"device or long-path form";
    const bool share = IsSharePath(path);
    if (!share && !IsDrivePath(path))
        return L"not an absolute path";
    if (IsDriveRoot(path) || IsShareRoot(path))
        return L"drive or share root";
    // Counting starts behind the prefix, whose own backslashes are no steps: 2 skips the "\\" of a
    // share, 3 skips "C:\".
    if (HasDotOrEmptyStep(path, share ? 2 : 3))
        return L"empty or dot step";
    for (const ProtectedFolder& folder : protectedFolders) {
        const std::wstring guarded = NormalPath(folder.path);
        if (guarded.empty())
            continue;  // a folder the machine could not name protects nothing
        // The arguments are turned round on purpose: this asks whether the directory is or holds
        // the guarded folder, and applies to each reach.
        if (IsSameOrInside(guarded, path))
            return L"system folder " + guarded;
        const bool inside = IsInside(path, guarded);
        if (inside && folder.reach == ProtectedFolder::Reach::EverythingBelow)
            return L"inside system folder " + guarded;
        // Only the first level is refused: with "C:\Users" guarded, "C:\Users\x" is refused here
        // and "C:\Users\x\Games" is not.
        if (inside && folder.reach == ProtectedFolder::Reach::FoldersInside && IsSamePath(ParentPath(path), guarded))
            return L"folder directly inside system folder " + guarded;
    }
    return {};
}

std::vector<std::wstring> SameFoldersInOtherProfiles(const std::vector<std::wstring>& folders,
                                                     const std::wstring& profile,
                                                     const std::vector<std::wstring>& otherProfiles)
{
    const std::wstring own = NormalPath(profile);
    std::vector<std::wstring> found;
    if (own.empty())
        return found;
    for (const std::wstring& folder : folders) {
        const std::wstring path = NormalPath(folder);
        if (!IsInside(path, own) || path.size() <= own.size())
            continue;
        const std::wstring below = path.substr(own.size());  // "\\Desktop", "\\AppData\\Roaming"
        for (const std::wstring& other : otherProfiles)
            if (!IsSamePath(other, own))
                found.push_back(NormalPath(other) + below);
    }
    return found;
}

std::wstring RunValueProgram(const std::wstring& value)
{
    if (!value.empty() && value[0] == L'"') {
        size_t close = value.find(L'"', 1);
        // The text starts at index 1, so its length is close - 1: in "C:\a.exe" with quotes the
        // closing one is at 9, giving 8 characters. With no closing quote the rest of the value is
        // taken.
        return value.substr(1, close == std::wstring::npos ? std::wstring::npos : close - 1);
    }
    // Written as a sum because size() - 4 would wrap round for values under four characters.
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
