#include "base/protected_folders.h"

#include <shlobj.h>

#include <set>

#include "base/folder_identity.h"
#include "base/path_form.h"
#include "base/scoped_handle.h"
#include "base/scoped_memory.h"

namespace {

using S = FolderSource;

std::wstring WindowsFolder()
{
    wchar_t windows[MAX_PATH] = L"";
    UINT n = GetWindowsDirectoryW(windows, MAX_PATH);
    return n > 0 && n < MAX_PATH ? std::wstring(windows, n) : std::wstring();
}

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

std::wstring ProfileParent()
{
    const std::wstring profile = ShellFolder(CSIDL_PROFILE);
    const size_t last = profile.find_last_of(L"\\/");
    return last != std::wstring::npos && last > 2 ? profile.substr(0, last) : std::wstring();
}

std::wstring FolderOfKind(const ProtectedKind& kind)
{
    switch (kind.source) {
    case S::Windows: return WindowsFolder();
    case S::Shell: return ShellFolder(kind.id);
    case S::Variable: return VariableFolder(kind.name);
    case S::Downloads: return DownloadsFolder();
    case S::Temp: return TempFolder();
    case S::ProfileParent: return ProfileParent();
    }
    return {};
}

// The folders directly inside the profiles folder: every profile on the machine.
std::vector<std::wstring> Profiles(const std::wstring& profileParent)
{
    std::vector<std::wstring> profiles;
    if (profileParent.empty())
        return profiles;
    WIN32_FIND_DATAW found;
    ScopedFind find(FindFirstFileW((profileParent + L"\\*").c_str(), &found));
    if (!find.valid())
        return profiles;
    do {
        const std::wstring name = found.cFileName;
        if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) && name != L"." && name != L"..")
            profiles.push_back(profileParent + L"\\" + name);
    } while (FindNextFileW(find.get(), &found));
    return profiles;
}

// A path is also judged by its final path, so each folder is named by its
// final path too: one reached through a link of the system ("Documents and
// Settings") or, under Wine, a drive letter onto it. Each is looked up once,
// however often the shell and the environment name it (Program Files,
// ProgramData and Windows come two or three times): under Wine one look-up
// costs about half a millisecond, and the silent run waits for all of them
// before any work.
void AddFinalPaths(std::vector<ProtectedFolder>& folders)
{
    const size_t named = folders.size();
    std::set<std::pair<std::wstring, Reach>> looked;
    for (size_t i = 0; i < named; ++i) {
        if (!looked.insert({ComparablePath(folders[i].path), folders[i].reach}).second)
            continue;
        const std::wstring final = FinalFolderPath(folders[i].path);
        if (!final.empty() && final != folders[i].path)
            folders.push_back({final, folders[i].reach});
    }
}

}  // namespace

