// The check of the carried resources, on this test program's own "EXE" 3001
// (the report tool stand-in): a row that matches passes, and each way a row
// can be wrong fails, on the caller's thread and on a thread of its own.
#include "engine/resource_check.h"

#include <gtest/gtest.h>

#define XXH_INLINE_ALL
#include <xxhash.h>

namespace {

constexpr WORD kReportToolId = 3001;

CarriedResource ReportToolAsCarried()
{
    HRSRC found = FindResourceW(nullptr, MAKEINTRESOURCEW(kReportToolId), L"EXE");
    const void* bytes = found ? LockResource(LoadResource(nullptr, found)) : nullptr;
    const DWORD size = found ? SizeofResource(nullptr, found) : 0;
    return {ResourceKind::ReportTool, kReportToolId, size, bytes ? XXH3_64bits(bytes, size) : 0};
}

struct Row {
    const char* what;
    void (*spoil)(CarriedResource&);
    bool intact;
};

const Row kRows[] = {
    {"as built", [](CarriedResource&) {}, true},
    {"another digest", [](CarriedResource& r) { r.digest ^= 1; }, false},
    {"one byte shorter", [](CarriedResource& r) { r.size -= 1; }, false},
    {"one byte longer", [](CarriedResource& r) { r.size += 1; }, false},
    {"an id the program does not carry", [](CarriedResource& r) { r.id = kReportToolId + 1; }, false},
    {"a payload resource of that id", [](CarriedResource& r) { r.kind = ResourceKind::Payload; }, false},
};

TEST(ResourceCheck, EachWayARowCanBeWrongFails)
{
    const CarriedResource built = ReportToolAsCarried();
    ASSERT_GT(built.size, 0u) << "the program carries no EXE 3001";
    for (const Row& row : kRows) {
        SCOPED_TRACE(row.what);
        CarriedResource spoilt = built;
        row.spoil(spoilt);
        // Behind the spoilt row, one that matches: the first damaged one is named.
        const CarriedResource rows[] = {spoilt, built};
        const ResourceTable table{rows, 2};
        const CarriedResource* damaged = FirstDamagedResource(GetModuleHandleW(nullptr), table);
        EXPECT_EQ(damaged, row.intact ? nullptr : &rows[0]);
        EXPECT_EQ(CarriedResourcesIntact(GetModuleHandleW(nullptr), table), row.intact);
        // The silent run's form: begun on a thread, asked after other work.
        EXPECT_EQ(ResourceCheckOnThread(GetModuleHandleW(nullptr), table).Intact(), row.intact);
        // A refused directory ends the run without asking: the owner still waits for its thread.
        ResourceCheckOnThread unasked(GetModuleHandleW(nullptr), table);
    }
}

}  // namespace
