#include "system/previous_location.h"

#include "base/cp936.h"
#include "base/registry_key.h"
#include "manifest/install_dir_context.h"
#include "system/registry.h"

namespace {

// The value is read into 260 bytes: 129 characters and the terminating zero.
constexpr DWORD kLocationBytes = 260;

}  // namespace

bool InstallLocationToSlot(const wchar_t* location, const InstallDirContext& context, Slot& slot)
{
    std::string dir = WideToCp936(location);
    return !CheckInstallDir(dir, context).Refused() && StoreSlotText(slot, dir);
}

bool PreviousLocationLookup(InstallManifest& m)
{
    RegistryKey key;
    if (key.Open(HKEY_LOCAL_MACHINE, UninstallKeyPath(Cp936ToWide(m.DisplayName)), KEY_READ) != ERROR_SUCCESS)
        return false;
    // One unit more than the read may fill, so a value stored without its
    // terminating zero still ends inside the buffer.
    wchar_t location[kLocationBytes / sizeof(wchar_t) + 1] = {};
    DWORD type = REG_NONE;
    if (key.QueryBytes(L"InstallLocation", location, kLocationBytes, &type) != ERROR_SUCCESS)
        return false;  // missing, or longer than 260 bytes
    if (type != REG_SZ)
        return false;  // a number, or a text of another kind: not what this installer writes
    return InstallLocationToSlot(location, InstallDirContextFor(m), m.InstallDir);
}
