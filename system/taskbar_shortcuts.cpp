#include <shlobj.h>

#include "base/com.h"
#include "base/cp936.h"
#include "base/path_exists.h"
#include "manifest/install_manifest.h"
#include "product/product_names.h"
#include "system/product_links.h"
#include "system/shell_folder.h"
#include "system/shortcut_maker.h"
#include "system/shortcuts.h"
#include "system/taskbar_pin.h"

namespace {

// Makes way for a new link. Its failure is ignored on purpose: no link there
// is the usual case, and one that cannot be deleted is overwritten by the
// save that follows, which traces its own failure.
void ClearLinkPlace(const std::wstring& link)
{
    DeleteFileW(link.c_str());
}

// An earlier install's link may be pinned: unpin before the file goes, or the
// taskbar keeps a pin to a link that no longer exists.
void RemovePinnedLink(const std::wstring& link)
{
    RunShellVerb(L"taskbarunpin", link);
    ClearLinkPlace(link);
}

void ReplaceQuickLaunchAndPinnedLinks(const InstallManifest& m, const std::wstring& target)
{
    ComApartment com;
    const ProductLinkPaths links = ProductLinks(m, L"", SpecialFolderPath(CSIDL_APPDATA), L"");
    if (links.quickLaunch.empty())
        return;
    const std::wstring& quickLaunchLink = links.quickLaunch;
    const std::wstring& pinnedLink = links.pinned;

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
    ClearLinkPlace(pinnedLink);
    MakeShortcut(target, pinnedLink, L"-e=5");
}

void ReplaceDesktopLink(const InstallManifest& m, const std::wstring& target)
{
    ComApartment com;
    const std::wstring link = ProductLinks(m, L"", L"", SpecialFolderPath(CSIDL_COMMON_DESKTOPDIRECTORY)).desktop;
    if (link.empty())
        return;
    ClearLinkPlace(link);
    MakeShortcut(target, link, L"-e=1");
}

}  // namespace

void DesktopAndTaskbarShortcuts(const InstallManifest& m)
{
    const std::wstring target = Cp936ToWide(m.InstallDir) + L"\\" ZK_CLIENT_FILE_W;
    ReplaceQuickLaunchAndPinnedLinks(m, target);
    ReplaceDesktopLink(m, target);
}