const std::vector<ProtectedKind> kProtectedKinds = {
    {S::Windows, 0, nullptr, Reach::EverythingBelow},
    {S::ProfileParent, 0, nullptr, Reach::FoldersInside},
    {S::Shell, CSIDL_SYSTEM, nullptr, Reach::Itself},
    {S::Shell, CSIDL_SYSTEMX86, nullptr, Reach::Itself},
    {S::Shell, CSIDL_PROGRAM_FILES, nullptr, Reach::Itself},
    {S::Shell, CSIDL_PROGRAM_FILESX86, nullptr, Reach::Itself},
    {S::Shell, CSIDL_PROGRAM_FILES_COMMON, nullptr, Reach::Itself},
    {S::Shell, CSIDL_PROGRAM_FILES_COMMONX86, nullptr, Reach::Itself},
    {S::Shell, CSIDL_COMMON_APPDATA, nullptr, Reach::Itself},
    {S::Shell, CSIDL_PROFILE, nullptr, Reach::Itself},
    {S::Shell, CSIDL_DESKTOPDIRECTORY, nullptr, Reach::Itself},
    {S::Shell, CSIDL_COMMON_DESKTOPDIRECTORY, nullptr, Reach::Itself},
    {S::Shell, CSIDL_PERSONAL, nullptr, Reach::Itself},
    {S::Shell, CSIDL_COMMON_DOCUMENTS, nullptr, Reach::Itself},
    {S::Shell, CSIDL_APPDATA, nullptr, Reach::Itself},
    {S::Shell, CSIDL_LOCAL_APPDATA, nullptr, Reach::Itself},
    {S::Shell, CSIDL_STARTMENU, nullptr, Reach::Itself},
    {S::Shell, CSIDL_COMMON_STARTMENU, nullptr, Reach::Itself},
    {S::Shell, CSIDL_PROGRAMS, nullptr, Reach::Itself},
    {S::Shell, CSIDL_COMMON_PROGRAMS, nullptr, Reach::Itself},
    {S::Shell, CSIDL_STARTUP, nullptr, Reach::Itself},
    {S::Shell, CSIDL_COMMON_STARTUP, nullptr, Reach::Itself},
    {S::Shell, CSIDL_MYMUSIC, nullptr, Reach::Itself},
    {S::Shell, CSIDL_COMMON_MUSIC, nullptr, Reach::Itself},
    {S::Shell, CSIDL_MYPICTURES, nullptr, Reach::Itself},
    {S::Shell, CSIDL_COMMON_PICTURES, nullptr, Reach::Itself},
    {S::Shell, CSIDL_MYVIDEO, nullptr, Reach::Itself},
    {S::Shell, CSIDL_COMMON_VIDEO, nullptr, Reach::Itself},
    {S::Shell, CSIDL_FAVORITES, nullptr, Reach::Itself},
    {S::Variable, 0, L"ProgramW6432", Reach::Itself},
    {S::Variable, 0, L"ProgramFiles", Reach::Itself},
    {S::Variable, 0, L"ProgramFiles(x86)", Reach::Itself},
    {S::Variable, 0, L"ProgramData", Reach::Itself},
    {S::Variable, 0, L"PUBLIC", Reach::Itself},
    {S::Variable, 0, L"SystemRoot", Reach::EverythingBelow},
    {S::Variable, 0, L"windir", Reach::EverythingBelow},
    {S::Downloads, 0, nullptr, Reach::Itself},
    {S::Temp, 0, nullptr, Reach::Itself},
};

std::vector<ProtectedFolder> SameFoldersInOtherProfiles(const std::vector<ProtectedFolder>& folders,
                                                        const std::wstring& profile,
                                                        const std::vector<std::wstring>& otherProfiles)
{
    const std::wstring own = NormalPath(profile);
    std::vector<ProtectedFolder> found;
    if (own.empty())
        return found;
    for (const ProtectedFolder& folder : folders) {
        const std::wstring path = NormalPath(folder.path);
        if (!IsInside(path, own) || path.size() <= own.size())
            continue;
        const std::wstring below = path.substr(own.size());  // "\\Desktop", "\\AppData\\Roaming"
        for (const std::wstring& other : otherProfiles)
            if (!IsSamePath(other, own))
                found.push_back({NormalPath(other) + below, folder.reach});
    }
    return found;
}

std::vector<ProtectedFolder> ProtectedFoldersOf(const std::vector<ProtectedKind>& kinds)
{
    std::vector<ProtectedFolder> folders;
    for (const ProtectedKind& kind : kinds) {
        std::wstring path = FolderOfKind(kind);
        if (!path.empty())
            folders.push_back({std::move(path), kind.reach});
    }
    const std::vector<ProtectedFolder> others =
        SameFoldersInOtherProfiles(folders, ShellFolder(CSIDL_PROFILE), Profiles(ProfileParent()));
    folders.insert(folders.end(), others.begin(), others.end());
    AddFinalPaths(folders);
    return folders;
}

FolderGuard MachineFolderGuard(const std::vector<ProtectedKind>& kinds)
{
    return {ProtectedFoldersOf(kinds), ResolvedPath, {}};
}
