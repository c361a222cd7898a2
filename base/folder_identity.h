#pragma once
// Folders judged by what they are, not by how they are written. A short name
// (C:\PROGRA~1), a second drive letter onto the same disk, subst, a share or a
// junctioned parent all lead to one folder; its identity (volume serial and
// file index) and its final path are the same whichever way it was reached.
#include <windows.h>

#include <optional>
#include <string>

struct FolderIdentity {
    unsigned long volumeSerial;
    unsigned long long fileIndex;

    bool operator==(const FolderIdentity& other) const
    {
        return volumeSerial == other.volumeSerial && fileIndex == other.fileIndex;
    }
    bool operator!=(const FolderIdentity& other) const { return !(*this == other); }
};

// The identity of the existing folder the path leads to, every link on the
// way followed; nullopt when the path is no existing folder (a file included).
std::optional<FolderIdentity> FolderIdentityOf(const std::wstring& path);
// The identity of what the handle is open on, folder or file.
std::optional<FolderIdentity> IdentityOfHandle(HANDLE handle);

// Both exist as folders and are one folder.
bool IsSameFolder(const std::wstring& a, const std::wstring& b);

// The final path of the existing folder the path leads to, in plain drive
// letter (or "\\server\share") form without the "\\?\" prefix and without a
// trailing separator (a drive root keeps its "X:\"); "" when the path is no
// existing folder. Every way of writing one folder gives the same text.
std::wstring FinalFolderPath(const std::wstring& path);
// The same for an existing file or folder; "" when it cannot be opened.
std::wstring FinalPathOf(const std::wstring& path);
// The same for what the handle is open on (folder or file); "" on failure.
std::wstring FinalPathOfHandle(HANDLE handle);

// For a path that may not exist yet (a directory still to be made): the
// final path of its longest existing leading folder and the remaining steps
// as written. "" when no leading folder of it exists, or when a leading step
// that exists is a file.
std::wstring ResolvedPath(const std::wstring& path);
// The file that stands where the path needs a folder (the path itself, or a
// leading step of it); "" when there is none.
std::wstring FileOnTheWay(const std::wstring& path);
