#pragma once
// Names compared as Windows compares file names: ordinal, letter case ignored
// ("Config\\Area.txt" and "config\\area.txt" are one file).
#include <windows.h>

#include <string>

inline bool SameName(const std::wstring& a, const std::wstring& b)
{
    return CompareStringOrdinal(a.c_str(), static_cast<int>(a.size()), b.c_str(), static_cast<int>(b.size()), TRUE) ==
           CSTR_EQUAL;
}
