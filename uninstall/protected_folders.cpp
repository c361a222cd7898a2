#include "uninstall/protected_folders.h"

#include "base/system_folders.h"

std::vector<ProtectedFolder> MachineProtectedFolders()
{
    const MachineFolders machine = ThisMachinesFolders();
    std::vector<ProtectedFolder> folders;
    using Reach = ProtectedFolder::Reach;
    folders.push_back({machine.windows, Reach::EverythingBelow});  // an empty path protects nothing
    for (const std::wstring& folder : machine.system)
        folders.push_back({folder, Reach::Itself});
    folders.push_back({machine.profileParent, Reach::FoldersInside});
    return folders;
}
