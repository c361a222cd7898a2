#pragma once
// The system's own folders, as this machine names them, for the install
// directory check (base/install_dir_checks.h).
#include "base/install_dir_checks.h"

// The Windows and system folders, Program Files of both views, ProgramData,
// Users and the profile folders, the desktops and documents of the user and
// of all users; the folder holding the profiles as profile parent. Folders
// the shell cannot resolve are left out. longestEntry stays 0.
InstallDirContext SystemFoldersContext();
