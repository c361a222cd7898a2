// The round trip of an install made through the real wizard on the test
// display, in a fresh prefix of its own without the host's root as a drive:
// the custom page with both of its boxes ticked (shortcuts, start at
// log-on), then the uninstall entry's QuietUninstallString, and the machine
// compared with what it was before.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "installed_system.h"
#include "machine_snapshot.h"
#include "product/product_names.h"
#include "round_trip.h"
#include "support/files.h"
#include "support/installer_run.h"
#include "support/standin_records.h"
#include "wizard_driver.h"

namespace {

using namespace testing_support;
using namespace round_trip;
using namespace wizard_driver;

class WizardRoundTrip : public MachineRoundTrip {
protected:
    // Main page, custom page, the directory typed, both boxes as they open
    // (ticked), the install button; true once the wizard has ended with 0.
    static bool InstallThroughCustomPage(const std::wstring& dir)
    {
        Wizard wizard;
        if (!wizard.Started())
            return false;
        HWND main = WaitForMarked(wizard.Id(), kMainMarker);
        if (!main || !WaitOpaque(main))
            return false;
        Click(main, kCustomInstallButton);
        HWND custom = WaitForWindowWithChild(wizard.Id(), kPathBox);
        if (!custom || !WaitOpaque(custom))
            return false;
        SetChildText(custom, kPathBox, dir);
        Click(custom, kCustomPageInstall);
        return wizard.WaitForExit(kInstallTimeoutMs) == 0;
    }
};

TEST_F(WizardRoundTrip, CustomInstallWithShortcutsAndRunValueLeavesTheMachineAsItWas)
{
    StandInLog standIns(std::wstring(kTools) + L"\\standins-wizard.log");
    // The client the finish notice starts would otherwise run until the uninstall closes it.
    ScopedEnvironment clientLifetime(L"ZK_CLIENT_LIFETIME_MS", L"3000");
    const std::wstring dir = L"C:\\zktest\\wizard \u6e38\u620f";
    const std::vector<std::wstring> pendingBefore = PendingDeletions();
    const MachineSnapshot before = Snapshot();

    ASSERT_TRUE(InstallThroughCustomPage(dir));
    EXPECT_EQ(standIns.AwaitRecordsOf(ZK_CLIENT_FILE_W, 1).size(), 1u) << "the client starts at the end";
    // What the ticked boxes add is there, and the snapshot sees it: were the
    // uninstall to leave it, the comparison below would fail.
    EXPECT_EQ(MachineText(kRunKey, L"zelkor"), L"\"" + dir + L"\\" ZK_CLIENT_FILE_W L"\"");
    const ProductShortcuts links = ProductShortcutPaths();
    const std::vector<std::wstring> installed = ExpectSnapshotSeesInstall(before, dir);
    for (const std::wstring& link : {links.Desktop(), links.QuickLaunch()})
        EXPECT_TRUE(AnyStartsWith(installed, L"+ file " + link + L" ")) << std::string(link.begin(), link.end());
    EXPECT_TRUE(AnyStartsWith(installed, L"+ value " + ThirtyTwoBitSoftwareKey() + L"\\Microsoft\\Windows\\CurrentVersion\\Run\\"));

    ExpectQuietUninstallRestores(before, pendingBefore);
}

}  // namespace
