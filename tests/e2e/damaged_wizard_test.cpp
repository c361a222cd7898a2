// The wizard of a damaged installer, on the test display, in a fresh sealed
// prefix of its own: the check of the carried resources runs while the main
// page comes up, and on damage the wizard shows one message, changes
// nothing, starts nothing (not even the start report) and ends.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "machine_snapshot.h"
#include "resource_damage.h"
#include "round_trip.h"
#include "support/files.h"
#include "support/installer_run.h"
#include "support/standin_records.h"
#include "support/wait.h"
#include "wizard_driver.h"

namespace {

using namespace testing_support;
using namespace wizard_driver;
using resource_damage::Change;

// 安装包已损坏\n请重新下载安装程序
const std::wstring kDamaged =
    L"\u5b89\u88c5\u5305\u5df2\u635f\u574f\n\u8bf7\u91cd\u65b0\u4e0b\u8f7d\u5b89\u88c5\u7a0b\u5e8f";
constexpr int kQuickInstallButton = 2000;
constexpr int kContinueButton = 1;  // the message dialog's one button

struct WizardDamage {
    const char* name;
    const wchar_t* type;
    const char* payload;  // for "IZK": the payload file, whose row gives the id
    uint16_t id;
    bool clickAtOnce;     // quick install clicked as soon as the page exists, while the check runs
    Change change = Change::InvertMiddleByte;
};

const WizardDamage kDamages[] = {
    {"payload file", L"IZK", "Tallyfen.exe", 0, false},
    // An entry that would fault the check if it were read: the message still shows.
    {"payload file's data outside the image", L"IZK", "Tallyfen.exe", 0, false, Change::DataFarOutside},
    // The page comes up without its background: a plain window under the message.
    {"page background image", L"PNG", nullptr, 201, false},
    // The message dialog's own background and button: the message still shows.
    {"message dialog's images", L"PNG", nullptr, 215, false},
    {"icon", resource_damage::kIconImage, nullptr, 1, false},
    // Entries the wizard itself reads while the check runs (the skin images
    // decoded ahead, the windows' icons), and the message's own images after
    // it: read where they point, they would fault the wizard before or
    // instead of the message.
    {"page background's data outside the image", L"PNG", nullptr, 201, false, Change::DataFarOutside},
    {"message dialog's background running past the image", L"PNG", nullptr, 215, false, Change::DataPastImage},
    {"small icon's data outside the image", resource_damage::kIconImage, nullptr, 1, false, Change::DataFarOutside},
    {"large icon running past the image", resource_damage::kIconImage, nullptr, 3, false, Change::DataPastImage},
    {"icon group outside the image", resource_damage::kIconGroup, nullptr, 128, false, Change::DataFarOutside},
    {"logo's offset and size wrapping round", L"PNG", nullptr, 202, false, Change::SizeWraps},
    // The last resource the check reads: the click is posted as soon as the
    // page exists, most often while the check still runs (nothing shows which).
    {"click while the check runs", L"IZK", "ZKNetHelper/ZKNetHelper.exe", 0, true},
};

using DamagedWizard = resource_damage::DamagedCopies;

TEST_F(DamagedWizard, ShowsOneMessageChangesNothingAndEnds)
{
    StandInLog standIns(L"C:\\zktest\\standins.log");
    const std::vector<std::wstring> copiesBefore = ReportToolCopies();
    const MachineSnapshot before = Machine();

    for (const WizardDamage& d : kDamages) {
        SCOPED_TRACE(d.name);
        Wizard wizard(WriteCopy(d.type, d.payload, d.id, d.change));
        ASSERT_TRUE(wizard.Started());
        if (d.clickAtOnce) {
            HWND main = WaitForMarked(wizard.Id(), kMainMarker);
            ASSERT_NE(main, nullptr);
            Click(main, kQuickInstallButton);
        }
        EXPECT_EQ(AnswerMessage(wizard.Id(), kContinueButton), kDamaged);
        EXPECT_GE(wizard.WaitForExit(20000), 0) << "the wizard did not end";

        EXPECT_TRUE(standIns.Records().empty()) << "a program was started";
        EXPECT_EQ(ReportToolCopies(), copiesBefore);
        ExpectMachineAsBefore(before);
    }

    // The positive control: the undamaged wizard shows no such message, and
    // its start report, once the check has passed, is seen by the same checks.
    Wizard wizard;
    ASSERT_TRUE(wizard.Started());
    EXPECT_NE(WaitForMarked(wizard.Id(), kMainMarker), nullptr);
    EXPECT_TRUE(StaysAbsent(wizard.Id(), kMessageMarker, 3000));
    EXPECT_TRUE(WaitUntil([&] { return !standIns.Records().empty(); }, 10000)) << "no start report";
    EXPECT_NE(ReportToolCopies(), copiesBefore);
    EXPECT_FALSE(SnapshotDifferences(before, Machine()).empty());
}

}  // namespace
