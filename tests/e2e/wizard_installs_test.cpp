// Installs made through the real wizard on the test display, in a sealed
// prefix made afresh for the run (no drive but C:, started from C:): what the
// finish notice starts, the path a quick install takes after the custom page,
// the progress listeners, and the finish notice's fades.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <string>
#include <vector>

#include "installed_system.h"
#include "support/files.h"
#include "support/installer_run.h"
#include "support/standin_records.h"
#include "wizard_driver.h"

namespace {

using namespace testing_support;
using namespace wizard_driver;

constexpr UINT kUnlisten = 11225;
// The stand-in client, copied beside this program by the test's runner.
constexpr wchar_t kStandInClient[] = L"C:\\zksealed\\zelkor.exe";
const std::wstring kNoSpaceMain = L"\u78c1\u76d8\u7a7a\u95f4\u4e0d\u591f\n\u8bf7\u9009\u62e9\u5176\u5b83\u5b89\u88c5\u8def\u5f84\n"
                                  L"\u786e\u4fdd\u78c1\u76d8\u670920M\u7684\u7a7a\u95f4";
const std::wstring kFolderExists = L"\u6587\u4ef6\u5939\u5df2\u7ecf\u5b58\u5728\n\u662f\u5426\u8986\u76d6\u539f\u6709\u5185\u5bb9";

std::wstring InstallLocation()
{
    for (const RegistryValueBytes& value : MachineValues(UninstallKey(kProductName)))
        if (value.name == L"InstallLocation") {
            std::wstring text(reinterpret_cast<const wchar_t*>(value.bytes.data()), value.bytes.size() / 2);
            return text.substr(0, text.find(L'\0'));
        }
    return L"";
}

long StartAndWait(const std::wstring& program)
{
    return RunProcess(program, L"\"" + program + L"\"", 20000);
}

class WizardInstalls : public testing::Test {
protected:
    void SetUp() override
    {
        scratch_ = FreshDirectory(L"wizard-installs");
        standIns_ = std::make_unique<StandInLog>(scratch_ + L"\\standins.log");
        DeleteMachineTree(UninstallKey(kProductName));
    }
    void TearDown() override
    {
        wizard_.reset();
        // A client the finish notice started ends by itself; the next wizard would ask about it.
        for (int i = 0; i < 200 && FirstProcessNamed(L"zelkor.exe"); ++i)
            Pump(50);
        standIns_.reset();
    }

    HWND OpenMainPage()
    {
        wizard_ = std::make_unique<Wizard>();
        if (!wizard_->Started())
            return nullptr;
        HWND main = WaitForMarked(wizard_->Id(), kMainMarker);
        return main && WaitOpaque(main) ? main : nullptr;
    }
    HWND OpenCustomPage(HWND main)
    {
        Click(main, kCustomInstallButton);
        HWND custom = WaitForWindowWithChild(wizard_->Id(), kPathBox);
        return custom && WaitOpaque(custom) ? custom : nullptr;
    }

