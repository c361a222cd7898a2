#pragma once
// What the custom page decides about a typed or picked directory, over its
// code page 936 form.
#include <optional>
#include <string>

#include "base/install_dir_checks.h"

// One of / : * ? " < > | as a character at the fourth character or later.
// The second byte of a double-byte character never counts; the first three
// characters (drive, colon, first backslash) are not examined.
bool IllegalPathCharacters(const std::string& path);

// The install button's rule: a trailing backslash goes when it is the whole
// text or follows a single-byte character; after a double-byte character it
// stays.
void TrimTrailingBackslashForButton(std::string& dir);
// The Enter key's rule: a trailing backslash goes when the text has at least
// 5 bytes, so a drive root keeps it; never the second byte of a double-byte
// character, which would split that character.
void TrimTrailingBackslashForEnter(std::string& dir);

// Both routes ask for a drive letter, a colon and a backslash first.
bool StartsWithDriveAndBackslash(const std::string& dir);

// The message for a directory the shared check refuses; null when it
// refuses nothing. A folder that exists but must not be used (a drive root,
// a share, a system or profile folder, one that leaves no room for the
// install's names) says so; what the pages refused before the check existed
// (empty, not absolute, a quote, too long for the slot, a name Windows cannot
// create: a switch, a device form, a forbidden character, a stream, a
// reserved name) keeps the page's own text, pathMissing.
const wchar_t* DirectoryRefusalText(InstallDirRefusal refusal, const wchar_t* pathMissing);

// Whether the page leaves the shared check's refusal to its own character
// check (IllegalPathCharacters), which in the Enter route comes after the
// typed folder's parents are made, with its own text: a character Windows
// cannot put in a name that the page's check names too. A stream is not left
// to it: its text may name a protected folder itself, and nothing is made for it.
bool LeftToThePagesCharacterCheck(InstallDirRefusal refusal, const std::string& dir);

// A folder picked in the picker, a backslash unless it ends with one, and the
// subfolder name (the product's fallback folder name when empty). Nothing when the result would not fit
// 259 bytes: a cut path would name another folder.
std::optional<std::string> PickedInstallDir(const std::string& folder, const char* subdirName);
