#pragma once
// How a run is chosen from the command line, as pure decisions.
#include <string>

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

// The directory argument in code page 936, characters the code page lacks as
// '?'. Refused (false, slot untouched) when it does not fit 259 bytes, or when
// it holds a double quote, which would end the quoting of every command line
// built from the install directory and smuggle arguments into them.
bool DirectoryArgumentToSlot(const wchar_t* argument, Slot& slot);
