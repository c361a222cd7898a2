// The worker's last step, on an install directory holding the icon-animation
// tool and an uninstall.dat that names an earlier desktop shortcut.
#include <gtest/gtest.h>

#include <windows.h>
#include <shlobj.h>

#include <cstring>
#include <string>

#include "../e2e/installed_system.h"
#include "base/cp936.h"
#include "base/slot.h"
#include "install/install_worker.h"
#include "manifest/install_manifest.h"
#include "product/product_names.h"
#include "support/files.h"
#include "support/scratch_test.h"

namespace {

using namespace testing_support;

// The head of an uninstall.dat: the desktop shortcut's file name in 64 bytes,
// the display name in 128.
std::string UninstallDataHead(const std::string& shortcutFile, const std::string& displayName)
{
    // Each replace swaps as many bytes as it puts in, so the head stays 192 bytes long and the
    // remaining zeros end both texts. The file name must stay below 64 bytes and the display name
    // below 128.
    std::string head(192, '\0');
    head.replace(0, shortcutFile.size(), shortcutFile);
    head.replace(64, displayName.size(), displayName);
    return head;
}

// Sets up the scratch install directory and also touches the machine's real shortcut folders, so
// both SetUp and TearDown remove the product's shortcuts.
class ShortcutStepTest : public ScratchTest {
protected:
    ShortcutStepTest() : ScratchTest(L"shortcut step") {}
    void SetUp() override
    {
        ScratchTest::SetUp();
        RemoveProductShortcuts();
        // Both builds of the tool are put in place, so the records can tell which one the step
        // chose.
        ASSERT_TRUE(CopyFileW(ZK_ICON_TOOL, (dir_ + L"\\" ZK_ICON_ANIMATION_TOOL64_W).c_str(), FALSE));
        ASSERT_TRUE(CopyFileW(ZK_ICON_TOOL, (dir_ + L"\\" ZK_ICON_ANIMATION_TOOL_W).c_str(), FALSE));
        WriteFileBytes(dir_ + L"\\uninstall.dat", UninstallDataHead("zk earlier.lnk", "zk earlier"));
        earlierLink_ = ShellFolder(CSIDL_COMMON_DESKTOPDIRECTORY) + L"\\zk earlier.lnk";
        WriteFileBytes(earlierLink_, "an earlier install's desktop shortcut");
    }
    void TearDown() override
    {
        // The link lies on the common desktop, outside the scratch directory. TearDown also runs
        // after a failed assertion in SetUp; the path may then be empty and the deletion simply
        // fails.
        DeleteFileW(earlierLink_.c_str());
        RemoveProductShortcuts();
        ScratchTest::TearDown();
    }
    std::wstring earlierLink_;
};

TEST_F(ShortcutStepTest, RunsOnlyWhenTheEditionAndTheRunBothAllowShortcuts)
{
    struct {
        const char* what;
        bool createShortcuts, allowShortcuts, runs;
    } cases[] = {
        {"both allow", true, true, true},
        {"CreateShortcuts false, AllowShortcuts 1 (the custom page's box cleared)", false, true, false},
        {"AllowShortcuts 0 (argument 5 of a silent run)", true, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        InstallManifest m = g_manifest;
        ASSERT_TRUE(StoreSlotText(m.InstallDir, WideToCp936(dir_)));
        m.CreateShortcuts = c.createShortcuts;
        WriteFileBytes(earlierLink_, "an earlier install's desktop shortcut");
        size_t toolRuns = standIns_->RecordsOf(ZK_ICON_ANIMATION_TOOL64_W).size();

        InstallOutcome wroteEverything;
        wroteEverything.wroteDirectory = true;
        ShortcutStep(m, c.allowShortcuts, wroteEverything);

        EXPECT_EQ(FileExists(earlierLink_), !c.runs) << "the earlier desktop shortcut";
        const ProductShortcuts s = ProductShortcutPaths();
        for (const std::wstring& link : s.OutsideGroup())
            EXPECT_EQ(FileExists(link), c.runs) << testing::PrintToString(link);
        EXPECT_EQ(standIns_->RecordsOf(ZK_ICON_ANIMATION_TOOL64_W).size(), toolRuns + (c.runs ? 1 : 0)) << "the icon tool";
        EXPECT_TRUE(standIns_->RecordsOf(ZK_ICON_ANIMATION_TOOL_W).empty()) << "a 64-bit build runs on 64-bit Windows";
        RemoveProductShortcuts();
    }
}

}  // namespace
