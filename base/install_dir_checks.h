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
#include <functional>
#include <string>
#include <vector>

enum class InstallDirRefusal {
    None,               // safe to install into
    Quote,              // a double quote would end the quoting of every command line built from it
    TooLong,            // more than 259 bytes
    Empty,              // nothing left once the '?' became spaces and the spaces were trimmed
    VanishedComponent,  // a folder name made only of '?' (and spaces): it would be trimmed away
    DotComponent,       // "." or ".." (or only dots): Windows drops the name or climbs to the parent
    NotAbsolute,        // relative to the current directory or drive, or a device path
    DriveRoot,          // "C:", "C:\"
    ShareRoot,          // "\\server" or "\\server\share"
    SystemFolder,       // the Windows folder, Program Files, ProgramData, Users, a profile, a desktop... (by any name)
    NoRoomForEntries,   // the slash form joined with the longest table entry would exceed 259 bytes
};

// What the check needs to know of the machine and the edition.
struct InstallDirContext {
    // Refused as they are, compared without regard to case, after '/'
    // became '\\' and trailing separators were dropped.
    std::vector<std::wstring> systemFolders;
    // Refused as they are, and so is every folder directly inside (the profiles of "C:\Users").
    std::vector<std::wstring> profileParents;
    // The longest text the install joins to the directory's slash form.
    size_t longestEntry = 0;
    // Where the directory really leads, for a directory that may not exist
    // yet (ResolvedPath of base/folder_identity.h on the machine): a short
    // name, a second drive letter or a link leading to a root or to one of
    // the folders above is refused as that folder. Left empty, the text alone
    // is judged.
    std::function<std::wstring(const std::wstring&)> resolve;
};

InstallDirRefusal CheckInstallDir(const std::string& text, const InstallDirContext& context);

// A relative directory made absolute against the current directory (code
// page 936, as GetCurrentDirectory gives it): "rel\dir" and "\dir" are
// anchored; a drive-qualified or share path is returned as it is. Empty when
// the current directory is unknown or the result would exceed 259 bytes.
std::string AnchoredInstallDir(const std::string& text, const std::string& currentDirectory);

// For test and trace output.
const char* InstallDirRefusalName(InstallDirRefusal refusal);
