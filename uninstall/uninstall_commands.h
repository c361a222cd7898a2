#pragma once
// The product's own uninstall steps (usage report, network filter removal,
// icon animation removal), which the install left in uninstall.dat.
// uninstall.dat lies in a folder others may have written, so it only selects
// among the edition's compiled-in lines: it can never add a command.
#include <string>
#include <vector>

#include "manifest/install_manifest.h"

// The 128-byte line fields after the 192-byte head, each to its first zero
// byte; a field the bytes end inside is incomplete and left out.
std::vector<std::string> UninstallDataLines(const std::string& datBytes);

// The edition's uninstall lines (in the edition's order) that uninstall.dat
// carries too, written by this edition (its display name field matches), and
// whose first word names one of the payload's programs (letter case ignored).
std::vector<std::string> UninstallCommandsToRun(const std::string& datBytes, const InstallManifest& m);

// The install directory as the installer's command quoting takes it (see
// QuoteInstallCommand): code page 936, '/' separators, one trailing '/'.
// False when a character of it has no code page 936 form: a '?' in its place
// would name, and start, a program of another folder.
bool CommandDirOf(const std::wstring& dir, std::string& slashDir);
