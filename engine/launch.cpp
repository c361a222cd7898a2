#include "engine/launch.h"

#include "base/cp936.h"
#include "base/run_command.h"

std::wstring ClientPath(const char* installDir, const wchar_t* fileName)
{
    return Cp936ToWide(installDir) + L"\\" + fileName;
}

void LaunchClient(const InstallManifest& m, const wchar_t* fileName)
{
    std::wstring client = ClientPath(m.InstallDir, fileName);
    // The path alone, as the application: the client takes no arguments.
    StartProgram(client.c_str(), nullptr, 0);
}
