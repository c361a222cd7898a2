#pragma once
// The product's shell links, one row each of the product's links table
// (editions/product.json, "Links"): the installer makes them from it, the
// uninstaller takes them away by it. Pure composition: the shell folders are
// passed in; a folder the shell could not resolve (empty) leaves its links out.
#include <string>
#include <vector>

#include "manifest/install_manifest.h"

enum class LinkFolder {
    StartMenuGroup,  // the group of all users, named by the edition's DisplayName
    QuickLaunch,     // the Quick Launch folder; its link is pinned where the shell offers the verb
    PinnedTaskbar,   // "User Pinned\TaskBar" below it: the installer's own copy of the pinned link
    Desktop,         // the common desktop
};

struct ShellFolders {
    std::wstring programs;     // the common programs folder
    std::wstring quickLaunch;  // the Quick Launch folder
    std::wstring desktop;      // the common desktop
};

struct ProductLink {
    LinkFolder folder;
    std::wstring path;       // the link file
    std::wstring target;     // the file it starts, a name in the install directory
    const wchar_t* arguments;
    std::wstring shellFolder;  // the shell folder it lies below
};

// A text of the table with the edition's names in braces ({ShortcutName},
// {DisplayName}, {UninstallProgram}) filled in from the record.
std::wstring FilledInLinkText(const wchar_t* text, const InstallManifest& m);
// The Start-menu group below the programs folder; empty when that is.
std::wstring ProductLinkGroup(const InstallManifest& m, const std::wstring& programs);
// Every link of the table, in table order, whose shell folder is known.
std::vector<ProductLink> ProductLinks(const InstallManifest& m, const ShellFolders& folders);
