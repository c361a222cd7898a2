#pragma once
// uninstall.dat in the install directory, and the start of a fresh install.log.
//
// uninstall.dat is one fixed-layout record in code page 936, no header, no checksum:
//   offset 0    64 bytes   ShortcutName + ".lnk", NUL, zeros
//   offset 64   128 bytes  DisplayName, NUL, zeros
//   offset 192  128 bytes  per UninstallLines slot: its first 128 bytes
// The uninstaller reads it whole; the next installer run reads the first two fields.
#include <string>

#include "manifest/install_manifest.h"

constexpr size_t kShortcutFieldBytes = 64;
constexpr size_t kDisplayNameFieldBytes = 128;
constexpr size_t kUninstallLineFieldBytes = 128;

// The record's bytes: 192 + 128 x lineCount.
std::string UninstallRecord(const char* shortcutName, const char* displayName, const Slot* lines, int lineCount);

// Starts install.log afresh, then writes uninstall.dat into the directory
// (backslash form, UTF-16); its steps are logged.
// True when the whole record is on disk.
bool WriteUninstallData(const InstallManifest& m, const std::wstring& nativeInstallDir);
