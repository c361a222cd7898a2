#include "uninstall/uninstall_run.h"

namespace {

bool IsSilentSwitch(const std::wstring& argument)
{
    return argument.size() == 2 && (argument[0] == L'-' || argument[0] == L'/') &&
           (argument[1] == L's' || argument[1] == L'S');
}

bool IsSwitch(const std::wstring& argument)
{
    return !argument.empty() && (argument[0] == L'-' || argument[0] == L'/');
}

}  // namespace

UninstallArguments ParseUninstallArguments(const std::vector<std::wstring>& arguments)
{
    UninstallArguments parsed;
    for (const std::wstring& argument : arguments) {
        // Tested before IsSwitch, which is also true for "-s" and would make it invalid.
        if (IsSilentSwitch(argument))
            parsed.silent = true;
        else if (IsSwitch(argument) || argument.empty() || !parsed.installDir.empty())
            parsed.valid = false;
        else
            parsed.installDir = argument;
    }
    return parsed;
}

std::wstring WorkerCommandLine(const std::wstring& copyPath, bool silent, const std::wstring& installDir)
{
    return L"\"" + copyPath + L"\"" + (silent ? L" -s" : L"") + L" \"" + installDir + L"\"";
}

std::wstring FolderOf(const std::wstring& programPath)
{
    // "C:\App\x.exe" gives "C:\App"; a path with no backslash gives an empty string.
    size_t slash = programPath.find_last_of(L'\\');
    return slash == std::wstring::npos ? std::wstring() : programPath.substr(0, slash);
}

std::wstring UninstallOutcomeText(int exitCode, const std::wstring& cause, const Unfinished& unfinished)
{
    switch (exitCode) {
    case kExitDone: return L"ok";
    case kExitRestartNeeded: return L"ok restart-needed";
    case kExitCancelled: return L"cancelled";
    default: break;
    }
    if (!cause.empty())
        return cause;
    return unfinished.count ? CompletionOutcome(unfinished) : L"incomplete 1 unknown";
}

namespace {

std::wstring g_cause;  // the main thread's alone

}  // namespace

void NoteUninstallCause(const std::wstring& outcome)
{
    if (g_cause.empty())
        g_cause = outcome;
}

const std::wstring& UninstallCause()
{
    return g_cause;
}

int ExitCodeFor(const UninstallOutcome& outcome)
{
    // The order ranks the flags: a failure hides a pending restart, so 3010 means that nothing
    // failed.
    if (outcome.cancelled)
        return kExitCancelled;
    if (outcome.failed)
        return kExitFailed;
    return outcome.restartNeeded ? kExitRestartNeeded : kExitDone;
}
