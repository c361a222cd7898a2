// The resource directory read with every offset checked: a small image made
// here, carrying "IZK" 5000 ("abcd"), then damaged one field at a time the
// way a broken download or a careless editor leaves one. No row may fault,
// and each damaged one is refused, by the reader and by the check, while the
// undamaged image and an entry that ends exactly at the image's end pass.
#include "engine/resource_directory.h"
#include "engine/resource_check.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#define XXH_INLINE_ALL
#include <xxhash.h>

namespace {

constexpr WORD kId = 5000;
constexpr char kBytes[] = "abcd";
constexpr DWORD kSize = 4;
constexpr DWORD kHigh = 0x80000000u;

// Where the parts of the made image lie (offsets from its start).
constexpr size_t kHeaders = 0x40, kSection = 0x200, kImageSize = 0x1000;
constexpr size_t kRoot = kSection, kTypeDir = kSection + 0x20, kIdDir = kSection + 0x40, kLanguageDir = kSection + 0x60;
constexpr size_t kName = kSection + 0x80, kDataEntry = kSection + 0xA0, kData = 0x400, kSectionSize = 0x300;

struct Image {
    std::vector<BYTE> bytes = std::vector<BYTE>(kImageSize);

    template <class T>
    void Put(size_t at, T value) { memcpy(bytes.data() + at, &value, sizeof value); }
    void Directory(size_t at, WORD named, WORD ids) { Put<WORD>(at + 12, named), Put<WORD>(at + 14, ids); }
    void Entry(size_t directory, int index, DWORD name, DWORD target)
    {
        Put(directory + 16 + 8 * index, name), Put(directory + 16 + 8 * index + 4, target);
    }
    size_t OptionalHeader() const { return kHeaders + 4 + sizeof(IMAGE_FILE_HEADER); }
    size_t ResourceDirectory() const
    {
        return OptionalHeader() + offsetof(IMAGE_OPTIONAL_HEADER, DataDirectory) +
               IMAGE_DIRECTORY_ENTRY_RESOURCE * sizeof(IMAGE_DATA_DIRECTORY);
    }
    ImageView View() const { return {bytes.data(), bytes.size()}; }
};

Image Made()
{
    Image m;
    m.Put<WORD>(0, IMAGE_DOS_SIGNATURE);
    m.Put<LONG>(offsetof(IMAGE_DOS_HEADER, e_lfanew), kHeaders);
    m.Put<DWORD>(kHeaders, IMAGE_NT_SIGNATURE);
    m.Put<WORD>(m.OptionalHeader(), IMAGE_NT_OPTIONAL_HDR_MAGIC);
    m.Put<DWORD>(m.OptionalHeader() + offsetof(IMAGE_OPTIONAL_HEADER, NumberOfRvaAndSizes), 16);
    m.Put<DWORD>(m.ResourceDirectory(), kSection);
    m.Put<DWORD>(m.ResourceDirectory() + 4, kSectionSize);
    m.Directory(kRoot, 1, 0);
    m.Entry(kRoot, 0, kHigh | (kName - kSection), kHigh | (kTypeDir - kSection));
    m.Put<WORD>(kName, 3);
    memcpy(m.bytes.data() + kName + 2, L"IZK", 6);
    m.Directory(kTypeDir, 0, 1);
    m.Entry(kTypeDir, 0, kId, kHigh | (kIdDir - kSection));
    m.Directory(kIdDir, 0, 1);
    m.Entry(kIdDir, 0, 1033, static_cast<DWORD>(kDataEntry - kSection));
    m.Put<DWORD>(kDataEntry, kData);
    m.Put<DWORD>(kDataEntry + 4, kSize);
    memcpy(m.bytes.data() + kData, kBytes, kSize);
    return m;
}

struct Case {
    const char* what;
    void (*spoil)(Image&);
    ResourceState state;   // of FindImageResource(IZK 5000)
    const wchar_t* refused;  // the check's line, null when it passes
};

const Case kCases[] = {
    {"as made", [](Image&) {}, ResourceState::Found, nullptr},
    {"the data ends exactly at the image's end",
     [](Image& m) { memcpy(m.bytes.data() + kImageSize - kSize, kBytes, kSize), m.Put<DWORD>(kDataEntry, kImageSize - kSize); },
     ResourceState::Found, nullptr},
    {"the data one byte past the end", [](Image& m) { m.Put<DWORD>(kDataEntry, kImageSize - kSize + 1); },
     ResourceState::Damaged, L"payload 5000"},
    {"the data far outside", [](Image& m) { m.Put<DWORD>(kDataEntry, 0x7FFF0000); }, ResourceState::Damaged, L"payload 5000"},
    {"offset and size that wrap round", [](Image& m) { m.Put<DWORD>(kDataEntry, 0xFFFFFFF0u), m.Put<DWORD>(kDataEntry + 4, 0x20); },
     ResourceState::Damaged, L"payload 5000"},
    {"the largest size", [](Image& m) { m.Put<DWORD>(kDataEntry + 4, 0xFFFFFFFFu); }, ResourceState::Damaged, L"payload 5000"},
    {"the headers' offset past the end", [](Image& m) { m.Put<LONG>(offsetof(IMAGE_DOS_HEADER, e_lfanew), kImageSize); },
     ResourceState::Damaged, L"payload 5000"},
    {"the headers' offset negative", [](Image& m) { m.Put<LONG>(offsetof(IMAGE_DOS_HEADER, e_lfanew), -8); },
     ResourceState::Damaged, L"payload 5000"},
    {"no optional header of either kind", [](Image& m) { m.Put<WORD>(m.OptionalHeader(), 0x1234); },
     ResourceState::Damaged, L"payload 5000"},
    {"no resource directory at all", [](Image& m) { m.Put<DWORD>(m.OptionalHeader() + offsetof(IMAGE_OPTIONAL_HEADER, NumberOfRvaAndSizes), 2); },
     ResourceState::Missing, L"payload 5000"},
    {"the resource directory past the end", [](Image& m) { m.Put<DWORD>(m.ResourceDirectory(), kImageSize); },
     ResourceState::Damaged, L"payload 5000"},
    {"the resource directory's size wraps round", [](Image& m) { m.Put<DWORD>(m.ResourceDirectory() + 4, 0xFFFFFFFFu); },
     ResourceState::Damaged, L"payload 5000"},
    {"more entries than the section holds", [](Image& m) { m.Directory(kRoot, 1, 0xFFFF); }, ResourceState::Damaged, L"payload 5000"},
    {"a type directory past the section", [](Image& m) { m.Entry(kRoot, 0, kHigh | (kName - kSection), kHigh | 0x7FFFFFF0); },
     ResourceState::Damaged, L"payload 5000"},
    {"a type name past the section", [](Image& m) { m.Entry(kRoot, 0, kHigh | 0x7FFFFFFF, kHigh | (kTypeDir - kSection)); },
     ResourceState::Damaged, L"payload 5000"},
    {"a type name's length past the section", [](Image& m) { m.Put<WORD>(kName, 0xFFFF); }, ResourceState::Damaged, L"payload 5000"},
    {"a data entry where the id directory belongs", [](Image& m) { m.Entry(kTypeDir, 0, kId, kDataEntry - kSection); },
     ResourceState::Damaged, L"payload 5000"},
    {"a data entry past the section", [](Image& m) { m.Entry(kIdDir, 0, 1033, kSectionSize - 8); },
     ResourceState::Damaged, L"payload 5000"},
    {"the language leads back to the root", [](Image& m) { m.Entry(kIdDir, 0, 1033, kHigh); },
     ResourceState::Damaged, L"payload 5000"},
    {"the id leads back to its own type's directory", [](Image& m) { m.Entry(kTypeDir, 0, kId, kHigh | (kTypeDir - kSection)); },
     ResourceState::Damaged, L"payload 5000"},
    {"no language", [](Image& m) { m.Directory(kIdDir, 0, 0); }, ResourceState::Damaged, L"payload 5000"},
    {"a second language",
     [](Image& m) { m.Directory(kIdDir, 0, 2), m.Entry(kIdDir, 1, 2052, static_cast<DWORD>(kDataEntry - kSection)); },
     ResourceState::Damaged, L"payload 5000"},
    {"the id twice",
     [](Image& m) { m.Directory(kTypeDir, 0, 2), m.Entry(kTypeDir, 1, kId, kHigh | (kIdDir - kSection)); },
     ResourceState::Damaged, L"payload 5000"},
    {"another id no row names",
     [](Image& m) { m.Directory(kTypeDir, 0, 2), m.Entry(kTypeDir, 1, kId + 7, kHigh | (kIdDir - kSection)); },
     ResourceState::Found, L"payload 5007"},
    {"a named entry beside the id",
     [](Image& m) { m.Directory(kTypeDir, 1, 1), m.Entry(kTypeDir, 1, kHigh | (kName - kSection), kHigh | (kIdDir - kSection)); },
     ResourceState::Found, L"payload named"},
};

TEST(ResourceDirectory, NoMalformedDirectoryFaultsAndEachIsRefused)
{
    const CarriedResource row{L"IZK", L"payload", kId, true, kSize, XXH3_64bits(kBytes, kSize)};
    const ResourceTable table{&row, 1};
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        Image image = Made();
        c.spoil(image);
        const ResourceBytes found = FindImageResource(image.View(), L"IZK", kId);
        EXPECT_EQ(found.state, c.state);
        if (found.state == ResourceState::Found) {
            EXPECT_EQ(std::string(reinterpret_cast<const char*>(found.data), found.size), kBytes);
        }
        const DamagedResource damaged = FirstDamagedResource(image.View(), table);
        EXPECT_EQ(damaged ? damaged.Text() : std::wstring(L"intact"), c.refused ? c.refused : L"intact");
    }
}

// An image cut short of its own headers is refused, not read past.
TEST(ResourceDirectory, AnImageShorterThanItsHeadersIsRefused)
{
    const Image image = Made();
    for (size_t size : {size_t{0}, size_t{1}, sizeof(IMAGE_DOS_HEADER) - 1, kHeaders + 2, kSection + 8, kDataEntry + 8}) {
        SCOPED_TRACE(size);
        EXPECT_EQ(FindImageResource({image.bytes.data(), size}, L"IZK", kId).state, ResourceState::Damaged);
    }
}

}  // namespace
