/*
 * Takes a PE file's bytes, as they lie on disk, apart into header fields, imported functions and
 * resources. ReadPeImage goes from the DOS header to the optional header and the section table;
 * Sections then turns the relative virtual addresses of imports and resources into file offsets,
 * so it has to be filled first. Fixed-size structures are copied out through ReadAt, which refuses
 * to read past the end. The valid flag is set at the very end, so an early return hands back the
 * fields read so far without it.
 */
#include "support/pe_image.h"

#include <windows.h>

#include <algorithm>
#include <cstring>

namespace testing_support {

namespace {

// Copies a T out of the bytes, or returns false and leaves value alone. The offset is compared
// first so that the subtraction cannot wrap: in 100 bytes, offset 98 fails for a 4-byte T because
// 2 are left, and offset 101 fails before 100 - 101 is computed. memcpy is used because offsets in
// the file need not be aligned for T.
template <typename T>
bool ReadAt(const std::string& bytes, size_t offset, T& value)
{
    if (offset > bytes.size() || bytes.size() - offset < sizeof(T))
        return false;
    std::memcpy(&value, bytes.data() + offset, sizeof(T));
    return true;
}

struct Sections {
    std::vector<IMAGE_SECTION_HEADER> headers;

    // File offset of a relative virtual address, or 0 when no section holds it.
    size_t Offset(uint32_t rva) const
    {
        // With a section at address 0x1000 and raw data at 0x400, address 0x1010 gives 0x410. Zero
        // can mean not found because file offset 0 belongs to the DOS header.
        for (const auto& s : headers)
            if (rva >= s.VirtualAddress && rva < s.VirtualAddress + std::max(s.Misc.VirtualSize, s.SizeOfRawData))
                return rva - s.VirtualAddress + s.PointerToRawData;
        return 0;
    }
};

// The names of the functions one import descriptor takes from its library: its
// lookup table holds one entry per function (32 or 64 bits wide, by the
// image), ending with a zero entry; the top bit marks an import by ordinal.
template <typename Thunk>
bool ReadImportNames(const std::string& bytes, const Sections& sections, uint32_t table, std::vector<std::string>& names)
{
    // 0x80000000 for 32-bit entries, bit 63 for 64-bit ones.
    const Thunk byOrdinal = Thunk(1) << (8 * sizeof(Thunk) - 1);
    size_t at = sections.Offset(table);
    Thunk entry = 0;
    for (; at && ReadAt(bytes, at, entry) && entry; at += sizeof entry) {
        if (entry & byOrdinal) {
            // The low 16 bits are the ordinal: 0x80000010 is listed as #16.
            names.push_back(std::string("#").append(std::to_string(entry & 0xFFFF)));  // not "#" + ...: GCC 12's false -Wrestrict
            continue;
        }
        size_t hintName = sections.Offset(static_cast<uint32_t>(entry));
        // At least one byte has to follow the hint; a name without a zero of its own then stops at
        // the terminator c_str() adds.
        if (!hintName || hintName + 2 >= bytes.size())
            return false;
        names.emplace_back(bytes.c_str() + hintName + 2);  // after the 16-bit hint
    }
    return at != 0;
}

// The resource tree: types, then ids, then languages, each level a directory
// of 8-byte entries after its 16-byte header; a set top bit marks a named
// entry (name) or a lower directory (offset), both relative to the tree's start.
struct ResourceTree {
    // Both references belong to the caller and have to outlive this object.
    const std::string& bytes;
    const Sections& sections;
    size_t base;

    // Takes an offset from the tree's start with the top bit already cleared. Named entries and id
    // entries lie in one array, so their counts are added; entry 2 starts 16 + 8 * 2 = 32 bytes
    // into the directory. An entry beyond the file's end stops the list, and those before it are
    // kept.
    std::vector<std::pair<uint32_t, uint32_t>> Entries(size_t directory) const
    {
        std::vector<std::pair<uint32_t, uint32_t>> entries;
        IMAGE_RESOURCE_DIRECTORY header;
        if (!ReadAt(bytes, base + directory, header))
            return entries;
        const size_t count = size_t(header.NumberOfNamedEntries) + header.NumberOfIdEntries;
        for (size_t i = 0; i < count; ++i) {
            uint32_t entry[2];
            if (!ReadAt(bytes, base + directory + sizeof header + 8 * i, entry))
                break;
            entries.emplace_back(entry[0], entry[1]);
        }
        return entries;
    }

    // An id of 16 becomes #16. A named entry points to a 16-bit character count followed by that
    // many UTF-16 units without a terminator, so a count of 5 needs 12 bytes; a name that runs
    // past the end comes back empty.
    std::wstring Name(uint32_t name) const
    {
        if (!(name & 0x80000000))
            return L"#" + std::to_wstring(name);
        uint16_t length = 0;
        size_t at = base + (name & 0x7FFFFFFF);
        std::wstring text;
        if (ReadAt(bytes, at, length) && at + 2 + 2 * size_t(length) <= bytes.size())
            text.assign(reinterpret_cast<const wchar_t*>(bytes.data() + at + 2), length);
        return text;
    }

