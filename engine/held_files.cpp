#include "engine/held_files.h"

#include <windows.h>

#include "base/scoped_handle.h"

std::wstring FirstHeldFile(const std::vector<std::wstring>& paths)
{
    for (const std::wstring& path : paths) {
        ScopedHandle probe(CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                                       FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
        if (probe.valid())
            continue;
        const DWORD error = GetLastError();
        if (error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION)
            return path;
        // Missing, denied or anything else: no holder; the write itself says what it meets.
    }
    return {};
}
