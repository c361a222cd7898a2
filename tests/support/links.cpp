#include "support/links.h"

#include <windows.h>
#include <winioctl.h>

#include <cstring>
#include <functional>
#include <vector>

#include "support/installer_run.h"
#include "support/wait.h"

namespace testing_support {

namespace {

// The layout of a mount-point (junction) reparse buffer.
struct MountPointReparseBuffer {
    DWORD ReparseTag;
    WORD ReparseDataLength;
    WORD Reserved;
    WORD SubstituteNameOffset;
    WORD SubstituteNameLength;
    WORD PrintNameOffset;
    WORD PrintNameLength;
    WCHAR PathBuffer[1];
};

bool MakeJunction(const std::wstring& link, const std::wstring& target)
{
    if (!CreateDirectoryW(link.c_str(), nullptr))
        return false;
    HANDLE handle = CreateFileW(link.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                                FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        RemoveDirectoryW(link.c_str());
        return false;
    }
    std::wstring substitute = L"\\??\\" + target;
    WORD substituteBytes = static_cast<WORD>(substitute.size() * sizeof(wchar_t));
    WORD printBytes = static_cast<WORD>(target.size() * sizeof(wchar_t));
    std::vector<BYTE> buffer(sizeof(MountPointReparseBuffer) + substituteBytes + printBytes + 2 * sizeof(wchar_t));
    auto* reparse = reinterpret_cast<MountPointReparseBuffer*>(buffer.data());
    reparse->ReparseTag = IO_REPARSE_TAG_MOUNT_POINT;
    reparse->SubstituteNameLength = substituteBytes;
    reparse->PrintNameOffset = static_cast<WORD>(substituteBytes + sizeof(wchar_t));
    reparse->PrintNameLength = printBytes;
    auto* names = reinterpret_cast<BYTE*>(reparse->PathBuffer);
    std::memcpy(names, substitute.c_str(), substituteBytes + sizeof(wchar_t));
    std::memcpy(names + reparse->PrintNameOffset, target.c_str(), printBytes + sizeof(wchar_t));
    reparse->ReparseDataLength = static_cast<WORD>(4 * sizeof(WORD) + reparse->PrintNameOffset + printBytes + sizeof(wchar_t));
    DWORD returned = 0;
    bool made = DeviceIoControl(handle, FSCTL_SET_REPARSE_POINT, reparse,
                                reparse->ReparseDataLength + 8, nullptr, 0, &returned, nullptr);
    CloseHandle(handle);
    if (!made)
        RemoveDirectoryW(link.c_str());
    return made;
}

// The host's name of a Windows path; empty outside Wine. The paths given here
// are ASCII without spaces, so they pass to a host program unquoted.
std::wstring HostPath(const std::wstring& path)
{
    using UnixName = char*(CDECL*)(const wchar_t*);
    auto unixName = reinterpret_cast<UnixName>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "wine_get_unix_file_name")));
    char* name = unixName ? unixName(path.c_str()) : nullptr;
    if (!name)
        return {};
    std::wstring wide;
    for (const char* c = name; *c; ++c)
        wide += static_cast<wchar_t>(static_cast<unsigned char>(*c));  // the test paths are ASCII
    HeapFree(GetProcessHeap(), 0, name);
    return wide;
}

// Wine runs host programs too: the host's ln makes a link, its rm removes one.
// Wine neither waits for a host program nor returns its exit code: this waits
// until the path is a link or not, as asked, and tells whether it came to be.
bool RunHostTool(const std::wstring& tool, const std::wstring& arguments, const std::function<bool()>& done)
{
    RunProcess(L"Z:\\bin\\" + tool, L"/bin/" + tool + L" " + arguments, 10000);
    return WaitUntil(done, 5000);
}

