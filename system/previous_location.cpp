#include "system/previous_location.h"

#include "base/cp936.h"
#include "base/registry_key.h"
#include "system/registry.h"

namespace {

// The value is read into 260 bytes: 129 characters and the terminating zero.
constexpr DWORD kLocationBytes = 260;

}  // namespace

bool InstallLocationToSlot(const wchar_t* location, Slot& slot)
{
    return StoreSlotText(slot, WideToCp936(location));
}

bool PreviousLocationLookup(InstallManifest& m)
{
    RegistryKey key;
    if (key.Open(HKEY_LOCAL_MACHINE, UninstallKeyPath(Cp936ToWide(m.DisplayName)), KEY_READ) != ERROR_SUCCESS)
        return false;
    // One unit more than the read may fill, so a value stored without its
    // terminating zero still ends inside the buffer.
    wchar_t location[kLocationBytes / sizeof(wchar_t) + 1] = {};
    if (key.QueryBytes(L"InstallLocation", location, kLocationBytes) != ERROR_SUCCESS)
        return false;  // missing, or longer than 260 bytes
    return InstallLocationToSlot(location, m.InstallDir);
}
