// Installs over what earlier installs left: this installer's own, and one of
// the product's older installers (an Inno Setup log, unins000.dat, in the
// install directory). Their uninstall entries and desktop link go; nothing
// else does.
#include <gtest/gtest.h>

#include <windows.h>
#include <shlobj.h>

#include <string>
#include <vector>

#include "installed_system.h"
#include "product/product_names.h"
#include "support/files.h"
#include "support/installer_run.h"
#include "support/shell_link.h"

namespace {

using namespace testing_support;

// The tests here check for this code after each install before they look at what it left behind.
constexpr long kInstallerExitCode = 2;
// 28 characters without the closing null; a planted file name below relies on that count.
constexpr char kSignature[] = "Inno Setup Uninstall Log (b)";

// The head of a data file: two zero-padded fields of 64 and 128 bytes.
std::string DataFileHead(const std::string& field1, const std::string& field2)
{
    // The first resize makes the second field start at byte 64, the next one ends it at 192. A
    // longer field would be cut, not moved.
    std::string head = field1;
    head.resize(64, '\0');
    head += field2;
    head.resize(192, '\0');
    return head + std::string(256, '\x07');  // the rest of a log, never read
}

// Tells whether the value is there, even with empty data. Names are compared with case.
bool HasValue(const std::wstring& key, const std::wstring& name)
{
    for (const RegistryValueBytes& v : MachineValues(key))
        if (v.name == name)
            return true;
    return false;
}

// Keys and desktop files a test plants, removed again whatever the test saw.
class PreviousInstall : public testing::Test {
protected:
    // A shortcut left by an earlier test could otherwise pass for one this test's install made.
    void SetUp() override { RemoveProductShortcuts(); }
    // Runs after a failed ASSERT too. The product's own entry is made by the installer and so is
    // not in keys_; it has to be named here.
    void TearDown() override
    {
        for (const std::wstring& key : keys_)
            DeleteMachineTree(key);
        for (const std::wstring& file : files_)
            DeleteFileW(file.c_str());
        DeleteMachineTree(UninstallKey(kProductName));
        RemoveTree(dir_);
    }
    // Takes a name below the Uninstall key and returns the full key. The key is noted before it is
    // created, so a failure halfway still gets it removed.
    std::wstring PlantKey(const std::wstring& name)
    {
        keys_.push_back(UninstallKey(name));
        CreateMachineKey(keys_.back());
        return keys_.back();
    }
    std::wstring PlantFile(const std::wstring& path)
    {
        files_.push_back(path);
        WriteFileBytes(path, "planted");
        return path;
    }
    // Installs into the same dir_ at each call, so a second call in a test is an install over the
    // first.
    long Install() { return RunInstaller(L"/S x " + dir_ + L" 0 1"); }

