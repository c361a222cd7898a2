#include "engine/private_temp_folder.h"

#include <sddl.h>

#include <cwchar>

#include "base/scoped_memory.h"

const char kPrivateFolderSecurity[] = "D:P(A;OICI;FA;;;SY)(A;OICI;FA;;;BA)";

namespace {

constexpr unsigned kFolderAttempts = 100;

// UTF-16 from the system to the start: in the system's ANSI code page the
// path would be another code page than 936 on most machines, and a user name
// outside it could not be written at all.
std::wstring TempDirectory()
{
    wchar_t path[MAX_PATH + 1];
    DWORD n = GetTempPathW(MAX_PATH + 1, path);
    return n > 0 && n <= MAX_PATH ? std::wstring(path, n) : std::wstring();
}

}  // namespace

std::wstring PrivateFolderName(const std::wstring& tempDirectory, const wchar_t* prefix, unsigned number)
{
    wchar_t name[24];
    std::swprintf(name, 24, L"%.8ls%X", prefix, number);
    return tempDirectory + name;
}

std::wstring CreatePrivateTempFolder(const wchar_t* prefix)
{
    std::wstring tempDirectory = TempDirectory();
    if (tempDirectory.empty())
        return {};
    PSECURITY_DESCRIPTOR raw = nullptr;
    if (!ConvertStringSecurityDescriptorToSecurityDescriptorA(kPrivateFolderSecurity, SDDL_REVISION_1, &raw, nullptr))
        return {};
    LocalMemory descriptor(raw);
    SECURITY_ATTRIBUTES security = {sizeof security, descriptor.get(), FALSE};

    unsigned number = GetTickCount() ^ (GetCurrentProcessId() << 16);
    for (unsigned attempt = 0; attempt < kFolderAttempts; ++attempt, ++number) {
        std::wstring path = PrivateFolderName(tempDirectory, prefix, number);
        if (CreateDirectoryW(path.c_str(), &security))
            return path;
        // A name that is taken, by anybody, is never used: only a folder made here is fresh.
        if (GetLastError() != ERROR_ALREADY_EXISTS)
            return {};
    }
    return {};
}

HANDLE HoldFolder(const std::wstring& path)
{
    return CreateFileW(path.c_str(), FILE_LIST_DIRECTORY, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                       FILE_FLAG_BACKUP_SEMANTICS, nullptr);
}

bool DeleteAtNextStart(const std::wstring& path)
{
    return MoveFileExW(path.c_str(), nullptr, MOVEFILE_DELAY_UNTIL_REBOOT) != 0;
}
