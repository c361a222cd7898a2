#include "engine/private_temp_folder.h"

#include <sddl.h>

#include <cwchar>
#include <vector>

#include "base/folder_identity.h"
#include "base/same_name.h"
#include "base/scoped_memory.h"

const char kPrivateFolderSecurity[] = "D:P(A;OICI;FA;;;SY)(A;OICI;FA;;;BA)";

namespace {

constexpr unsigned kFolderAttempts = 100;

}  // namespace

ScopedHandle HoldMadeFolder(const std::wstring& path, const std::wstring& expectedFinal)
{
    // No delete sharing: held, the folder cannot be renamed or removed.
    ScopedHandle folder(CreateFileW(path.c_str(), READ_CONTROL | FILE_READ_ATTRIBUTES | FILE_LIST_DIRECTORY,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                    FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
    BY_HANDLE_FILE_INFORMATION info;
    if (!folder.valid() || !GetFileInformationByHandle(folder.get(), &info))
        return ScopedHandle();
    if (!(info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) || (info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT))
        return ScopedHandle();
    // Opened through a link swapped in on the way, it would be elsewhere.
    if (expectedFinal.empty() || !SameName(FinalPathOfHandle(folder.get()), expectedFinal))
        return ScopedHandle();
    return folder;
}

// UTF-16 from the system to the start: in the system's ANSI code page the
// path would be another code page than 936 on most machines, and a user name
// outside it could not be written at all.
std::wstring TempDirectory()
{
    wchar_t path[MAX_PATH + 1];
    DWORD n = GetTempPathW(MAX_PATH + 1, path);
    return n > 0 && n <= MAX_PATH ? std::wstring(path, n) : std::wstring();
}

std::wstring PrivateFolderName(const std::wstring& tempDirectory, const wchar_t* prefix, unsigned number)
{
    wchar_t name[24];
    std::swprintf(name, 24, L"%.8ls%X", prefix, number);
    return tempDirectory + name;
}

bool IsPrivateFolderName(const std::wstring& folder, const std::wstring& tempDirectory, const wchar_t* prefix)
{
    const std::wstring start = tempDirectory + std::wstring(prefix).substr(0, 8);
    if (tempDirectory.empty() || folder.size() <= start.size() || folder.size() > start.size() + 8 ||
        !SameName(folder.substr(0, start.size()), start))
        return false;
    return folder.find_first_not_of(L"0123456789ABCDEFabcdef", start.size()) == std::wstring::npos;
}

namespace {

// A folder made under a fresh name with the private access list, held; the
// path stays empty when none could be made and held.
ScopedHandle MakeAndHold(const wchar_t* prefix, std::wstring& path)
{
    const std::wstring tempDirectory = TempDirectory();
    // Where the temporary directory leads, taken before anything is made in it.
    const std::wstring tempFinal = FinalFolderPath(tempDirectory);
    if (tempDirectory.empty() || tempFinal.empty())
        return ScopedHandle();
    PSECURITY_DESCRIPTOR raw = nullptr;
    if (!ConvertStringSecurityDescriptorToSecurityDescriptorA(kPrivateFolderSecurity, SDDL_REVISION_1, &raw, nullptr))
        return ScopedHandle();
    LocalMemory descriptor(raw);
    SECURITY_ATTRIBUTES security = {sizeof security, descriptor.get(), FALSE};

    unsigned number = GetTickCount() ^ (GetCurrentProcessId() << 16);
    for (unsigned attempt = 0; attempt < kFolderAttempts; ++attempt, ++number) {
        const std::wstring candidate = PrivateFolderName(tempDirectory, prefix, number);
        if (CreateDirectoryW(candidate.c_str(), &security)) {
            const std::wstring name = candidate.substr(tempDirectory.size());
            ScopedHandle held = HoldMadeFolder(candidate, tempFinal + (tempFinal.back() == L'\\' ? L"" : L"\\") + name);
            if (held.valid())
                path = candidate;
            // A folder swapped in under our hands is not ours to remove; ours, if it is still there, is empty.
            return held;
        }
        // A name that is taken, by anybody, is never used: only a folder made here is fresh.
        if (GetLastError() != ERROR_ALREADY_EXISTS)
            return ScopedHandle();
    }
    return ScopedHandle();
}

}  // namespace

PrivateTempFolder::PrivateTempFolder(const wchar_t* prefix) : held_(MakeAndHold(prefix, path_)) {}

bool DeleteAtNextStart(const std::wstring& path)
{
    return MoveFileExW(path.c_str(), nullptr, MOVEFILE_DELAY_UNTIL_REBOOT) != 0;
}