bool Exists(const std::wstring& path)
{
    return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

// Wine shows a link to a folder as a reparse point, and a link to a file as
// the file itself: that one is made once its name exists.
bool MakeHostSymbolicLink(const std::wstring& link, const std::wstring& target, bool toFolder)
{
    std::wstring hostTarget = HostPath(target), hostLink = HostPath(link);
    if (hostTarget.empty() || hostLink.empty())
        return false;
    return RunHostTool(L"ln", L"-sT " + hostTarget + L" " + hostLink,
                       [&] { return toFolder ? IsLink(link) : Exists(link); });
}

}  // namespace

bool RunningUnderWine()
{
    return GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "wine_get_version") != nullptr;
}

bool MakeDirectoryLink(const std::wstring& link, const std::wstring& target)
{
    return MakeJunction(link, target) || (RunningUnderWine() && MakeHostSymbolicLink(link, target, true));
}

bool MakeFileLink(const std::wstring& link, const std::wstring& target)
{
    constexpr DWORD kUnprivileged = 0x2;  // SYMBOLIC_LINK_FLAG_ALLOW_UNPRIVILEGED_CREATE
    if (CreateSymbolicLinkW(link.c_str(), target.c_str(), kUnprivileged) && IsLink(link))
        return true;
    return RunningUnderWine() && MakeHostSymbolicLink(link, target, false);
}

bool RemoveDirectoryLink(const std::wstring& link)
{
    if (RunningUnderWine()) {
        std::wstring hostLink = HostPath(link);
        return !hostLink.empty() && RunHostTool(L"rm", hostLink, [&] { return !Exists(link); });
    }
    return RemoveDirectoryW(link.c_str()) || DeleteFileW(link.c_str());
}

namespace {

// The host's name of the prefix's drive folder for the letter ("X:").
std::wstring HostDriveLink(const std::wstring& drive)
{
    std::wstring cDrive = HostPath(L"C:\\");  // ".../dosdevices/c:/"
    const std::wstring tail = L"c:/";
    if (cDrive.size() < tail.size() || cDrive.compare(cDrive.size() - tail.size(), tail.size(), tail) != 0)
        return {};
    std::wstring letter(1, static_cast<wchar_t>(towlower(drive[0])));
    return cDrive.substr(0, cDrive.size() - tail.size()) + letter + L":";
}

}  // namespace

std::wstring MakeDriveAlias(const std::wstring& target)
{
    const DWORD used = GetLogicalDrives();
    for (wchar_t letter = L'Y'; letter >= L'M'; --letter) {
        const std::wstring drive = std::wstring(1, letter) + L":";
        const std::wstring root = drive + L"\\";
        auto reachable = [&] { return GetFileAttributesW(root.c_str()) != INVALID_FILE_ATTRIBUTES; };
        // Wine's list of drives can lag behind a letter another program
        // (a test fixture) mapped a moment ago: a letter that answers is taken.
        if ((used & (1u << (letter - L'A'))) || reachable())
            continue;
        if (!RunningUnderWine())
            return DefineDosDeviceW(0, drive.c_str(), target.c_str()) && reachable() ? drive : std::wstring();
        const std::wstring hostTarget = HostPath(target), hostLink = HostDriveLink(drive);
        if (hostTarget.empty() || hostLink.empty())
            return {};
        // -T: a name taken since is refused, never followed into another drive.
        return RunHostTool(L"ln", L"-sT " + hostTarget + L" " + hostLink, reachable) ? drive : std::wstring();
    }
    return {};
}

bool RemoveDriveAlias(const std::wstring& drive)
{
    const std::wstring root = drive + L"\\";
    auto gone = [&] { return GetFileAttributesW(root.c_str()) == INVALID_FILE_ATTRIBUTES; };
    if (!RunningUnderWine())
        return DefineDosDeviceW(DDD_REMOVE_DEFINITION, drive.c_str(), nullptr) && gone();
    const std::wstring hostLink = HostDriveLink(drive);
    return !hostLink.empty() && RunHostTool(L"rm", hostLink, gone);
}

bool IsLink(const std::wstring& path)
{
    DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT);
}

}  // namespace testing_support
