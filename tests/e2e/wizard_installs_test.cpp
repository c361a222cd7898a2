// Installs made through the real wizard on the test display, in a sealed
// prefix made afresh for the run (no drive but C:, started from C:): what the
// finish notice starts, the path a quick install takes after the custom page,
// the progress listeners, the finish notice's fades, and quick install with
// a default directory the machine made one that cannot be used.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

#include "edition_under_test.h"
#include "installed_system.h"
#include "manifest/install_manifest.h"
#include "product/product_names.h"
#include "support/files.h"
#include "support/installer_run.h"
#include "support/pe_image.h"
#include "support/run_logs.h"
#include "support/standin_records.h"
#include "support/traced_run.h"
#include "support/wait.h"
#include "wizard_driver.h"

namespace {

using namespace testing_support;
using namespace wizard_driver;

constexpr UINT kUnlisten = 11225;
// What the wizard says instead of the finish notice after a write that failed:
// "<ProductName>安装未完成\n请重新运行安装程序完成安装".
const std::wstring kInstallIncomplete = ZK_PRODUCT_NAME_W
    L"\u5b89\u88c5\u672a\u5b8c\u6210\n\u8bf7\u91cd\u65b0\u8fd0\u884c\u5b89\u88c5\u7a0b\u5e8f\u5b8c\u6210\u5b89\u88c5";
constexpr wchar_t kInstallWord[] = ZK_INSTALL_TRACE_WORD_W;

bool StartsWith(const std::wstring& text, const std::wstring& start)
{
    return text.compare(0, start.size(), start) == 0;
}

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
        EXPECT_TRUE(WaitUntil([] { return !FirstProcessNamed(ZK_CLIENT_FILE_W); }, 30000)) << "a client still runs";
        standIns_.reset();
    }

    // The installer under test, or the copy given.
    HWND OpenMainPage(const std::wstring& installer = L"")
    {
        wizard_ = installer.empty() ? std::make_unique<Wizard>() : std::make_unique<Wizard>(installer);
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

    // A fresh stand-in log of its own, for one row of a table.
    void FreshStandInLog(const std::wstring& name)
    {
        standIns_.reset();
        standIns_ = std::make_unique<StandInLog>(scratch_ + L"\\" + name + L".log");
    }
    size_t QuickInstallReports() const
    {
        std::vector<StandInRecord> records = standIns_->Records();
        return std::count_if(records.begin(), records.end(), [](const StandInRecord& r) {
            return r.program != ZK_CLIENT_FILE_W && r.commandLine.find(L"quickinstall") != std::wstring::npos;
        });
    }

    std::wstring scratch_;
    std::unique_ptr<StandInLog> standIns_;
    std::unique_ptr<Wizard> wizard_;
    // Clients the wizard starts end by themselves.
    ScopedEnvironment clientLifetime_{L"ZK_CLIENT_LIFETIME_MS", L"3000"};
};

// Another program holds the client's file open (reading shared, as a running
// program's image is): the payload step cannot write it. The install is not
// shown as done: no finish notice, the client not started, but the message
// that running the installer again finishes it; the half install stays
// registered, and the run's log ends incomplete, naming the file.
TEST_F(WizardInstalls, AnInstallThatCouldNotWriteTheClientIsNeverShownAsDone)
{
    const std::wstring dir = L"C:\\zktest\\held client";
    ASSERT_TRUE(CreateDirectoryW(L"C:\\zktest", nullptr) || GetLastError() == ERROR_ALREADY_EXISTS);
    ASSERT_TRUE(CreateDirectoryW(dir.c_str(), nullptr));
    const std::wstring held = dir + L"\\" ZK_CLIENT_FILE_W;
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
    EXPECT_EQ(AnswerMessage(wizard_->Id(), 1, kInstallTimeoutMs), kInstallIncomplete);
    EXPECT_EQ(wizard_->WaitForExit(kInstallTimeoutMs), 0);
    EXPECT_EQ(InstallLocation(), dir) << "the half install stays registered";
    EXPECT_TRUE(standIns_->AwaitRecordsOf(ZK_CLIENT_FILE_W, 1, 3000).empty()) << "the held file was started";
    const std::wstring outcome = LastOutcome(ReadRunLog(kInstallWord, wizard_->Id()), kInstallWord);
    EXPECT_TRUE(StartsWith(outcome, L"incomplete 1 payload ")) << std::string(outcome.begin(), outcome.end());

    // Control: the held file runs and records its start, so a start would have been seen.
    EXPECT_EQ(StartAndWait(held), 0);
    EXPECT_EQ(standIns_->AwaitRecordsOf(ZK_CLIENT_FILE_W, 1).size(), 1u);
    CloseHandle(holder);
}