    std::wstring scratch_;
    std::unique_ptr<StandInLog> standIns_;
    std::unique_ptr<Wizard> wizard_;
    // Clients the wizard starts end by themselves.
    ScopedEnvironment clientLifetime_{L"ZK_CLIENT_LIFETIME_MS", L"3000"};
};

// Another program holds the client's file open (reading shared, as a running
// program's image is): the payload step cannot write it, so the finish notice
// must not start what is there. The run still ends as it always does.
TEST_F(WizardInstalls, TheFinishNoticeDoesNotStartAClientThisRunCouldNotWrite)
{
    const std::wstring dir = L"C:\\zktest\\held client";
    ASSERT_TRUE(CreateDirectoryW(L"C:\\zktest", nullptr) || GetLastError() == ERROR_ALREADY_EXISTS);
    ASSERT_TRUE(CreateDirectoryW(dir.c_str(), nullptr));
    const std::wstring held = dir + L"\\zelkor.exe";
    ASSERT_TRUE(CopyFileW(kStandInClient, held.c_str(), FALSE));
    HANDLE holder = CreateFileW(held.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(holder, INVALID_HANDLE_VALUE);

    HWND main = OpenMainPage();
    ASSERT_NE(main, nullptr);
    HWND custom = OpenCustomPage(main);
    ASSERT_NE(custom, nullptr);
    SetChildText(custom, kPathBox, dir);
    Click(custom, kCustomPageInstall);
    EXPECT_EQ(AnswerMessage(wizard_->Id(), 1), kFolderExists);
    EXPECT_NE(WaitForTopmost(wizard_->Id(), kInstallTimeoutMs), nullptr) << "the finish notice shows";
    EXPECT_EQ(wizard_->WaitForExit(kInstallTimeoutMs), 0);
    EXPECT_EQ(InstallLocation(), dir) << "the install itself went through";
    EXPECT_TRUE(standIns_->AwaitRecordsOf(L"zelkor.exe", 1, 3000).empty()) << "the held file was started";

    // Control: the held file runs and records its start, so a start would have been seen.
    EXPECT_EQ(StartAndWait(held), 0);
    EXPECT_EQ(standIns_->AwaitRecordsOf(L"zelkor.exe", 1).size(), 1u);
    CloseHandle(holder);
}

// A window that sees the finish notice's fades: (time, alpha) each time the alpha changes.
struct FadeSample {
    double ms;
    BYTE alpha;
};

std::vector<FadeSample> WatchFades(HWND notice)
{
    LARGE_INTEGER frequency, start, now;
    QueryPerformanceFrequency(&frequency);
    QueryPerformanceCounter(&start);
    std::vector<FadeSample> samples;
    while (IsWindow(notice) && IsWindowVisible(notice)) {
        BYTE alpha = LayeredAlpha(notice);
        QueryPerformanceCounter(&now);
        double ms = 1000.0 * static_cast<double>(now.QuadPart - start.QuadPart) / static_cast<double>(frequency.QuadPart);
        if (samples.empty() || samples.back().alpha != alpha)
            samples.push_back({ms, alpha});
        Pump(2);
    }
    return samples;
}

// Main page, custom page, another folder typed, back: the main page's path
// is restored, and the quick install takes it. Three listeners follow the
// install: one registered twice, one registered once, one that leaves.
TEST_F(WizardInstalls, QuickInstallAfterBackTakesTheRestoredPathAndListenersGetWhatTheyAskedFor)
{
    ProgressListener twice, once, leaving;
    HWND main = OpenMainPage();
    ASSERT_NE(main, nullptr);
    for (const ProgressListener* l : {&twice, &twice, &once, &leaving})
        PostMessageW(main, kListen, reinterpret_cast<WPARAM>(l->Window()), 0);

    HWND custom = OpenCustomPage(main);
    ASSERT_NE(custom, nullptr);
    const std::wstring mainPath = ChildText(custom, kPathBox);
    const std::wstring elsewhere = scratch_ + L"\\elsewhere";
    SetChildText(custom, kPathBox, elsewhere);
    Click(custom, 2011);
    ASSERT_TRUE(WaitGone(custom));
    ASSERT_TRUE(WaitOpaque(main));

    Click(main, 2000);
    for (int i = 0; i < 2000 && (once.Values().empty() || once.Values().back() < 20); ++i)
        Pump(25);
    HWND progress = WaitForWindowWithChildNamed(wizard_->Id(), L"percentStatic");
    ASSERT_NE(progress, nullptr);
    HWND rightEnd = FindWindowExW(progress, nullptr, nullptr, L"progress");  // the bar's right end
    ASSERT_NE(rightEnd, nullptr);
    EXPECT_FALSE(IsWindowVisible(rightEnd)) << "not while the bar runs";
    PostMessageW(main, kUnlisten, reinterpret_cast<WPARAM>(leaving.Window()), 0);
    PostMessageW(main, kUnlisten, reinterpret_cast<WPARAM>(GetDesktopWindow()), 0);  // never registered: nothing changes

    HWND notice = WaitForTopmost(wizard_->Id(), kInstallTimeoutMs);
    ASSERT_NE(notice, nullptr);
    EXPECT_TRUE(IsWindowVisible(rightEnd)) << "shown once the bar is full";
    const std::vector<FadeSample> fades = WatchFades(notice);
    EXPECT_EQ(wizard_->WaitForExit(kInstallTimeoutMs), 0);
    Pump(300);

    EXPECT_EQ(InstallLocation(), mainPath);
    EXPECT_FALSE(DirectoryExists(elsewhere)) << "what was typed on the custom page is forgotten";

    const std::vector<int>& all = once.Values();
    ASSERT_GT(all.size(), 100u);
    EXPECT_EQ(all.front(), 0);
    EXPECT_EQ(all.back(), 100);
    EXPECT_EQ(twice.Values(), all) << "registered twice, each value once";
    const std::vector<int>& part = leaving.Values();
    ASSERT_FALSE(part.empty());
    ASSERT_LT(part.size(), all.size()) << "nothing after it left";
    EXPECT_TRUE(std::equal(part.begin(), part.end(), all.begin()));
    EXPECT_LT(part.back(), 100);

    // The finish notice: up by 9 every 20 ms to 153, held half a second, down
    // by 9 every 66 ms. Timers come late, never early: the times are lower bounds.
    ASSERT_GE(fades.size(), 30u);
    auto top = std::find_if(fades.begin(), fades.end(), [](const FadeSample& f) { return f.alpha == 153; });
    ASSERT_NE(top, fades.end());
    for (auto f = fades.begin(); f != fades.end(); ++f)
        EXPECT_EQ(f->alpha % 9, 0) << f->alpha;
    EXPECT_TRUE(std::is_sorted(fades.begin(), top + 1, [](const FadeSample& a, const FadeSample& b) { return a.alpha < b.alpha; }));
    EXPECT_TRUE(std::is_sorted(top, fades.end(), [](const FadeSample& a, const FadeSample& b) { return a.alpha > b.alpha; }));
    const FadeSample& firstUp = fades.front();
    const FadeSample& firstDown = *(top + 1);
    const FadeSample& last = fades.back();
    const double upSteps = (top->alpha - firstUp.alpha) / 9.0;
    const double downSteps = (firstDown.alpha - last.alpha) / 9.0;
    ASSERT_GT(upSteps, 10);
    ASSERT_GT(downSteps, 10);
    EXPECT_GE((top->ms - firstUp.ms) / upSteps, 18.0) << "about 20 ms a step on the way up";
    EXPECT_GE(firstDown.ms - top->ms, 500.0) << "held at its fullest";
    EXPECT_GE((last.ms - firstDown.ms) / downSteps, 60.0) << "about 66 ms a step on the way down";
    EXPECT_LT((top->ms - firstUp.ms) / upSteps, 0.75 * (last.ms - firstDown.ms) / downSteps) << "up is the quicker ramp";
}

// X: is the run's own empty drive of exactly 22 MiB: 22.0 MB free passes the
// quick install's check; a page less does not. (The payload is larger than
// the drive: what does not fit is not written, and the run still ends.)
TEST_F(WizardInstalls, ExactlyTwentyTwoMegabytesFreePassesALittleLessDoesNot)
{
    const std::wstring dir = L"X:\\zelkor_qmbt";
    SetMachineString(UninstallKey(kProductName), L"InstallLocation", dir);  // an earlier install's place: the page's path
    const std::wstring filler = L"X:\\filler";
    WriteFileBytes(filler, std::string(4096, 'f'));
    HWND main = OpenMainPage();
    ASSERT_NE(main, nullptr);
    Click(main, 2000);
    EXPECT_EQ(AnswerMessage(wizard_->Id(), 1), kNoSpaceMain);

    ASSERT_TRUE(DeleteFileW(filler.c_str()));
    Click(main, 2000);
    EXPECT_NE(WaitForWindowWithChildNamed(wizard_->Id(), L"percentStatic"), nullptr) << "the install begins";
    EXPECT_EQ(wizard_->WaitForExit(kInstallTimeoutMs), 0);
    EXPECT_EQ(InstallLocation(), dir);
}

}  // namespace
