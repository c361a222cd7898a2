#include <shlobj.h>

#include "base/cp936.h"
#include "system/product_links.h"
#include "system/shell_folder.h"
#include "system/shortcut_maker.h"
#include "system/shortcuts.h"

void ProgramGroupShortcuts(const InstallManifest& m)
{
    const std::wstring dir = Cp936ToWide(m.InstallDir);
    const std::wstring programs = SpecialFolderPath(CSIDL_COMMON_PROGRAMS);
    if (programs.empty())
        return;  // no Start menu to put the group into
    CreateDirectoryW(ProductLinkGroup(m, programs).c_str(), nullptr);  // an existing folder is fine
    for (const ProductLink& link : ProductLinks(m, {programs, L"", L""}))
        if (link.folder == LinkFolder::StartMenuGroup)
            MakeShortcut(dir + L"\\" + link.target, link.path, link.arguments);
}
