// The installer runs elevated from whatever folder it was downloaded to. A
// library planted there under a system DLL's name must never be loaded.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "product/product_names.h"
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

bool IsPlantedLoad(const StandInRecord& r)
{
    return r.event.rfind(L"planted", 0) == 0;
}

TEST(DllPlanting, NoLibraryBesideTheInstallerIsLoaded)
{
    std::wstring downloads = FreshDirectory(L"downloads");
    std::wstring target = FreshDirectory(L"planted-target");
    std::wstring installer = downloads + L"\\setup.exe";
    std::wstring loader = downloads + L"\\unrestricted_loader.exe";
    ASSERT_TRUE(CopyFileW(InstallerPath().c_str(), installer.c_str(), FALSE));
    ASSERT_TRUE(CopyFileW((OwnDirectory() + L"\\unrestricted_loader.exe").c_str(), loader.c_str(), FALSE));

    // Windows prefers a DLL in the program's folder over the system one; Wine
    // prefers its own unless told otherwise, so it is told (inert on Windows).
    std::wstring overrides = L"mscoree=;mshtml=;winemenubuilder.exe=d;";
    std::wstring loaderLine = L"\"" + loader + L"\"";
    for (const wchar_t* name : kPlantedNames) {
        ASSERT_TRUE(CopyFileW((OwnDirectory() + L"\\planted.dll").c_str(),
                              (downloads + L"\\" + name + L".dll").c_str(), FALSE));
        overrides += std::wstring(name) + L",";
        loaderLine += std::wstring(L" ") + name;
    }
    overrides.back() = L'=';
    overrides += L"n,b";
    ScopedEnvironment nativeFirst(L"WINEDLLOVERRIDES", overrides);
    StandInLog standIns(target + L"-standins.log");

    EXPECT_EQ(RunProcess(installer, L"\"" + installer + L"\" /s x " + target + L" 0 1"), 2);
    EXPECT_TRUE(FileExists(target + L"\\" ZK_CLIENT_FILE_W)) << "the install itself still works";
    // The control: a program that does not restrict its search, in the same
    // folder with the same names, loads planted libraries, so the planting
    // itself works and the check above could fail.
    EXPECT_GT(RunProcess(loader, loaderLine), 0);
    size_t controlLoads = 0;
    for (const StandInRecord& r : standIns.Records()) {
        if (r.program == L"unrestricted_loader.exe")
            controlLoads += IsPlantedLoad(r);
        else
            EXPECT_FALSE(IsPlantedLoad(r)) << r.program << L": " << r.event;
    }
    EXPECT_GT(controlLoads, 0u) << "the unrestricted loader loaded no planted library";

    RemoveTree(target);
    RemoveTree(downloads);
}

}  // namespace
