/*
 * Makes damaged or edited copies of the installer and checks what running one did to the machine.
 * Damaged works on the bytes in memory: it finds the resource, then alters either its data or the
 * offset or size in its directory entry, and the file keeps its length. WriteCopy stores the
 * result, while WriteEditedCopy lets Windows rebuild the resources of a copied file. A test takes
 * Machine() before the run and hands it to ExpectMachineAsBefore afterwards.
 */
#include "resource_damage.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <cstring>

#include "base/slot.h"
#include "manifest/install_manifest.h"
#include "support/files.h"
#include "support/installer_run.h"
#include "support/pe_image.h"

namespace resource_damage {

namespace {

constexpr wchar_t kCopies[] = L"C:\\zkdamaged";

// The field at 0x3c gives the place of the PE header; 24 bytes of signature and file header
// follow, then 56 into the optional header. memcpy is used because the fields need not be aligned.
// Nothing is checked here, so the image must have been read as a PE file first.
uint32_t SizeOfImage(const std::string& image)
{
    uint32_t headers = 0, size = 0;
    memcpy(&headers, image.data() + 0x3c, sizeof headers);
    memcpy(&size, image.data() + headers + 24 + 56, sizeof size);  // the same place in PE32 and PE32+
    return size;
}

// Replaces four bytes by four, so offsets found earlier stay valid.
void PutAt(std::string& bytes, size_t at, uint32_t value)
{
    bytes.replace(at, sizeof value, reinterpret_cast<const char*>(&value), sizeof value);
}

}  // namespace

// Row 3 gives 5003. An unknown name records a failure and gives 0.
uint16_t PayloadId(const char* payloadName)
{
    for (int i = 0; i < g_manifest.PayloadCount; ++i)
        if (SlotText(g_manifest.PayloadNames[i]) == payloadName)
            return static_cast<uint16_t>(5000 + i);
    ADD_FAILURE() << "no payload row " << payloadName;
    return 0;
}

std::string Damaged(const std::string& image, const std::wstring& type, uint16_t id, Change change)
{
    std::string bytes = image;
    const testing_support::PeImage pe = testing_support::ReadPeImage(bytes);
    const testing_support::PeResource* r = pe.Resource(type, id);
    // Two bytes are the least that can be rotated into something else or cut without leaving
    // nothing. The last test keeps the changes to the data within the file.
    if (!r || !r->offset || r->size < 2 || r->offset + r->size > bytes.size()) {
        ADD_FAILURE() << "resource " << id << " not found in the installer";
        return bytes;
    }
    switch (change) {
    case Change::InvertMiddleByte:
        bytes[r->offset + r->size / 2] = static_cast<char>(~bytes[r->offset + r->size / 2]);
        break;
    case Change::CutLastByte:
        // The size is the second field of the data entry, the offset the first. The cut byte
        // itself stays in the file.
        PutAt(bytes, r->dataEntry + 4, r->size - 1);
        break;
    case Change::DataFarOutside:
        PutAt(bytes, r->dataEntry, 0x7FFF0000u);
        break;
    case Change::DataPastImage:
        // A resource of 100 bytes then begins 50 before the end of the image and runs 50 past it.
        PutAt(bytes, r->dataEntry, SizeOfImage(bytes) - r->size / 2);
        break;
    case Change::SizeWraps: {
        uint32_t offset = 0;
        memcpy(&offset, bytes.data() + r->dataEntry, sizeof offset);
        // An offset of 0x5000 gets the size 0xFFFFB010; their 32-bit sum is 0x10, which looks well
        // inside the image.
        PutAt(bytes, r->dataEntry + 4, 0u - offset + 0x10);
        break;
    }
    case Change::RotateBytes: {
        const std::string run = bytes.substr(r->offset, r->size);
        // "abcd" becomes "bcda". A run of equal bytes would stay as it was, which the comparison
        // after the switch reports.
        bytes.replace(r->offset, r->size, run.substr(1) + run[0]);
        break;
    }
    }
    EXPECT_NE(bytes, image) << "resource " << id;
    return bytes;
}

std::wstring DamagedCopies::WriteCopy(const wchar_t* type, const char* payloadName, uint16_t id, Change change)
{
    // The installer is read once for each fixture object; later copies start from the same
    // unchanged bytes.
    if (original_.empty()) {
        EXPECT_TRUE(testing_support::ReadFileBytes(testing_support::InstallerPath(), original_));
        CreateDirectoryW(kCopies, nullptr);
    }
    const std::wstring copy = std::wstring(kCopies) + L"\\damaged" + std::to_wstring(++copies_) + L".exe";
    // A payload name takes precedence, and the id is then ignored.
    testing_support::WriteFileBytes(copy, Damaged(original_, type, payloadName ? PayloadId(payloadName) : id, change));
    return copy;
}

std::wstring DamagedCopies::WriteEditedCopy(const wchar_t* type, uint16_t id, const std::string& bytes)
{
    const std::wstring copy = std::wstring(kCopies) + L"\\edited" + std::to_wstring(++copies_) + L".exe";
    CreateDirectoryW(kCopies, nullptr);
    EXPECT_TRUE(CopyFileW(testing_support::InstallerPath().c_str(), copy.c_str(), FALSE));
    // FALSE keeps the resources already there; TRUE would drop them all.
    HANDLE update = BeginUpdateResourceW(copy.c_str(), FALSE);
    EXPECT_NE(update, nullptr);
    // The language is part of a resource's identity. An existing one is replaced only if it is
    // also US English; otherwise the new one is added beside it.
    EXPECT_TRUE(UpdateResourceW(update, type, MAKEINTRESOURCEW(id), MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US),
                                const_cast<char*>(bytes.data()), static_cast<DWORD>(bytes.size())));
    // FALSE writes the update into the file, TRUE would throw it away.
    EXPECT_TRUE(EndUpdateResourceW(update, FALSE));
    return copy;
}

testing_support::MachineSnapshot DamagedCopies::Machine() const
{
    // The first folder also takes the registry's scratch file, so it must be one that can be
    // written to. temp_ is set in SetUp, so this cannot be called before it.
    return testing_support::TakeMachineSnapshot({round_trip::kTools, round_trip::kFixtures, kCopies, L"C:\\zktest", temp_});
}

void DamagedCopies::ExpectMachineAsBefore(const testing_support::MachineSnapshot& before) const
{
    for (const std::wstring& difference : testing_support::SnapshotDifferences(before, Machine()))
        ADD_FAILURE() << "changed: " << std::string(difference.begin(), difference.end());
}

std::vector<std::wstring> DamagedCopies::ReportToolCopies() const
{
    std::vector<std::wstring> copies;
    for (const std::wstring& name : testing_support::ListDirectory(temp_))
        if (name.compare(0, 3, L"Ver") == 0)
            copies.push_back(name);
    return copies;
}

}  // namespace resource_damage
