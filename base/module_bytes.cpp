#include "base/module_bytes.h"

#include <cstdint>

bool InsideModule(HMODULE module, const void* bytes, size_t size)
{
    // The loader tags a data-file handle in its low bits; the mapping begins
    // at the handle with them cleared.
    const void* base = reinterpret_cast<const void*>(reinterpret_cast<uintptr_t>(module) & ~uintptr_t(3));
    const uintptr_t begin = reinterpret_cast<uintptr_t>(bytes);
    const size_t span = size ? size : 1;
    if (!base || !bytes || span > UINTPTR_MAX - begin)
        return false;
    const uintptr_t end = begin + span;
    // A mapping is one allocation of regions; walk them from the first byte
    // until the range is covered, refusing a gap, a reserved or unreadable
    // region, or one of another allocation.
    for (uintptr_t at = begin; at < end;) {
        MEMORY_BASIC_INFORMATION region;
        if (VirtualQuery(reinterpret_cast<const void*>(at), &region, sizeof region) != sizeof region)
            return false;
        if (region.AllocationBase != base || region.State != MEM_COMMIT ||
            (region.Protect & (PAGE_NOACCESS | PAGE_GUARD)) || !region.Protect)
            return false;
        at = reinterpret_cast<uintptr_t>(region.BaseAddress) + region.RegionSize;
    }
    return true;
}

ModuleResource FindModuleResource(HMODULE module, const wchar_t* type, WORD id)
{
    HRSRC found = FindResourceW(module, MAKEINTRESOURCEW(id), type);
    HGLOBAL loaded = found ? LoadResource(module, found) : nullptr;
    const void* bytes = loaded ? LockResource(loaded) : nullptr;
    const DWORD size = bytes ? SizeofResource(module, found) : 0;
    // A loaded resource is never freed: it lives as long as its module.
    if (!bytes || !InsideModule(module, bytes, size))
        return {};
    return {static_cast<const BYTE*>(bytes), size};
}