    void Read(std::vector<PeResource>& resources) const
    {
        constexpr uint32_t kDirectory = 0x80000000;
        for (auto [typeName, typeAt] : Entries(0)) {
            if (!(typeAt & kDirectory))
                continue;
            for (auto [id, idAt] : Entries(typeAt & ~kDirectory)) {
                // Resources identified by a name are skipped, since PeResource holds a numeric id;
                // the type above may be either.
                if ((id & kDirectory) || !(idAt & kDirectory))
                    continue;
                auto languages = Entries(idAt & ~kDirectory);
                // Just the first language is taken, and it has to lead to a data entry, not to
                // another directory.
                if (languages.empty() || (languages[0].second & kDirectory))
                    continue;
                PeResource r;
                r.type = Name(typeName);
                r.id = static_cast<uint16_t>(id);
                r.dataEntry = base + languages[0].second;
                IMAGE_RESOURCE_DATA_ENTRY data;
                if (!ReadAt(bytes, r.dataEntry, data))
                    continue;
                // Unlike the offsets inside the tree, this one is a relative virtual address and
                // needs the section table.
                r.offset = sections.Offset(data.OffsetToData);
                r.size = data.Size;
                resources.push_back(r);
            }
        }
    }
};

}  // namespace

// The type has to be spelled as Name gives it, such as #16 for a numeric one. The pointer goes
// into resources, so it lasts no longer than that vector's contents.
const PeResource* PeImage::Resource(const std::wstring& type, uint16_t id) const
{
    for (const PeResource& r : resources)
        if (r.type == type && r.id == id)
            return &r;
    return nullptr;
}

PeImage ReadPeImage(const std::string& bytes)
{
    PeImage image;
    IMAGE_DOS_HEADER dos;
    uint32_t signature = 0;
    IMAGE_FILE_HEADER file;
    // The order matters: e_lfanew is used after the DOS header is known to be good, and a negative
    // one turns into a huge offset that ReadAt refuses.
    if (!ReadAt(bytes, 0, dos) || dos.e_magic != IMAGE_DOS_SIGNATURE || !ReadAt(bytes, dos.e_lfanew, signature) ||
        signature != IMAGE_NT_SIGNATURE || !ReadAt(bytes, dos.e_lfanew + 4, file))
        return image;
    // Past the 4-byte signature and the 20-byte file header: e_lfanew 0x80 gives 0x98.
    size_t optional = dos.e_lfanew + 4 + sizeof(IMAGE_FILE_HEADER);
    ReadAt(bytes, optional, image.optionalMagic);
    IMAGE_DATA_DIRECTORY imports = {}, resources = {};
    if (image.optionalMagic == IMAGE_NT_OPTIONAL_HDR32_MAGIC) {
        IMAGE_OPTIONAL_HEADER32 h;
        if (!ReadAt(bytes, optional, h))
            return image;
        image.subsystem = h.Subsystem;
        image.subsystemMajor = h.MajorSubsystemVersion;
        image.subsystemMinor = h.MinorSubsystemVersion;
        image.fileAlignment = h.FileAlignment;
        imports = h.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
        resources = h.DataDirectory[IMAGE_DIRECTORY_ENTRY_RESOURCE];
    } else {
        IMAGE_OPTIONAL_HEADER64 h;
        if (!ReadAt(bytes, optional, h))
            return image;
        image.subsystem = h.Subsystem;
        image.subsystemMajor = h.MajorSubsystemVersion;
        image.subsystemMinor = h.MinorSubsystemVersion;
        image.fileAlignment = h.FileAlignment;
        imports = h.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
        resources = h.DataDirectory[IMAGE_DIRECTORY_ENTRY_RESOURCE];
    }
    image.machine = file.Machine;

    Sections sections;
    sections.headers.resize(file.NumberOfSections);
    // The section table starts where the file header says the optional header ends, which need not
    // match the size of the structure read above.
    for (size_t i = 0; i < sections.headers.size(); ++i)
        if (!ReadAt(bytes, optional + file.SizeOfOptionalHeader + i * sizeof(IMAGE_SECTION_HEADER), sections.headers[i]))
            return image;

    // An image without imports has address 0 here, which no section holds; the loop is skipped and
    // reading goes on.
    size_t at = sections.Offset(imports.VirtualAddress);
    IMAGE_IMPORT_DESCRIPTOR descriptor;
    while (at && ReadAt(bytes, at, descriptor) && descriptor.Name) {
        size_t name = sections.Offset(descriptor.Name);
        if (!name)
            return image;
        std::string dll(bytes.c_str() + name);
        // Lower case gives one key per library, so KERNEL32.dll and kernel32.dll share a list of
        // functions.
        std::transform(dll.begin(), dll.end(), dll.begin(), [](char c) { return static_cast<char>(::tolower(c)); });
        image.importedDlls.push_back(dll);
        // Without a lookup table the address table serves, as on disk it holds the same entries
        // until a loader or binder overwrites them.
        uint32_t table = descriptor.OriginalFirstThunk ? descriptor.OriginalFirstThunk : descriptor.FirstThunk;
        std::vector<std::string>& names = image.importedFunctions[dll];
        bool read = image.optionalMagic == IMAGE_NT_OPTIONAL_HDR32_MAGIC
                        ? ReadImportNames<uint32_t>(bytes, sections, table, names)
                        : ReadImportNames<uint64_t>(bytes, sections, table, names);
        if (!read)
            return image;
        at += sizeof descriptor;
    }
    if (size_t tree = sections.Offset(resources.VirtualAddress))
        ResourceTree{bytes, sections, tree}.Read(image.resources);
    // Resource entries that could not be read were skipped and do not count against this.
    image.valid = true;
    return image;
}

}  // namespace testing_support
