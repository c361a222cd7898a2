#include "system/product_links.h"

#include <cwchar>

#include "base/cp936.h"
#include "product/product_names.h"

namespace {

struct LinkRow {
    LinkFolder folder;
    const wchar_t* name;
    const wchar_t* target;
    const wchar_t* arguments;
};

#define ZK_LINK_ROW(folder, name, target, arguments) {LinkFolder::folder, name, target, arguments},
constexpr LinkRow kLinkRows[] = {ZK_PRODUCT_LINKS(ZK_LINK_ROW)};
#undef ZK_LINK_ROW

constexpr wchar_t kPinnedFolder[] = L"\\User Pinned\\TaskBar";

// The record's value of an edition's name in braces; null for any other name.
const char* EditionName(const std::wstring& name, const InstallManifest& m)
{
    if (name == L"ShortcutName")
        return m.ShortcutName;
    if (name == L"DisplayName")
        return m.DisplayName;
    if (name == L"UninstallProgram")
        return m.UninstallProgram;
    return nullptr;
}

// The folder the link lies in and the shell folder above it; empty when the shell folder is.
std::wstring FolderOf(LinkFolder folder, const InstallManifest& m, const ShellFolders& folders,
                      std::wstring& shellFolder)
{
    switch (folder) {
    case LinkFolder::StartMenuGroup:
        shellFolder = folders.programs;
        return ProductLinkGroup(m, folders.programs);
    case LinkFolder::QuickLaunch:
        shellFolder = folders.quickLaunch;
        return folders.quickLaunch;
    case LinkFolder::PinnedTaskbar:
        shellFolder = folders.quickLaunch;
        return folders.quickLaunch.empty() ? std::wstring() : folders.quickLaunch + kPinnedFolder;
    case LinkFolder::Desktop:
        shellFolder = folders.desktop;
        return folders.desktop;
    }
    return {};
}

}  // namespace

std::wstring FilledInLinkText(const wchar_t* text, const InstallManifest& m)
{
    std::wstring filled;
    for (const wchar_t* at = text; *at;) {
        const wchar_t* close = *at == L'{' ? std::wcschr(at, L'}') : nullptr;
        const char* value = close ? EditionName(std::wstring(at + 1, close), m) : nullptr;
        if (value) {
            filled += Cp936ToWide(value);
            at = close + 1;
        } else {
            filled += *at++;
        }
    }
    return filled;
}

std::wstring ProductLinkGroup(const InstallManifest& m, const std::wstring& programs)
{
    return programs.empty() ? std::wstring() : programs + L"\\" + Cp936ToWide(m.DisplayName);
}

std::vector<ProductLink> ProductLinks(const InstallManifest& m, const ShellFolders& folders)
{
    std::vector<ProductLink> links;
    for (const LinkRow& row : kLinkRows) {
        std::wstring shellFolder;
        const std::wstring folder = FolderOf(row.folder, m, folders, shellFolder);
        if (folder.empty())
            continue;
        links.push_back({row.folder, folder + L"\\" + FilledInLinkText(row.name, m), FilledInLinkText(row.target, m),
                         row.arguments, shellFolder});
    }
    return links;
}
