#include "base/folder_guard.h"

#include <windows.h>

#include <algorithm>
#include <cwctype>

#include "base/path_form.h"
#include "base/same_name.h"

namespace {

// "\\?\UNC\server\share" is a share however it is written ('/' for '\').
bool IsLongShareForm(const std::wstring& path)
{
    std::wstring head = path.substr(0, 8);
    std::replace(head.begin(), head.end(), L'/', L'\\');
    return SameName(head, L"\\\\?\\UNC\\");
}

// "\??\": the object manager's own form, which the Win32 calls pass through.
bool IsObjectManagerForm(const std::wstring& path)
{
    return path.size() >= 4 && IsPathSeparator(path[0]) && path[1] == L'?' && path[2] == L'?' &&
           IsPathSeparator(path[3]);
}

bool IsForbiddenChar(wchar_t c)
{
    return c < 0x20 || wcschr(L"*?\"<>|", c) != nullptr;
}

// A ':' anywhere but right after a drive letter.
bool HasStreamColon(const std::wstring& path)
{
    for (size_t i = 0; i < path.size(); ++i)
        if (path[i] == L':' && !(i == 1 && HasDriveLetter(path)))
            return true;
    return false;
}

// Windows opens the device whatever folder the name stands in and whatever
// extension follows it: the part before the first dot counts, its trailing
// spaces dropped. The superscript digits are the ports Windows names too.
bool IsReservedName(const std::wstring& step)
{
    std::wstring base = step.substr(0, step.find(L'.'));
    base.erase(base.find_last_not_of(L' ') + 1);
    if (base.empty())
        return false;
    base = FoldedName(base);
    for (const wchar_t* name : {L"CON", L"PRN", L"AUX", L"NUL", L"CONIN$", L"CONOUT$"})
        if (base == name)
            return true;
    if (base.size() != 4 || (base.compare(0, 3, L"COM") != 0 && base.compare(0, 3, L"LPT") != 0))
        return false;
    const wchar_t digit = base[3];
    return (digit >= L'0' && digit <= L'9') || digit == L'\u00b9' || digit == L'\u00b2' || digit == L'\u00b3';
}

FolderVerdict Refusal(InstallDirRefusal refusal, const std::wstring& detail = {})
{
    return {refusal, detail};
}

// A removal refuses an empty step past the drive's "X:\" as well.
bool HasDotStep(const std::wstring& path, FolderUse use)
{
    const std::vector<std::wstring> steps = PathSteps(path);
    return use == FolderUse::Removal ? HasDotOrEmptyStep(path, 3) : std::any_of(steps.begin(), steps.end(), IsDotStep);
}

bool Reaches(const ProtectedFolder& folder, const std::wstring& guarded, const std::wstring& path, FolderUse use)
{
    if (IsSamePath(path, guarded) || (use == FolderUse::Removal && IsInside(guarded, path)))
        return true;
    if (!IsInside(path, guarded))
        return false;
    return folder.reach == Reach::EverythingBelow ||
           (folder.reach == Reach::FoldersInside && IsSamePath(ParentPath(path), guarded));
}

// The path with each step's trailing dots and spaces dropped, as Windows
// may read a step wherever it stands ("C:\Windows \x", "C:\Windows..\x"):
// a folder that does not exist yet has no final path to show it. A dot
// step stays as it is; it is refused on its own.
std::wstring TrimmedSteps(const std::wstring& path)
{
    std::wstring trimmed;
    const std::vector<std::wstring> steps = PathSteps(path);
    for (size_t i = 0; i < steps.size(); ++i) {
        std::wstring step = steps[i];
        if (!IsDotStep(step))
            step.erase(step.find_last_not_of(L". ") + 1);
        trimmed += (i == 0 ? L"" : L"\\") + step;
    }
    return trimmed;
}

FolderVerdict PlaceVerdict(const std::wstring& path, FolderUse use, const std::vector<ProtectedFolder>& folders)
{
    if (IsDriveRoot(path))
        return Refusal(InstallDirRefusal::DriveRoot);
    const std::wstring trimmed = TrimmedSteps(path);
    for (const ProtectedFolder& folder : folders) {
        const std::wstring guarded = NormalPath(folder.path);
        if (!guarded.empty() && (Reaches(folder, guarded, path, use) || Reaches(folder, guarded, trimmed, use)))
            return Refusal(InstallDirRefusal::SystemFolder, guarded);
    }
    return {};
}

}  // namespace

