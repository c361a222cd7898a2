#pragma once
// How the install worker turns table entries into paths and command lines.
// Every result must fit a 260-byte slot (259 bytes of text); one that would
// not is refused, and the worker skips that entry rather than cut it into a
// wrong path.
#include <string>
#include <vector>

#include "manifest/install_manifest.h"

// dir (slash form, trailing '/') followed by entry; a leading '/' of the entry
// is left out. False when the joined text would not fit 259 bytes, or when dir
// does not end in '/' (a directory whose slash form did not fit its slot).
bool JoinInstallPath(const char* dir, const char* entry, std::string& path);

// The quoted command line of an install command: a double quote, dir, the
// entry's first word (the file to run), a double quote, then the rest of the
// entry (its arguments) unchanged. False when it would not fit 259 UTF-16
// units, or when dir does not end in '/'.
bool QuoteInstallCommand(const char* dir, const char* entry, std::wstring& commandLine);

// The payload files in the directory (UTF-16, backslash form, without a
// trailing separator), in table order.
std::vector<std::wstring> PayloadFilePaths(const InstallManifest& m, const std::wstring& dir);
