#pragma once
// Reads what tests check of an executable's headers, from its bytes (the
// image is never loaded, so a PE32 file can be read from a 64-bit test).
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace testing_support {

// One resource of the image: its type ("IZK", or "#3" for a numeric type
// such as RT_ICON), its numeric id, where its bytes lie in the file, and
// where its directory's data entry lies (whose second 32-bit field is the
// size the loader hands out).
struct PeResource {
    std::wstring type;
    uint16_t id = 0;
    size_t offset = 0;
    uint32_t size = 0;
    size_t dataEntry = 0;
};

struct PeImage {
    bool valid = false;
    uint16_t machine = 0;
    uint16_t optionalMagic = 0;  // 0x10b PE32, 0x20b PE32+
    uint16_t subsystem = 0;
    // The oldest Windows the loader accepts the image on (6.1 is Windows 7).
    uint16_t subsystemMajor = 0, subsystemMinor = 0;
    uint32_t fileAlignment = 0;
    std::vector<std::string> importedDlls;  // lower case
    // Per imported library (lower case), the functions taken from it by
    // name; one imported by ordinal appears as "#" and its number.
    std::map<std::string, std::vector<std::string>> importedFunctions;
    std::vector<PeResource> resources;  // the first language of each, resources with numeric ids only

    const PeResource* Resource(const std::wstring& type, uint16_t id) const;
};

PeImage ReadPeImage(const std::string& bytes);

}  // namespace testing_support
