#include "engine/resource_directory.h"

#include <cstdint>
#include <cstring>

namespace {

constexpr DWORD kHighBit = 0x80000000u;
constexpr uint64_t kEntryBytes = sizeof(IMAGE_RESOURCE_DIRECTORY_ENTRY);

// A run of the image, [start, start + size): every read is checked against it.
struct Run {
    const BYTE* base = nullptr;
    uint64_t start = 0;
    uint64_t size = 0;

    bool Holds(uint64_t offset, uint64_t length) const
    {
        return offset <= size && length <= size - offset;  // no sum that could wrap
    }
    template <class T>
    bool Read(uint64_t offset, T& out) const
    {
        if (!Holds(offset, sizeof out))
            return false;
        memcpy(&out, base + start + offset, sizeof out);  // entries need not be aligned
        return true;
    }
};

enum class Section { None, Found, Damaged };

// The resource section as the headers give it, checked to lie in the image.
Section ResourceSection(ImageView image, Run& section)
{
    const Run whole{image.base, 0, image.size};
    IMAGE_DOS_HEADER dos;
    DWORD signature = 0;
    WORD magic = 0;
    if (!whole.Read(0, dos) || dos.e_magic != IMAGE_DOS_SIGNATURE)
        return Section::Damaged;
    const uint64_t headers = static_cast<uint32_t>(dos.e_lfanew);
    const uint64_t optional = headers + sizeof signature + sizeof(IMAGE_FILE_HEADER);
    if (!whole.Read(headers, signature) || signature != IMAGE_NT_SIGNATURE || !whole.Read(optional, magic))
        return Section::Damaged;
    uint64_t counted, directories;
    if (magic == IMAGE_NT_OPTIONAL_HDR32_MAGIC) {
        counted = optional + offsetof(IMAGE_OPTIONAL_HEADER32, NumberOfRvaAndSizes);
        directories = optional + offsetof(IMAGE_OPTIONAL_HEADER32, DataDirectory);
    } else if (magic == IMAGE_NT_OPTIONAL_HDR64_MAGIC) {
        counted = optional + offsetof(IMAGE_OPTIONAL_HEADER64, NumberOfRvaAndSizes);
        directories = optional + offsetof(IMAGE_OPTIONAL_HEADER64, DataDirectory);
    } else {
        return Section::Damaged;
    }
    DWORD count = 0;
    IMAGE_DATA_DIRECTORY resources;
    if (!whole.Read(counted, count))
        return Section::Damaged;
    if (count <= IMAGE_DIRECTORY_ENTRY_RESOURCE)
        return Section::None;
    if (!whole.Read(directories + IMAGE_DIRECTORY_ENTRY_RESOURCE * sizeof resources, resources))
        return Section::Damaged;
    if (resources.VirtualAddress == 0 && resources.Size == 0)
        return Section::None;
    if (!whole.Holds(resources.VirtualAddress, resources.Size))
        return Section::Damaged;
    section = {image.base, resources.VirtualAddress, resources.Size};
    return Section::Found;
}

// Whether a directory entry's name is `key`: a number, or a name compared
// as the resource compiler stores it.
bool NameIs(const Run& section, DWORD name, const wchar_t* key, bool& readable)
{
    if (IS_INTRESOURCE(key))
        return !(name & kHighBit) && name == reinterpret_cast<ULONG_PTR>(key);
    if (!(name & kHighBit))
        return false;
    const uint64_t at = name & ~kHighBit;
    WORD length = 0;
    if (!section.Read(at, length) || !section.Holds(at + sizeof length, uint64_t{length} * sizeof(wchar_t))) {
        readable = false;
        return false;
    }
    const size_t keyLength = wcslen(key);
    return length == keyLength && memcmp(section.base + section.start + at + sizeof length, key, keyLength * sizeof(wchar_t)) == 0;
}

struct Entries {
    uint64_t first = 0;  // section offset of the first entry
    uint64_t count = 0;
};

bool DirectoryAt(const Run& section, uint64_t at, Entries& entries)
{
    IMAGE_RESOURCE_DIRECTORY directory;
    if (!section.Read(at, directory))
        return false;
    entries = {at + sizeof directory, uint64_t{directory.NumberOfNamedEntries} + directory.NumberOfIdEntries};
    return section.Holds(entries.first, entries.count * kEntryBytes);
}

enum class Match { None, One, Damaged };

// The one entry of the directory named `key`, as (name, offset to data).
Match EntryNamed(const Run& section, const Entries& entries, const wchar_t* key, DWORD& target)
{
    Match found = Match::None;
    for (uint64_t i = 0; i < entries.count; ++i) {
        DWORD fields[2];
        section.Read(entries.first + i * kEntryBytes, fields);  // held: DirectoryAt checked every entry
        bool readable = true;
        if (NameIs(section, fields[0], key, readable)) {
            if (found == Match::One)
                return Match::Damaged;  // the loader would pick one of the two, unchecked
            found = Match::One;
            target = fields[1];
        }
        if (!readable)
            return Match::Damaged;
    }
    return found;
}

// The offset of the directory below `key` in the directory at `at`.
Match SubdirectoryNamed(const Run& section, uint64_t at, const wchar_t* key, uint64_t& below)
{
    Entries entries;
    DWORD target = 0;
    if (!DirectoryAt(section, at, entries))
        return Match::Damaged;
    const Match match = EntryNamed(section, entries, key, target);
    if (match != Match::One)
        return match;
    if (!(target & kHighBit))
        return Match::Damaged;  // a data entry where a directory belongs
    below = target & ~kHighBit;
    return Match::One;
}

}  // namespace

