#include "engine/payload.h"

#include "base/link_check.h"
#include "base/scoped_handle.h"

namespace {

HANDLE CreateTarget(const wchar_t* targetPath)
{
    return CreateReplacingFile(targetPath, 0);  // no sharing while it is written
}

}  // namespace

bool PayloadWriter(WORD resourceId, const wchar_t* resourceType, const wchar_t* targetPath)
{
    HMODULE self = GetModuleHandleW(nullptr);
    HRSRC resource = FindResourceW(self, MAKEINTRESOURCEW(resourceId), resourceType);
    if (!resource) {
        // Rows without content travel without a resource and end as empty
        // files; whether the empty file could be made is not reported.
        ScopedHandle empty(CreateTarget(targetPath));
        return true;
    }
    HGLOBAL loaded = LoadResource(self, resource);
    const void* bytes = loaded ? LockResource(loaded) : nullptr;
    DWORD size = SizeofResource(self, resource);
    if (!bytes)
        return false;

    ScopedHandle file(CreateTarget(targetPath));
    if (!file.valid())
        return false;
    DWORD written = 0;
    return WriteFile(file.get(), bytes, size, &written, nullptr) && written == size;
}
