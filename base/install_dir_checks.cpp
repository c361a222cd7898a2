#include "base/install_dir_checks.h"

#include <windows.h>

#include <algorithm>

#include "base/cp936.h"
#include "base/slot.h"

namespace {

bool IsSeparatorAt(const std::string& text, size_t i)
{
    return text[i] == '/' || (text[i] == '\\' && !IsCp936SecondByte(text, i));
}

bool IsDriveLetter(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

bool HasDrive(const std::string& text)
{
    return text.size() >= 2 && IsDriveLetter(text[0]) && text[1] == ':';
}

// The text as the install will use it: every '?' a space, trailing spaces gone.
std::string Blanked(const std::string& text)
{
    std::string blanked = text;
    std::replace(blanked.begin(), blanked.end(), '?', ' ');
    blanked.erase(blanked.find_last_not_of(' ') + 1);
    return blanked;
}

// The folder names of the text, split at its separators (empty ones included).
std::vector<std::string> Components(const std::string& text)
{
    std::vector<std::string> components(1);
    for (size_t i = 0; i < text.size(); ++i) {
        if (IsSeparatorAt(text, i))
            components.emplace_back();
        else
            components.back() += text[i];
    }
    return components;
}

// A name that held characters the code page lacks (or a '?') and nothing
// else but spaces: once the '?' became spaces, trimming removes it, and the
// install lands in its parent.
bool HasVanishingComponent(const std::string& text)
{
    for (const std::string& name : Components(text))
        if (name.find('?') != std::string::npos && name.find_first_not_of("? ") == std::string::npos)
            return true;
    return false;
}

// "." or ".." (or any name of dots): Windows drops it or climbs to the
// parent, so the install would land somewhere else than the text says.
bool HasDotComponent(const std::string& dir)
{
    for (const std::string& name : Components(dir))
        if (name.find('.') != std::string::npos && name.find_first_not_of(". ") == std::string::npos)
            return true;
    return false;
}

bool OnlySeparatorsFrom(const std::string& text, size_t start)
{
    for (size_t i = start; i < text.size(); ++i)
        if (!IsSeparatorAt(text, i))
            return false;
    return true;
}

// "\\server\share" with at most trailing separators after it, or "\\server".
bool IsShareRoot(const std::string& text)
{
    std::vector<std::string> names = Components(text.substr(2));
    names.erase(std::remove(names.begin(), names.end(), std::string()), names.end());
    return names.size() <= 2;
}

// The comparable form of a folder: '\\' separators, no doubled or trailing
// ones, no trailing dots or spaces (Windows drops them), upper case.
std::wstring Comparable(std::wstring path)
{
    std::replace(path.begin(), path.end(), L'/', L'\\');
    std::wstring folded;
    for (size_t i = 0; i < path.size(); ++i)
        if (!(path[i] == L'\\' && i > 1 && path[i - 1] == L'\\'))
            folded += path[i];
    while (!folded.empty() && (folded.back() == L'\\' || folded.back() == L'.' || folded.back() == L' '))
        folded.pop_back();
    if (!folded.empty())
        CharUpperBuffW(folded.data(), static_cast<DWORD>(folded.size()));
    return folded;
}

std::wstring ParentOf(const std::wstring& comparable)
{
    size_t last = comparable.rfind(L'\\');
    return last == std::wstring::npos ? std::wstring() : comparable.substr(0, last);
}

bool IsSystemFolder(const std::string& dir, const InstallDirContext& context)
{
    std::wstring wanted = Comparable(Cp936ToWide(dir));
    auto matches = [&](const std::wstring& folder, const std::wstring& candidate) {
        std::wstring comparable = Comparable(folder);
        return !comparable.empty() && comparable == candidate;
    };
    for (const std::wstring& folder : context.systemFolders)
        if (matches(folder, wanted))
            return true;
    for (const std::wstring& folder : context.profileParents)
        if (matches(folder, wanted) || matches(folder, ParentOf(wanted)))
            return true;
    return false;
}

// The length of the slash form the install works with: one '/' is appended
// unless the text already ends with a separator.
size_t SlashFormLength(const std::string& dir)
{
    return dir.size() + (OnlySeparatorsFrom(dir, dir.size() - 1) ? 0 : 1);
}

}  // namespace

InstallDirRefusal CheckInstallDir(const std::string& text, const InstallDirContext& context)
{
    if (text.find('"') != std::string::npos)
        return InstallDirRefusal::Quote;
    if (text.size() > kMaxSlotText)
        return InstallDirRefusal::TooLong;
    const std::string dir = Blanked(text);
    if (dir.empty())
        return InstallDirRefusal::Empty;
    if (HasVanishingComponent(text))
        return InstallDirRefusal::VanishedComponent;
    if (HasDotComponent(dir))
        return InstallDirRefusal::DotComponent;
    if (HasDrive(dir)) {
        if (dir.size() == 2 || OnlySeparatorsFrom(dir, 2))
            return InstallDirRefusal::DriveRoot;
        if (!IsSeparatorAt(dir, 2))
            return InstallDirRefusal::NotAbsolute;  // "C:dir": relative to that drive's current directory
    } else {
        bool share = dir.size() >= 2 && IsSeparatorAt(dir, 0) && IsSeparatorAt(dir, 1);
        bool device = text.size() >= 4 && (text[2] == '?' || text[2] == '.') && IsSeparatorAt(text, 3);
        if (!share || device)
            return InstallDirRefusal::NotAbsolute;
        if (IsShareRoot(dir))
            return InstallDirRefusal::ShareRoot;
    }
    if (IsSystemFolder(dir, context))
        return InstallDirRefusal::SystemFolder;
    if (SlashFormLength(dir) + context.longestEntry > kMaxSlotText)
        return InstallDirRefusal::NoRoomForEntries;
    return InstallDirRefusal::None;
}

std::string AnchoredInstallDir(const std::string& text, const std::string& currentDirectory)
{
    if (Blanked(text).empty() || HasDrive(text) || currentDirectory.empty())
        return text;  // nothing to anchor: refused as it is, or already absolute
    bool startsWithSeparator = IsSeparatorAt(text, 0);
    if (startsWithSeparator && text.size() >= 2 && IsSeparatorAt(text, 1))
        return text;  // a share path
    if (startsWithSeparator)
        return HasDrive(currentDirectory) ? currentDirectory.substr(0, 2) + text : text;
    bool endsWithSeparator = IsSeparatorAt(currentDirectory, currentDirectory.size() - 1);
    return currentDirectory + (endsWithSeparator ? "" : "\\") + text;
}

const char* InstallDirRefusalName(InstallDirRefusal refusal)
{
    switch (refusal) {
    case InstallDirRefusal::None: return "none";
    case InstallDirRefusal::Quote: return "quote";
    case InstallDirRefusal::TooLong: return "too long";
    case InstallDirRefusal::Empty: return "empty";
    case InstallDirRefusal::VanishedComponent: return "vanished component";
    case InstallDirRefusal::DotComponent: return "dot component";
    case InstallDirRefusal::NotAbsolute: return "not absolute";
    case InstallDirRefusal::DriveRoot: return "drive root";
    case InstallDirRefusal::ShareRoot: return "share root";
    case InstallDirRefusal::SystemFolder: return "system folder";
    case InstallDirRefusal::NoRoomForEntries: return "no room for entries";
    }
    return "?";
}
