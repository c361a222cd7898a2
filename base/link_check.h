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
// names say is not looked at again for every name below it. Opening a file to
// see where it leads costs several round trips to the system; asked once per
// file, the look-ups took longer than the writes.
class LinkGuard {
public:
    explicit LinkGuard(const std::wstring& root);
    bool LinkBelow(const std::wstring& relative);

private:
    const std::wstring& RootFinal();
    void RememberFolders(const std::wstring& walked, bool walkedIsFolder);

    std::wstring root_;
    std::wstring rootFinal_;
    bool rootLookedUp_ = false;
    std::set<std::wstring> checkedFolders_;  // '\\' separated, below root
};

// True when the existing file or folder is itself a link: opening it reaches
// another place than its folder and its name say. False when it does not exist.
bool IsLinkItself(const std::wstring& path);

// How to create a file that replaces whatever has its name: CREATE_ALWAYS
// when something does, else CREATE_NEW, so that a missing file is made where
// its name says and never as the target of a dangling link.
DWORD ReplacingDisposition(const wchar_t* path);
