#pragma once
// The folders of this machine that neither program works in, as one table of
// kinds: each row names where the machine keeps a folder and how far it
// protects. The installer's directory check and the uninstaller both judge by
// the guard made from it (base/folder_guard.h); a new kind is one row.
#include <string>
#include <vector>

#include "base/folder_guard.h"

// Where the machine names a folder.
enum class FolderSource {
    Windows,        // GetWindowsDirectoryW
    Shell,          // the shell folder of the CSIDL in id
    Variable,       // the environment variable in name ("ProgramW6432": a 32-bit process sees only the 32-bit Program Files through the shell)
    Downloads,      // the known folder, which has no CSIDL
    Temp,           // GetTempPathW
    ProfileParent,  // the folder holding the running account's profile ("C:\Users")
};

struct ProtectedKind {
    FolderSource source;
    int id;                // the CSIDL for FolderSource::Shell
    const wchar_t* name;   // the variable for FolderSource::Variable
    Reach reach;
};

// Windows with everything below it; the system and shell folders: Program
// Files of both views with their common files, ProgramData, the profile, the
// desktops, documents, music, pictures, videos, Start menus, programs and
// start-up folders of the user and of all users, the user's downloads and
// favourites, AppData (roaming and local), Public and the temporary folder;
// the profiles folder with each profile in it.
extern const std::vector<ProtectedKind> kProtectedKinds;

// The folders the kinds name on this machine (a folder the machine cannot
// name is left out), the running account's folders in its profile as each
// other profile names them (another user's Desktop is no install either),
// and every one of them by its final path too, each looked up once.
std::vector<ProtectedFolder> ProtectedFoldersOf(const std::vector<ProtectedKind>& kinds);

// The guard of both programs: this machine's kinds, judged by where a path leads.
FolderGuard MachineFolderGuard(const std::vector<ProtectedKind>& kinds = kProtectedKinds);

// The running account's folders that lie in its profile (among `folders`),
// as each of the other profiles names them.
std::vector<ProtectedFolder> SameFoldersInOtherProfiles(const std::vector<ProtectedFolder>& folders,
                                                        const std::wstring& profile,
                                                        const std::vector<std::wstring>& otherProfiles);
