/*
 * Gets a folder's path in two shell steps: first an item list for the CSIDL, then that list as
 * text.
 */
#include <shlobj.h>

#include "system/shell_folder.h"

#include "base/scoped_memory.h"

namespace {

constexpr wchar_t kQuickLaunch[] = L"\\Microsoft\\Internet Explorer\\Quick Launch";

}  // namespace

std::wstring SpecialFolderPath(int csidl)
{
    LPITEMIDLIST items = nullptr;
    if (FAILED(SHGetSpecialFolderLocation(nullptr, csidl, &items)) || !items)
        return {};
    wchar_t path[MAX_PATH] = L"";
    CoTaskMemory owned(items);
    BOOL converted = SHGetPathFromIDListW(items, path);
    // An item list can name a virtual folder that has no file system path, so the conversion may
    // fail.
    if (!converted || !path[0])
        return {};
    std::wstring folder = path;
    if (csidl == CSIDL_APPDATA)
        folder += kQuickLaunch;
    return folder;
}
