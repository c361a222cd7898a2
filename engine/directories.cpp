#include "engine/directories.h"

#include <windows.h>

#include "base/install_log.h"

namespace {

bool IsDirectory(const std::wstring& path)
{
    DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

}  // namespace

// Creates what is missing at each separator; false at the first directory
// that cannot be created, which is left in failed with its error.
bool DirectoryMaker::CreatePrefixes(const std::wstring& path, wchar_t separator, std::wstring& failed,
                                    unsigned long& error)
{
    for (const std::wstring& prefix : DirectoryPrefixes(path, separator)) {
        if (known_.count(prefix))
            continue;
        // Made first and looked at only when that fails: on a fresh install
        // nearly every prefix is new, and each look costs a round trip.
        // "C:" counts as a directory: it names the drive's current directory.
        if (CreateDirectoryW(prefix.c_str(), nullptr)) {
            made_.insert(prefix);
        } else {
            const DWORD madeError = GetLastError();
            if (!IsDirectory(prefix)) {
                error = madeError;
                failed = prefix;
                return false;
            }
        }
        known_.insert(prefix);
    }
    return true;
}

std::vector<std::wstring> DirectoryPrefixes(const std::wstring& path, wchar_t separator)
{
    std::vector<std::wstring> prefixes;
    for (size_t i = path.find(separator); i != std::wstring::npos; i = path.find(separator, i + 1))
        prefixes.push_back(path.substr(0, i));
    return prefixes;
}

bool CreateParentDirectories(const wchar_t* path)
{
    return DirectoryMaker().CreateParents(path);
}

bool DirectoryMaker::CreateParents(const wchar_t* path)
{
    std::wstring failed;
    unsigned long error = 0;
    if (!CreatePrefixes(path, L'/', failed, error)) {
        LogDirectoryFailure(failed.c_str(), error);
        return false;
    }
    // The second pass fails without a log line.
    return CreatePrefixes(path, L'\\', failed, error);
}
