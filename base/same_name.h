#pragma once
// The one rule by which both programs compare names without letter case: as
// Windows compares file names, ordinal, case folded one character at a time
// ("Config\\Area.txt" and "config\\area.txt" are one file). Never by the
// user's locale (lstrcmpi: in a Turkish one "I" and "i" differ) and never by
// the bytes under the machine's code page (CompareStringA: under 1252 two
// different code page 936 characters can fold to one).
#include <windows.h>

#include <string>

#include "base/cp936.h"

inline bool SameName(const std::wstring& a, const std::wstring& b)
{
    return CompareStringOrdinal(a.c_str(), static_cast<int>(a.size()), b.c_str(), static_cast<int>(b.size()), TRUE) ==
           CSTR_EQUAL;
}

// Code page 936 texts (the record's) by the names they convert to.
inline bool SameName(const std::string& a, const std::string& b)
{
    return SameName(Cp936ToWide(a), Cp936ToWide(b));
}

// The name as the rule sees it, for comparing many names by text: each
// character upper-cased by the invariant table, never the user's locale's.
inline std::wstring FoldedName(std::wstring name)
{
    if (!name.empty())
        LCMapStringEx(LOCALE_NAME_INVARIANT, LCMAP_UPPERCASE, name.c_str(), static_cast<int>(name.size()), name.data(),
                      static_cast<int>(name.size()), nullptr, nullptr, 0);
    return name;
}

// Whether the name ends in the suffix, compared by the same rule.
inline bool EndsWithName(const std::wstring& name, const std::wstring& suffix)
{
    return name.size() >= suffix.size() && SameName(name.substr(name.size() - suffix.size()), suffix);
}
