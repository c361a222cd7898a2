#include <shlobj.h>

#include "base/com.h"
#include "base/cp936.h"
#include "base/path_exists.h"
#include "manifest/install_manifest.h"
#include "system/shell_folder.h"
#include "system/shortcut_maker.h"
#include "system/shortcuts.h"
#include "system/taskbar_pin.h"

namespace {

constexpr wchar_t kPinnedFolder[] = L"User Pinned\\TaskBar\\";

// An earlier install's link may be pinned: unpin before the file goes, or the
// taskbar keeps a pin to a link that no longer exists.
void RemovePinnedLink(const std::wstring& link)
{
    RunShellVerb(L"taskbarunpin", link);
    DeleteFileW(link.c_str());
}

void ReplaceQuickLaunchAndPinnedLinks(const std::wstring& target, const std::wstring& name)
{
    ComApartment com;
    const std::wstring quickLaunch = SpecialFolderPath(CSIDL_APPDATA);
    if (quickLaunch.empty())
        return;
    const std::wstring quickLaunchLink = quickLaunch + L"\\" + name + L".lnk";
    const std::wstring pinnedLink = quickLaunch + L"\\" + kPinnedFolder + name + L".lnk";

    if (PathExists(quickLaunchLink)) {
        RemovePinnedLink(quickLaunchLink);
        if (PathExists(pinnedLink))
            RemovePinnedLink(pinnedLink);
    }
    bool made = MakeShortcut(target, quickLaunchLink, L"-e=5");
    DWORD major = 0;
    bool versionKnown = QueryWindowsMajorVersion(major);
    // A link that could not be made is not offered to the shell for pinning.
    if (made && ShouldRunPinVerb(versionKnown, major))
        RunShellVerb(L"taskbarpin", quickLaunchLink);
    // Whatever the pin verb placed in the pinned folder is replaced by our own link.
    DeleteFileW(pinnedLink.c_str());
    MakeShortcut(target, pinnedLink, L"-e=5");
}

void ReplaceDesktopLink(const std::wstring& target, const std::wstring& name)
{
    ComApartment com;
    const std::wstring desktop = SpecialFolderPath(CSIDL_COMMON_DESKTOPDIRECTORY);
    if (desktop.empty())
        return;
    const std::wstring link = desktop + L"\\" + name + L".lnk";
    DeleteFileW(link.c_str());
    MakeShortcut(target, link, L"-e=1");
}

}  // namespace

void DesktopAndTaskbarShortcuts(const InstallManifest& m)
{
    const std::wstring target = Cp936ToWide(m.InstallDir) + L"\\zelkor.exe";
    const std::wstring name = Cp936ToWide(m.ShortcutName);
    ReplaceQuickLaunchAndPinnedLinks(target, name);
    ReplaceDesktopLink(target, name);
}
