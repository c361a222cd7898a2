/*
 * Creates the all-users Start-menu folder and puts the client, repair tool and uninstaller links
 * into it. The folder has to exist before the links are made.
 */
#include <shlobj.h>

#include "base/cp936.h"
#include "product/product_names.h"
#include "system/product_links.h"
#include "system/shell_folder.h"
#include "system/shortcut_maker.h"
#include "system/shortcuts.h"

void ProgramGroupShortcuts(const InstallManifest& m)
{
    const std::wstring dir = Cp936ToWide(m.InstallDir);
    // Only the group's paths are needed, so the other two folders are passed empty and their paths
    // stay empty.
    const ProductLinkPaths links = ProductLinks(m, SpecialFolderPath(CSIDL_COMMON_PROGRAMS), L"", L"");
    if (links.group.empty())
        return;  // no Start menu to put the group into
    CreateDirectoryW(links.group.c_str(), nullptr);  // an existing folder is fine

    MakeShortcut(dir + L"\\" ZK_CLIENT_FILE_W, links.client, L"-e=4");
    MakeShortcut(dir + L"\\" ZK_REPAIR_TOOL_W, links.repairTool, nullptr);
    MakeShortcut(dir + L"\\" + Cp936ToWide(m.UninstallProgram), links.uninstaller, nullptr);
}
