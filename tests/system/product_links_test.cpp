#include "system/product_links.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

InstallManifest Names(const char* shortcut, const char* display, const char* uninstaller)
{
    InstallManifest m = {};
    m.ShortcutName = shortcut;
    m.DisplayName = display;
    m.UninstallProgram = uninstaller;
    return m;
}

TEST(FilledInLinkText, FillsInTheEditionsNamesAndNothingElse)
{
    // "网吧" in code page 936, as the record holds it.
    const InstallManifest m = Names("S", "\xcd\xf8\xb0\xc9", "U.exe");
    struct {
        const wchar_t* text;
        const wchar_t* filled;
    } cases[] = {
        {L"plain.lnk", L"plain.lnk"},  // the control: nothing to fill in
        {L"{ShortcutName}.lnk", L"S.lnk"},
        {L"\u5378\u8f7d {DisplayName}.lnk", L"\u5378\u8f7d \u7f51\u5427.lnk"},
        {L"{UninstallProgram}", L"U.exe"},
        {L"{ShortcutName}{ShortcutName}", L"SS"},
        {L"{shortcutname}", L"{shortcutname}"},  // names are written as the table writes them
        {L"{ProductName}", L"{ProductName}"},    // the product's are filled in at build time
        {L"{ShortcutName", L"{ShortcutName"},
        {L"{}", L"{}"},
        {L"}{ShortcutName}{", L"}S{"},
        {L"{{ShortcutName}}", L"{S}"},
        {L"", L""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FilledInLinkText(c.text, m), c.filled) << testing::PrintToString(c.text);
}

TEST(ProductLinks, EachLinkBelowItsShellFolderAndNoneWhereTheShellHasNone)
{
    const InstallManifest m = Names("S", "D", "U.exe");
    struct {
        const char* name;
        ShellFolders folders;
        std::vector<LinkFolder> present;  // the folders whose links are composed
    } cases[] = {
        {"every folder", {L"P", L"Q", L"T"},
         {LinkFolder::StartMenuGroup, LinkFolder::QuickLaunch, LinkFolder::PinnedTaskbar, LinkFolder::Desktop}},
        {"no programs folder", {L"", L"Q", L"T"},
         {LinkFolder::QuickLaunch, LinkFolder::PinnedTaskbar, LinkFolder::Desktop}},
        {"no Quick Launch folder", {L"P", L"", L"T"}, {LinkFolder::StartMenuGroup, LinkFolder::Desktop}},
        {"none", {L"", L"", L""}, {}},
    };
    for (const auto& c : cases) {
        std::vector<LinkFolder> seen;
        for (const ProductLink& link : ProductLinks(m, c.folders)) {
            if (seen.empty() || seen.back() != link.folder)
                seen.push_back(link.folder);
            const std::wstring below = link.shellFolder + L"\\";
            EXPECT_EQ(link.path.compare(0, below.size(), below), 0)
                << c.name << ": " << testing::PrintToString(link.path);
            EXPECT_EQ(link.path.substr(link.path.size() - 4), L".lnk") << c.name;
        }
        EXPECT_EQ(seen, c.present) << c.name;
    }
    EXPECT_EQ(ProductLinkGroup(m, L"P"), L"P\\D");
    EXPECT_EQ(ProductLinkGroup(m, L""), L"");
    for (const ProductLink& link : ProductLinks(m, {L"P", L"Q", L"T"})) {
        if (link.folder == LinkFolder::StartMenuGroup) {
            EXPECT_EQ(link.path.rfind(L"P\\D\\", 0), 0u) << testing::PrintToString(link.path);
        }
        if (link.folder == LinkFolder::PinnedTaskbar) {
            EXPECT_EQ(link.path.rfind(L"Q\\User Pinned\\TaskBar\\", 0), 0u) << testing::PrintToString(link.path);
        }
    }
}

}  // namespace
