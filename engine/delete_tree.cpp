#include "engine/delete_tree.h"

#include <windows.h>

#include <string>

#include "base/link_check.h"
#include "base/same_name.h"
#include "base/scoped_handle.h"

namespace {

bool IsLink(DWORD attributes)
{
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT);
}

std::wstring WithoutTrailingSeparators(std::wstring path)
{
    while (path.size() > 1 && (path.back() == L'/' || path.back() == L'\\'))
        path.pop_back();
    return path;
}

// Deletes the link itself. It is opened as the link, and deleted through that
// same handle only when the handle really is the link: where the platform
// cannot open a link as itself (Wine resolves it to its target), the link
// stays rather than risk the target.
void RemoveLink(const std::wstring& path)
{
    ScopedHandle link(CreateFileW(path.c_str(), DELETE | FILE_READ_ATTRIBUTES,
                                  FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                  FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
    FILE_ATTRIBUTE_TAG_INFO tag = {};
    if (!link.valid() || !GetFileInformationByHandleEx(link.get(), FileAttributeTagInfo, &tag, sizeof tag) ||
        !(tag.FileAttributes & FILE_ATTRIBUTE_REPARSE_POINT))
        return;
    FILE_DISPOSITION_INFO remove = {TRUE};
    SetFileInformationByHandle(link.get(), FileDispositionInfo, &remove, sizeof remove);  // a failure leaves the link
}

void RemoveContents(const std::wstring& directory, const wchar_t* kept)
{
    std::wstring base = directory + L"/";
    WIN32_FIND_DATAW entry;
    ScopedFind listing(FindFirstFileW((base + L"*.*").c_str(), &entry));
    if (!listing.valid())
        return;  // nothing to visit; removing the directory is still tried
    do {
        std::wstring name = entry.cFileName;
        if (name == L"." || name == L".." || (kept[0] && SameName(name, kept)))
            continue;
        std::wstring path = base + name;
        if (IsLink(entry.dwFileAttributes))
            RemoveLink(path);
        else if (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
            DeleteTree(path.c_str());
        else if (IsLinkItself(path))
            continue;  // a link shown as a plain file (Wine): deleting it would delete its target
        else
            DeleteFileW(path.c_str());  // in use or denied: the file stays
    } while (FindNextFileW(listing.get(), &entry));
}

class KeptCurrentDirectory {
public:
    KeptCurrentDirectory() : length_(GetCurrentDirectoryW(MAX_PATH, saved_)) {}
    ~KeptCurrentDirectory()
    {
        // Gone when it lay inside the removed tree: the current directory then stays "C:".
        if (length_ > 0 && length_ < MAX_PATH)
            SetCurrentDirectoryW(saved_);
    }
    KeptCurrentDirectory(const KeptCurrentDirectory&) = delete;
    KeptCurrentDirectory& operator=(const KeptCurrentDirectory&) = delete;

private:
    wchar_t saved_[MAX_PATH];
    DWORD length_;
};

}  // namespace

void DeleteTree(const wchar_t* directory, const wchar_t* kept)
{
    std::wstring path = WithoutTrailingSeparators(directory);
    if (IsLink(GetFileAttributesW(path.c_str()))) {
        RemoveLink(path);
        return;
    }
    RemoveContents(directory, kept);
    // A directory that is some program's current directory cannot be removed,
    // this installer's own included; a relative install directory still has
    // to mean the same place afterwards.
    KeptCurrentDirectory keptCurrent;
    SetCurrentDirectoryW(L"C:");
    RemoveDirectoryW(directory);  // fails while something below it stayed
}
