#pragma once
// The folders of this machine that an uninstall never works in (see
// UninstallDirRefusal): Windows with everything below it, the machine's
// other system and shell folders (base/system_folders.h), each with what
// holds it, every profile and the same shell folders in each, and all of them
// by their final paths too.
#include <vector>

#include "uninstall/install_dir_check.h"

std::vector<ProtectedFolder> MachineProtectedFolders();
