#include "skin/program_icon.h"

#include "base/module_bytes.h"
#include "skin/image_ids.h"

namespace skin {

namespace {

// The group's header (reserved, type, count: three WORDs) and its entries of
// 14 bytes each, as the resource compiler writes them.
constexpr DWORD kGroupHeaderSize = 6;
constexpr DWORD kGroupEntrySize = 14;
constexpr DWORD kIconFormatVersion = 0x00030000;

bool WholeGroup(const ModuleResource& group)
{
    if (!group.bytes || group.size < kGroupHeaderSize)
        return false;
    const WORD count = static_cast<WORD>(group.bytes[4] | group.bytes[5] << 8);
    return count > 0 && group.size >= kGroupHeaderSize + count * kGroupEntrySize;
}

}  // namespace

HICON LoadProgramIcon(HMODULE module, int width, int height)
{
    const ModuleResource group = FindModuleResource(module, RT_GROUP_ICON, kIconGroup);
    if (!WholeGroup(group))
        return nullptr;
    // Reads the entries only, all of which lie inside the group just checked.
    const int id = LookupIconIdFromDirectoryEx(const_cast<BYTE*>(group.bytes), TRUE, width, height, LR_DEFAULTCOLOR);
    const ModuleResource image = id > 0 && id <= 0xFFFF ? FindModuleResource(module, RT_ICON, static_cast<WORD>(id))
                                                        : ModuleResource{};
    if (!image.bytes)
        return nullptr;
    return CreateIconFromResourceEx(const_cast<BYTE*>(image.bytes), image.size, TRUE, kIconFormatVersion, width,
                                    height, LR_DEFAULTCOLOR);
}

}  // namespace skin
