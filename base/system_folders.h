#pragma once
// The system's own folders, as this machine names them: the one list both
// the installer's directory check (base/install_dir_checks.h) and the
// uninstaller's refusal are built from.
#include <string>
#include <vector>

#include "base/install_dir_checks.h"

struct MachineFolders {
    std::wstring windows;              // empty when the machine does not name it
    std::vector<std::wstring> system;  // the other system and shell folders (Windows may come again among them)
    std::wstring profileParent;        // the folder holding the profiles ("C:\Users"), or empty
    std::wstring profile;              // the running account's profile (SYSTEM's lies below Windows), or empty
};

// The Windows and system folders, Program Files of both views with their
// common files, ProgramData, the profile, the desktops, documents, music,
// pictures, videos, Start menus, programs and start-up folders of the user
// and of all users, the user's downloads and favourites, AppData (roaming and
// local), Public and the temporary folder. Folders the shell cannot resolve
// are left out.
MachineFolders ThisMachinesFolders();

// Those folders as the install directory check takes them; longestEntry stays 0.
InstallDirContext SystemFoldersContext();
