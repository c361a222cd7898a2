/*
 * Makes copies of the installer with one resource altered, and checks that the machine is
 * unchanged after they ran. The original is read once and kept; each copy is altered in memory, at
 * the offsets the image reader gives, and written under a new number. A test takes a snapshot
 * before the run and hands it to the comparison afterwards. The temporary folder comes from the
 * base fixture's SetUp, which must have run before.
 */
#include "resource_damage.h"

#include <gtest/gtest.h>

#include "base/slot.h"
#include "manifest/install_manifest.h"
#include "support/files.h"
#include "support/installer_run.h"
#include "support/pe_image.h"

namespace resource_damage {

namespace {

constexpr wchar_t kCopies[] = L"C:\\zkdamaged";

}  // namespace

// The row with index 2 has id 5002. An unknown name adds a test failure and gives 0, and of two
// equal names the first row counts.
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
    // Two bytes are the least that works: a single one would stay the same when rotated, and
    // cutting it would leave an empty resource.
    if (!r || !r->offset || r->size < 2 || r->offset + r->size > bytes.size()) {
        ADD_FAILURE() << "resource " << id << " not found in the installer";
        return bytes;
    }
    switch (change) {
    case Change::InvertMiddleByte:
        bytes[r->offset + r->size / 2] = static_cast<char>(~bytes[r->offset + r->size / 2]);
        break;
    case Change::CutLastByte: {
        // The size is the second 32-bit field of a resource data entry, behind the data's address,
        // hence the 4. The last byte itself stays in the file and merely stops belonging to the
        // resource.
        const uint32_t shorter = r->size - 1;
        bytes.replace(r->dataEntry + 4, sizeof shorter, reinterpret_cast<const char*>(&shorter), sizeof shorter);
        break;
    }
    case Change::RotateBytes: {
        // "abcd" becomes "bcda", with the size as it was.
        const std::string run = bytes.substr(r->offset, r->size);
        bytes.replace(r->offset, r->size, run.substr(1) + run[0]);
        break;
    }
    }
    // Catches a change without effect, such as rotating a run of equal bytes.
    EXPECT_NE(bytes, image) << "resource " << id;
    return bytes;
}

std::wstring DamagedCopies::WriteCopy(const wchar_t* type, const char* payloadName, uint16_t id, Change change)
{
    if (original_.empty()) {
        EXPECT_TRUE(testing_support::ReadFileBytes(testing_support::InstallerPath(), original_));
        CreateDirectoryW(kCopies, nullptr);
    }
    // A new number for each copy, from damaged1.exe on, keeps earlier copies of the same test
    // intact. The id is ignored when a payload name is given.
    const std::wstring copy = std::wstring(kCopies) + L"\\damaged" + std::to_wstring(++copies_) + L".exe";
    testing_support::WriteFileBytes(copy, Damaged(original_, type, payloadName ? PayloadId(payloadName) : id, change));
    return copy;
}

testing_support::MachineSnapshot DamagedCopies::Machine() const
{
    return testing_support::TakeMachineSnapshot({round_trip::kTools, round_trip::kFixtures, kCopies, L"C:\\zktest", temp_});
}

void DamagedCopies::ExpectMachineAsBefore(const testing_support::MachineSnapshot& before) const
{
    // ADD_FAILURE does not stop the loop, so one run lists every difference.
    for (const std::wstring& difference : testing_support::SnapshotDifferences(before, Machine()))
        ADD_FAILURE() << "changed: " << std::string(difference.begin(), difference.end());
}

// Looks directly in the temporary folder and gives bare names, matching "Ver" with its case.
std::vector<std::wstring> DamagedCopies::ReportToolCopies() const
{
    std::vector<std::wstring> copies;
    for (const std::wstring& name : testing_support::ListDirectory(temp_))
        if (name.compare(0, 3, L"Ver") == 0)
            copies.push_back(name);
    return copies;
}

}  // namespace resource_damage
