#include <gtest/gtest.h>

#include <shlobj.h>

#include <cstring>
#include <functional>
#include <thread>

#include "base/cp936.h"
#include "manifest/install_manifest.h"
#include "product/product_names.h"
#include "support/files.h"
#include "support/shell_link.h"
#include "system/shell_folder.h"
#include "system/shortcut_maker.h"
#include "system/shortcuts.h"

namespace {

using namespace testing_support;

TEST(ShortcutWorkingDirectory, IsTheFolderOfTheTarget)
{
    // The directory is the text before the last backslash, without that backslash, so "D:\a.exe"
    // gives "D:" and "D:\zk\" loses only its end. A target with no backslash comes back whole.
    struct {
        const wchar_t* target;
        const wchar_t* directory;
    } cases[] = {
        {L"C:\\Program Files\\zk\\" ZK_CLIENT_FILE_W, L"C:\\Program Files\\zk"},
        {L"D:\\a.exe", L"D:"},
        {ZK_CLIENT_FILE_W, ZK_CLIENT_FILE_W},
        {L"D:\\zk\\", L"D:\\zk"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ShortcutWorkingDirectory(c.target), c.directory) << c.target;
}

class MakeShortcutTest : public testing::Test {
protected:
    void TearDown() override { RemoveTree(dir_); }
    std::wstring dir_ = FreshDirectory(L"link");
};

TEST_F(MakeShortcutTest, WritesTargetArgumentsWorkingDirectoryAndANormalWindow)
{
    // A space and Chinese characters in the folder show that neither is lost on the way into the
    // link and back. The test doesn't create this folder, so a link can be made to a target that
    // isn't there.
    std::wstring target = dir_ + L"\\\u6e38 \u620f\\" ZK_CLIENT_FILE_W;
    struct {
        const wchar_t* arguments;
        const wchar_t* expected;
    } cases[] = {{L"-e=4", L"-e=4"}, {nullptr, L""}};
    // Both rounds save to the same link path. The second passes null arguments and must read back
    // an empty text, not the "-e=4" left by the first.
    for (const auto& c : cases) {
        std::wstring link = dir_ + L"\\\u7f51\u7edc.lnk";
        ASSERT_TRUE(MakeShortcut(target, link, c.arguments));
        ShellLinkFields fields;
        ASSERT_TRUE(ReadShellLink(link, fields));
        EXPECT_EQ(fields.target, target);
        EXPECT_EQ(fields.arguments, c.expected) << "an existing link is replaced";
        EXPECT_EQ(fields.workingDirectory, dir_ + L"\\\u6e38 \u620f");
        EXPECT_EQ(fields.showCommand, SW_SHOWNORMAL);
    }
}

TEST_F(MakeShortcutTest, RefusesATargetThatWouldBeCutAndLeavesNoFileWhereItCannotSave)
{
    // "C:\" counts 3 characters, so this target is exactly kMaxShortcutTarget long; the one with
    // "x" added is the first length refused.
    std::wstring longest = L"C:\\" + std::wstring(kMaxShortcutTarget - 3, L't');
    EXPECT_TRUE(MakeShortcut(longest, dir_ + L"\\fits.lnk", nullptr));
    EXPECT_FALSE(MakeShortcut(longest + L"x", dir_ + L"\\long.lnk", nullptr));
    EXPECT_FALSE(FileExists(dir_ + L"\\long.lnk"));
    EXPECT_FALSE(MakeShortcut(L"C:\\zk\\a.exe", dir_ + L"\\missing\\a.lnk", nullptr));
    EXPECT_FALSE(FileExists(dir_ + L"\\missing\\a.lnk"));
}

// The thread's COM state after the work: a thread without COM must be left
// without it (CoInitializeEx for another model then succeeds), and a thread
// that had COM must keep it: the work neither leaked nor over-released.
void ExpectComLeftAsFound(const std::function<void()>& work)
{
    HRESULT without = E_FAIL, with = E_FAIL;
    std::thread([&] {
        work();
        // S_OK comes back only from a thread's first initialization. If the work had left COM
        // running, this would give S_FALSE or RPC_E_CHANGED_MODE instead.
        without = CoInitializeEx(nullptr, COINIT_MULTITHREADED);
        if (SUCCEEDED(without))
            CoUninitialize();
    }).join();
    std::thread([&] {
        CoInitialize(nullptr);
        work();
        // CoInitialize set up a single-threaded apartment, so asking for the other model must fail
        // while it lives. S_OK here would mean the work had released it. The failed call takes no
        // reference, hence the single CoUninitialize.
        with = CoInitializeEx(nullptr, COINIT_MULTITHREADED);
        CoUninitialize();
    }).join();
    EXPECT_EQ(without, S_OK);
    EXPECT_EQ(with, RPC_E_CHANGED_MODE);
}

TEST_F(MakeShortcutTest, LeavesTheThreadsComAsItFoundIt)
{
    ExpectComLeftAsFound([this] { MakeShortcut(L"C:\\zk\\a.exe", dir_ + L"\\com.lnk", nullptr); });
}

// The install's shortcut steps, under a product name of this test's own:
// its links land in the machine's shell folders and are removed afterwards.
class ShortcutStepsTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(StoreSlotText(m_.InstallDir, WideToCp936(dir_)));
        m_.DisplayName = m_.ShortcutName = "zk-com-test";
    }
    void TearDown() override
    {
        const std::wstring quickLaunch = SpecialFolderPath(CSIDL_APPDATA);
        for (const std::wstring& link : {quickLaunch + L"\\zk-com-test.lnk",
                                         quickLaunch + L"\\User Pinned\\TaskBar\\zk-com-test.lnk",
                                         SpecialFolderPath(CSIDL_COMMON_DESKTOPDIRECTORY) + L"\\zk-com-test.lnk"})
            DeleteFileW(link.c_str());
        RemoveTree(SpecialFolderPath(CSIDL_COMMON_PROGRAMS) + L"\\zk-com-test");
        RemoveTree(dir_);
    }
    std::wstring dir_ = FreshDirectory(L"steps");
    InstallManifest m_ = g_manifest;  // a local record with the edition's values
};

