#pragma once
// Removing the install's files and folders from its directory. Nothing is
// followed through a junction or symbolic link, and a folder goes only when
// it is empty: a user's file keeps its folder and is named in the ledger.
#include <windows.h>

#include <string>
#include <vector>

#include "uninstall/removal_ledger.h"

// Deletes the file; one in use is marked for deletion at the next start of
// Windows. A missing file is nothing to do.
void RemoveFileOrSchedule(const std::wstring& path, RemovalLedger& ledger);

// Removes the folder when it is empty; a file in its place is named as left.
// Otherwise each entry that is neither
// marked for deletion nor named already is named as left; a folder holding
// only what is marked for deletion is marked too.
void RemoveFolderIfEmpty(const std::wstring& path, RemovalLedger& ledger);

// The files (relative to dir) and then their folders, deepest first. A folder
// of the install that has become a link is removed as the link alone, never
// entered; the kept files (relative) are left for the caller.
void RemoveInstalledFiles(const std::wstring& dir, const std::vector<std::wstring>& files,
                          const std::vector<std::wstring>& kept, RemovalLedger& ledger);

// Whether the path is itself a junction or symbolic link.
bool IsLinkPath(const std::wstring& path);
