#pragma once
// Copies of the installer with one carried resource damaged, the way a bad
// download or a pulled USB stick leaves it; the resource found through the
// image's own resource directory.
#include <cstdint>
#include <string>
#include <vector>

#include "machine_snapshot.h"
#include "round_trip.h"

namespace resource_damage {

constexpr wchar_t kIconImage[] = L"#3";   // RT_ICON: the images of icon group 128
constexpr wchar_t kIconGroup[] = L"#14";  // RT_GROUP_ICON

enum class Change {
    InvertMiddleByte,  // one byte inverted in the middle
    CutLastByte,       // the resource directory gives one byte less: a truncated resource
    RotateBytes,       // the right size, other bytes: every byte moved one place on
    DataFarOutside,    // the data entry's offset far past the image (0x7FFF0000)
    DataPastImage,     // the data begins inside the image and runs past its end
    SizeWraps,         // offset and size whose 32-bit sum wraps round to a small one
};

// The id of the payload file's resource ("IZK" 5000 + its row).
uint16_t PayloadId(const char* payloadName);

// The image's bytes with the change made to the resource; adds a test
// failure and returns them unchanged when the resource is not there.
std::string Damaged(const std::string& image, const std::wstring& type, uint16_t id, Change change);

// A machine, with an earlier install or none, and damaged copies of the
// installer under test run on it.
class DamagedCopies : public round_trip::MachineRoundTrip {
protected:
    // A copy of the installer, in a folder of the test's own, with the
    // resource (a payload file's when payloadName is given) changed.
    std::wstring WriteCopy(const wchar_t* type, const char* payloadName, uint16_t id, Change change);
    // A copy with a resource put in by the system's resource editor
    // (UpdateResource), as an editing tool adds one: added at a new id, or
    // in an existing one's place.
    std::wstring WriteEditedCopy(const wchar_t* type, uint16_t id, const std::string& bytes);
    // The machine without the test's own folders and the temporary folder.
    testing_support::MachineSnapshot Machine() const;
    // Fails for every difference from `before`.
    void ExpectMachineAsBefore(const testing_support::MachineSnapshot& before) const;
    // The report tool's temporary copies ("Ver...").
    std::vector<std::wstring> ReportToolCopies() const;

private:
    std::string original_;
    int copies_ = 0;
};

}  // namespace resource_damage
