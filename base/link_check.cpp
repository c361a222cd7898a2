#include "base/link_check.h"

#include <windows.h>

#include <vector>

#include "base/scoped_handle.h"

namespace {

bool HasLinkAttribute(DWORD attributes)
{
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT);
}

std::wstring WithoutTrailingSeparators(std::wstring path)
{
    while (!path.empty() && (path.back() == L'\\' || path.back() == L'/'))
        path.pop_back();
    return path;
}

// Where opening the path leads, every link resolved, in plain drive or share
// form without a trailing separator; empty when it cannot be opened.
std::wstring FinalPath(const std::wstring& path)
{
    ScopedHandle handle(CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                    FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    if (!handle.valid())
        return {};
    std::vector<wchar_t> buffer(MAX_PATH);
    DWORD n = GetFinalPathNameByHandleW(handle.get(), buffer.data(), static_cast<DWORD>(buffer.size()), 0);
    if (n >= buffer.size()) {
        buffer.resize(n + 1);
        n = GetFinalPathNameByHandleW(handle.get(), buffer.data(), static_cast<DWORD>(buffer.size()), 0);
    }
    if (n == 0 || n >= buffer.size())
        return {};
    std::wstring final(buffer.data(), n);
    if (final.compare(0, 8, L"\\\\?\\UNC\\") == 0)
        final = L"\\\\" + final.substr(8);
    else if (final.compare(0, 4, L"\\\\?\\") == 0)
        final = final.substr(4);
    return WithoutTrailingSeparators(final);
}

bool SameText(const std::wstring& a, const std::wstring& b)
{
    return CompareStringOrdinal(a.c_str(), static_cast<int>(a.size()), b.c_str(), static_cast<int>(b.size()), TRUE) ==
           CSTR_EQUAL;
}

// Whether opening root\walked reaches the place its names say, seen from root.
bool LeadsWhereItsNamesSay(const std::wstring& root, const std::wstring& walked)
{
    std::wstring rootFinal = FinalPath(root);
    std::wstring final = FinalPath(WithoutTrailingSeparators(root) + L"\\" + walked);
    return !rootFinal.empty() && !final.empty() && SameText(final, rootFinal + L"\\" + walked);
}

}  // namespace

bool LinkBelow(const std::wstring& root, const std::wstring& relative)
{
    const std::wstring base = WithoutTrailingSeparators(root) + L"\\";
    std::wstring walked;  // the existing part of relative, '\\' separated
    size_t start = 0;
    while (start < relative.size()) {
        size_t end = relative.find_first_of(L"\\/", start);
        if (end == std::wstring::npos)
            end = relative.size();
        std::wstring next = walked + (walked.empty() ? L"" : L"\\") + relative.substr(start, end - start);
        DWORD attributes = GetFileAttributesW((base + next).c_str());
        if (attributes == INVALID_FILE_ATTRIBUTES)
            break;  // missing: nothing further down exists either
        if (HasLinkAttribute(attributes))
            return true;
        walked = next;
        start = end + 1;
    }
    return !walked.empty() && !LeadsWhereItsNamesSay(root, walked);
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
    return !LeadsWhereItsNamesSay(plain.substr(0, last), plain.substr(last + 1));
}

DWORD ReplacingDisposition(const wchar_t* path)
{
    return GetFileAttributesW(path) != INVALID_FILE_ATTRIBUTES ? CREATE_ALWAYS : CREATE_NEW;
}
