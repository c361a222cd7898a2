#pragma once
// The folders of this machine that an uninstall never works in (see
// UninstallDirRefusal): Windows with everything below it, and the machine's
// other system and shell folders (base/system_folders.h), each with what holds it.
#include <vector>

#include "uninstall/install_dir_check.h"

std::vector<ProtectedFolder> MachineProtectedFolders();
