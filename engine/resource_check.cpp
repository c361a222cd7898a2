#include "engine/resource_check.h"

#define XXH_INLINE_ALL
#include <xxhash.h>

#include <vector>

#include "base/step_trace.h"

namespace {

bool SameType(const wchar_t* a, const wchar_t* b)
{
    if (IS_INTRESOURCE(a) || IS_INTRESOURCE(b))
        return a == b;
    return wcscmp(a, b) == 0;
}

bool Matches(ImageView image, const CarriedResource& row)
{
    const ResourceBytes found = FindImageResource(image, row.type, row.id);
    if (!row.carried)
        return found.state == ResourceState::Missing;
    return found.state == ResourceState::Found && found.size == row.size &&
           XXH3_64bits(found.data, found.size) == row.digest;
}

bool NamedByARow(ResourceTable table, const wchar_t* type, WORD id)
{
    for (size_t i = 0; i < table.count; ++i)
        if (table.rows[i].id == id && SameType(table.rows[i].type, type))
            return true;
    return false;
}

// The first resource of the row's type that no row names (the first row of
// each type lists the type once).
DamagedResource FirstUnnamed(ImageView image, ResourceTable table, const CarriedResource& row)
{
    std::vector<WORD> ids;
    bool named = false;
    if (!ListImageResourceIds(image, row.type, ids, named))
        return {row.word, row.id};
    for (WORD id : ids)
        if (!NamedByARow(table, row.type, id))
            return {row.word, id};
    if (named)
        return {row.word, 0, true};
    return {};
}

bool FirstOfItsType(ResourceTable table, size_t index)
{
    for (size_t i = 0; i < index; ++i)
        if (SameType(table.rows[i].type, table.rows[index].type))
            return false;
    return true;
}

}  // namespace

std::wstring DamagedResource::Text() const
{
    return std::wstring(word) + L" " + (named ? std::wstring(L"named") : std::to_wstring(id));
}

DamagedResource FirstDamagedResource(ImageView image, ResourceTable table)
{
    for (size_t i = 0; i < table.count; ++i)
        if (!Matches(image, table.rows[i]))
            return {table.rows[i].word, table.rows[i].id};
    // A resource no row names is no part of this build: an editor's addition,
    // or a table that does not match the script the image was made from.
    for (size_t i = 0; i < table.count; ++i)
        if (FirstOfItsType(table, i))
            if (DamagedResource unnamed = FirstUnnamed(image, table, table.rows[i]))
                return unnamed;
    return {};
}

namespace {

DamagedResource TracedFirstDamagedResource(HMODULE module, ResourceTable table)
{
    TraceStep(L"resource-check");
    const DamagedResource damaged = FirstDamagedResource(ModuleImage(module), table);
    TraceStep(L"resource-check-done");
    return damaged;
}

// True when nothing was damaged; otherwise the "damaged" line.
bool IntactOrTraced(const DamagedResource& damaged)
{
    if (!damaged)
        return true;
    TraceStep((L"damaged " + damaged.Text()).c_str());
    return false;
}

}  // namespace

bool CarriedResourcesIntact(HMODULE module, ResourceTable table, DamagedResource* damaged)
{
    const DamagedResource first = TracedFirstDamagedResource(module, table);
    if (damaged)
        *damaged = first;
    return IntactOrTraced(first);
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
        return CarriedResourcesIntact(module_, table_, &damaged_);
    // The thread's end orders its write of damaged_ before this read.
    WaitForSingleObject(thread_.get(), INFINITE);
    return IntactOrTraced(damaged_);
}
