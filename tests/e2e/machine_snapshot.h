#pragma once
// What a machine holds, as a set of lines to compare before and after:
// every file (size and last write time) and folder under C:\, and every
// registry value under HKEY_LOCAL_MACHINE and HKEY_CURRENT_USER (type and
// bytes, both views: the 32-bit one lies below Wow6432Node).
#include <set>
#include <string>
#include <vector>

namespace testing_support {

using MachineSnapshot = std::set<std::wstring>;

// Folders in skipFolders (and what is below them) are left out: the test's
// own. Under Wine the registry is read in Wine's own text form, saved into
// the first of them.
MachineSnapshot TakeMachineSnapshot(const std::vector<std::wstring>& skipFolders);

// HKLM\SOFTWARE of the 32-bit registry view as a snapshot names it: below
// Wow6432Node on a 64-bit Windows, HKLM\SOFTWARE itself on a 32-bit one,
// where that view is the only one.
std::wstring ThirtyTwoBitSoftwareKey();

// Lines of `after` missing from `before`, each marked "+ ", and the reverse, marked "- ".
std::vector<std::wstring> SnapshotDifferences(const MachineSnapshot& before, const MachineSnapshot& after);

}  // namespace testing_support