const char* InstallDirRefusalName(InstallDirRefusal refusal)
{
    switch (refusal) {
    case InstallDirRefusal::None: return "none";
    case InstallDirRefusal::Quote: return "quote";
    case InstallDirRefusal::TooLong: return "too-long";
    case InstallDirRefusal::Empty: return "empty";
    case InstallDirRefusal::VanishedComponent: return "vanished-name";
    case InstallDirRefusal::NoRoomForEntries: return "no-room";
    case InstallDirRefusal::Switch: return "switch";
    case InstallDirRefusal::DeviceForm: return "device-form";
    case InstallDirRefusal::Share: return "share";
    case InstallDirRefusal::ForbiddenChar: return "forbidden-char";
    case InstallDirRefusal::Stream: return "stream";
    case InstallDirRefusal::ReservedName: return "reserved-name";
    case InstallDirRefusal::NotAbsolute: return "not-absolute";
    case InstallDirRefusal::DotComponent: return "dot-step";
    case InstallDirRefusal::DriveRoot: return "drive-root";
    case InstallDirRefusal::SystemFolder: return "protected";
    case InstallDirRefusal::NotAFolder: return "not-a-folder";
    }
    return "?";
}

std::wstring VerdictText(const FolderVerdict& verdict)
{
    const char* name = InstallDirRefusalName(verdict.refusal);
    std::wstring text(name, name + strlen(name));
    return verdict.detail.empty() ? text : text + L" " + verdict.detail;
}

FolderVerdict SwitchVerdict(const std::wstring& argument)
{
    const bool looksLikeSwitch = !argument.empty() && (argument[0] == L'/' || argument[0] == L'-');
    if (looksLikeSwitch && !IsSharePath(argument))
        return Refusal(InstallDirRefusal::Switch, argument);
    return {};
}

FolderVerdict NameVerdict(const std::wstring& path)
{
    if (IsLongShareForm(path))
        return Refusal(InstallDirRefusal::Share);
    if (IsDevicePath(path) || IsObjectManagerForm(path))
        return Refusal(InstallDirRefusal::DeviceForm);
    if (IsSharePath(path))
        return Refusal(InstallDirRefusal::Share);
    if (FolderVerdict verdict = SwitchVerdict(path); verdict.Refused())
        return verdict;
    if (std::any_of(path.begin(), path.end(), IsForbiddenChar))
        return Refusal(InstallDirRefusal::ForbiddenChar);
    if (HasStreamColon(path))
        return Refusal(InstallDirRefusal::Stream);
    for (const std::wstring& step : PathSteps(path))
        if (IsReservedName(step))
            return Refusal(InstallDirRefusal::ReservedName, step);
    return {};
}

FolderVerdict JudgeFolder(const std::wstring& text, FolderUse use, const FolderGuard& guard)
{
    // Before '/' is read as '\\': "/NORESTART" is a switch, not a root-relative folder.
    if (FolderVerdict verdict = NameVerdict(text); verdict.Refused())
        return verdict;
    const std::wstring path = NormalPath(text);
    if (IsDriveRoot(path))
        return Refusal(InstallDirRefusal::DriveRoot);
    if (!IsDrivePath(path))
        return Refusal(InstallDirRefusal::NotAbsolute);  // "C:dir": relative to that drive's current directory
    if (HasDotStep(path, use))
        return Refusal(InstallDirRefusal::DotComponent);
    if (FolderVerdict verdict = PlaceVerdict(path, use, guard.folders); verdict.Refused())
        return verdict;
    // A file where a folder is needed: the run could only fail at every
    // entry, and a second run would not do better.
    if (const std::wstring file = guard.fileOnTheWay ? guard.fileOnTheWay(path) : std::wstring(); !file.empty())
        return Refusal(InstallDirRefusal::NotAFolder, file);
    // The same folders by another name: judged by where the text leads.
    const std::wstring resolved = guard.resolve ? NormalPath(guard.resolve(path)) : std::wstring();
    if (resolved.empty())
        return {};
    if (FolderVerdict verdict = NameVerdict(resolved); verdict.Refused())
        return verdict;
    return PlaceVerdict(resolved, use, guard.folders);
}

std::wstring WindowsSpelling(const std::wstring& path)
{
    std::vector<wchar_t> full(MAX_PATH);
    DWORD n = GetFullPathNameW(path.c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr);
    if (n >= full.size()) {
        full.resize(n + 1);
        n = GetFullPathNameW(path.c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr);
    }
    return n == 0 || n >= full.size() ? path : std::wstring(full.data(), n);
}
