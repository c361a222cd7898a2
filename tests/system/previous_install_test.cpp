/*
 * Tests the removal of what an earlier install left: its uninstall registry keys and its shortcuts
 * on the common desktop. The tests write made-up unins000.dat or uninstall.dat files of
 * fixed-width fields into a fresh directory, plant keys or link files, run the removal and check
 * what is left. The registry tests work below a ScratchRegistry, while the shortcut tests use the
 * real desktop and therefore record each file they make for TearDown.
 */
#include <gtest/gtest.h>

#include <shlobj.h>

#include <cstring>

#include "base/cp936.h"
#include "manifest/install_manifest.h"
#include "scratch_registry.h"
#include "support/files.h"
#include "system/previous_install.h"
#include "system/registry.h"
#include "system/shell_folder.h"

namespace {

using namespace testing_support;

// Pads with zeros to exactly the given size: "App" in 128 bytes is 3 letters and 125 zeros. A text
// longer than the field would be cut and have no zero at its end.
std::string FieldOf(const std::string& text, size_t size)
{
    std::string field = text;
    field.resize(size, '\0');
    return field;
}

// The signature fills bytes 0 to 63 and the application name bytes 64 to 191; the 300 bytes after
// them are filler that must not end up in the name.
std::string InnoLog(const std::string& appId)
{
    return FieldOf("Inno Setup Uninstall Log (b)", 64) + FieldOf(appId, 128) + std::string(300, '\x01');
}

class OldUninstallEntry : public testing::Test {
protected:
    void TearDown() override { RemoveTree(dir_); }
    ScratchRegistry registry_;
    std::wstring dir_ = FreshDirectory(L"old-entry");
};

TEST_F(OldUninstallEntry, DeletesThePlainAndTheInnoSetupKeyOfTheNamedApplication)
{
    WriteFileBytes(dir_ + L"\\unins000.dat", InnoLog("ZkApp \xD7\xA8\xB0\xE6"));
    WriteFileBytes(dir_ + L"\\uninstall.dat", FieldOf("Other.lnk", 64) + FieldOf("Other", 128));
    const std::wstring name = L"ZkApp \u4e13\u7248";
    // The "_is2" key would catch a removal that matches by prefix, and "Other" one that reads both
    // data files.
    for (const std::wstring& key : {name, name + L"_is1", std::wstring(L"Other"), name + L"_is2"})
        registry_.Create(L"HKLM", UninstallKeyPath(key));

    OldUninstallEntryRemoval(dir_);

    EXPECT_FALSE(registry_.Exists(L"HKLM", UninstallKeyPath(name)));
    EXPECT_FALSE(registry_.Exists(L"HKLM", UninstallKeyPath(name + L"_is1")));
    EXPECT_TRUE(registry_.Exists(L"HKLM", UninstallKeyPath(L"Other"))) << "uninstall.dat is not read beside unins000.dat";
    EXPECT_TRUE(registry_.Exists(L"HKLM", UninstallKeyPath(name + L"_is2")));
}

TEST_F(OldUninstallEntry, TriesTheSecondKeyWhenTheFirstIsMissingOrHasSubkeys)
{
    WriteFileBytes(dir_ + L"\\uninstall.dat", FieldOf("App.lnk", 64) + FieldOf("App", 128));
    // Creating App\sub creates App as well. App then has a subkey, and a plain key deletion
    // refuses such a key, so App stays and the second name gets its turn.
    registry_.Create(L"HKLM", UninstallKeyPath(L"App\\sub"));
    registry_.Create(L"HKLM", UninstallKeyPath(L"App_is1"));
    OldUninstallEntryRemoval(dir_);
    EXPECT_TRUE(registry_.Exists(L"HKLM", UninstallKeyPath(L"App\\sub")));
    EXPECT_FALSE(registry_.Exists(L"HKLM", UninstallKeyPath(L"App_is1")));
}

TEST_F(OldUninstallEntry, TouchesNothingWithoutADataFileOrWithAnEmptyName)
{
    // These are the paths an empty name would lead to, so a removal that accepted one would hit
    // them.
    registry_.Create(L"HKLM", UninstallKeyPath(L""));
    registry_.Create(L"HKLM", UninstallKeyPath(L"_is1"));
    OldUninstallEntryRemoval(dir_);
    // The file ends after its first 64 bytes, just where the name field would begin.
    WriteFileBytes(dir_ + L"\\unins000.dat", FieldOf("Inno", 64));
    OldUninstallEntryRemoval(dir_);
    EXPECT_TRUE(registry_.Exists(L"HKLM", UninstallKeyPath(L"_is1")));
}

// Works on the machine's common desktop, with file names no other test uses.
class OldDesktopShortcut : public testing::Test {
protected:
    void SetUp() override
    {
        // The removal finds the data file through InstallDir, so this has to point at the test's
        // directory before any test body runs.
        ASSERT_TRUE(StoreSlotText(m_.InstallDir, WideToCp936(dir_)));
        // With an empty desktop path, OnDesktop would write to the root of the current drive.
        ASSERT_FALSE(desktop_.empty());
    }
    void TearDown() override
    {
        RemoveTree(dir_);
        for (const std::wstring& f : made_)
            DeleteFileW(f.c_str());
    }
    std::wstring OnDesktop(const std::wstring& name)
    {
        // The path is recorded before the file is written, so TearDown covers it even if the test
        // stops early.
        made_.push_back(desktop_ + L"\\" + name);
        WriteFileBytes(made_.back(), "link");
        return made_.back();
    }

