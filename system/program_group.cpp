#include <shlobj.h>

#include "base/cp936.h"
#include "system/shell_folder.h"
#include "system/shortcut_maker.h"
#include "system/shortcuts.h"

namespace {

// "网络修复工具.lnk"
constexpr wchar_t kRepairToolLink[] = L"\u7f51\u7edc\u4fee\u590d\u5de5\u5177.lnk";
// "卸载 ", with its blank
constexpr wchar_t kUninstallLinkPrefix[] = L"\u5378\u8f7d ";

}  // namespace

void ProgramGroupShortcuts(const InstallManifest& m)
{
    const std::wstring dir = Cp936ToWide(m.InstallDir);
    const std::wstring displayName = Cp936ToWide(m.DisplayName);

    std::wstring programs = SpecialFolderPath(CSIDL_COMMON_PROGRAMS);
    if (programs.empty())
        return;  // no Start menu to put the group into
    const std::wstring group = programs + L"\\" + displayName;
    CreateDirectoryW(group.c_str(), nullptr);  // an existing folder is fine

    MakeShortcut(dir + L"\\zelkor.exe", group + L"\\" + Cp936ToWide(m.ShortcutName) + L".lnk", L"-e=4");
    MakeShortcut(dir + L"\\Netmendo.exe", group + L"\\" + kRepairToolLink, nullptr);
    MakeShortcut(dir + L"\\" + Cp936ToWide(m.UninstallProgram),
                 group + L"\\" + kUninstallLinkPrefix + displayName + L".lnk", nullptr);
}
