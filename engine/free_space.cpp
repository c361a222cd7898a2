/*
 * Cuts a path down to its drive prefix, asks Windows for the space there and scales the byte count
 * to a float.
 */
#include "engine/free_space.h"

#include <windows.h>

std::wstring DriveOf(const std::wstring& path)
{
    // Setting bit 0x20 folds 'A'-'Z' onto 'a'-'z' for one range test; the returned prefix keeps
    // its case.
    wchar_t letter = path.empty() ? L'\0' : static_cast<wchar_t>(path[0] | 0x20);
    bool drive = path.size() >= 2 && path[1] == L':' && letter >= L'a' && letter <= L'z';
    return drive ? path.substr(0, 2) : std::wstring();
}

float Megabytes(uint64_t bytes)
{
    long double high = static_cast<long double>(bytes >> 32);
    long double low = static_cast<long double>(bytes & 0xFFFFFFFFu);
    // 5 GiB splits into high 1 and low 1,073,741,824: 4096 + 1024 = 5120.
    return static_cast<float>(high * 4096.0L + low / 1048576.0L);
}

float FreeMegabytes(const wchar_t* path)
{
    std::wstring drive = DriveOf(path);
    ULARGE_INTEGER available;
    if (drive.empty() || !GetDiskFreeSpaceExW(drive.c_str(), &available, nullptr, nullptr))
        return 0;  // the callers read 0 as "not enough space"
    return Megabytes(available.QuadPart);
}
