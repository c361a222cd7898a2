#pragma once
// Whether a directory is a safe place to install into. The install deletes the
// stale entries of earlier releases and runs programs from the directory with
// administrator rights, so a directory that names the root of a drive, a
// system folder, or somewhere the user did not mean is refused before any work.
//
// The text is the directory in code page 936 as it arrives from the command
// line, the previous install's registry value or the custom page: characters
// the code page lacks are '?' here, and become spaces before the install
// (trailing spaces are trimmed then).
#include <string>

#include "base/folder_guard.h"

// What the check needs to know of the machine and the edition.
struct InstallDirContext {
    FolderGuard guard;  // the machine's protected folders (base/protected_folders.h); empty: none
    // The longest text the install joins to the directory's slash form.
    size_t longestEntry = 0;
};

// The text's own rules first (a quote, the slot's length, names that
// vanish), then the folder guard's for an install (base/folder_guard.h),
// then the room left for the install's names.
FolderVerdict CheckInstallDir(const std::string& text, const InstallDirContext& context);

// The text as the install will use it: every '?' a space, trailing spaces gone.
std::string InstallDirAsUsed(const std::string& text);

// A relative directory made absolute against the current directory (code
// page 936, as GetCurrentDirectory gives it): "rel\dir" and "\dir" are
// anchored; a drive-qualified or share path is returned as it is. Empty when
// the current directory is unknown or the result would exceed 259 bytes.
std::string AnchoredInstallDir(const std::string& text, const std::string& currentDirectory);