    std::wstring dir_ = FreshDirectory(L"old-desktop");
    std::wstring desktop_ = SpecialFolderPath(CSIDL_COMMON_DESKTOPDIRECTORY);
    std::vector<std::wstring> made_;
    InstallManifest m_ = g_manifest;  // a local record with the edition's values
};

TEST_F(OldDesktopShortcut, DeletesTheApplicationsLinkButNeverTheSignatureName)
{
    WriteFileBytes(dir_ + L"\\unins000.dat", InnoLog("zk-desk-T"));
    std::wstring link = OnDesktop(L"zk-desk-T.lnk");
    // The first field of uninstall.dat names a link, but in unins000.dat it is the signature. A
    // desktop file of that very name shows whether the two layouts are kept apart.
    std::wstring signature = OnDesktop(L"Inno Setup Uninstall Log (b)");
    std::wstring other = OnDesktop(L"zk-desk-other.lnk");
    OldDesktopShortcutRemoval(m_);
    EXPECT_FALSE(FileExists(link));
    EXPECT_TRUE(FileExists(signature));
    EXPECT_TRUE(FileExists(other));
}

TEST_F(OldDesktopShortcut, DeletesBothNamesOfThisInstallersOwnFile)
{
    // The first field is a complete file name; the second lacks its extension, so "zk-desk-b" has
    // to lead to zk-desk-b.lnk.
    WriteFileBytes(dir_ + L"\\uninstall.dat", FieldOf("zk-desk-a.lnk", 64) + FieldOf("zk-desk-b", 128));
    std::wstring a = OnDesktop(L"zk-desk-a.lnk");
    std::wstring b = OnDesktop(L"zk-desk-b.lnk");
    OldDesktopShortcutRemoval(m_);
    EXPECT_FALSE(FileExists(a));
    EXPECT_FALSE(FileExists(b));
}

TEST_F(OldDesktopShortcut, NeverDeletesAFileOutsideTheDesktop)
{
    // C:\users\Public\Desktop\..\..\ is C:\users: a field naming a file there deletes nothing.
    std::wstring victim = desktop_ + L"\\..\\..\\zk-victim.txt";
    WriteFileBytes(victim, "keep");
    made_.push_back(victim);
    // Both fields climb out of the desktop. The second would get ".lnk" added, which is why there
    // are two victims, one for each field.
    WriteFileBytes(dir_ + L"\\uninstall.dat", FieldOf("..\\..\\zk-victim.txt", 64) + FieldOf("..\\..\\zk-victim", 128));
    WriteFileBytes(desktop_ + L"\\..\\..\\zk-victim.lnk", "keep");
    made_.push_back(desktop_ + L"\\..\\..\\zk-victim.lnk");
    OldDesktopShortcutRemoval(m_);
    EXPECT_TRUE(FileExists(victim));
    EXPECT_TRUE(FileExists(desktop_ + L"\\..\\..\\zk-victim.lnk"));
}

}  // namespace
