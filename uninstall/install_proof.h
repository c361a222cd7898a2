#pragma once
// Whether a folder is an install of this edition, proven before anything is
// removed. Folders are judged by what they are (base/folder_identity.h): a
// short name, a second drive letter or a junctioned parent of an install is
// that install, and a folder merely written like one is not.
#include <string>

#include "manifest/install_manifest.h"

// What the machine says about the folder.
struct InstallEvidence {
    bool isFile = false;            // the path leads to a file
    bool exists = false;            // the path leads to an existing folder
    bool isProgramsFolder = false;  // the folder of the running Uninstall.exe (the original, not its private copy)
    bool isEntryLocation = false;   // the folder the uninstall entry's InstallLocation leads to
    bool holdsEditionData = false;  // holds an uninstall.dat of this edition (its display name in field 2)
    bool namedByEntry = false;      // missing, and the entry's InstallLocation names it as text
};

// Why the folder is no install to remove, or "" when it is. A missing folder
// the entry still names is one: only what is registered for it is left to remove.
std::wstring InstallProofRefusal(const InstallEvidence& evidence);

// Looks at the machine. ownPath is the running program's file: for the private
// copy, the original is known by the uninstaller's file in dir having the
// copy's very bytes.
InstallEvidence GatherInstallEvidence(const InstallManifest& m, const std::wstring& dir, const std::wstring& ownPath);
