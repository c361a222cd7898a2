#pragma once
// Copies of the installer with one carried resource damaged, the way a bad
// download or a pulled USB stick leaves it; the resource found through the
// image's own resource directory.
#include <cstdint>
#include <string>

namespace resource_damage {

constexpr wchar_t kIconImage[] = L"#3";   // RT_ICON: the images of icon group 128
constexpr wchar_t kIconGroup[] = L"#14";  // RT_GROUP_ICON

enum class Change {
    InvertMiddleByte,  // one byte inverted in the middle
    CutLastByte,       // the resource directory gives one byte less: a truncated resource
    RotateBytes,       // the right size, other bytes: every byte moved one place on
};

// The id of the payload file's resource ("IZK" 5000 + its row).
uint16_t PayloadId(const char* payloadName);

// The image's bytes with the change made to the resource; adds a test
// failure and returns them unchanged when the resource is not there.
std::string Damaged(const std::string& image, const std::wstring& type, uint16_t id, Change change);

}  // namespace resource_damage
