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

#include <set>
#include <string>

// True when a folder or file on the way from root down to root\relative
// (root itself not counted, the last name counted) is a junction or symbolic
// link. relative uses '/' or '\\' separators. Names that do not exist yet are
// no link.
bool LinkBelow(const std::wstring& root, const std::wstring& relative);

// The same question for many names below one root in a row (one extraction):
// where the root leads is looked up once, and a folder found to lead where its
// names say is not looked at again for every name below it. Opening a name to
// see where it leads costs several round trips to the system; asked for every
// file, those look-ups were a large part of the payload step.
class LinkGuard {
public:
    explicit LinkGuard(const std::wstring& root);
    bool LinkBelow(const std::wstring& relative);
    // A folder below the root (relative, '/' or '\\' separated) that the
    // caller has just created itself: a new plain folder, which leads where
    // its names say without being opened to see. Nothing was there to be a
    // link; a name planted before the creation makes the creation fail.
    void TrustMade(const std::wstring& relative);

private:
    const std::wstring& RootFinal();

    std::wstring root_;
    std::wstring rootFinal_;
    bool rootLookedUp_ = false;
    std::set<std::wstring> checkedFolders_;  // '\\' separated, below root
};

// True when the existing file or folder is itself a link: opening it reaches
// another place than its folder and its name say. False when it does not exist.
bool IsLinkItself(const std::wstring& path);

// Creates a file for writing (with the sharing given) that replaces the plain
// file of its name, never writing through a link: a missing name is made new,
// where its name says (a dangling link refuses that too), and only a name
// that exists is looked at, and replaced when it is no link. For a name that
// does not exist yet, the common case, that is one call to the system. A link
// gives INVALID_HANDLE_VALUE with ERROR_CANT_ACCESS_FILE.
HANDLE CreateReplacingFile(const wchar_t* path, DWORD share);
