#pragma once
// Where the product's shell links lie, as the installer makes them and the
// uninstaller takes them away. Pure composition: the shell folders are passed
// in; a folder the shell could not resolve (empty) gives empty paths.
#include <string>

#include "manifest/install_manifest.h"

struct ProductLinkPaths {
    std::wstring group;                           // Start-menu folder (all users)
    std::wstring client, repairTool, uninstaller; // in the group
    std::wstring quickLaunch, pinned;             // below the Quick Launch folder
    std::wstring desktop;                         // on the common desktop
};

// programs: the common programs folder; quickLaunch: the Quick Launch folder;
// desktop: the common desktop.
ProductLinkPaths ProductLinks(const InstallManifest& m, const std::wstring& programs, const std::wstring& quickLaunch,
                              const std::wstring& desktop);
