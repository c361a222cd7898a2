#include "uninstall/protected_folders.h"

#include <shlobj.h>

#include "system/shell_folder.h"

namespace {

constexpr int kStandardFolders[] = {
    CSIDL_PROGRAM_FILES,        CSIDL_PROGRAM_FILESX86,         CSIDL_PROGRAM_FILES_COMMON,
    CSIDL_PROGRAM_FILES_COMMONX86, CSIDL_COMMON_APPDATA,        CSIDL_PROFILE,
    CSIDL_APPDATA,              CSIDL_LOCAL_APPDATA,            CSIDL_DESKTOPDIRECTORY,
    CSIDL_COMMON_DESKTOPDIRECTORY, CSIDL_PERSONAL,              CSIDL_COMMON_DOCUMENTS,
    CSIDL_PROGRAMS,             CSIDL_COMMON_PROGRAMS,          CSIDL_STARTMENU,
    CSIDL_COMMON_STARTMENU,     CSIDL_STARTUP,                  CSIDL_COMMON_STARTUP,
};

}  // namespace

std::vector<ProtectedFolder> MachineProtectedFolders()
{
    std::vector<ProtectedFolder> folders;
    wchar_t windows[MAX_PATH];
    UINT n = GetWindowsDirectoryW(windows, MAX_PATH);
    if (n > 0 && n < MAX_PATH)
        folders.push_back({windows, true});
    for (int csidl : kStandardFolders)
        folders.push_back({SpecialFolderPath(csidl), false});  // an empty path protects nothing
    wchar_t temp[MAX_PATH + 1];
    n = GetTempPathW(MAX_PATH + 1, temp);
    if (n > 0 && n <= MAX_PATH)
        folders.push_back({temp, false});
    return folders;
}
