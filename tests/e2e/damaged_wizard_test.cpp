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
#include "wizard_driver.h"

namespace {

using namespace testing_support;
using namespace wizard_driver;
using resource_damage::Change;

// 安装包已损坏\n请重新下载安装程序
const std::wstring kDamaged =
    L"\u5b89\u88c5\u5305\u5df2\u635f\u574f\n\u8bf7\u91cd\u65b0\u4e0b\u8f7d\u5b89\u88c5\u7a0b\u5e8f";
constexpr wchar_t kCopies[] = L"C:\\zkdamaged";
constexpr int kQuickInstallButton = 2000;

struct WizardDamage {
    const char* name;
    const wchar_t* type;
    const char* payload;  // for "IZK": the payload file, whose row gives the id
    uint16_t id;
    bool clickAtOnce;     // quick install clicked as soon as the page exists, while the check runs
};

const WizardDamage kDamages[] = {
    {"payload file", L"IZK", "Tallyfen.exe", 0, false},
    // The page comes up without its background: a plain window under the message.
    {"page background image", L"PNG", nullptr, 201, false},
    // The message dialog's own background and button: the message still shows.
    {"message dialog's images", L"PNG", nullptr, 215, false},
    {"icon", resource_damage::kIconImage, nullptr, 1, false},
    // The last resource the check reads, so the click surely comes first.
    {"click while the check runs", L"IZK", "ZKNetHelper/ZKNetHelper.exe", 0, true},
};

std::string Narrow(const std::wstring& text)
{
    return std::string(text.begin(), text.end());
}

class DamagedWizard : public round_trip::MachineRoundTrip {
protected:
    MachineSnapshot Machine() const { return TakeMachineSnapshot({round_trip::kTools, kCopies, L"C:\\zktest", temp_}); }

    size_t ReportToolCopies() const
    {
        size_t copies = 0;
        for (const std::wstring& name : ListDirectory(temp_))
            copies += name.compare(0, 3, L"Ver") == 0;
        return copies;
    }
};

TEST_F(DamagedWizard, ShowsOneMessageChangesNothingAndEnds)
{
    StandInLog standIns(L"C:\\zktest\\standins.log");
    std::string original;
    ASSERT_TRUE(ReadFileBytes(InstallerPath(), original));
    CreateDirectoryW(kCopies, nullptr);
    const size_t copiesBefore = ReportToolCopies();
    const MachineSnapshot before = Machine();

    int n = 0;
    for (const WizardDamage& d : kDamages) {
        SCOPED_TRACE(d.name);
        const uint16_t id = d.payload ? resource_damage::PayloadId(d.payload) : d.id;
        const std::wstring copy = std::wstring(kCopies) + L"\\wizard" + std::to_wstring(++n) + L".exe";
        WriteFileBytes(copy, resource_damage::Damaged(original, d.type, id, Change::InvertMiddleByte));

        Wizard wizard(copy);
        ASSERT_TRUE(wizard.Started());
        if (d.clickAtOnce) {
            HWND main = WaitForMarked(wizard.Id(), kMainMarker);
            ASSERT_NE(main, nullptr);
            Click(main, kQuickInstallButton);
        }
        EXPECT_EQ(AnswerMessage(wizard.Id(), IDYES), kDamaged);
        EXPECT_GE(wizard.WaitForExit(20000), 0) << "the wizard did not end";

        EXPECT_TRUE(standIns.Records().empty()) << "a program was started";
        EXPECT_EQ(ReportToolCopies(), copiesBefore);
        for (const std::wstring& difference : SnapshotDifferences(before, Machine()))
            ADD_FAILURE() << "changed: " << Narrow(difference);
    }

    // The positive control: the undamaged wizard shows no such message, and
    // its start report, once the check has passed, is seen by the same checks.
    Wizard wizard;
    ASSERT_TRUE(wizard.Started());
    EXPECT_NE(WaitForMarked(wizard.Id(), kMainMarker), nullptr);
    EXPECT_TRUE(StaysAbsent(wizard.Id(), kMessageMarker, 3000));
    for (int i = 0; i < 100 && standIns.Records().empty(); ++i)
        Pump(100);
    EXPECT_FALSE(standIns.Records().empty()) << "no start report";
    EXPECT_GT(ReportToolCopies(), copiesBefore);
    EXPECT_FALSE(SnapshotDifferences(before, Machine()).empty());
}

}  // namespace
