#include "engine/resource_check.h"

#define XXH_INLINE_ALL
#include <xxhash.h>

#include <string>

#include "base/step_trace.h"

namespace {

const wchar_t* TypeOf(ResourceKind kind)
{
    switch (kind) {
    case ResourceKind::Payload: return L"IZK";
    case ResourceKind::ReportTool: return L"EXE";
    case ResourceKind::SkinImage: return L"PNG";
    case ResourceKind::Icon: return RT_GROUP_ICON;
    }
    return nullptr;
}

struct Bytes {
    const BYTE* data = nullptr;
    DWORD size = 0;
};

// A resource's mapped bytes; empty data when it is missing. Resources of
// the module's own image need no release.
Bytes Mapped(HMODULE module, WORD id, const wchar_t* type)
{
    HRSRC found = FindResourceW(module, MAKEINTRESOURCEW(id), type);
    HGLOBAL loaded = found ? LoadResource(module, found) : nullptr;
    const void* data = loaded ? LockResource(loaded) : nullptr;
    if (!data)
        return {};
    return {static_cast<const BYTE*>(data), SizeofResource(module, found)};
}

class Digest {
public:
    Digest() { XXH3_64bits_reset(&state_); }
    void Add(const BYTE* data, size_t size)
    {
        XXH3_64bits_update(&state_, data, size);
        size_ += size;
    }
    bool Matches(const CarriedResource& row) const
    {
        return size_ == row.size && XXH3_64bits_digest(&state_) == row.digest;
    }

private:
    XXH3_state_t state_;
    size_t size_ = 0;
};

// The group header, each image's entry up to its size, then each image:
// the runs the build hashed from the icon file.
bool IconMatches(HMODULE module, const CarriedResource& row)
{
    constexpr size_t kHeader = 6, kEntry = 14, kEntryKept = 12, kBytesInRes = 8, kIconId = 12;
    Bytes group = Mapped(module, row.id, RT_GROUP_ICON);
    if (!group.data || group.size < kHeader)
        return false;
    const size_t count = group.data[4] | group.data[5] << 8;
    if (group.size < kHeader + count * kEntry)
        return false;
    Digest digest;
    digest.Add(group.data, kHeader);
    for (size_t i = 0; i < count; ++i)
        digest.Add(group.data + kHeader + i * kEntry, kEntryKept);
    for (size_t i = 0; i < count; ++i) {
        const BYTE* entry = group.data + kHeader + i * kEntry;
        const WORD iconId = static_cast<WORD>(entry[kIconId] | entry[kIconId + 1] << 8);
        DWORD declared = 0;
        memcpy(&declared, entry + kBytesInRes, sizeof declared);
        Bytes image = Mapped(module, iconId, RT_ICON);
        if (!image.data || image.size != declared)
            return false;
        digest.Add(image.data, image.size);
    }
    return digest.Matches(row);
}

bool Matches(HMODULE module, const CarriedResource& row)
{
    if (row.kind == ResourceKind::Icon)
        return IconMatches(module, row);
    Bytes bytes = Mapped(module, row.id, TypeOf(row.kind));
    if (!bytes.data || bytes.size != row.size)
        return false;
    Digest digest;
    digest.Add(bytes.data, bytes.size);
    return digest.Matches(row);
}

}  // namespace

const wchar_t* ResourceKindWord(ResourceKind kind)
{
    switch (kind) {
    case ResourceKind::Payload: return L"payload";
    case ResourceKind::ReportTool: return L"report-tool";
    case ResourceKind::SkinImage: return L"skin-image";
    case ResourceKind::Icon: return L"icon";
    }
    return L"resource";
}

const CarriedResource* FirstDamagedResource(HMODULE module, ResourceTable table)
{
    for (size_t i = 0; i < table.count; ++i)
        if (!Matches(module, table.rows[i]))
            return &table.rows[i];
    return nullptr;
}

namespace {

const CarriedResource* TracedFirstDamagedResource(HMODULE module, ResourceTable table)
{
    TraceStep(L"resource-check");
    const CarriedResource* damaged = FirstDamagedResource(module, table);
    TraceStep(L"resource-check-done");
    return damaged;
}

// True when nothing was damaged; otherwise the "damaged" line.
bool IntactOrTraced(const CarriedResource* damaged)
{
    if (!damaged)
        return true;
    TraceStep((std::wstring(L"damaged ") + ResourceKindWord(damaged->kind) + L" " + std::to_wstring(damaged->id)).c_str());
    return false;
}

}  // namespace

bool CarriedResourcesIntact(HMODULE module, ResourceTable table)
{
    return IntactOrTraced(TracedFirstDamagedResource(module, table));
}

ResourceCheckOnThread::ResourceCheckOnThread(HMODULE module, ResourceTable table)
    : module_(module), table_(table), thread_(CreateThread(nullptr, 0, Run, this, 0, nullptr))
{
}

ResourceCheckOnThread::~ResourceCheckOnThread()
{
    if (thread_.valid())
        WaitForSingleObject(thread_.get(), INFINITE);  // it reads this object until it ends
}

DWORD WINAPI ResourceCheckOnThread::Run(LPVOID self)
{
    auto* check = static_cast<ResourceCheckOnThread*>(self);
    check->damaged_ = TracedFirstDamagedResource(check->module_, check->table_);
    return 0;
}

bool ResourceCheckOnThread::Intact()
{
    TraceStep(L"resource-check-wait");
    if (!thread_.valid())
        return CarriedResourcesIntact(module_, table_);
    // The thread's end orders its write of damaged_ before this read.
    WaitForSingleObject(thread_.get(), INFINITE);
    return IntactOrTraced(damaged_);
}
