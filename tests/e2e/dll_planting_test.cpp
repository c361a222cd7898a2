// The installer runs elevated from whatever folder it was downloaded to. A
// library planted there under a system DLL's name must never be loaded.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "support/files.h"
#include "support/installer_run.h"
#include "support/standin_records.h"

namespace {

using namespace testing_support;

// Names an elevated program, or the system libraries it uses, load by name.
const wchar_t* const kPlantedNames[] = {L"netapi32", L"gdiplus", L"msimg32", L"uxtheme", L"version",
                                        L"dwmapi",   L"userenv", L"cryptbase", L"profapi", L"comctl32"};

std::wstring OwnDirectory()
{
    wchar_t path[MAX_PATH];
    DWORD n = GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring full(path, n);
    return full.substr(0, full.find_last_of(L'\\'));
}

TEST(DllPlanting, NoLibraryBesideTheInstallerIsLoaded)
{
    std::wstring downloads = FreshDirectory(L"downloads");
    std::wstring target = FreshDirectory(L"planted-target");
    std::wstring installer = downloads + L"\\setup.exe";
    ASSERT_TRUE(CopyFileW(InstallerPath().c_str(), installer.c_str(), FALSE));

    // Windows prefers a DLL in the program's folder over the system one; Wine
    // prefers its own unless told otherwise, so it is told (inert on Windows).
    std::wstring overrides = L"mscoree=;mshtml=;winemenubuilder.exe=d;";
    for (const wchar_t* name : kPlantedNames) {
        ASSERT_TRUE(CopyFileW((OwnDirectory() + L"\\planted.dll").c_str(),
                              (downloads + L"\\" + name + L".dll").c_str(), FALSE));
        overrides += std::wstring(name) + L",";
    }
    overrides.back() = L'=';
    overrides += L"n,b";
    ScopedEnvironment nativeFirst(L"WINEDLLOVERRIDES", overrides);
    StandInLog standIns(target + L"-standins.log");

    EXPECT_EQ(RunProcess(installer, L"\"" + installer + L"\" /s x " + target + L" 0 1"), 2);
    EXPECT_TRUE(FileExists(target + L"\\zelkor.exe")) << "the install itself still works";
    for (const StandInRecord& r : standIns.Records())
        EXPECT_EQ(r.event.rfind(L"planted", 0), std::wstring::npos) << r.program << L": " << r.event;

    RemoveTree(target);
    RemoveTree(downloads);
}

}  // namespace
