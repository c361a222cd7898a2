#include "system/previous_location.h"

#include <cstring>

#include "engine/cp936.h"
#include "system/registry.h"
#include "system/registry_key.h"

namespace {

// The value is read into 260 bytes: 129 characters and the terminating zero.
constexpr DWORD kLocationBytes = 260;

}  // namespace

bool InstallLocationToSlot(const wchar_t* location, Slot& slot)
{
    std::string text = WideToCp936(location);
    if (text.size() >= sizeof(Slot))
        return false;
    std::memset(slot, 0, sizeof(Slot));
    std::memcpy(slot, text.data(), text.size());
    return true;
}

bool PreviousLocationLookup()
{
    RegistryKey key;
    if (key.Open(HKEY_LOCAL_MACHINE, UninstallKeyPath(Cp936ToWide(g_manifest.DisplayName)), KEY_READ) != ERROR_SUCCESS)
        return false;
    // One unit more than the read may fill, so a value stored without its
    // terminating zero still ends inside the buffer.
    wchar_t location[kLocationBytes / sizeof(wchar_t) + 1] = {};
    if (key.QueryBytes(L"InstallLocation", location, kLocationBytes) != ERROR_SUCCESS)
        return false;  // missing, or longer than 260 bytes
    return InstallLocationToSlot(location, g_manifest.InstallDir);
}
