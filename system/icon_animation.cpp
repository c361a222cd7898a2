/*
 * Composes the command line of the icon-animation tool and runs it. The bitness of Windows, not
 * just that of this build, picks the tool file; the line is measured as code page 936 bytes and
 * turned into UTF-16 only for the start. A line over the limit ends the step without running
 * anything.
 */
#include "system/icon_animation.h"

#include <windows.h>

#include "base/cp936.h"
#include "base/run_command.h"
#include "product/product_names.h"
#include "system/shortcuts.h"

const char* IconAnimationTool(bool sixtyFourBitWindows)
{
    return sixtyFourBitWindows ? ZK_ICON_ANIMATION_TOOL64 : ZK_ICON_ANIMATION_TOOL;
}

bool IconAnimationCommandLine(const std::string& installDir, const std::string& shortcutName, bool sixtyFourBitWindows,
                              std::string& commandLine)
{
    std::string line = "\"" + installDir + "\\" + IconAnimationTool(sixtyFourBitWindows) + "\" " ZK_ICON_ANIMATION_SWITCH " " + shortcutName;
    // Counts bytes, so a Chinese character takes two: 309 bytes pass, 310 are refused, and the
    // caller's string then stays as it was.
    if (line.size() > kMaxIconAnimationCommand)
        return false;
    commandLine = line;
    return true;
}

bool IsSixtyFourBitWindows(bool sixtyFourBitBuild, IsWow64ProcessFn isWow64)
{
    if (sixtyFourBitBuild)
        return true;
    BOOL wow64 = FALSE;
    // The order matters: a null pointer is never called, and the flag is read only after the call
    // succeeded.
    return isWow64 && isWow64(GetCurrentProcess(), &wow64) && wow64;
}

bool IsSixtyFourBitWindows()
{
    auto isWow64 = reinterpret_cast<IsWow64ProcessFn>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "IsWow64Process")));
    return IsSixtyFourBitWindows(sizeof(void*) == 8, isWow64);
}

void IconAnimationSetup(const InstallManifest& m)
{
    std::string commandLine;
    if (!IconAnimationCommandLine(m.InstallDir, m.ShortcutName, IsSixtyFourBitWindows(), commandLine))
        return;  // too long: not started at all rather than started with a cut path
    std::wstring wide = Cp936ToWide(commandLine);
    RunCommandWide(wide.data());  // its exit status is not examined
}