// One install at a time: while a silent install runs (from its start report
// on it holds the install lock), the wizard says another installer runs and
// ends, its log saying busy; the silent install is not disturbed. Control:
// once it has ended, the wizard opens its main page.
TEST_F(WizardInstalls, TheWizardRefusesWhileASilentInstallRuns)
{
    const std::wstring dir = scratch_ + L"\\silent";
    {
        // The wizard runs its course while the silent install is stopped at its
        // start report, the lock held: however busy the machine, the silent
        // install cannot end first.
        const TracedRun silent =
            RunTracedActingAt(L"\"" + InstallerPath() + L"\" /s x \"" + dir + L"\" 0 0", kInstallWord, L"start-report", [&] {
                Wizard refused;
                ASSERT_TRUE(refused.Started());
                EXPECT_EQ(AnswerMessage(refused.Id(), 1), kAlreadyRunning);
                EXPECT_EQ(refused.WaitForExit(20000), 2);
                EXPECT_EQ(LastOutcome(ReadRunLog(kInstallWord, refused.Id()), kInstallWord), L"busy");
            }, kInstallTimeoutMs);
        ASSERT_TRUE(silent.cut) << "the silent install never reached its start report";
        EXPECT_EQ(silent.exitCode, 2);
        EXPECT_EQ(LastOutcome(ReadRunLog(kInstallWord, silent.processId), kInstallWord), L"ok");
    }
    EXPECT_NE(OpenMainPage(), nullptr) << "control: with no install running the wizard opens";
}

// A window that sees the finish notice's fades: each time the alpha changes,
// the new alpha, when it was first seen (ms) and when the old one was last
// seen (sinceMs). The change fell between the two, however late a busy
// machine let the watcher look.
struct FadeSample {
    double sinceMs;
    double ms;
    BYTE alpha;
};

