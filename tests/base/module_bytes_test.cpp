// Ranges judged against a module's mapping: inside, at its ends, past them,
// overflowing, in another allocation, and in a module loaded as a data file
// (a tagged handle over the file's layout).
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdint>
#include <string>

#include "base/module_bytes.h"
#include "support/resource_module.h"

namespace {

// Tries byte ranges against three sorts of module handle: the running program, a private
// allocation whose base is cast to a handle, and a module loaded as data. One table pairs each
// range with the answer InsideModule should give, and a single loop checks them all.
// FindModuleResource supplies the data file's resource range for that table, and the second test
// checks the bytes themselves. Both tests build their own data-file module from the same id and
// text.
constexpr WORD kResourceId = 77;
const std::string kResourceBytes = "bytes the data-file module carries";

// Follows e_lfanew from the DOS header to the NT headers. The module must be mapped as an image
// with an untagged handle, because the handle is read directly as the base address and SizeOfImage
// measures the layout in memory, not the file's length.
size_t ImageSize(HMODULE module)
{
    const BYTE* base = reinterpret_cast<const BYTE*>(module);
    const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
    return reinterpret_cast<const IMAGE_NT_HEADERS*>(base + dos->e_lfanew)->OptionalHeader.SizeOfImage;
}

// The loader marks data-file handles in the low two bits, so clearing them gives the address of
// the mapping: 0x10000001 becomes 0x10000000. A handle without a tag comes back unchanged.
const BYTE* Untagged(HMODULE module)
{
    return reinterpret_cast<const BYTE*>(reinterpret_cast<uintptr_t>(module) & ~uintptr_t(3));
}

// A region of its own: one committed page, one no-access page, one reserved.
class Pages {
public:
    Pages()
    {
        SYSTEM_INFO info;
        GetSystemInfo(&info);
        page_ = info.dwPageSize;
        // A single reservation covers all three pages, so they share one allocation base and
        // differ only in state and protection. The third page is never committed.
        base_ = static_cast<BYTE*>(VirtualAlloc(nullptr, 3 * page_, MEM_RESERVE, PAGE_NOACCESS));
        if (base_) {
            VirtualAlloc(base_, page_, MEM_COMMIT, PAGE_READWRITE);
            VirtualAlloc(base_ + page_, page_, MEM_COMMIT, PAGE_NOACCESS);
        }
    }
    // MEM_RELEASE takes a size of 0 and the base of the reservation, and frees the pages together,
    // committed or not.
    ~Pages() { VirtualFree(base_, 0, MEM_RELEASE); }
    BYTE* Base() const { return base_; }
    size_t Page() const { return page_; }

private:
    BYTE* base_ = nullptr;
    size_t page_ = 0;
};

struct Range {
    const char* name;
    HMODULE module;
    const void* bytes;
    size_t size;
    bool inside;
};

TEST(InsideModule, JudgesEachRangeByTheMapping)
{
    const HMODULE self = GetModuleHandleW(nullptr);
    const BYTE* image = reinterpret_cast<const BYTE*>(self);
    const size_t imageSize = ImageSize(self);

    testing_support::ResourceModule dataFile;
    dataFile.Add(L"ZKT", kResourceId, kResourceBytes);
    const HMODULE data = dataFile.Build();
    ASSERT_NE(data, nullptr);
    // Without a tag the data-file rows below would only repeat what an ordinary handle shows.
    ASSERT_NE(reinterpret_cast<uintptr_t>(data) & 3, 0u) << "a data-file handle is tagged";
    // RegionSize counts from the untagged base in whole pages, so the rows built on it end at the
    // mapping's last page, not at the file's last byte.
    MEMORY_BASIC_INFORMATION mapped{};
    ASSERT_EQ(VirtualQuery(Untagged(data), &mapped, sizeof mapped), sizeof mapped);
    const ModuleResource carried = FindModuleResource(data, L"ZKT", kResourceId);
    ASSERT_NE(carried.bytes, nullptr);

    Pages pages;
    ASSERT_NE(pages.Base(), nullptr);
    const HMODULE pagesModule = reinterpret_cast<HMODULE>(pages.Base());

    // An empty range still needs a start inside, so size 0 passes at the last byte and fails at
    // the end. The two overflow rows wrap to ends that look valid: 0x100 plus SIZE_MAX - 0x80
    // comes to offset 0x7F, and 0x100 plus SIZE_MAX to 0xFF, so comparing only the computed end
    // with the image's end would accept both.
    const Range kRanges[] = {
        {"inside the image", self, image + 0x100, 16, true},
        {"the whole image", self, image, imageSize, true},
        {"the image's last byte", self, image + imageSize - 1, 1, true},
        {"empty, at the image's last byte", self, image + imageSize - 1, 0, true},
        {"one byte past the image's end", self, image + imageSize - 1, 2, false},
        {"beginning at the image's end", self, image + imageSize, 1, false},
        {"empty, at the image's end", self, image + imageSize, 0, false},
        {"far past the image (offset 0x7FFF0000)", self, image + 0x7FFF0000u, 16, false},
        {"before the image", self, image - 1, 2, false},
        {"size overflowing the address space", self, image + 0x100, SIZE_MAX - 0x80, false},
        {"size wrapping round to the beginning", self, image + 0x100, SIZE_MAX, false},
        {"null bytes", self, nullptr, 1, false},
        {"null module", nullptr, image, 1, false},
        {"another allocation's bytes", self, pages.Base(), 16, false},
        {"own allocation, committed page", pagesModule, pages.Base(), pages.Page(), true},
        {"own allocation, into a no-access page", pagesModule, pages.Base(), pages.Page() + 1, false},
        {"own allocation, a reserved page", pagesModule, pages.Base() + 2 * pages.Page(), 1, false},
        {"data file, its resource", data, carried.bytes, carried.size, true},
        {"data file, its whole mapping", data, Untagged(data), mapped.RegionSize, true},
        {"data file, one past its mapping", data, Untagged(data), mapped.RegionSize + 1, false},
        {"data file, far past its base", data, Untagged(data) + 0x7FFF0000u, 1, false},
        {"data file's bytes judged against the image", self, carried.bytes, carried.size, false},
        {"the image's bytes judged against the data file", data, image + 0x100, 16, false},
    };
    for (const Range& r : kRanges)
        EXPECT_EQ(InsideModule(r.module, r.bytes, r.size), r.inside) << r.name;
}

TEST(FindModuleResource, GivesTheBytesOfADataFileModule)
{
    testing_support::ResourceModule dataFile;
    dataFile.Add(L"ZKT", kResourceId, kResourceBytes);
    const HMODULE data = dataFile.Build();
    ASSERT_NE(data, nullptr);

    const ModuleResource found = FindModuleResource(data, L"ZKT", kResourceId);
    ASSERT_NE(found.bytes, nullptr);
    // The string is built from pointer and size, so a wrong size fails the comparison as surely as
    // wrong bytes, and no terminator is needed.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(found.bytes), found.size), kResourceBytes);
    // The control: an id the module lacks gives none.
    EXPECT_EQ(FindModuleResource(data, L"ZKT", kResourceId + 1).bytes, nullptr);
}

}  // namespace
