#pragma once
// What an uninstall removes from the install directory, decided from the
// edition's compiled-in data alone: the install directory's own files are
// never read to learn what to delete.
#include <string>
#include <vector>

#include "manifest/install_manifest.h"

// The install's record of itself: it goes after the uninstall entry, with the uninstaller.
constexpr wchar_t kUninstallData[] = L"uninstall.dat";

// Relative paths (backslash form) of every file the install put there: the
// payload names, the sub-sales ID file and, last, uninstall.dat (while it is
// there, a later run still knows the folder for this product's).
// An entry that would leave the folder (absolute, "..") is left out.
std::vector<std::wstring> InstalledFiles(const InstallManifest& m);

// The folders those files lie in, each once, deepest first, so that each one
// is empty (of what the install made) by the time it is tried.
std::vector<std::wstring> InstalledFolders(const std::vector<std::wstring>& files);

// Not empty, relative, and no step is empty, "." or "..": the path names
// something below the folder it is joined to.
bool StaysInside(const std::wstring& relative);

// The relative path's folders from the shallowest: "a\\b\\c.txt" gives "a", "a\\b".
std::vector<std::wstring> ParentFolders(const std::wstring& relative);
