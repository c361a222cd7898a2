#include "pages/path_rules.h"

#include <cstring>

#include "base/cp936.h"
#include "base/slot.h"
#include "pages/page_texts.h"
#include "product/product_names.h"

namespace {

bool IsLeadByte(unsigned char byte)
{
    return byte >= 0x81 && byte <= 0xFE;
}

}  // namespace

bool IllegalPathCharacters(const std::string& path)
{
    static const char kForbidden[] = "/:*?\"<>|";
    size_t character = 0;
    for (size_t i = 0; i < path.size(); ++character) {
        unsigned char byte = static_cast<unsigned char>(path[i]);
        if (IsLeadByte(byte) && i + 1 < path.size()) {
            i += 2;
            continue;
        }
        // The test for a zero byte is needed because strchr also finds the terminating zero of its
        // list.
        if (character >= 3 && byte && std::strchr(kForbidden, byte))
            return true;
        ++i;
    }
    return false;
}

void TrimTrailingBackslashForButton(std::string& dir)
{
    if (dir.empty() || dir.back() != '\\')
        return;
    if (dir.size() == 1) {
        dir.pop_back();
        return;
    }
    unsigned char before = static_cast<unsigned char>(dir[dir.size() - 2]);
    if (before >= 1 && before <= 127)
        dir.pop_back();
}

void TrimTrailingBackslashForEnter(std::string& dir)
{
    if (dir.size() >= 5 && dir.back() == '\\' && !IsCp936SecondByte(dir, dir.size() - 1))
        dir.pop_back();
}

bool StartsWithDriveAndBackslash(const std::string& dir)
{
    return dir.size() >= 3 && dir[1] == ':' && dir[2] == '\\';
}

std::optional<std::string> PickedInstallDir(const std::string& folder, const char* subdirName)
{
    std::string dir = folder;
    if (dir.empty() || dir.back() != '\\')
        dir += '\\';
    dir += (subdirName && *subdirName) ? subdirName : ZK_FALLBACK_FOLDER_NAME;
    if (dir.size() > kMaxSlotText)
        return std::nullopt;
    return dir;
}

bool LeftToThePagesCharacterCheck(InstallDirRefusal refusal, const std::string& dir)
{
    return refusal == InstallDirRefusal::ForbiddenChar && IllegalPathCharacters(dir);
}

const wchar_t* DirectoryRefusalText(InstallDirRefusal refusal, const wchar_t* pathMissing)
{
    switch (refusal) {
    case InstallDirRefusal::None:
        return nullptr;
    case InstallDirRefusal::DriveRoot:
    case InstallDirRefusal::Share:
    case InstallDirRefusal::SystemFolder:
    case InstallDirRefusal::DotComponent:
    case InstallDirRefusal::NoRoomForEntries:
        return pages::kFolderRefused;
    case InstallDirRefusal::Quote:
    case InstallDirRefusal::TooLong:
    case InstallDirRefusal::Empty:
    case InstallDirRefusal::VanishedComponent:
    case InstallDirRefusal::NotAbsolute:
    case InstallDirRefusal::Switch:
    case InstallDirRefusal::DeviceForm:
    case InstallDirRefusal::ForbiddenChar:
    case InstallDirRefusal::Stream:
    case InstallDirRefusal::ReservedName:
    case InstallDirRefusal::NotAFolder:  // the folder cannot be made
        break;
    }
    return pathMissing;
}
