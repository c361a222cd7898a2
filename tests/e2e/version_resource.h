#pragma once
// A program's version information as Windows reads it (GetFileVersionInfoW,
// VerQueryValueW), and what the build puts there for this edition.
#include <windows.h>

#include <string>
#include <utility>
#include <vector>

struct VersionResource {
    bool found = false;
    WORD fileVersion[4] = {}, productVersion[4] = {};
    std::vector<std::pair<WORD, WORD>> translations;         // language, code page
    std::vector<std::pair<std::wstring, std::wstring>> strings;  // name, text (absent names left out)
};

// Reads the fixed part, the translations and the named strings of the first
// translation.
VersionResource ReadVersionResource(const std::wstring& path);

enum class ProgramKind { Installer, Uninstaller };

// The version information of the edition's installer or uninstaller, taken
// from the built manifest record and the uninstall entry the installer writes.
VersionResource ExpectedVersionResource(ProgramKind kind, const std::wstring& originalName);

// Compares what Windows reads with what is expected, value by value.
void ExpectVersionResource(const std::wstring& path, ProgramKind kind, const std::wstring& originalName);
