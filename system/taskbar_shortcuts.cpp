#include <shlobj.h>

#include "base/com.h"
#include "base/cp936.h"
#include "base/path_exists.h"
#include "manifest/install_manifest.h"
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

// The folder's link in the list, or null. The Quick Launch and the pinned
// folder hold one each at most (the links table is checked for it).
const ProductLink* LinkIn(const std::vector<ProductLink>& links, LinkFolder folder)
{
    for (const ProductLink& link : links)
        if (link.folder == folder)
            return &link;
    return nullptr;
}

bool MakeLink(const ProductLink& link, const std::wstring& dir)
{
    return MakeShortcut(dir + L"\\" + link.target, link.path, link.arguments);
}

void ReplaceQuickLaunchAndPinnedLinks(const std::vector<ProductLink>& links, const std::wstring& dir)
{
    const ProductLink* quickLaunch = LinkIn(links, LinkFolder::QuickLaunch);
    const ProductLink* pinned = LinkIn(links, LinkFolder::PinnedTaskbar);
    if (!quickLaunch)
        return;
    if (PathExists(quickLaunch->path)) {
        RemovePinnedLink(quickLaunch->path);
        if (pinned && PathExists(pinned->path))
            RemovePinnedLink(pinned->path);
    }
    bool made = MakeLink(*quickLaunch, dir);
    DWORD major = 0;
    bool versionKnown = QueryWindowsMajorVersion(major);
    // A link that could not be made is not offered to the shell for pinning.
    if (made && ShouldRunPinVerb(versionKnown, major))
        RunShellVerb(L"taskbarpin", quickLaunch->path);
    if (!pinned)
        return;
    // Whatever the pin verb placed in the pinned folder is replaced by our own link.
    ClearLinkPlace(pinned->path);
    MakeLink(*pinned, dir);
}

void ReplaceDesktopLinks(const std::vector<ProductLink>& links, const std::wstring& dir)
{
    for (const ProductLink& link : links)
        if (link.folder == LinkFolder::Desktop) {
            ClearLinkPlace(link.path);
            MakeLink(link, dir);
        }
}

}  // namespace

void DesktopAndTaskbarShortcuts(const InstallManifest& m)
{
    ComApartment com;
    const std::wstring dir = Cp936ToWide(m.InstallDir);
    const std::vector<ProductLink> links =
        ProductLinks(m, {L"", SpecialFolderPath(CSIDL_APPDATA), SpecialFolderPath(CSIDL_COMMON_DESKTOPDIRECTORY)});
    ReplaceQuickLaunchAndPinnedLinks(links, dir);
    ReplaceDesktopLinks(links, dir);
}
