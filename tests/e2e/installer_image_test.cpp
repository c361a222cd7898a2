// What a person copying the installer to Windows relies on, read from the
// built files themselves: the shipping build and the tested build alike.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <set>
#include <string>

#include "manifest/install_manifest.h"
#include "support/files.h"
#include "support/installer_run.h"
#include "support/pe_image.h"

namespace {

using namespace testing_support;

std::wstring ShippingInstallerPath()
{
    wchar_t path[MAX_PATH];
    DWORD n = GetEnvironmentVariableW(L"ZK_SHIPPING_INSTALLER", path, MAX_PATH);
    return n > 0 && n < MAX_PATH ? std::wstring(path) : std::wstring();
}

// Libraries the loader takes from the system directory whatever lies beside
// the executable. Anything else would be searched in the download folder first.
const std::set<std::string> kKnownDlls = {"advapi32.dll", "comdlg32.dll", "gdi32.dll",  "kernel32.dll",
                                          "msvcrt.dll",   "ole32.dll",    "oleaut32.dll", "shell32.dll",
                                          "shlwapi.dll",  "user32.dll"};

struct Build {
    const char* name;
    std::wstring (*path)();
    WORD machine;
    WORD optionalMagic;
};

void PrintTo(const Build& build, std::ostream* out)
{
    *out << build.name;
}

class InstallerImage : public testing::TestWithParam<Build> {
protected:
    void SetUp() override
    {
        path_ = GetParam().path();
        ASSERT_FALSE(path_.empty());
        ASSERT_TRUE(ReadFileBytes(path_, bytes_)) << "not built: " << testing::PrintToString(path_)
                                                  << " (scripts/build.sh builds both installers)";
    }
    std::wstring path_;
    std::string bytes_;
};

TEST_P(InstallerImage, IsAGuiProgramForItsArchitecture)
{
    PeImage image = ReadPeImage(bytes_);
    ASSERT_TRUE(image.valid);
    EXPECT_EQ(image.machine, GetParam().machine);
    EXPECT_EQ(image.optionalMagic, GetParam().optionalMagic);
    EXPECT_EQ(image.subsystem, IMAGE_SUBSYSTEM_WINDOWS_GUI);
    EXPECT_EQ(image.fileAlignment, 4096u) << "the loader then maps the payload instead of reading it";
}

TEST_P(InstallerImage, ImportsOnlyLibrariesThatCannotBePlanted)
{
    PeImage image = ReadPeImage(bytes_);
    ASSERT_TRUE(image.valid);
    for (const std::string& dll : image.importedDlls)
        EXPECT_TRUE(kKnownDlls.count(dll)) << dll << " would be looked for beside the installer first";
}

TEST_P(InstallerImage, AsksForAdministratorRightsAndCommonControls6)
{
    HMODULE module = LoadLibraryExW(path_.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    ASSERT_NE(module, nullptr);
    HRSRC resource = FindResourceW(module, MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(24));  // RT_MANIFEST
    ASSERT_NE(resource, nullptr);
    std::string manifest(static_cast<const char*>(LockResource(LoadResource(module, resource))),
                         SizeofResource(module, resource));
    EXPECT_NE(manifest.find("level=\"requireAdministrator\""), std::string::npos);
    auto controls = manifest.find("name=\"Microsoft.Windows.Common-Controls\"");
    ASSERT_NE(controls, std::string::npos);
    EXPECT_NE(manifest.find("version=\"6.0.0.0\"", controls), std::string::npos);
    FreeLibrary(module);
}

TEST_P(InstallerImage, CarriesThePayloadTheReportToolAndTheIcon)
{
    HMODULE module = LoadLibraryExW(path_.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    ASSERT_NE(module, nullptr);
    for (int i = 0; i < g_manifest.PayloadCount; ++i) {
        bool absent = i == 6 || i == 34;  // this edition's two rows without content
        EXPECT_EQ(FindResourceW(module, MAKEINTRESOURCEW(kPayloadFirstId + i), kPayloadResourceType) == nullptr, absent)
            << "row " << i;
    }
    EXPECT_NE(FindResourceW(module, MAKEINTRESOURCEW(3001), L"EXE"), nullptr);
    EXPECT_NE(FindResourceW(module, MAKEINTRESOURCEW(128), MAKEINTRESOURCEW(14)), nullptr);  // RT_GROUP_ICON
    FreeLibrary(module);
}

INSTANTIATE_TEST_SUITE_P(Builds, InstallerImage,
                         testing::Values(Build{"shipping", ShippingInstallerPath, IMAGE_FILE_MACHINE_I386,
                                               IMAGE_NT_OPTIONAL_HDR32_MAGIC},
                                         Build{"tested", InstallerPath, IMAGE_FILE_MACHINE_AMD64,
                                               IMAGE_NT_OPTIONAL_HDR64_MAGIC}),
                         [](const testing::TestParamInfo<Build>& param) { return std::string(param.param.name); });

}  // namespace
