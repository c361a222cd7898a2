#pragma once
// The head of an earlier install's data file: unins000.dat, left by the
// product's older installers, or this installer's own uninstall.dat. Both
// begin with two text fields in code page 936:
//   offset  0, 64 bytes:  unins000.dat: its signature ("Inno...")
//                         uninstall.dat: the desktop shortcut's file name
//   offset 64, 128 bytes: the application identifier / the display name
// The files lie in a folder that others than the administrator may have
// written, so their fields are not trusted as paths.
#include <string>
#include <vector>

constexpr size_t kUninstallFileHeadBytes = 192;

struct UninstallFileHead {
    std::wstring field1;
    std::wstring field2;
};

// Each field runs to its first zero byte, the field's end or the end of the
// bytes, whichever comes first; a field the bytes do not reach is empty.
UninstallFileHead ParseUninstallFileHead(const std::string& bytes);

// The keys of the earlier uninstall entry (under HKEY_LOCAL_MACHINE): the
// plain name and the "_is1" form of the older installers. None for an empty
// name, or one holding a '\\' (it would name a key below another one).
std::vector<std::wstring> OldUninstallKeys(const UninstallFileHead& head);

// The desktop files of the earlier install, as names inside the desktop
// folder: field 1 when it is a shortcut's name (ending in ".lnk") and not a
// signature, and field 2 + ".lnk". A field that is not a plain file name
// names nothing.
std::vector<std::wstring> OldDesktopFileNames(const UninstallFileHead& head);

// Ends in ".lnk" (without regard to case), with a name before it.
bool IsShortcutName(const std::wstring& name);

// Not empty, and no '\\', '/' or ':': a name that stays inside its folder.
bool IsPlainFileName(const std::wstring& name);

// dir\unins000.dat when it exists, else dir\uninstall.dat when that exists, else "".
std::wstring ChooseUninstallFile(const std::wstring& installDir);

// The file's first bytes, at most maxBytes; empty when it cannot be opened or read.
std::string ReadUninstallFileBytes(const std::wstring& path, size_t maxBytes);

// The parsed head of the file; empty fields when it cannot be opened or read.
UninstallFileHead ReadUninstallFileHead(const std::wstring& path);
