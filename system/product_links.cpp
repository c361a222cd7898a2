/*
 * Composes the paths of the product's shell links from the manifest's names and the folders passed
 * in, without touching the disk. The names are converted from code page 936 once and shared by all
 * the paths.
 */
#include "system/product_links.h"

#include "base/cp936.h"

namespace {

// "网络修复工具.lnk"
constexpr wchar_t kRepairToolLink[] = L"\u7f51\u7edc\u4fee\u590d\u5de5\u5177.lnk";
// "卸载 ", with its blank
constexpr wchar_t kUninstallLinkPrefix[] = L"\u5378\u8f7d ";
// Relative to the Quick Launch folder; the closing backslash lets the link name follow directly.
constexpr wchar_t kPinnedFolder[] = L"User Pinned\\TaskBar\\";

}  // namespace

ProductLinkPaths ProductLinks(const InstallManifest& m, const std::wstring& programs, const std::wstring& quickLaunch,
                              const std::wstring& desktop)
{
    const std::wstring displayName = Cp936ToWide(m.DisplayName);
    const std::wstring link = Cp936ToWide(m.ShortcutName) + L".lnk";
    ProductLinkPaths paths;
    // Without this test an empty folder would give a path starting with a backslash, at the root
    // of the current drive.
    if (!programs.empty()) {
        paths.group = programs + L"\\" + displayName;
        paths.client = paths.group + L"\\" + link;
        paths.repairTool = paths.group + L"\\" + kRepairToolLink;
        paths.uninstaller = paths.group + L"\\" + kUninstallLinkPrefix + displayName + L".lnk";
    }
    if (!quickLaunch.empty()) {
        paths.quickLaunch = quickLaunch + L"\\" + link;
        paths.pinned = quickLaunch + L"\\" + kPinnedFolder + link;
    }
    if (!desktop.empty())
        paths.desktop = desktop + L"\\" + link;
    return paths;
}
