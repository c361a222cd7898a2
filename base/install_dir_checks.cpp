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

bool OnlySeparatorsFrom(const std::string& text, size_t start)
{
    for (size_t i = start; i < text.size(); ++i)
        if (!IsSeparatorAt(text, i))
            return false;
    return true;
}

// The length of the slash form the install works with: one '/' is appended
// unless the text already ends with a separator.
size_t SlashFormLength(const std::string& dir)
{
    return dir.size() + (OnlySeparatorsFrom(dir, dir.size() - 1) ? 0 : 1);
}

}  // namespace

std::string InstallDirAsUsed(const std::string& text)
{
    std::string blanked = text;
    std::replace(blanked.begin(), blanked.end(), '?', ' ');
    blanked.erase(blanked.find_last_not_of(' ') + 1);
    return blanked;
}

FolderVerdict CheckInstallDir(const std::string& text, const InstallDirContext& context)
{
    using R = InstallDirRefusal;
    if (text.find('"') != std::string::npos)
        return {R::Quote, {}};
    if (text.size() > kMaxSlotText)
        return {R::TooLong, {}};
    const std::string dir = InstallDirAsUsed(text);
    if (dir.empty())
        return {R::Empty, {}};
    if (HasVanishingComponent(text))
        return {R::VanishedComponent, {}};
    // The rest as Windows will read the text.
    if (FolderVerdict verdict = JudgeFolder(Cp936ToWide(dir), FolderUse::Install, context.guard); verdict.Refused())
        return verdict;
    if (SlashFormLength(dir) + context.longestEntry > kMaxSlotText)
        return {R::NoRoomForEntries, {}};
    return {};
}

std::string AnchoredInstallDir(const std::string& text, const std::string& currentDirectory)
{
    if (InstallDirAsUsed(text).empty() || HasDrive(text) || currentDirectory.empty())
        return text;  // nothing to anchor: refused as it is, or already absolute
    bool startsWithSeparator = IsSeparatorAt(text, 0);
    if (startsWithSeparator && text.size() >= 2 && IsSeparatorAt(text, 1))
        return text;  // a share path
    if (startsWithSeparator)
        return HasDrive(currentDirectory) ? currentDirectory.substr(0, 2) + text : text;
    bool endsWithSeparator = IsSeparatorAt(currentDirectory, currentDirectory.size() - 1);
    return currentDirectory + (endsWithSeparator ? "" : "\\") + text;
}