std::vector<FadeSample> WatchFades(HWND notice)
{
    LARGE_INTEGER frequency, start;
    QueryPerformanceFrequency(&frequency);
    QueryPerformanceCounter(&start);
    auto now = [&] {
        LARGE_INTEGER at;
        QueryPerformanceCounter(&at);
        return 1000.0 * static_cast<double>(at.QuadPart - start.QuadPart) / static_cast<double>(frequency.QuadPart);
    };
    std::vector<FadeSample> samples;
    double previousLook = 0.0;  // the first alpha may have been set before the watch began
    while (IsWindow(notice) && IsWindowVisible(notice)) {
        const double look = now();
        BYTE alpha = LayeredAlpha(notice);
        if (samples.empty() || samples.back().alpha != alpha)
            samples.push_back({previousLook, now(), alpha});
        previousLook = look;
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
    WaitUntil([&] { return !once.Values().empty() && once.Values().back() >= 20; }, 50000);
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
    // by 9 every 66 ms. Timers come late, never early: each span below is the
    // longest the watcher's looks allow (from when the first value was last
    // not seen to when the second was first seen), which a correct wizard
    // always reaches; the ratio of the ramps takes the shortest down.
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
    const double upStep = (top->ms - firstUp.sinceMs) / upSteps;
    EXPECT_GE(upStep, 18.0) << "about 20 ms a step on the way up";
    EXPECT_GE(firstDown.ms - top->sinceMs, 500.0) << "held at its fullest";
    EXPECT_GE((last.ms - firstDown.sinceMs) / downSteps, 60.0) << "about 66 ms a step on the way down";
    EXPECT_LT(upStep, 0.75 * (last.sinceMs - firstDown.ms) / downSteps) << "up is the quicker ramp";
}

// X: is the run's own empty drive of exactly 22 MiB: 22.0 MB free passes the
// quick install's check; a page less does not. The payload is larger than the
// drive: what does not fit is not written, and the run ends without the
// finish notice and without starting the client, saying the install did not
// complete; the half install stays registered for the next run to finish.
TEST_F(WizardInstalls, ExactlyTwentyTwoMegabytesFreePassesALittleLessDoesNot)
{
    const std::wstring dir = std::wstring(L"X:\\") + edition_under_test::kInstallSubdirName;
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
    EXPECT_EQ(AnswerMessage(wizard_->Id(), 1, kInstallTimeoutMs), kInstallIncomplete);
    EXPECT_EQ(wizard_->WaitForExit(kInstallTimeoutMs), 0);
    EXPECT_EQ(InstallLocation(), dir);
    EXPECT_TRUE(standIns_->AwaitRecordsOf(ZK_CLIENT_FILE_W, 1, 3000).empty()) << "no client of a half install starts";
    const std::wstring outcome = LastOutcome(ReadRunLog(kInstallWord, wizard_->Id()), kInstallWord);
    EXPECT_TRUE(StartsWith(outcome, L"incomplete ")) << std::string(outcome.begin(), outcome.end());
}

// No earlier install: the main page offers the default directory, Program
// Files and the edition's folder. The runner gave this machine another
// Program Files folder (run_in_fresh_prefix.sh --program-files), one row of
// the table in CMakeLists.txt each; ZK_DEFAULT_DIR_EXPECTED says what quick
// install must answer. Where the shared directory check refuses the default,
// quick install says so before anything is created or reported, and the page
// stays. The control row puts a file where Program Files should be: the same
// route gets as far as making the folders and says the path cannot be made.
TEST_F(WizardInstalls, QuickInstallRefusesADefaultDirectoryTheCheckRefuses)
{
    wchar_t value[MAX_PATH] = L"";
    ASSERT_GT(GetEnvironmentVariableW(L"ZK_DEFAULT_DIR_EXPECTED", value, MAX_PATH), 0u) << "run by its table rows only";
    const std::wstring expected = value;
    ASSERT_TRUE(expected == L"refused" || expected == L"cannot be made") << expected.c_str();
    const DWORD n = GetEnvironmentVariableW(L"ProgramFiles", value, MAX_PATH);
    ASSERT_TRUE(n > 0 && n < MAX_PATH);
    const std::wstring programFiles = value;
    ASSERT_NE(_wcsicmp(programFiles.c_str(), L"C:\\Program Files"), 0) << "the machine's folder was not moved";
    const bool control = expected == L"cannot be made";
    if (control)
        WriteFileBytes(programFiles, "a file, not a folder");
    const std::wstring dir = programFiles + L"\\" + edition_under_test::kInstallSubdirName;
    const bool programFilesExisted = DirectoryExists(programFiles);

    HWND main = OpenMainPage();
    ASSERT_NE(main, nullptr);
    Click(main, 2000);
    EXPECT_EQ(AnswerMessage(wizard_->Id(), 1), control ? kDirMissingMain : kFolderRefused);
    EXPECT_TRUE(StaysAbsent(wizard_->Id(), kMessageMarker, 500)) << "one message";
    EXPECT_EQ(WaitForWindowWithChildNamed(wizard_->Id(), L"percentStatic", 500), nullptr) << "no install";
    EXPECT_TRUE(IsWindowVisible(main));
    EXPECT_EQ(LayeredAlpha(main), 255) << "the page stays";
    EXPECT_FALSE(DirectoryExists(dir));
    if (control)
        EXPECT_EQ(ReadFileOrEmpty(programFiles), "a file, not a folder");
    else
        EXPECT_EQ(DirectoryExists(programFiles), programFilesExisted) << "nothing was made on the way";
    EXPECT_EQ(QuickInstallReports(), 0u);
    EXPECT_FALSE(MachineKeyExists(UninstallKey(kProductName)));
    HWND custom = OpenCustomPage(main);
    ASSERT_NE(custom, nullptr);
    EXPECT_EQ(ChildText(custom, kPathBox), dir) << "the default the page offered";
}

// A copy of the installer whose edition record says whether the finish notice
// starts the client. The record is found by its first bytes as this edition
// has them (CreateShortcuts and the default directory's slot), once in the
// image outside its resources (a carried program may hold a record of its
// own); its LaunchAfterInstall byte is set in the copy.
bool CopyWithLaunchAfterInstall(const std::wstring& copy, bool launch)
{
    std::string image;
    if (!ReadFileBytes(InstallerPath(), image))
        return false;
    const PeImage pe = ReadPeImage(image);
    const size_t leading = offsetof(InstallManifest, InstallDir) + sizeof g_manifest.InstallDir;
    const std::string record(reinterpret_cast<const char*>(&g_manifest), leading);
    std::vector<size_t> found;
    for (size_t at = image.find(record); at != std::string::npos; at = image.find(record, at + 1))
        if (std::none_of(pe.resources.begin(), pe.resources.end(),
                         [at](const PeResource& r) { return at >= r.offset && at < r.offset + r.size; }))
            found.push_back(at);
    if (!pe.valid || found.size() != 1)
        return false;
    char& flag = image[found.front() + offsetof(InstallManifest, LaunchAfterInstall)];
    if (flag != static_cast<char>(g_manifest.LaunchAfterInstall))
        return false;  // not this edition's record
    flag = static_cast<char>(launch);
    WriteFileBytes(copy, image);
    return FileExists(copy);
}

// An edition that does not start the client after the install: the finish
// notice ends the run as always and starts nothing. The control is the same
// copy with the byte set: it starts the client once.
TEST_F(WizardInstalls, TheFinishNoticeStartsTheClientOnlyWhenTheEditionSaysSo)
{
    ASSERT_TRUE(g_manifest.LaunchAfterInstall) << "this edition starts it: the byte found is checked against it";
    const struct {
        const wchar_t* name;
        bool launch;
        size_t starts;
    } rows[] = {
        {L"no-launch", false, 0},
        {L"launch", true, 1},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.launch);
        FreshStandInLog(row.name);
        const std::wstring folder = scratch_ + L"\\" + row.name;
        ASSERT_TRUE(CreateDirectoryW(folder.c_str(), nullptr));
        const std::wstring copy = folder + L"\\" + edition_under_test::kInstallerFileName;
        ASSERT_TRUE(CopyWithLaunchAfterInstall(copy, row.launch));
        HWND main = OpenMainPage(copy);
        ASSERT_NE(main, nullptr);
        Click(main, 2000);
        EXPECT_NE(WaitForTopmost(wizard_->Id(), kInstallTimeoutMs), nullptr) << "the finish notice shows";
        EXPECT_EQ(wizard_->WaitForExit(kInstallTimeoutMs), 0);
        EXPECT_FALSE(InstallLocation().empty()) << "the install went through";
        // Control for the incomplete installs: a whole one's log ends ok.
        EXPECT_EQ(LastOutcome(ReadRunLog(kInstallWord, wizard_->Id()), kInstallWord), L"ok");
        EXPECT_EQ(standIns_->AwaitRecordsOf(ZK_CLIENT_FILE_W, 1, row.starts ? 10000 : 3000).size(), row.starts);
        EXPECT_TRUE(WaitUntil([] { return !FirstProcessNamed(ZK_CLIENT_FILE_W); }, 30000)) << "a client still runs";
    }
}

}  // namespace
