#include <windows.h>

#include "base/system_library.h"
#include "entry/installer_main.h"

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE previousInstance, LPWSTR commandLine, int showCommand)
{
    // Elevated, started from whatever folder it was downloaded to: before
    // anything else, never load a DLL planted beside the installer.
    RestrictDllSearchToSystem();
    return InstallerMain(instance, previousInstance, commandLine, showCommand);
}