ImageView ModuleImage(HMODULE module)
{
    const BYTE* base = reinterpret_cast<const BYTE*>(module);
    const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
    const auto* headers = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
    return {base, headers->OptionalHeader.SizeOfImage};
}

ResourceBytes FindImageResource(ImageView image, const wchar_t* type, WORD id)
{
    Run section;
    const Section found = ResourceSection(image, section);
    if (found != Section::Found)
        return {found == Section::None ? ResourceState::Missing : ResourceState::Damaged};
    // Three levels, type, id and language, and never more: an entry that
    // leads back up is met where a data entry belongs, and refused there.
    uint64_t idsAt = 0, languagesAt = 0;
    Match match = SubdirectoryNamed(section, 0, type, idsAt);
    if (match == Match::One)
        match = SubdirectoryNamed(section, idsAt, MAKEINTRESOURCEW(id), languagesAt);
    if (match == Match::None)
        return {ResourceState::Missing};
    Entries languages;
    DWORD fields[2];
    IMAGE_RESOURCE_DATA_ENTRY data;
    const Run whole{image.base, 0, image.size};
    if (match == Match::Damaged || !DirectoryAt(section, languagesAt, languages) || languages.count != 1 ||
        !section.Read(languages.first, fields) || (fields[1] & kHighBit) || !section.Read(fields[1], data) ||
        !whole.Holds(data.OffsetToData, data.Size))
        return {ResourceState::Damaged};
    return {ResourceState::Found, image.base + data.OffsetToData, data.Size};
}

bool ListImageResourceIds(ImageView image, const wchar_t* type, std::vector<WORD>& ids, bool& named)
{
    ids.clear();
    named = false;
    Run section;
    const Section found = ResourceSection(image, section);
    if (found != Section::Found)
        return found == Section::None;
    uint64_t idsAt = 0;
    const Match match = SubdirectoryNamed(section, 0, type, idsAt);
    if (match != Match::One)
        return match == Match::None;
    Entries entries;
    if (!DirectoryAt(section, idsAt, entries))
        return false;
    for (uint64_t i = 0; i < entries.count; ++i) {
        DWORD fields[2];
        section.Read(entries.first + i * kEntryBytes, fields);
        if (fields[0] & kHighBit)
            named = true;
        else if (fields[0] <= 0xFFFF)
            ids.push_back(static_cast<WORD>(fields[0]));
        else
            return false;  // no id the loader could be asked for
    }
    return true;
}
