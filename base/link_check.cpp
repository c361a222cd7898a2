#include "base/link_check.h"

#include <windows.h>

bool LinkBelow(const std::wstring& root, const std::wstring& relative)
{
    std::wstring path = root;
    if (!path.empty() && path.back() != L'\\' && path.back() != L'/')
        path += L'\\';
    size_t start = 0;
    while (start < relative.size()) {
        size_t end = relative.find_first_of(L"\\/", start);
        if (end == std::wstring::npos)
            end = relative.size();
        path.append(relative, start, end - start);
        DWORD attributes = GetFileAttributesW(path.c_str());
        if (attributes == INVALID_FILE_ATTRIBUTES)
            return false;  // missing: nothing further down exists either
        if (attributes & FILE_ATTRIBUTE_REPARSE_POINT)
            return true;
        path += L'\\';
        start = end + 1;
    }
    return false;
}
