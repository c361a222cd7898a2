#pragma once
// The folders of this machine that an uninstall never works in (see
// InstallDirRefusal): Windows with everything below it, and the shell's
// standard folders of the machine and the user, each with what holds it.
#include <vector>

#include "uninstall/install_dir_check.h"

std::vector<ProtectedFolder> MachineProtectedFolders();
