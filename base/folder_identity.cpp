#include "base/folder_identity.h"

#include <vector>

#include "base/path_form.h"
#include "base/scoped_handle.h"

namespace {

// Opened for its attributes only, every link on the way followed; the
// backup-semantics flag lets a folder be opened at all.
HANDLE OpenForIdentity(const std::wstring& path)
{
    return CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                       nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
}

// The attributes alone: GetFileInformationByHandle also reads the volume's
// serial number, which under Wine 8 costs some 0.3 ms a call against a
// microsecond for these, and a directory check asks it of some thirty folders.
bool IsFolderHandle(HANDLE handle)
{
    FILE_BASIC_INFO info;
    return GetFileInformationByHandleEx(handle, FileBasicInfo, &info, sizeof info) &&
           (info.FileAttributes & FILE_ATTRIBUTE_DIRECTORY);
}

// Without a trailing separator, but a drive root keeps its "X:\\" ("X:"
// alone would be the drive's current folder) and a lone separator stays.
std::wstring FolderForm(const std::wstring& path)
{
    std::wstring form = WithoutTrailingSeparators(path);
    if (form.empty() && !path.empty())
        return path.substr(0, 1);
    if (form.size() == 2 && form[1] == L':')
        form += L'\\';
    return form;
}

}  // namespace

std::optional<FolderIdentity> IdentityOfHandle(HANDLE handle)
{
    BY_HANDLE_FILE_INFORMATION info;
    if (!GetFileInformationByHandle(handle, &info))
        return std::nullopt;
    return FolderIdentity{info.dwVolumeSerialNumber,
                          (static_cast<unsigned long long>(info.nFileIndexHigh) << 32) | info.nFileIndexLow};
}

std::optional<FolderIdentity> FolderIdentityOf(const std::wstring& path)
{
    if (path.empty())
        return std::nullopt;  // CreateFileW would take "" as nothing, but keep it explicit
    ScopedHandle handle(OpenForIdentity(path));
    if (!handle.valid() || !IsFolderHandle(handle.get()))
        return std::nullopt;
    return IdentityOfHandle(handle.get());
}

bool IsSameFolder(const std::wstring& a, const std::wstring& b)
{
    const std::optional<FolderIdentity> first = FolderIdentityOf(a);
    return first && first == FolderIdentityOf(b);
}

// GetFinalPathNameByHandleW names the volume by a drive letter that leads to
// it, whichever letter or name the handle was opened by. Windows gives the
// volume's own mount letter (never a subst letter, never a short name).
// Wine maps the folder's real location back to the drive whose root lies
// deepest above it (the lowest letter among equals), again whatever the
// spelling: with Y: a second letter onto drive C, "Y:\windows" and
// "C:\WINDOWS" both come out "C:\windows", and C:\PROG~FBU as
// "C:\Program Files". A letter made onto a folder below a drive's root (as
// subst does) is that folder's name under Wine for every spelling, so one
// folder still has one text, only not always a C: one. Texts to compare with
// are therefore taken through this function too, never as written.
std::wstring FinalPathOfHandle(HANDLE handle)
{
    std::vector<wchar_t> buffer(MAX_PATH);
    DWORD n = GetFinalPathNameByHandleW(handle, buffer.data(), static_cast<DWORD>(buffer.size()), VOLUME_NAME_DOS);
    if (n >= buffer.size()) {
        buffer.resize(n + 1);
        n = GetFinalPathNameByHandleW(handle, buffer.data(), static_cast<DWORD>(buffer.size()), VOLUME_NAME_DOS);
    }
    if (n == 0 || n >= buffer.size())
        return {};
    std::wstring final(buffer.data(), n);
    if (final.compare(0, 8, L"\\\\?\\UNC\\") == 0)
        final = L"\\\\" + final.substr(8);
    else if (final.compare(0, 4, L"\\\\?\\") == 0)
        final = final.substr(4);
    return FolderForm(final);
}

std::wstring FinalFolderPath(const std::wstring& path)
{
    if (path.empty())
        return {};
    ScopedHandle handle(OpenForIdentity(path));
    if (!handle.valid() || !IsFolderHandle(handle.get()))
        return {};
    return FinalPathOfHandle(handle.get());
}

std::wstring FinalPathOf(const std::wstring& path)
{
    if (path.empty())
        return {};
    ScopedHandle handle(OpenForIdentity(path));
    return handle.valid() ? FinalPathOfHandle(handle.get()) : std::wstring();
}

namespace {

struct ExistingPart {
    size_t end = 0;  // the part is the path's first `end` characters; 0: none exists
    DWORD attributes = INVALID_FILE_ATTRIBUTES;
};

// The longest leading part of the path that exists, each part ending before
// a separator. One made only of separators ("\") would be the current
// drive's root: never taken.
ExistingPart LongestExistingPart(const std::wstring& written)
{
    size_t end = written.size();
    while (end > 0) {
        const std::wstring leading = FolderForm(written.substr(0, end));
        const bool onlySeparators = leading.find_first_not_of(L"\\/") == std::wstring::npos;
        const DWORD attributes = onlySeparators ? INVALID_FILE_ATTRIBUTES : GetFileAttributesW(leading.c_str());
        if (attributes != INVALID_FILE_ATTRIBUTES)
            return {end, attributes};
        const size_t separator = written.find_last_of(L"\\/", end - 1);
        if (separator == std::wstring::npos)
            break;
        end = separator;
    }
    return {};
}

}  // namespace

std::wstring ResolvedPath(const std::wstring& path)
{
    const std::wstring written = FolderForm(path);
    const ExistingPart part = LongestExistingPart(written);
    if (part.end == 0 || !(part.attributes & FILE_ATTRIBUTE_DIRECTORY))
        return {};  // nothing of it exists, or a file is where a folder is needed: nothing can be made below it
    const std::wstring final = FinalFolderPath(FolderForm(written.substr(0, part.end)));
    if (final.empty())
        return {};
    const size_t restStart = written.find_first_not_of(L"\\/", part.end);
    if (restStart == std::wstring::npos)
        return final;
    return final + (IsPathSeparator(final.back()) ? L"" : L"\\") + written.substr(restStart);
}

std::wstring FileOnTheWay(const std::wstring& path)
{
    const std::wstring written = FolderForm(path);
    const ExistingPart part = LongestExistingPart(written);
    if (part.end == 0 || (part.attributes & FILE_ATTRIBUTE_DIRECTORY))
        return {};
    return FolderForm(written.substr(0, part.end));
}
