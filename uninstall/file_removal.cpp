/*
 * Deletes an install's files and then its folders, and records in the ledger what became of each.
 * RemoveInstalledFiles first finds the folders that have become links, then hands the files to
 * RemoveFileOrSchedule and the folders, deepest first, to RemoveFolderIfEmpty. The ledger is also
 * read back: a folder that will not go is judged by which of its entries are already scheduled or
 * left. Files must therefore come before folders, with the same ledger.
 */
#include "uninstall/file_removal.h"

#include <algorithm>

#include "base/scoped_handle.h"
#include "engine/delete_tree.h"
#include "uninstall/removal_plan.h"

namespace {

bool IsGone(DWORD error)
{
    // A missing parent folder gives ERROR_PATH_NOT_FOUND, and then the item is gone as well.
    return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
}

// Deletes the file; false with the error when it stays.
bool DeleteOneFile(const std::wstring& path, DWORD& error)
{
    DWORD attributes = GetFileAttributesW(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        error = GetLastError();
        return false;
    }
    // DeleteFileW refuses a read-only file, so the attribute is cleared first.
    if (attributes & FILE_ATTRIBUTE_READONLY)
        SetFileAttributesW(path.c_str(), attributes & ~FILE_ATTRIBUTE_READONLY);  // a failure shows in the delete
    if (DeleteFileW(path.c_str()))
        return true;
    error = GetLastError();
    return false;
}

// The error passed in is that of the failed deletion, and it is what the ledger reports, not the
// error of MoveFileExW.
void ScheduleOrFail(const std::wstring& path, DWORD error, RemovalLedger& ledger)
{
    if (MoveFileExW(path.c_str(), nullptr, MOVEFILE_DELAY_UNTIL_REBOOT))
        ledger.Scheduled(path);
    else
        ledger.Failed(L"remove", path, error);  // neither deleted nor marked for the restart
}

// A folder that cannot be listed gives an empty list, just as an empty folder does.
std::vector<std::wstring> FolderEntries(const std::wstring& folder)
{
    std::vector<std::wstring> names;
    WIN32_FIND_DATAW entry;
    ScopedFind listing(FindFirstFileW((folder + L"\\*").c_str(), &entry));
    if (!listing.valid())
        return names;
    do {
        std::wstring name = entry.cFileName;
        if (name != L"." && name != L"..")
            names.push_back(name);
    } while (FindNextFileW(listing.get(), &entry));
    return names;
}

// Strictly below only: with "a" in folders, "a\\b.txt" is inside but "a" is not, so a link itself
// still reaches RemoveFolderIfEmpty.
bool InsideAny(const std::wstring& relative, const std::vector<std::wstring>& folders)
{
    for (const std::wstring& parent : ParentFolders(relative))
        if (std::find(folders.begin(), folders.end(), parent) != folders.end())
            return true;
    return false;
}

}  // namespace

bool IsLinkPath(const std::wstring& path)
{
    DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT);
}

void RemoveFileOrSchedule(const std::wstring& path, RemovalLedger& ledger)
{
    DWORD attributes = GetFileAttributesW(path.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) &&
        !(attributes & FILE_ATTRIBUTE_REPARSE_POINT)) {
        ledger.Left(path, L"a folder where the install put a file");
        return;
    }
    DWORD error = 0;
    if (DeleteOneFile(path, error)) {
        ledger.Removed(path);
        return;
    }
    if (!IsGone(error))
        ScheduleOrFail(path, error, ledger);
}

void RemoveFolderIfEmpty(const std::wstring& path, RemovalLedger& ledger)
{
    // This must come before the listing further down, which would otherwise show the entries of
    // the link's target.
    if (IsLinkPath(path)) {
        DeleteTree(path.c_str());  // the link alone; where it points stays
        if (GetFileAttributesW(path.c_str()) == INVALID_FILE_ATTRIBUTES)
            ledger.Removed(path);
        else
            ledger.Left(path, L"a link, not followed");
        return;
    }
    DWORD attributes = GetFileAttributesW(path.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY)) {
        ledger.Left(path, L"a file where the install put a folder");  // the user's, whatever its name
        return;
    }
    if (RemoveDirectoryW(path.c_str())) {
        ledger.Removed(path);
        return;
    }
    // Read at once, since the calls in FolderEntries can overwrite the last error.
    DWORD error = GetLastError();
    if (IsGone(error))
        return;
    // This stays true for an empty listing too, so an empty folder that is merely in use is marked
    // for the restart.
    bool onlyScheduled = true;
    for (const std::wstring& name : FolderEntries(path)) {
        // Joined the same way as in RemoveInstalledFiles, because the ledger finds items by their
        // path text.
        std::wstring entry = path + L"\\" + name;
        if (ledger.IsScheduled(entry))
            continue;
        onlyScheduled = false;
        // A subfolder tried earlier and left is already in the ledger, so its parent does not name
        // it twice.
        if (!ledger.IsLeft(entry))
            ledger.Left(entry, L"not installed");
    }
    if (onlyScheduled)
        ScheduleOrFail(path, error, ledger);  // deletions at restart run in the order asked: its files go first
    else
        ledger.Left(path, L"not empty");
}

void RemoveInstalledFiles(const std::wstring& dir, const std::vector<std::wstring>& files,
                          const std::vector<std::wstring>& kept, RemovalLedger& ledger)
{
    const std::vector<std::wstring> folders = InstalledFolders(files);
    // Shallowest first: below a link nothing is looked at, not even whether more links follow.
    std::vector<std::wstring> links;
    for (auto folder = folders.rbegin(); folder != folders.rend(); ++folder)
        if (!InsideAny(*folder, links) && IsLinkPath(dir + L"\\" + *folder))
            links.push_back(*folder);

    // A path below a link would reach into the link's target, so such files are skipped.
    for (const std::wstring& file : files)
        if (std::find(kept.begin(), kept.end(), file) == kept.end() && !InsideAny(file, links))
            RemoveFileOrSchedule(dir + L"\\" + file, ledger);
    for (const std::wstring& folder : folders)
        if (!InsideAny(folder, links))
            RemoveFolderIfEmpty(dir + L"\\" + folder, ledger);
}
