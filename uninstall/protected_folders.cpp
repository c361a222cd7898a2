#include "uninstall/protected_folders.h"

#include <windows.h>

#include "base/folder_identity.h"
#include "base/scoped_handle.h"
#include "base/system_folders.h"

namespace {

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

}  // namespace

std::vector<ProtectedFolder> MachineProtectedFolders()
{
    const MachineFolders machine = ThisMachinesFolders();
    std::vector<ProtectedFolder> folders;
    using Reach = ProtectedFolder::Reach;
    folders.push_back({machine.windows, Reach::EverythingBelow});  // an empty path protects nothing
    for (const std::wstring& folder : machine.system)
        folders.push_back({folder, Reach::Itself});
    folders.push_back({machine.profileParent, Reach::FoldersInside});
    for (const std::wstring& folder :
         SameFoldersInOtherProfiles(machine.system, machine.profile, Profiles(machine.profileParent)))
        folders.push_back({folder, Reach::Itself});
    // A directory is also judged by its final path: each folder by its own
    // too (a folder reached through a link, or under Wine a drive letter onto it).
    const size_t named = folders.size();
    for (size_t i = 0; i < named; ++i) {
        const std::wstring final = FinalFolderPath(folders[i].path);
        if (!final.empty() && final != folders[i].path)
            folders.push_back({final, folders[i].reach});
    }
    return folders;
}