TEST_F(ShortcutStepsTest, LeaveTheWorkerThreadsComAsTheyFoundIt)
{
    ExpectComLeftAsFound([this] { ProgramGroupShortcuts(m_); });
    // Twice per thread: the second run also unpins and deletes the first one's links.
    ExpectComLeftAsFound([this] {
        DesktopAndTaskbarShortcuts(m_);
        DesktopAndTaskbarShortcuts(m_);
    });
    // Shows that the steps really made a link; the COM checks alone would also pass for work that
    // did nothing.
    EXPECT_TRUE(FileExists(SpecialFolderPath(CSIDL_COMMON_DESKTOPDIRECTORY) + L"\\zk-com-test.lnk"));
}

TEST(SpecialFolderPath, ResolvesTheFoldersOfTheShortcutsAndNothingForAnUnknownOne)
{
    std::wstring quickLaunch = SpecialFolderPath(CSIDL_APPDATA);
    const std::wstring tail = L"\\Microsoft\\Internet Explorer\\Quick Launch";
    // Without this guard a shorter path would make the subtraction below wrap around and substr
    // throw.
    ASSERT_GT(quickLaunch.size(), tail.size());
    EXPECT_EQ(quickLaunch.substr(quickLaunch.size() - tail.size()), tail);
    for (int csidl : {CSIDL_COMMON_PROGRAMS, CSIDL_COMMON_DESKTOPDIRECTORY}) {
        std::wstring folder = SpecialFolderPath(csidl);
        EXPECT_TRUE(DirectoryExists(folder)) << csidl;
        // The links' paths are built by appending a backslash and a name, so the folder must not
        // end in one already.
        EXPECT_NE(folder.back(), L'\\');
    }
    EXPECT_EQ(SpecialFolderPath(0x7F), L"");
}

}  // namespace
