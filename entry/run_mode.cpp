#include "entry/run_mode.h"

#include <windows.h>

#include <cstdlib>
#include <cwchar>

#include "base/cp936.h"
#include "base/same_name.h"

namespace {

bool IsSilentSwitch(const wchar_t* argument)
{
    // By the rule names are compared by: in a Turkish locale "/VERYSILENT" is still the switch.
    return SameName(argument, L"/verysilent") || SameName(argument, L"/s");
}

}  // namespace

int ArgumentNumber(const wchar_t* argument)
{
    // Text without leading digits gives 0, and trailing text is ignored: "1x" counts as 1.
    return static_cast<int>(std::wcstol(argument, nullptr, 10));
}

RunPlan ChooseRunMode(int argc, const wchar_t* const* argv, bool launchAfterInstall)
{
    RunPlan plan;
    if (argc < 2 || !IsSilentSwitch(argv[1]))
        return plan;
    switch (argc) {
    // Six arguments add the shortcut setting, then share the directory and launch handling of
    // five.
    case 6:
        plan.allowShortcuts = ArgumentNumber(argv[5]);
        [[fallthrough]];
    case 5:
        plan.mode = RunMode::SilentGivenDirectory;
        plan.directory = argv[3];
        plan.launchClient = ArgumentNumber(argv[4]) == 1;
        break;
    case 4:
        plan.mode = RunMode::SilentGivenDirectory;
        plan.directory = argv[3];
        plan.launchClient = launchAfterInstall;
        break;
    // Reached with 2, 3 or more than 6 arguments; a directory among them is not used.
    default:
        plan.mode = RunMode::SilentDefaultDirectory;
        plan.launchClient = launchAfterInstall;
        break;
    }
    return plan;
}

std::wstring JoinArguments(int argc, const wchar_t* const* argv)
{
    std::wstring line;
    for (int i = 0; i < argc; ++i)
        line.append(argv[i]).append(L" ");
    return line;
}

FolderVerdict InstallDirFromArgument(const wchar_t* argument, const std::string& currentDirectory,
                                     const InstallDirContext& context, std::string& dir)
{
    // Before anchoring, which would make "/NORESTART" "C:\NORESTART".
    if (FolderVerdict verdict = NameVerdict(argument); verdict.Refused())
        return verdict;
    std::string anchored = AnchoredInstallDir(WideToCp936(argument), currentDirectory);
    FolderVerdict verdict = CheckInstallDir(anchored, context);
    if (!verdict.Refused())
        dir = anchored;
    return verdict;
}
