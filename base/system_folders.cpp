#include "base/system_folders.h"

#include <shlobj.h>

#include <set>

#include "base/folder_identity.h"
#include "base/path_form.h"
#include "base/scoped_memory.h"

namespace {

constexpr int kSystemFolderIds[] = {
    CSIDL_SYSTEM,           CSIDL_SYSTEMX86,         CSIDL_PROGRAM_FILES,           CSIDL_PROGRAM_FILESX86,
    CSIDL_PROGRAM_FILES_COMMON, CSIDL_PROGRAM_FILES_COMMONX86, CSIDL_COMMON_APPDATA,   CSIDL_PROFILE,
    CSIDL_DESKTOPDIRECTORY, CSIDL_COMMON_DESKTOPDIRECTORY, CSIDL_PERSONAL,          CSIDL_COMMON_DOCUMENTS,
    CSIDL_APPDATA,          CSIDL_LOCAL_APPDATA,     CSIDL_STARTMENU,               CSIDL_COMMON_STARTMENU,
    CSIDL_PROGRAMS,         CSIDL_COMMON_PROGRAMS,   CSIDL_STARTUP,                 CSIDL_COMMON_STARTUP,
    CSIDL_MYMUSIC,          CSIDL_COMMON_MUSIC,      CSIDL_MYPICTURES,              CSIDL_COMMON_PICTURES,
    CSIDL_MYVIDEO,          CSIDL_COMMON_VIDEO,      CSIDL_FAVORITES,
};

// A 32-bit process sees the 32-bit Program Files through the shell; the
// 64-bit one is only named by this variable.
constexpr const wchar_t* kFolderVariables[] = {L"ProgramW6432", L"ProgramFiles", L"ProgramFiles(x86)", L"ProgramData",
                                                L"PUBLIC", L"SystemRoot", L"windir"};

std::wstring ShellFolder(int csidl)
{
    wchar_t path[MAX_PATH] = L"";
    if (FAILED(SHGetFolderPathW(nullptr, csidl, nullptr, SHGFP_TYPE_CURRENT, path)))
        return {};
    return path;
}

std::wstring VariableFolder(const wchar_t* name)
{
    wchar_t value[MAX_PATH] = L"";
    DWORD n = GetEnvironmentVariableW(name, value, MAX_PATH);
    return n > 0 && n < MAX_PATH ? std::wstring(value, n) : std::wstring();
}

// Downloads has no CSIDL: only the known-folder call names it.
std::wstring DownloadsFolder()
{
    PWSTR path = nullptr;
    const HRESULT found = SHGetKnownFolderPath(FOLDERID_Downloads, 0, nullptr, &path);
    const CoTaskMemory owned(path);  // freed even when the call fails
    return SUCCEEDED(found) && path ? std::wstring(path) : std::wstring();
}

std::wstring TempFolder()
{
    wchar_t path[MAX_PATH + 1] = L"";
    DWORD n = GetTempPathW(MAX_PATH + 1, path);
    return n > 0 && n <= MAX_PATH ? std::wstring(path, n) : std::wstring();
}

void AddFolder(std::vector<std::wstring>& folders, const std::wstring& folder)
{
    if (!folder.empty())
        folders.push_back(folder);
}

// Each folder is looked up once, however often the shell and the
// environment name it (Program Files, ProgramData and Windows come two or
// three times): under Wine one look-up costs about half a millisecond, and
// the silent run waits for all of them before any work.
void AddFinalPaths(std::vector<std::wstring>& folders)
{
    const size_t named = folders.size();
    std::set<std::wstring> looked;
    for (size_t i = 0; i < named; ++i) {
        if (!looked.insert(ComparablePath(folders[i])).second)
            continue;
        std::wstring final = FinalFolderPath(folders[i]);
        if (!final.empty() && final != folders[i])
            folders.push_back(final);
    }
}

}  // namespace

MachineFolders ThisMachinesFolders()
{
    MachineFolders folders;
    wchar_t windows[MAX_PATH] = L"";
    UINT n = GetWindowsDirectoryW(windows, MAX_PATH);
    if (n > 0 && n < MAX_PATH)
        folders.windows = windows;
    for (int csidl : kSystemFolderIds)
        AddFolder(folders.system, ShellFolder(csidl));
    for (const wchar_t* name : kFolderVariables)
        AddFolder(folders.system, VariableFolder(name));
    AddFolder(folders.system, DownloadsFolder());
    AddFolder(folders.system, TempFolder());
    folders.profile = ShellFolder(CSIDL_PROFILE);
    size_t last = folders.profile.find_last_of(L"\\/");
    if (last != std::wstring::npos && last > 2)
        folders.profileParent = folders.profile.substr(0, last);
    return folders;
}

InstallDirContext SystemFoldersContext()
{
    const MachineFolders folders = ThisMachinesFolders();
    InstallDirContext context;
    AddFolder(context.systemFolders, folders.windows);
    context.systemFolders.insert(context.systemFolders.end(), folders.system.begin(), folders.system.end());
    AddFolder(context.profileParents, folders.profileParent);
    // A directory is also judged by its final path, so each folder is named
    // by its final path too: one reached through a link of the system
    // ("Documents and Settings") or, under Wine, a drive letter onto it.
    AddFinalPaths(context.systemFolders);
    AddFinalPaths(context.profileParents);
    context.resolve = ResolvedPath;
    return context;
}
