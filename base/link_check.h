#pragma once
// Links below the install directory. The directory may hold what somebody
// else put there: a junction or symbolic link named like one of the install's
// files or folders would carry this elevated install's writes, deletions and
// loads somewhere outside it.
//
// A link is known by its attributes, and also by where opening it leads:
// Wine shows a symbolic link to a file as a plain file, yet the path the
// system reaches through it is the target's.
#include <windows.h>

#include <string>

// True when a folder or file on the way from root down to root\relative
// (root itself not counted, the last name counted) is a junction or symbolic
// link. relative uses '/' or '\\' separators. Names that do not exist yet are
// no link.
bool LinkBelow(const std::wstring& root, const std::wstring& relative);

// True when the existing file or folder is itself a link: opening it reaches
// another place than its folder and its name say. False when it does not exist.
bool IsLinkItself(const std::wstring& path);

// How to create a file that replaces whatever has its name: CREATE_ALWAYS
// when something does, else CREATE_NEW, so that a missing file is made where
// its name says and never as the target of a dangling link.
DWORD ReplacingDisposition(const wchar_t* path);