    // The framework builds a new fixture object for each test, so the lists start empty and the
    // directory is made anew.
    const std::wstring desktop_ = ShellFolder(CSIDL_COMMON_DESKTOPDIRECTORY);
    std::wstring dir_ = FreshDirectory(L"previous");
    std::vector<std::wstring> keys_, files_;
};

// The first install makes a real entry, and the planted keys then surround it with near misses.
// The second install has to tell the earlier entry from its neighbours.
TEST_F(PreviousInstall, RepeatInstallReplacesTheEarlierEntryOfThisInstaller)
{
    ASSERT_EQ(Install(), kInstallerExitCode);
    const std::wstring entry = UninstallKey(kProductName);
    // An extra value in the entry. Writing over the entry would leave it standing; it goes only
    // when the whole key is deleted.
    SetMachineString(entry, L"zk-left-behind", L"by the earlier install");
    PlantKey(std::wstring(kProductName) + L"_is1");
    // Differs from the entry that must go in its last character alone, so removal by a common
    // beginning would show.
    const std::wstring other = PlantKey(std::wstring(kProductName) + L"_is2");
    const std::wstring sibling = PlantKey(L"zk-sibling");
    const std::wstring otherLink = PlantFile(desktop_ + L"\\zk-sibling.lnk");

    ASSERT_EQ(Install(), kInstallerExitCode);

    EXPECT_TRUE(HasValue(entry, L"InstallLocation")) << "written afresh";
    EXPECT_FALSE(HasValue(entry, L"zk-left-behind")) << "the earlier key was deleted first";
    EXPECT_FALSE(MachineKeyExists(UninstallKey(std::wstring(kProductName) + L"_is1")));
    EXPECT_TRUE(MachineKeyExists(other));
    EXPECT_TRUE(MachineKeyExists(sibling));
    EXPECT_TRUE(FileExists(otherLink));
    ShellLinkFields link;
    ASSERT_TRUE(ReadShellLink(ProductShortcutPaths().Desktop(), link));
    EXPECT_EQ(link.target, dir_ + L"\\" ZK_CLIENT_FILE_W);
}

// The log carries its signature in the first field and the application's name in the second. The
// key, the "_is1" key and the desktop link to be removed are all built from that second field.
TEST_F(PreviousInstall, InstallOverAnInnoSetupLogRemovesThatApplicationsEntryAndLink)
{
    WriteFileBytes(dir_ + L"\\unins000.dat", DataFileHead(kSignature, "ZkInnoApp"));
    // Beside the log, its own data file is not read.
    WriteFileBytes(dir_ + L"\\uninstall.dat", DataFileHead("zk-own.lnk", "ZkOwnApp"));
    PlantKey(L"ZkInnoApp");
    PlantKey(L"ZkInnoApp_is1");
    const std::wstring innoLink = PlantFile(desktop_ + L"\\ZkInnoApp.lnk");
    // The first is named by the data file that must be ignored; the second merely begins with the
    // application's name.
    const std::vector<std::wstring> keep = {PlantKey(L"ZkOwnApp"), PlantKey(L"ZkInnoApp_other")};
    // Named after the first field of each data file: these would go if that field of the log were
    // taken for a link's name, or if uninstall.dat were read. The end pointer at 28 leaves out the
    // closing null.
    const std::vector<std::wstring> keepFiles = {PlantFile(desktop_ + L"\\" + std::wstring(kSignature, kSignature + 28)),
                                                 PlantFile(desktop_ + L"\\zk-own.lnk")};

    ASSERT_EQ(Install(), kInstallerExitCode);

    EXPECT_FALSE(MachineKeyExists(UninstallKey(L"ZkInnoApp")));
    EXPECT_FALSE(MachineKeyExists(UninstallKey(L"ZkInnoApp_is1")));
    EXPECT_FALSE(FileExists(innoLink));
    for (const std::wstring& key : keep)
        EXPECT_TRUE(MachineKeyExists(key)) << key;
    for (const std::wstring& file : keepFiles)
        EXPECT_TRUE(FileExists(file)) << file;
    EXPECT_TRUE(FileExists(dir_ + L"\\unins000.dat")) << "the older installers' log is no stale file";
    EXPECT_TRUE(MachineKeyExists(UninstallKey(kProductName)));
}

TEST_F(PreviousInstall, ADataFileNamingAFileOutsideTheDesktopDeletesNothing)
{
    // The common desktop is two folders below C:\users.
    WriteFileBytes(dir_ + L"\\unins000.dat", DataFileHead("..\\..\\victim.txt", "ZkVictimApp"));
    // Planted through the same joined path, so it is exactly the file the data file points to, and
    // TearDown removes it.
    const std::wstring victim = PlantFile(desktop_ + L"\\..\\..\\victim.txt");

    ASSERT_EQ(Install(), kInstallerExitCode);

    EXPECT_TRUE(FileExists(victim));
    // The content is compared as well, since a file emptied or written over would still exist.
    EXPECT_EQ(ReadFileOrEmpty(victim), "planted");
}

}  // namespace
