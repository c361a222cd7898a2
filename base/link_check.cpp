#include "base/link_check.h"

#include <windows.h>

#include <vector>

#include "base/folder_identity.h"
#include "base/path_form.h"
#include "base/same_name.h"
#include "base/scoped_handle.h"

namespace {

bool HasLinkAttribute(DWORD attributes)
{
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT);
}

// Where opening the path leads, without a trailing separator (a root too),
// so that names join it with one '\\'.
std::wstring FinalPath(const std::wstring& path)
{
    return WithoutTrailingSeparators(FinalPathOf(path));
}

// Whether opening root\\walked reaches the place its names say, given where
// the root itself leads.
bool LeadsWhereItsNamesSay(const std::wstring& rootFinal, const std::wstring& root, const std::wstring& walked)
{
    std::wstring final = FinalPath(WithoutTrailingSeparators(root) + L"\\" + walked);
    return !rootFinal.empty() && !final.empty() && SameName(final, rootFinal + L"\\" + walked);
}

}  // namespace

bool LinkBelow(const std::wstring& root, const std::wstring& relative)
{
    return LinkGuard(root).LinkBelow(relative);
}

LinkGuard::LinkGuard(const std::wstring& root) : root_(WithoutTrailingSeparators(root)) {}

const std::wstring& LinkGuard::RootFinal()
{
    if (!rootLookedUp_) {
        rootFinal_ = FinalPath(root_);
        rootLookedUp_ = true;
    }
    return rootFinal_;
}

bool LinkGuard::LinkBelow(const std::wstring& relative)
{
    const std::wstring base = root_ + L"\\";
    std::wstring walked;                      // the existing part of relative, '\\' separated
    std::vector<std::wstring> foldersWalked;  // the folders of walked not checked before
    bool walkedChecked = true;                // every name of walked is a folder checked before
    size_t start = 0;
    while (start < relative.size()) {
        size_t end = relative.find_first_of(L"\\/", start);
        if (end == std::wstring::npos)
            end = relative.size();
        std::wstring next = walked + (walked.empty() ? L"" : L"\\") + relative.substr(start, end - start);
        start = end + 1;
        if (walkedChecked && checkedFolders_.count(next)) {
            walked = next;
            continue;
        }
        DWORD attributes = GetFileAttributesW((base + next).c_str());
        if (attributes == INVALID_FILE_ATTRIBUTES)
            break;  // missing: nothing further down exists either
        if (HasLinkAttribute(attributes))
            return true;
        walked = next;
        walkedChecked = false;
        if (attributes & FILE_ATTRIBUTE_DIRECTORY)
            foldersWalked.push_back(walked);
    }
    if (walkedChecked)
        return false;
    if (!LeadsWhereItsNamesSay(RootFinal(), root_, walked))
        return true;
    // Every folder on the way now known to lead where its names say.
    checkedFolders_.insert(foldersWalked.begin(), foldersWalked.end());
    return false;
}

void LinkGuard::TrustMade(const std::wstring& relative)
{
    std::wstring folder = WithoutTrailingSeparators(relative);
    for (wchar_t& c : folder)
        c = c == L'/' ? L'\\' : c;
    if (!folder.empty())
        checkedFolders_.insert(folder);
}

bool IsLinkItself(const std::wstring& path)
{
    DWORD attributes = GetFileAttributesW(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return false;
    if (HasLinkAttribute(attributes))
        return true;
    std::wstring plain = WithoutTrailingSeparators(path);
    size_t last = plain.find_last_of(L"\\/");
    if (last == std::wstring::npos)
        return false;  // no folder to compare with: a name in the current directory
    std::wstring folder = plain.substr(0, last);
    return !LeadsWhereItsNamesSay(FinalPath(folder), folder, plain.substr(last + 1));
}

HANDLE CreateReplacingFile(const wchar_t* path, DWORD share)
{
    HANDLE file = CreateFileW(path, GENERIC_WRITE, share, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file != INVALID_HANDLE_VALUE || GetLastError() != ERROR_FILE_EXISTS)
        return file;
    // Something has the name: a dangling link (it exists, yet no attributes
    // can be read through it) or a link is left alone.
    if (GetFileAttributesW(path) == INVALID_FILE_ATTRIBUTES || IsLinkItself(path)) {
        SetLastError(ERROR_CANT_ACCESS_FILE);
        return INVALID_HANDLE_VALUE;
    }
    return CreateFileW(path, GENERIC_WRITE, share, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
}
