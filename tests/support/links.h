#pragma once
// Directory links for tests: a junction on Windows; under Wine, which cannot
// make junctions, a symbolic link of the host that Wine shows as a reparse point.
#include <string>

namespace testing_support {

bool RunningUnderWine();

// Makes link (which must not exist) point to the existing directory target.
bool MakeDirectoryLink(const std::wstring& link, const std::wstring& target);

// Makes link (which must not exist) a symbolic link to the existing file target
// (under Wine a link of the host, which Wine shows as the file itself).
bool MakeFileLink(const std::wstring& link, const std::wstring& target);

// Removes a link made by MakeDirectoryLink or MakeFileLink, leaving its target alone.
bool RemoveDirectoryLink(const std::wstring& link);

// Makes a free drive letter a second name for the existing folder target (a
// drive alias, as subst makes one) and gives it as "X:"; "" when none could be
// made. Windows takes DefineDosDevice; Wine reads its drives from the
// prefix's dosdevices folder only, so there it is a link of the host there.
std::wstring MakeDriveAlias(const std::wstring& target);
// Removes an alias made by MakeDriveAlias.
bool RemoveDriveAlias(const std::wstring& drive);

// True when the path is itself a junction or symbolic link.
bool IsLink(const std::wstring& path);

}  // namespace testing_support
