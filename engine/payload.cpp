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
    HGLOBAL loaded = resource ? LoadResource(self, resource) : nullptr;
    const void* bytes = loaded ? LockResource(loaded) : nullptr;
    if (!bytes)
        return false;  // a row with content whose resource is gone: the check refuses such an installer first
    DWORD size = SizeofResource(self, resource);

    ScopedHandle file(CreateTarget(targetPath));
    if (!file.valid())
        return false;
    DWORD written = 0;
    return WriteFile(file.get(), bytes, size, &written, nullptr) && written == size;
}

bool EmptyPayloadFile(const wchar_t* targetPath)
{
    return ScopedHandle(CreateTarget(targetPath)).valid();
}
