#pragma once
// How a run is chosen from the command line, as pure decisions.
#include <string>

#include "base/install_dir_checks.h"
#include "manifest/install_manifest.h"

enum class RunMode { Gui, SilentGivenDirectory, SilentDefaultDirectory };

struct RunPlan {
    RunMode mode = RunMode::Gui;
    const wchar_t* directory = nullptr;  // argument 3 in the directory-given modes
    int allowShortcuts = 1;
    bool launchClient = false;           // start the client once the install is done
};

// The first matching row of the mode table; argv[0] is the installer itself.
RunPlan ChooseRunMode(int argc, const wchar_t* const* argv, bool launchAfterInstall);

// The leading decimal number of an argument as the run-time library reads it
// ("01" is 1, "1x" is 1, "yes" is 0).
int ArgumentNumber(const wchar_t* argument);

// Every argument followed by one space: the line the entry writes to the debugger.
std::wstring JoinArguments(int argc, const wchar_t* const* argv);

// The directory argument as the install uses it: judged by Windows's name
// rules as it was given (another installer's switch, a stream, a device
// form...), then code page 936 (characters the code page lacks as '?'), a
// relative one made absolute against the current directory (code page 936,
// empty when unknown), then checked (base/install_dir_checks.h). dir is set
// only when nothing refuses it.
FolderVerdict InstallDirFromArgument(const wchar_t* argument, const std::string& currentDirectory,
                                         const InstallDirContext& context, std::string& dir);
