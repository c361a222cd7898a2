// The check of the carried resources, on this test program's own "EXE" 3001
// (the report tool stand-in): a row that matches passes, and each way a row
// can be wrong fails, on the caller's thread and on a thread of its own.
// (tests/engine/resource_directory_test.cpp: the same check on damaged images.)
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
    return {L"EXE", L"report-tool", kReportToolId, true, size, bytes ? XXH3_64bits(bytes, size) : 0};
}

struct Row {
    const char* what;
    void (*spoil)(CarriedResource&);
    const wchar_t* refused;  // the damaged line's text; null when intact
};

const Row kRows[] = {
    {"as built", [](CarriedResource&) {}, nullptr},
    {"another digest", [](CarriedResource& r) { r.digest ^= 1; }, L"report-tool 3001"},
    {"one byte shorter", [](CarriedResource& r) { r.size -= 1; }, L"report-tool 3001"},
    {"one byte longer", [](CarriedResource& r) { r.size += 1; }, L"report-tool 3001"},
    {"an id the program does not carry", [](CarriedResource& r) { r.id = kReportToolId + 1; }, L"report-tool 3002"},
    {"a resource of another type at that id", [](CarriedResource& r) { r.type = L"IZK", r.word = L"payload"; },
     L"payload 3001"},
    {"a row without content at an id the program carries", [](CarriedResource& r) { r.carried = false; },
     L"report-tool 3001"},
    {"a row without content at an id the program lacks",
     [](CarriedResource& r) { r.carried = false, r.id = kReportToolId + 1; }, nullptr},
};

// The first damaged row is named; behind it a row that matches.
std::wstring Refused(const CarriedResource& spoilt, const CarriedResource& built)
{
    const CarriedResource rows[] = {spoilt, built};
    const DamagedResource damaged = FirstDamagedResource(ModuleImage(GetModuleHandleW(nullptr)), {rows, 2});
    return damaged ? damaged.Text() : L"";
}

TEST(ResourceCheck, EachWayARowCanBeWrongFails)
{
    const CarriedResource built = ReportToolAsCarried();
    ASSERT_GT(built.size, 0u) << "the program carries no EXE 3001";
    for (const Row& row : kRows) {
        SCOPED_TRACE(row.what);
        CarriedResource spoilt = built;
        row.spoil(spoilt);
        EXPECT_EQ(Refused(spoilt, built), row.refused ? row.refused : L"");
        const CarriedResource rows[] = {spoilt, built};
        const ResourceTable table{rows, 2};
        const bool intact = row.refused == nullptr;
        EXPECT_EQ(CarriedResourcesIntact(GetModuleHandleW(nullptr), table), intact);
        // The silent run's form: begun on a thread, asked after other work.
        EXPECT_EQ(ResourceCheckOnThread(GetModuleHandleW(nullptr), table).Intact(), intact);
        // A refused directory ends the run without asking: the owner still waits for its thread.
        ResourceCheckOnThread unasked(GetModuleHandleW(nullptr), table);
    }
}

// A resource of a carried type that no row names is refused: the table no
// longer names the program's EXE 3001, yet the program carries it.
TEST(ResourceCheck, AResourceNoRowNamesIsRefused)
{
    CarriedResource elsewhere = ReportToolAsCarried();
    elsewhere.id = kReportToolId + 1, elsewhere.carried = false;
    const DamagedResource damaged = FirstDamagedResource(ModuleImage(GetModuleHandleW(nullptr)), {&elsewhere, 1});
    EXPECT_EQ(damaged ? damaged.Text() : L"", L"report-tool 3001");
    // The control: the same table with the row it lacks passes.
    const CarriedResource rows[] = {elsewhere, ReportToolAsCarried()};
    EXPECT_FALSE(FirstDamagedResource(ModuleImage(GetModuleHandleW(nullptr)), {rows, 2}));
}

}  // namespace
