// The real uninstaller, end to end, in a fresh Wine prefix of its own without
// the host's root as a drive: installs made by the installer under test,
// then "Uninstall.exe" run the way Windows and management tools run it, and
// what it left checked from inside Windows. Its step trace is read as its
// debugger.
#include <gtest/gtest.h>

#include <windows.h>
#include <knownfolders.h>
#include <shlobj.h>
#include <tlhelp32.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "base/folder_identity.h"
#include "base/scoped_handle.h"
#include "edition_under_test.h"
#include "installed_system.h"
#include "machine_snapshot.h"
#include "product/product_names.h"
#include "round_trip.h"
#include "stubborn_client.h"
#include "support/files.h"
#include "support/installer_run.h"
#include "support/process_start.h"
#include "support/standin_records.h"
#include "support/traced_run.h"
#include "support/wait.h"
#include "system/running_client.h"
#include "uninstall/uninstall_run.h"

namespace {

using namespace testing_support;
using namespace round_trip;

constexpr long kInstallerExitCode = 2;

std::wstring Environment(const wchar_t* name)
{
    wchar_t value[MAX_PATH] = L"";
    DWORD n = GetEnvironmentVariableW(name, value, MAX_PATH);
    return n > 0 && n < MAX_PATH ? value : L"";
}

std::wstring ToolsUninstaller()
{
    return Environment(L"ZK_UNINSTALLER");
}

bool Contains(const std::vector<std::wstring>& items, const std::wstring& item)
{
    return std::find(items.begin(), items.end(), item) != items.end();
}

// A folder the uninstaller takes for an install without an install's registrations:
// the client's file and this edition's uninstall.dat.
void PlantInstall(const std::wstring& dir)
{
    WriteFileBytes(dir + L"\\" ZK_CLIENT_FILE_W, "installed");
    WriteFileBytes(dir + L"\\uninstall.dat", EditionUninstallData());
}

// The exit code the run's own trace ends with ("end <code>"); -1 without one.
long TracedEndCode(const TracedRun& run)
{
    std::vector<std::wstring> ends = TracedItems(run, kTrace, L"end");
    return ends.size() == 1 ? std::stol(ends[0]) : -1;
}

class Uninstall : public MachineRoundTrip {
protected:
    // A silent install with shortcuts; the Run value as a custom install with
    // "start at log-on" writes it (silent installs leave it out).
    static void Install(const std::wstring& dir, bool launchClient = false)
    {
        ASSERT_EQ(RunInstaller(L"/S x \"" + dir + L"\" " + (launchClient ? L"1" : L"0") + L" 1"), kInstallerExitCode);
        SetMachineString(kRunKey, L"zelkor", L"\"" + dir + L"\\" ZK_CLIENT_FILE_W L"\"");
        ASSERT_EQ(MachineText(kRunKey, L"zelkor"), L"\"" + dir + L"\\" ZK_CLIENT_FILE_W L"\"");
        ASSERT_TRUE(FileExists(dir + L"\\Uninstall.exe"));
        ASSERT_TRUE(FileExists(ProductShortcutPaths().Desktop()));
    }

    // The entry's quiet uninstall while the file is held open with the sharing given.
    static TracedRun RunQuietUninstallHolding(const std::wstring& path, DWORD share)
    {
        ScopedHandle held(CreateFileW(path.c_str(), GENERIC_READ, share, nullptr, OPEN_EXISTING, 0, nullptr));
        EXPECT_TRUE(held.valid()) << "not held";
        // Held without delete sharing, it cannot be deleted: the run has to notice.
        EXPECT_FALSE(DeleteFileW(path.c_str()));
        return RunQuietUninstallString();
    }

    static TracedRun RunToolsUninstaller(const std::wstring& arguments)
    {
        return RunTraced(L"\"" + ToolsUninstaller() + L"\" " + arguments);
    }
};

TEST_F(Uninstall, RoundTripLeavesTheMachineAsItWas)
{
    struct {
        const char* what;
        int installs;
    } cases[] = {{"one install", 1}, {"an install over an earlier install", 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        StandInLog standIns(std::wstring(kTools) + L"\\standins-roundtrip.log");
        const std::wstring dir = L"C:\\zktest\\round trip " + std::to_wstring(c.installs) + L" \u6e38\u620f";
        const std::vector<std::wstring> pendingBefore = PendingDeletions();
        const MachineSnapshot before = Snapshot();

        for (int i = 0; i < c.installs; ++i)
            Install(dir);
        ExpectSnapshotSeesInstall(before, dir);
        ExpectQuietUninstallRestores(before, pendingBefore);
    }
}

TEST_F(Uninstall, UserFilesSurviveWithTheirFoldersAndAreNamed)
{
    const std::wstring dir = L"C:\\zktest\\user files";
    Install(dir);
    WriteFileBytes(dir + L"\\notes.txt", "mine");
    WriteFileBytes(dir + L"\\config\\mine.ini", "mine too");

    TracedRun run = RunQuietUninstallString();
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.exitCode, TracedEndCode(run));
    EXPECT_EQ(ListDirectory(dir), (std::vector<std::wstring>{L"config", L"notes.txt"}));
    EXPECT_EQ(ListDirectory(dir + L"\\config"), (std::vector<std::wstring>{L"mine.ini"}));
    std::vector<std::wstring> left = TracedItems(run, kTrace, L"left");
    EXPECT_TRUE(AnyStartsWith(left, dir + L"\\notes.txt ")) << left.size();
    EXPECT_TRUE(AnyStartsWith(left, dir + L"\\config\\mine.ini "));
    ExpectNothingOfTheProductRegistered();
    RemoveTree(dir);
}

TEST_F(Uninstall, HeldPayloadFileGoesAtRestartAndNothingElseStays)
{
    const std::wstring dir = L"C:\\zktest\\held";
    Install(dir);
    const std::wstring held = dir + L"\\config\\area.txt";
    TracedRun run = RunQuietUninstallHolding(held, 0);
    EXPECT_EQ(run.exitCode, 3010);
    EXPECT_EQ(run.exitCode, TracedEndCode(run));
    EXPECT_TRUE(Contains(TracedItems(run, kTrace, L"removed-at-restart"), held));
    std::vector<std::wstring> pending = PendingDeletions();
    EXPECT_TRUE(Contains(pending, held));
    EXPECT_TRUE(Contains(pending, dir + L"\\config"));
    EXPECT_TRUE(Contains(pending, dir));
    EXPECT_EQ(ListDirectory(dir), (std::vector<std::wstring>{L"config"}));
    EXPECT_EQ(ListDirectory(dir + L"\\config"), (std::vector<std::wstring>{L"area.txt"}));
    EXPECT_TRUE(TracedItems(run, kTrace, L"left").empty());
    ExpectNothingOfTheProductRegistered();
    RemoveTree(dir);
}

constexpr wchar_t kMessageMarker[] = ZK_MESSAGE_DIALOG_MARKER_W;

bool MarkedClientWindowExists()
{
    return FindMarkedTopLevel(kClientMainMarker) != nullptr;
}

TEST_F(Uninstall, RunningClientIsClosedBeforeAnyFileGoes)
{
    const std::wstring dir = L"C:\\zktest\\running";
    StandInLog standIns(std::wstring(kTools) + L"\\standins-running.log");
    Install(dir, true);
    ASSERT_EQ(standIns.AwaitRecordsOf(ZK_CLIENT_FILE_W, 1).size(), 1u);
    ASSERT_TRUE(WaitUntil(MarkedClientWindowExists, 10000));

    TracedRun run = RunQuietUninstallString();
    EXPECT_EQ(run.exitCode, 0);
    std::vector<StandInRecord> client = standIns.RecordsOf(ZK_CLIENT_FILE_W);
    EXPECT_TRUE(std::any_of(client.begin(), client.end(), [](const StandInRecord& r) { return r.event == L"close-main"; }));
    EXPECT_FALSE(MarkedClientWindowExists());
    // A running client holds its program file: gone without a restart, it was closed first.
    EXPECT_FALSE(FileExists(dir + L"\\" ZK_CLIENT_FILE_W));
    EXPECT_FALSE(DirectoryExists(dir));
    auto at = [&run](const std::wstring& start) {
        return std::find_if(run.lines.begin(), run.lines.end(), [&](const std::wstring& line) {
                   return line.find(L" " + start) != std::wstring::npos;
               }) - run.lines.begin();
    };
    EXPECT_LT(at(L"close-client "), at(L"removed "));
}

HANDLE StartProgram(const std::wstring& program)
{
    return StartProcess(program, L"\"" + program + L"\"").process;
}

// The event a stubborn client signals each time it is asked to close.
HANDLE AskedToCloseEvent()
{
    return CreateEventW(nullptr, TRUE, FALSE, kStubbornClientAskedEvent);
}

// A marked window that ignores the close request, of the program given.
HANDLE StartStubbornClient(const std::wstring& program)
{
    HANDLE client = StartProgram(program);
    if (client)
        WaitUntil(MarkedClientWindowExists, 10000);
    return client;
}

// A client that ignores the request is ended after 10 s: the install's own
// client program, running from the install directory.
TEST_F(Uninstall, ClientThatWillNotCloseIsEndedAfterTenSeconds)
{
    const std::wstring dir = std::wstring(kFixtures) + L"\\stubborn";
    PlantInstall(dir);
    ASSERT_TRUE(CopyFileW((std::wstring(kTools) + L"\\stubborn_client.exe").c_str(), (dir + L"\\" ZK_CLIENT_FILE_W).c_str(), FALSE));
    HANDLE client = StartStubbornClient(dir + L"\\" ZK_CLIENT_FILE_W);
    ASSERT_NE(client, nullptr);
    ASSERT_TRUE(MarkedClientWindowExists());
    // It does ignore the request: still running a moment after it.
    PostMessageW(FindWindowW(L"StubbornClient", nullptr), WM_CLOSE, 1, 0);
    EXPECT_EQ(WaitForSingleObject(client, 1000), static_cast<DWORD>(WAIT_TIMEOUT));

    TracedRun run = RunToolsUninstaller(L"-s \"" + dir + L"\"");
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(WaitForSingleObject(client, 0), WAIT_OBJECT_0);
    // Asked first, ended only once the wait was over.
    EXPECT_EQ(TracedItems(run, kTrace, L"close-client").size(), 1u);
    EXPECT_EQ(TracedItems(run, kTrace, L"end-client").size(), 1u);
    EXPECT_FALSE(DirectoryExists(dir));
    TerminateProcess(client, 1);
    CloseHandle(client);
}

// Any program can put the client's marker on its window. One that is not the
// install's client program keeps running, untouched, and is named in the
// trace; the install's real client beside it is closed (the control).
TEST_F(Uninstall, MarkedWindowOfAnotherProgramSurvivesAndTheClientCloses)
{
    const std::wstring dir = L"C:\\zktest\\foreign window";
    StandInLog standIns(std::wstring(kTools) + L"\\standins-foreign.log");
    HANDLE asked = AskedToCloseEvent();
    ASSERT_NE(asked, nullptr);
    HANDLE other = StartStubbornClient(std::wstring(kTools) + L"\\stubborn_client.exe");
    ASSERT_NE(other, nullptr);
    Install(dir, true);
    ASSERT_EQ(standIns.AwaitRecordsOf(ZK_CLIENT_FILE_W, 1).size(), 1u);
    ASSERT_TRUE(WaitUntil([] { return FindWindowW(L"ZelkorClientStandIn", nullptr) != nullptr; }, 10000));

    TracedRun run = RunQuietUninstallString();
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(WaitForSingleObject(other, 0), static_cast<DWORD>(WAIT_TIMEOUT)) << "the other program was ended";
    // CopyEndedMidwayGivesTheCaller1 sees the same event signalled when the install's own client is asked.
    EXPECT_EQ(WaitForSingleObject(asked, 0), static_cast<DWORD>(WAIT_TIMEOUT)) << "the other program was asked to close";
    CloseHandle(asked);
    EXPECT_NE(FindWindowW(L"StubbornClient", nullptr), nullptr);
    EXPECT_EQ(TracedItems(run, kTrace, L"not-client").size(), 1u);
    EXPECT_TRUE(TracedItems(run, kTrace, L"end-client").empty());
    std::vector<StandInRecord> client = standIns.RecordsOf(ZK_CLIENT_FILE_W);
    EXPECT_TRUE(std::any_of(client.begin(), client.end(), [](const StandInRecord& r) { return r.event == L"close-main"; }));
    EXPECT_FALSE(FileExists(dir + L"\\" ZK_CLIENT_FILE_W));
    EXPECT_FALSE(DirectoryExists(dir));
    TerminateProcess(other, 1);
    CloseHandle(other);
}

// Uninstalling one install leaves the running client of another install of
// the product alone: it is not the client of the folder being removed. The
// control: that install's own uninstall closes it.
TEST_F(Uninstall, AnotherInstallsRunningClientIsLeftAlone)
{
    const std::wstring running = L"C:\\zktest\\running elsewhere";
    const std::wstring removed = L"C:\\zktest\\removed here";
    StandInLog standIns(std::wstring(kTools) + L"\\standins-two-installs.log");
    Install(running, true);
    ASSERT_EQ(standIns.AwaitRecordsOf(ZK_CLIENT_FILE_W, 1).size(), 1u);
    ASSERT_TRUE(WaitUntil(MarkedClientWindowExists, 10000));
    Install(removed);
    // The only client running is the other install's: each "close-main" is its.
    auto closes = [&standIns] {
        std::vector<StandInRecord> client = standIns.RecordsOf(ZK_CLIENT_FILE_W);
        return std::count_if(client.begin(), client.end(), [](const StandInRecord& r) { return r.event == L"close-main"; });
    };

    TracedRun run = RunToolsUninstaller(L"-s \"" + removed + L"\"");
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_FALSE(DirectoryExists(removed));
    EXPECT_TRUE(MarkedClientWindowExists()) << "the other install's client was closed";
    EXPECT_EQ(closes(), 0);
    EXPECT_TRUE(FileExists(running + L"\\" ZK_CLIENT_FILE_W));

    EXPECT_EQ(RunToolsUninstaller(L"-s \"" + running + L"\"").exitCode, 0);
    EXPECT_EQ(closes(), 1);
    EXPECT_FALSE(MarkedClientWindowExists());
    EXPECT_FALSE(DirectoryExists(running));
    ExpectNothingOfTheProductRegistered();
}

// Documents moved to a folder the shell names by another drive letter
// (Y: leads to C: here): its text is Y:\..., the folder it is, C:\.... Both
// programs refuse the folder by the name it has on C:, so a folder is judged
// by what the shell folder is, not by how the shell writes it. The control:
// the same folder is taken while Documents is back where it was.
TEST_F(Uninstall, AShellFolderIsKnownByItsFinalPathToo)
{
    ASSERT_TRUE(IsSameFolder(L"Y:\\", L"C:\\")) << "no second drive letter onto C:";
    const std::wstring onC = L"C:\\zktest\\moved documents";
    ASSERT_TRUE(CreateDirectoryW(onC.c_str(), nullptr) || GetLastError() == ERROR_ALREADY_EXISTS);
    const wchar_t* const keys[] = {L"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\User Shell Folders",
                                   L"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders"};
    wchar_t before[2][MAX_PATH] = {};
    for (int i = 0; i < 2; ++i) {
        DWORD size = sizeof before[i];
        RegGetValueW(HKEY_CURRENT_USER, keys[i], L"Personal", RRF_RT_REG_SZ | RRF_RT_REG_EXPAND_SZ | RRF_NOEXPAND,
                     nullptr, before[i], &size);
    }
    auto setDocuments = [&keys](const std::wstring& path) {
        for (const wchar_t* key : keys)
            RegSetKeyValueW(HKEY_CURRENT_USER, key, L"Personal", REG_SZ, path.c_str(),
                            static_cast<DWORD>((path.size() + 1) * sizeof(wchar_t)));
    };
    setDocuments(L"Y:\\zktest\\moved documents");
    wchar_t documents[MAX_PATH] = L"";
    ASSERT_TRUE(SUCCEEDED(SHGetFolderPathW(nullptr, CSIDL_PERSONAL, nullptr, SHGFP_TYPE_CURRENT, documents)));
    ASSERT_EQ(std::wstring(documents), L"Y:\\zktest\\moved documents") << "Documents did not move";

    EXPECT_EQ(RunInstaller(L"/S x \"" + onC + L"\" 0 0"), kInstallerExitCode);
    EXPECT_FALSE(FileExists(onC + L"\\" ZK_CLIENT_FILE_W)) << "the installer wrote into Documents";
    PlantInstall(onC);
    TracedRun refused = RunToolsUninstaller(L"-s \"" + onC + L"\"");
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_TRUE(FileExists(onC + L"\\" ZK_CLIENT_FILE_W)) << "the uninstaller removed from Documents";

    for (int i = 0; i < 2; ++i)
        RegSetKeyValueW(HKEY_CURRENT_USER, keys[i], L"Personal", i == 0 ? REG_EXPAND_SZ : REG_SZ, before[i],
                        static_cast<DWORD>((wcslen(before[i]) + 1) * sizeof(wchar_t)));
    EXPECT_EQ(RunToolsUninstaller(L"-s \"" + onC + L"\"").exitCode, 0);
    EXPECT_FALSE(DirectoryExists(onC));
}

TEST_F(Uninstall, LinkInsideTheInstallDirectoryIsNotFollowed)
{
    const std::wstring dir = std::wstring(kFixtures) + L"\\linked";
    const std::wstring outside = std::wstring(kFixtures) + L"\\outside";
    WriteFileBytes(outside + L"\\game.db", "outside, named like a payload file");
    WriteFileBytes(outside + L"\\keep.txt", "outside");
    PlantInstall(dir);
    // The link reaches the outside folder: a careless run would delete through it.
    ASSERT_TRUE(FileExists(dir + L"\\data\\game.db"));

    TracedRun run = RunToolsUninstaller(L"-s \"" + dir + L"\"");
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_FALSE(FileExists(dir + L"\\" ZK_CLIENT_FILE_W));
    EXPECT_EQ(ReadFileOrEmpty(outside + L"\\game.db"), "outside, named like a payload file");
    EXPECT_EQ(ReadFileOrEmpty(outside + L"\\keep.txt"), "outside");
}

// Cut at the field edges and inside them, and with hostile fields: the run
// (the uninstaller in the folder, as the install leaves it) ends normally,
// removes the files of the install, nothing beside it, and runs no product
// step. The undamaged record, first, runs its steps: the control that shows
// the check of the steps can fail.
TEST_F(Uninstall, DamagedUninstallDataIsHarmless)
{
    const std::string record = EditionUninstallData();
    struct Case {
        std::string data;
        bool runsSteps;
    };
    std::vector<Case> cases = {{record, true}};
    for (size_t length : {0u, 1u, 63u, 64u, 65u, 191u, 192u, 193u, 319u, 320u, 447u})
        cases.push_back({record.substr(0, length), false});
    cases.push_back({Padded("..\\..\\..\\Windows\\win.ini", 64) + Padded("..\\..\\Windows", 128) +
                         Padded("cmd.exe /c rd /s /q C:\\zkfixture", 128),
                     false});
    cases.push_back({std::string(64 + 128 + 128, '\xff'), false});
    cases.push_back({std::string(100000, 'A'), false});

    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(i);
        const std::wstring base = std::wstring(kFixtures) + L"\\damaged-" + std::to_wstring(i);
        const std::wstring dir = base + L"\\install";
        WriteFileBytes(dir + L"\\" ZK_CLIENT_FILE_W, "installed");
        WriteFileBytes(dir + L"\\config\\area.txt", "installed");
        WriteFileBytes(dir + L"\\uninstall.dat", cases[i].data);
        ASSERT_TRUE(CopyFileW(ToolsUninstaller().c_str(), (dir + L"\\Uninstall.exe").c_str(), FALSE));
        WriteFileBytes(base + L"\\outside\\" ZK_CLIENT_FILE_W, "outside");

        TracedRun run = RunTraced(L"\"" + dir + L"\\Uninstall.exe\" -s");
        EXPECT_EQ(run.exitCode, 0);
        EXPECT_FALSE(DirectoryExists(dir));
        EXPECT_EQ(ReadFileOrEmpty(base + L"\\outside\\" ZK_CLIENT_FILE_W), "outside");
        EXPECT_EQ(TracedItems(run, kTrace, L"run").empty(), !cases[i].runsSteps);
    }
    EXPECT_TRUE(FileExists(L"C:\\windows\\win.ini"));
}

// The product's own removal steps, in uninstall.dat after a silent install,
// run as the programs of the install folder, in the edition's order, each
// with its arguments.
TEST_F(Uninstall, ProductUninstallStepsRunInOrderWithTheirArguments)
{
    const std::wstring dir = L"C:\\zktest\\steps \u6e38\u620f";
    Install(dir);
    StandInLog standIns(std::wstring(kTools) + L"\\standins-steps.log");
    TracedRun run = RunQuietUninstallString();
    EXPECT_EQ(run.exitCode, 0);

    // The uninstall lines after the first (the channel and version): each a
    // program of the install folder and its arguments.
    struct Step {
        std::wstring program, arguments;
    };
    std::vector<Step> expected;
    for (size_t i = 1; i < edition_under_test::kUninstallLinesCount; ++i) {
        const std::wstring line = edition_under_test::kUninstallLines[i];
        const size_t space = line.find(L' ');
        expected.push_back({line.substr(0, space), space == std::wstring::npos ? L"" : line.substr(space)});
    }
    std::vector<StandInRecord> started;
    for (const StandInRecord& r : standIns.Records())
        if (r.event == L"start")
            started.push_back(r);
    ASSERT_EQ(started.size(), std::size(expected));
    for (size_t i = 0; i < started.size(); ++i) {
        SCOPED_TRACE(i);
        const std::wstring path = dir + L"\\" + expected[i].program;
        EXPECT_EQ(_wcsicmp(started[i].program.c_str(), expected[i].program.c_str()), 0) << i;
        // Quoted as the installer quotes its commands: the directory in its slash form.
        std::wstring slashPath = path;
        std::replace(slashPath.begin(), slashPath.end(), L'\\', L'/');
        EXPECT_EQ(started[i].commandLine, L"\"" + slashPath + L"\"" + expected[i].arguments);
    }
}

// A second run finds no install any more: it ends with 1 and removes nothing.
// A folder deleted by hand that the entry still names is the install's: its
// registrations go. A folder of this edition's while another install is
// registered removes only its own.
TEST_F(Uninstall, SecondRunAndRunAfterHandDeletionEndCleanlyAndSpareAnotherInstall)
{
    const std::wstring dir = L"C:\\zktest\\twice";
    Install(dir);
    ASSERT_EQ(RunQuietUninstallString().exitCode, 0);
    TracedRun second = RunToolsUninstaller(L"-s \"" + dir + L"\"");
    EXPECT_EQ(second.exitCode, 1);
    EXPECT_EQ(TracedItems(second, kTrace, L"refused").size(), 1u);
    EXPECT_TRUE(TracedItems(second, kTrace, L"removed").empty());
    EXPECT_TRUE(TracedItems(second, kTrace, L"left").empty());

    Install(dir);
    RemoveTree(dir);
    ASSERT_TRUE(MachineKeyExists(UninstallKey(kProductName)));
    TracedRun afterHand = RunToolsUninstaller(L"-s \"" + dir + L"\"");
    EXPECT_EQ(afterHand.exitCode, 0);
    EXPECT_FALSE(TracedItems(afterHand, kTrace, L"removed").empty());
    ExpectNothingOfTheProductRegistered();

    // What another install put in the same places stays: a Run value and a desktop link starting programs elsewhere.
    const std::wstring elsewhere = L"\"C:\\zktest\\elsewhere\\" ZK_CLIENT_FILE_W L"\"";
    const std::wstring desktopLink = ProductShortcutPaths().Desktop();
    Install(L"C:\\zktest\\elsewhere");
    PlantInstall(dir);
    TracedRun foreign = RunToolsUninstaller(L"-s \"" + dir + L"\"");
    EXPECT_EQ(foreign.exitCode, 0);
    EXPECT_FALSE(DirectoryExists(dir));
    EXPECT_EQ(MachineText(kRunKey, L"zelkor"), elsewhere);
    EXPECT_TRUE(FileExists(desktopLink));
    EXPECT_TRUE(MachineKeyExists(UninstallKey(kProductName)));
    EXPECT_TRUE(MachineKeyExists(kVendorKey));
    ASSERT_EQ(RunQuietUninstallString().exitCode, 0);
    ExpectNothingOfTheProductRegistered();
}

// One uninstall at a time. While another uninstall holds the mutex the
// working run takes, the entry's quiet uninstall ends with 1 and removes
// nothing; once that one has ended, the same command uninstalls (the control).
TEST_F(Uninstall, UninstallWhileAnotherRunsRemovesNothing)
{
    const std::wstring dir = L"C:\\zktest\\one at a time";
    Install(dir);
    {
        ScopedHandle another(CreateMutexW(nullptr, TRUE, kUninstallRunsMutex));
        ASSERT_TRUE(another.valid());
        TracedRun refused = RunQuietUninstallString();
        EXPECT_EQ(refused.exitCode, 1);
        EXPECT_TRUE(TracedItems(refused, kTrace, L"removed").empty());
        EXPECT_TRUE(FileExists(dir + L"\\" ZK_CLIENT_FILE_W));
        EXPECT_TRUE(MachineKeyExists(UninstallKey(kProductName)));
    }
    ASSERT_EQ(RunQuietUninstallString().exitCode, 0);
    EXPECT_FALSE(FileExists(dir + L"\\" ZK_CLIENT_FILE_W));
    ExpectNothingOfTheProductRegistered();
}

// The uninstaller's message dialog, found by the installer's message-dialog marker.
HWND AwaitMessageDialog()
{
    HWND dialog = nullptr;
    WaitUntil([&dialog] { return (dialog = FindMarkedTopLevel(kMessageMarker)) != nullptr; }, 20000);
    return dialog;
}

// What a skinned button does when clicked: it tells its dialog its id.
void Click(HWND dialog, UINT buttonId)
{
    PostMessageW(dialog, WM_LBUTTONUP, 0, buttonId);
}

bool DialogHasButtons(HWND dialog, std::vector<std::wstring> names)
{
    std::vector<std::wstring> found;
    for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        wchar_t name[64] = L"";
        GetWindowTextW(child, name, 64);
        if (GetDlgCtrlID(child) == 1 || GetDlgCtrlID(child) == 2)
            found.push_back(name);
    }
    std::sort(found.begin(), found.end());
    std::sort(names.begin(), names.end());
    return found == names;
}

// Started without arguments, as "Programs and Features" starts it: the
// question first ("quit" cancels with nothing removed), then, after
// "continue", the uninstall and a one-button notice.
TEST_F(Uninstall, WindowedRunAsksFirstAndEndsWithANotice)
{
    const std::wstring dir = L"C:\\zktest\\windowed";
    Install(dir);
    const std::wstring command = MachineText(UninstallKey(kProductName), L"UninstallString");
    ASSERT_EQ(command, L"\"" + dir + L"\\Uninstall.exe\"");

    auto start = [&command]() {
        HANDLE started = StartProcess(std::wstring(), command).process;
        EXPECT_NE(started, nullptr);
        return started;
    };
    auto exitCode = [](HANDLE process) {
        DWORD code = 0;
        EXPECT_EQ(WaitForSingleObject(process, 60000), WAIT_OBJECT_0);
        GetExitCodeProcess(process, &code);
        CloseHandle(process);
        return static_cast<long>(code);
    };

    HANDLE declined = start();
    HWND question = AwaitMessageDialog();
    ASSERT_NE(question, nullptr);
    EXPECT_TRUE(DialogHasButtons(question, {L"continue", L"quit"}));
    Click(question, 2);
    EXPECT_EQ(exitCode(declined), 1602);
    EXPECT_TRUE(FileExists(dir + L"\\" ZK_CLIENT_FILE_W));
    EXPECT_TRUE(MachineKeyExists(UninstallKey(kProductName)));

    HANDLE accepted = start();
    question = AwaitMessageDialog();
    ASSERT_NE(question, nullptr);
    Click(question, 1);
    EXPECT_EQ(exitCode(accepted), 0);
    HWND notice = AwaitMessageDialog();
    ASSERT_NE(notice, nullptr);
    EXPECT_TRUE(DialogHasButtons(notice, {L"continue"}));
    Click(notice, 1);
    EXPECT_TRUE(WaitUntil([&dir] { return !DirectoryExists(dir); }, 20000));
    ExpectNothingOfTheProductRegistered();
}

// "quit" at the running client's question (after "continue" at the first)
// cancels: 1602, the client still running, nothing removed. The control: the
// quiet run then closes the client and removes the install.
TEST_F(Uninstall, QuitAtTheRunningClientsQuestionCancelsWith1602)
{
    const std::wstring dir = L"C:\\zktest\\client question";
    StandInLog standIns(std::wstring(kTools) + L"\\standins-question.log");
    Install(dir, true);
    ASSERT_EQ(standIns.AwaitRecordsOf(ZK_CLIENT_FILE_W, 1).size(), 1u);
    ASSERT_TRUE(WaitUntil(MarkedClientWindowExists, 10000));

    HANDLE uninstaller = StartProgram(dir + L"\\Uninstall.exe");
    ASSERT_NE(uninstaller, nullptr);
    HWND first = AwaitMessageDialog();
    ASSERT_NE(first, nullptr);
    Click(first, 1);
    ASSERT_TRUE(WaitUntil([first] { return !IsWindow(first); }, 20000));
    HWND clientQuestion = AwaitMessageDialog();
    ASSERT_NE(clientQuestion, nullptr) << "no question about the running client";
    EXPECT_TRUE(DialogHasButtons(clientQuestion, {L"continue", L"quit"}));
    Click(clientQuestion, 2);
    DWORD code = 0;
    EXPECT_EQ(WaitForSingleObject(uninstaller, 60000), WAIT_OBJECT_0);
    GetExitCodeProcess(uninstaller, &code);
    CloseHandle(uninstaller);
    EXPECT_EQ(code, 1602u);
    EXPECT_TRUE(MarkedClientWindowExists());
    EXPECT_TRUE(FileExists(dir + L"\\" ZK_CLIENT_FILE_W));
    EXPECT_TRUE(MachineKeyExists(UninstallKey(kProductName)));

    EXPECT_EQ(RunQuietUninstallString().exitCode, 0);
    EXPECT_FALSE(MarkedClientWindowExists());
    EXPECT_FALSE(DirectoryExists(dir));
}

// Every folder the README names as one the programs never take, each found
// here by its own id, not from the list the programs use: a folder missing
// from that list shows here. Each is refused by both programs: the
// installer writes nothing into it, the uninstaller removes nothing from it
// (planted with what it would take for an install). The control: a plain
// folder is installed into and, planted the same way, uninstalled.
TEST_F(Uninstall, EveryKnownSystemAndProfileFolderIsRefusedByBothPrograms)
{
    const struct {
        const char* name;
        const KNOWNFOLDERID& id;
    } folders[] = {
        {"Windows", FOLDERID_Windows},
        {"System", FOLDERID_System},
        {"Program Files", FOLDERID_ProgramFiles},
        {"Program Files (x86)", FOLDERID_ProgramFilesX86},
        {"ProgramData", FOLDERID_ProgramData},
        {"Users", FOLDERID_UserProfiles},
        {"Public", FOLDERID_Public},
        {"the profile", FOLDERID_Profile},
        {"Desktop", FOLDERID_Desktop},
        {"the common desktop", FOLDERID_PublicDesktop},
        {"Documents", FOLDERID_Documents},
        {"Music", FOLDERID_Music},
        {"Pictures", FOLDERID_Pictures},
        {"Videos", FOLDERID_Videos},
        {"Downloads", FOLDERID_Downloads},
        {"Favorites", FOLDERID_Favorites},
        {"AppData", FOLDERID_RoamingAppData},
        {"Local AppData", FOLDERID_LocalAppData},
    };
    for (const auto& folder : folders) {
        SCOPED_TRACE(folder.name);
        PWSTR found = nullptr;
        ASSERT_EQ(SHGetKnownFolderPath(folder.id, KF_FLAG_DEFAULT, nullptr, &found), S_OK);
        const std::wstring path = found;
        CoTaskMemFree(found);
        const std::wstring client = path + L"\\" ZK_CLIENT_FILE_W;
        const bool hadClient = FileExists(client);

        EXPECT_EQ(RunInstaller(L"/S x \"" + path + L"\" 0 0"), kInstallerExitCode);
        EXPECT_EQ(FileExists(client), hadClient) << "the installer wrote into " << std::string(path.begin(), path.end());
        EXPECT_FALSE(MachineKeyExists(UninstallKey(kProductName)));

        if (!hadClient) {
            PlantInstall(path);
            TracedRun run = RunToolsUninstaller(L"-s \"" + path + L"\"");
            EXPECT_EQ(run.exitCode, 1);
            EXPECT_EQ(TracedItems(run, kTrace, L"refused").size(), 1u);
            EXPECT_TRUE(FileExists(client)) << "the uninstaller removed from it";
            DeleteFileW(client.c_str());
            DeleteFileW((path + L"\\uninstall.dat").c_str());
        }
    }
    const std::wstring plain = L"C:\\zktest\\plain";
    EXPECT_EQ(RunInstaller(L"/S x \"" + plain + L"\" 0 0"), kInstallerExitCode);
    EXPECT_TRUE(FileExists(plain + L"\\" ZK_CLIENT_FILE_W));
    ASSERT_EQ(RunQuietUninstallString().exitCode, 0);
    PlantInstall(plain);
    EXPECT_EQ(RunToolsUninstaller(L"-s \"" + plain + L"\"").exitCode, 0);
    EXPECT_FALSE(DirectoryExists(plain));
}

// A repeat install over an install whose folder differs in letter case
// (netfilter renamed NetFilter, as a user or a tool may leave it; a folder
// the stale-file step does not remove) rewrites the files in it: Windows
// takes either name for the folder, so the install does too, and sees no
// link in the way. The control: the edit did change the file.
TEST_F(Uninstall, RepeatInstallOverAFolderOfOtherLetterCaseRewritesItsFiles)
{
    const std::wstring dir = L"C:\\zktest\\letter case";
    Install(dir);
    const std::wstring file = dir + L"\\NetFilter\\ws\\wsfilter.dll";
    const std::string installed = ReadFileOrEmpty(dir + L"\\netfilter\\ws\\wsfilter.dll");
    ASSERT_FALSE(installed.empty());
    ASSERT_TRUE(MoveFileW((dir + L"\\netfilter").c_str(), (dir + L"\\netfilter-moving").c_str()));
    ASSERT_TRUE(MoveFileW((dir + L"\\netfilter-moving").c_str(), (dir + L"\\NetFilter").c_str()));
    ASSERT_EQ(FinalFolderPath(dir + L"\\netfilter"), dir + L"\\NetFilter");
    WriteFileBytes(file, "edited");
    ASSERT_EQ(ReadFileOrEmpty(file), "edited");

    Install(dir);
    EXPECT_TRUE(ReadFileOrEmpty(file) == installed) << "the file in the folder of other letter case was not rewritten";
    EXPECT_EQ(RunQuietUninstallString().exitCode, 0);
    EXPECT_FALSE(DirectoryExists(dir));
}

TEST_F(Uninstall, RootsAndSystemFoldersAreRefused)
{
    WriteFileBytes(L"C:\\" ZK_CLIENT_FILE_W, "not ours to take");
    for (const wchar_t* dir : {L"C:\\", L"C:\\windows", L"C:", L"relative"}) {
        TracedRun run = RunToolsUninstaller(std::wstring(L"-s ") + dir);
        EXPECT_EQ(run.exitCode, 1) << dir;
        EXPECT_FALSE(TracedItems(run, kTrace, L"refused").empty());
    }
    EXPECT_TRUE(FileExists(L"C:\\" ZK_CLIENT_FILE_W));
    DeleteFileW(L"C:\\" ZK_CLIENT_FILE_W);
}

// Folders by another name: each row's folder is a system or profile folder
// written so that its text passes, planted with a copy of a real install's
// zelkor.exe and uninstall.dat, what an uninstall that took it for an install
// would delete. Each ends 1 and removes nothing. The control of each row: the
// same kind of run against a real install removes it.
TEST_F(Uninstall, FoldersByAnotherNameAreRefused)
{
    ASSERT_TRUE(IsSameFolder(L"Y:\\", L"C:\\")) << "no second drive letter onto C:";
    wchar_t shortName[MAX_PATH];
    ASSERT_GT(GetShortPathNameW(L"C:\\Program Files", shortName, MAX_PATH), 0u);
    ASSERT_NE(std::wstring(shortName), L"C:\\Program Files") << "no short name to try";
    const std::wstring otherDesktop = L"C:\\users\\someone\\Desktop";
    ASSERT_TRUE(SHCreateDirectoryExW(nullptr, otherDesktop.c_str(), nullptr) == ERROR_SUCCESS ||
                DirectoryExists(otherDesktop));
    const std::wstring music = ShellFolder(CSIDL_MYMUSIC);
    ASSERT_FALSE(music.empty());

    const struct {
        const char* what;
        std::wstring folder;    // where the planted files lie
        std::wstring argument;  // how the folder is written
        std::wstring control;   // a real install, and how the same kind of run writes it
        std::wstring controlArgument;
    } rows[] = {
        {"a short name of a system folder", L"C:\\Program Files", shortName, L"C:\\zktest\\short", L"C:\\zktest\\short"},
        {"a second drive letter onto System32", L"C:\\windows\\system32", L"Y:\\windows\\system32",
         L"C:\\zktest\\by letter", L"Y:\\zktest\\by letter"},
        {"a profile's Music folder", music, music, L"C:\\zktest\\Music", L"C:\\zktest\\Music"},
        {"another user's Desktop", otherDesktop, otherDesktop, L"C:\\zktest\\someone\\Desktop",
         L"C:\\zktest\\someone\\Desktop"},
        // Spellings Windows reads as the folder itself or as something else: a
        // stream (on NTFS "X::$INDEX_ALLOCATION" is X), a share, the long-path form.
        {"the index stream of Program Files", L"C:\\Program Files", L"C:\\Program Files::$INDEX_ALLOCATION",
         L"C:\\zktest\\stream", L"C:\\zktest\\stream"},
        {"a stream of System32", L"C:\\windows\\system32", L"C:\\windows\\system32:x", L"C:\\zktest\\stream",
         L"C:\\zktest\\stream"},
        {"an administrative share onto Windows", L"C:\\windows", L"\\\\localhost\\C$\\windows",
         L"C:\\zktest\\share", L"C:\\zktest\\share"},
        {"the long-path form of Program Files", L"C:\\Program Files", L"\\\\?\\C:\\Program Files",
         L"C:\\zktest\\long", L"C:\\zktest\\long"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        Install(row.control);
        const std::string client = ReadFileOrEmpty(row.control + L"\\" ZK_CLIENT_FILE_W);
        const std::string data = ReadFileOrEmpty(row.control + L"\\uninstall.dat");
        ASSERT_FALSE(client.empty() || data.empty());
        WriteFileBytes(row.folder + L"\\" ZK_CLIENT_FILE_W, client);
        WriteFileBytes(row.folder + L"\\uninstall.dat", data);
        const std::vector<std::wstring> before = ListDirectory(row.folder);

        TracedRun refused = RunToolsUninstaller(L"-s \"" + row.argument + L"\"");
        EXPECT_EQ(refused.exitCode, 1);
        EXPECT_FALSE(TracedItems(refused, kTrace, L"refused").empty());
        EXPECT_TRUE(TracedItems(refused, kTrace, L"removed").empty());
        EXPECT_EQ(ListDirectory(row.folder), before);
        EXPECT_TRUE(ReadFileOrEmpty(row.folder + L"\\" ZK_CLIENT_FILE_W) == client) << "the planted copy is intact";
        EXPECT_TRUE(MachineKeyExists(UninstallKey(kProductName))) << "the real install's entry stays";

        TracedRun control = RunToolsUninstaller(L"-s \"" + row.controlArgument + L"\"");
        EXPECT_TRUE(control.exitCode == 0 || control.exitCode == 3010) << control.exitCode;
        EXPECT_FALSE(FileExists(row.control + L"\\" ZK_CLIENT_FILE_W)) << "the control: a real install goes";

        DeleteFileW((row.folder + L"\\" ZK_CLIENT_FILE_W).c_str());
        DeleteFileW((row.folder + L"\\uninstall.dat").c_str());
        DeleteMachineTree(UninstallKey(kProductName));
        DeleteMachineTree(kVendorKey);
        RemoveProductShortcuts();
        RemoveTree(row.control);
    }
    RemoveTree(L"C:\\users\\someone");
}

// Folders that are no install of this product, each with what a careless run
// would destroy: the run ends with 1, says why, removes nothing and marks
// nothing for the restart. The last row, a real install, is the control:
// the same run removes it.
TEST_F(Uninstall, DirectoriesThatAreNoInstallAreRefusedAndKeepEverything)
{
    const std::wstring documents = ShellFolder(CSIDL_PERSONAL);
    ASSERT_FALSE(documents.empty());
    std::string otherEdition = EditionUninstallData();
    otherEdition.replace(64, 128, Padded("Another product", 128));
    struct Case {
        const char* what;
        std::wstring dir;
        std::vector<std::wstring> userFiles;  // planted, each must survive
        std::string uninstallData;            // planted as dir\uninstall.dat unless empty
        bool install;                         // a real install into dir: the control, removed
    } cases[] = {
        {"a folder with no product", L"C:\\myotherapp", {L"zlib1.dll", L"license.txt", L"data\\game.db", ZK_CLIENT_FILE_W}, "", false},
        {"a file", documents + L"\\thesis.docx", {L""}, "", false},
        {"another product's uninstall.dat", L"C:\\otherproduct", {ZK_CLIENT_FILE_W, L"config\\area.txt"}, otherEdition, false},
        {"a damaged uninstall.dat", L"C:\\damagedproduct", {ZK_CLIENT_FILE_W}, EditionUninstallData().substr(0, 70), false},
        // The runner made C:\\zkfixture\\linked\\data a link to C:\\zkfixture\\outside.
        {"a link to a folder of this edition's", std::wstring(kFixtures) + L"\\linked\\data", {ZK_CLIENT_FILE_W},
         EditionUninstallData(), false},
        {"the control: a real install", L"C:\\zktest\\proof", {}, "", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const std::wstring& file : c.userFiles)
            WriteFileBytes(file.empty() ? c.dir : c.dir + L"\\" + file, "the user's");
        if (!c.uninstallData.empty())
            WriteFileBytes(c.dir + L"\\uninstall.dat", c.uninstallData);
        if (c.install)
            Install(c.dir);
        const std::vector<std::wstring> pendingBefore = PendingDeletions();

        TracedRun run = RunToolsUninstaller(L"-s \"" + c.dir + L"\"");
        if (c.install) {
            EXPECT_EQ(run.exitCode, 0);
            EXPECT_FALSE(DirectoryExists(c.dir));
            ExpectNothingOfTheProductRegistered();
            continue;
        }
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_EQ(TracedItems(run, kTrace, L"refused").size(), 1u);
        EXPECT_TRUE(TracedItems(run, kTrace, L"removed").empty());
        for (const std::wstring& file : c.userFiles)
            EXPECT_EQ(ReadFileOrEmpty(file.empty() ? c.dir : c.dir + L"\\" + file), "the user's");
        EXPECT_EQ(PendingDeletions(), pendingBefore);
    }
}

// The install's short name, while the entry names the long one: the same
// install, removed whole, its entry, key and links included.
TEST_F(Uninstall, ShortNameOfTheInstallRemovesItWhole)
{
    const std::wstring dir = L"C:\\zktest\\long folder name s7";
    Install(dir);
    wchar_t shortName[MAX_PATH] = L"";
    ASSERT_GT(GetShortPathNameW(dir.c_str(), shortName, MAX_PATH), 0u);
    ASSERT_NE(std::wstring(shortName), dir);
    ASSERT_EQ(MachineText(UninstallKey(kProductName), L"InstallLocation"), dir);

    TracedRun run = RunToolsUninstaller(L"-s " + std::wstring(shortName));
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_FALSE(DirectoryExists(dir));
    EXPECT_TRUE(TracedItems(run, kTrace, L"left").empty());
    ExpectNothingOfTheProductRegistered();
}

// A held file whose name on disk differs in letter case from the payload list
// ("Config\Area.txt", there before the install, which wrote over it): named
// once, marked for the restart, and never also "left"; its folders follow it.
constexpr wchar_t kLetterCaseDir[] = L"C:\\zktest\\letter case";

TEST_F(Uninstall, HeldFileInAnotherLetterCaseGoesAtRestartWithItsFolders)
{
    const std::wstring dir = kLetterCaseDir;
    WriteFileBytes(dir + L"\\Config\\Area.txt", "before the install");
    Install(dir);
    ASSERT_TRUE(Contains(ListDirectory(dir), L"Config"));
    ASSERT_TRUE(Contains(ListDirectory(dir + L"\\Config"), L"Area.txt"));
    const std::wstring held = dir + L"\\Config\\Area.txt";
    TracedRun run = RunQuietUninstallHolding(held, 0);
    EXPECT_EQ(run.exitCode, 3010);
    size_t heldLines = 0;
    for (const std::wstring& item : TracedItems(run, kTrace, L"removed-at-restart"))
        heldLines += _wcsicmp(item.c_str(), held.c_str()) == 0;
    EXPECT_EQ(heldLines, 1u);
    EXPECT_TRUE(TracedItems(run, kTrace, L"left").empty());
    std::vector<std::wstring> pending = PendingDeletions();
    auto pendingIgnoringCase = [&pending](const std::wstring& path) {
        return std::any_of(pending.begin(), pending.end(),
                           [&](const std::wstring& p) { return _wcsicmp(p.c_str(), path.c_str()) == 0; });
    };
    EXPECT_TRUE(pendingIgnoringCase(dir + L"\\config"));
    EXPECT_TRUE(pendingIgnoringCase(dir));
    EXPECT_TRUE(FileExists(held));  // until the restart: the control of the test below
    ExpectNothingOfTheProductRegistered();
}

// Run only by e2e_uninstall_restart, after the test above and Wine's restart
// (the Wine server ended and started again).
TEST(UninstallAfterRestart, HeldFileAndItsFoldersAreGone)
{
    if (Environment(L"ZK_AFTER_RESTART").empty())
        GTEST_SKIP() << "runs after the restart only";
    EXPECT_FALSE(DirectoryExists(kLetterCaseDir));
}

// A user's file named like a folder of the payload stays, named as left; it
// is neither deleted nor marked for the restart.
TEST_F(Uninstall, FileWhereThePayloadHasAFolderIsLeft)
{
    const std::wstring dir = L"C:\\zktest\\file for folder";
    Install(dir);
    RemoveTree(dir + L"\\data");
    WriteFileBytes(dir + L"\\data", "the user's, named like a payload folder");

    TracedRun run = RunQuietUninstallString();
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(ReadFileOrEmpty(dir + L"\\data"), "the user's, named like a payload folder");
    EXPECT_TRUE(AnyStartsWith(TracedItems(run, kTrace, L"left"), dir + L"\\data "));
    EXPECT_FALSE(Contains(PendingDeletions(), dir + L"\\data"));
    ExpectNothingOfTheProductRegistered();
    RemoveTree(dir);
}

// The caller's code is the whole run's: with the uninstaller's own file held
// (so it can go only at the restart), 3010 reaches the caller too.
TEST_F(Uninstall, CallersExitCodeIsTheWholeRunsWithTheUninstallerHeld)
{
    const std::wstring dir = L"C:\\zktest\\held uninstaller";
    Install(dir);
    const std::wstring self = dir + L"\\Uninstall.exe";
    TracedRun run = RunQuietUninstallHolding(self, FILE_SHARE_READ);  // readable: the copy is made from it
    EXPECT_EQ(TracedEndCode(run), 3010);
    EXPECT_EQ(run.exitCode, TracedEndCode(run));
    EXPECT_TRUE(Contains(PendingDeletions(), self));
    ExpectNothingOfTheProductRegistered();
    RemoveTree(dir);
}

// An admin's tool that captures the output of an uninstaller it started from
// a folder of its own hands it a pipe, as an original hands its private copy.
// Started so, it is no copy: the install's Uninstall.exe is not moved into
// the tool's folder, nothing of that folder is marked for the restart, and
// nothing is written to the output. The same run from the private copy the
// entry's command makes (the control) ends 0 as well.
TEST_F(Uninstall, AnUninstallerWhoseOutputIsCapturedIsNoPrivateCopy)
{
    const std::wstring dir = L"C:\\zktest\\captured";
    const std::wstring tools = L"C:\\zktest\\admin tools";
    Install(dir);
    CreateDirectoryW(tools.c_str(), nullptr);
    const std::wstring uninstaller = tools + L"\\Uninstall.exe";
    ASSERT_TRUE(CopyFileW(ToolsUninstaller().c_str(), uninstaller.c_str(), FALSE));
    const std::vector<std::wstring> pendingBefore = PendingDeletions();

    SECURITY_ATTRIBUTES inheritable = {sizeof inheritable, nullptr, TRUE};
    HANDLE readEnd = nullptr, writeEnd = nullptr;
    ASSERT_TRUE(CreatePipe(&readEnd, &writeEnd, &inheritable, 0));
    SetHandleInformation(readEnd, HANDLE_FLAG_INHERIT, 0);
    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdOutput = writeEnd;
    PROCESS_INFORMATION started = {};
    std::wstring command = L"\"" + uninstaller + L"\" -s \"" + dir + L"\"";
    ASSERT_TRUE(CreateProcessW(uninstaller.c_str(), &command[0], nullptr, nullptr, TRUE, 0, nullptr, tools.c_str(),
                               &startup, &started));
    CloseHandle(writeEnd);
    CloseHandle(started.hThread);
    std::string output;
    char part[256];
    DWORD read = 0;
    while (ReadFile(readEnd, part, sizeof part, &read, nullptr) && read > 0)
        output.append(part, read);
    CloseHandle(readEnd);
    ASSERT_EQ(WaitForSingleObject(started.hProcess, 120000), WAIT_OBJECT_0);
    DWORD code = 1;
    GetExitCodeProcess(started.hProcess, &code);
    CloseHandle(started.hProcess);

    EXPECT_EQ(code, 0u);
    EXPECT_EQ(output.size(), 0u) << "the uninstaller wrote to a tool's output as to an original's";
    EXPECT_TRUE(FileExists(uninstaller));
    EXPECT_FALSE(FileExists(tools + L"\\original-Uninstall.exe")) << "the install's program was moved into the tool's folder";
    for (const std::wstring& pending : PendingDeletions())
        EXPECT_TRUE(Contains(pendingBefore, pending) || pending.compare(0, tools.size(), tools) != 0)
            << "marked for the restart: " << std::string(pending.begin(), pending.end());  // ASCII paths
    EXPECT_FALSE(FileExists(dir + L"\\Uninstall.exe"));
    ExpectNothingOfTheProductRegistered();
    RemoveTree(tools);
    RemoveTree(dir);

    Install(dir);  // the control: the entry's own command, from its private copy
    EXPECT_EQ(RunQuietUninstallString().exitCode, 0);
    EXPECT_FALSE(FileExists(dir + L"\\Uninstall.exe"));
}

// The maker's key holding a value of another of its programs stays, named as left.
TEST_F(Uninstall, VendorRootWithAnotherProgramsValueSurvives)
{
    const std::wstring dir = L"C:\\zktest\\vendor root";
    Install(dir);
    SetMachineString(kVendorKeyParent, L"otherprogram", L"C:\\other\\other.exe");

    TracedRun run = RunQuietUninstallString();
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_FALSE(MachineKeyExists(kVendorKey));
    EXPECT_EQ(MachineText(kVendorKeyParent, L"otherprogram"), L"C:\\other\\other.exe");
    EXPECT_TRUE(AnyStartsWith(TracedItems(run, kTrace, L"left"), L"HKLM\\" + std::wstring(kVendorKeyParent) + L" "));
    DeleteMachineTree(kVendorKeyParent);
}

std::wstring FileNameOf(const std::wstring& path)
{
    return path.substr(path.find_last_of(L'\\') + 1);
}

// The Start-menu group replaced by a link to somebody else's folder that holds
// files of the links' names: nothing is followed through it. The common
// programs folder is moved, for this test, to a folder whose group the runner
// made a link.
TEST_F(Uninstall, ProgramGroupReplacedByALinkIsNotFollowed)
{
    const std::wstring startMenu = std::wstring(kFixtures) + L"\\start-menu";
    const std::wstring elsewhere = std::wstring(kFixtures) + L"\\group-elsewhere";
    const wchar_t folders[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\User Shell Folders";
    wchar_t before[MAX_PATH] = L"";
    DWORD size = sizeof before;
    ASSERT_EQ(RegGetValueW(HKEY_LOCAL_MACHINE, folders, L"Common Programs", RRF_RT_REG_SZ | RRF_RT_REG_EXPAND_SZ |
                           RRF_NOEXPAND, nullptr, before, &size), ERROR_SUCCESS);
    auto setPrograms = [&folders](const std::wstring& path) {
        return RegSetKeyValueW(HKEY_LOCAL_MACHINE, folders, L"Common Programs", REG_EXPAND_SZ, path.c_str(),
                               static_cast<DWORD>((path.size() + 1) * sizeof(wchar_t)));
    };
    ASSERT_EQ(setPrograms(startMenu), ERROR_SUCCESS);
    const ProductShortcuts links = ProductShortcutPaths();
    EXPECT_EQ(links.startMenuGroup, startMenu + L"\\" + kProductName) << "the programs folder did not move";
    const std::vector<std::wstring> groupLinks = links.In({LinkPlace::StartMenuGroup});
    for (const std::wstring& link : groupLinks)
        WriteFileBytes(elsewhere + L"\\" + FileNameOf(link), "the user's");
    WriteFileBytes(elsewhere + L"\\keep.txt", "the user's");
    // Through the link the files show under the group's name: a careless run deletes them.
    ASSERT_TRUE(FileExists(groupLinks.front()));
    const std::wstring dir = std::wstring(kFixtures) + L"\\group-link-install";
    PlantInstall(dir);

    TracedRun run = RunToolsUninstaller(L"-s \"" + dir + L"\"");
    setPrograms(before);
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_FALSE(DirectoryExists(dir));
    for (const std::wstring& link : groupLinks)
        EXPECT_EQ(ReadFileOrEmpty(elsewhere + L"\\" + FileNameOf(link)), "the user's");
    EXPECT_EQ(ReadFileOrEmpty(elsewhere + L"\\keep.txt"), "the user's");
    EXPECT_TRUE(AnyStartsWith(TracedItems(run, kTrace, L"left"), links.startMenuGroup + L" "));
}

// The private copy of the uninstaller, by its file name and a path outside the install directory.
HANDLE OpenPrivateCopy(const std::wstring& installDir)
{
    ScopedHandle snapshot(CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
    PROCESSENTRY32W entry = {};
    entry.dwSize = sizeof entry;
    for (BOOL more = Process32FirstW(snapshot.get(), &entry); more; more = Process32NextW(snapshot.get(), &entry)) {
        if (_wcsicmp(entry.szExeFile, L"Uninstall.exe") != 0)
            continue;
        HANDLE process = OpenProcess(PROCESS_TERMINATE | PROCESS_QUERY_LIMITED_INFORMATION, FALSE, entry.th32ProcessID);
        wchar_t image[MAX_PATH] = L"";
        DWORD size = MAX_PATH;
        if (process && QueryFullProcessImageNameW(process, 0, image, &size) &&
            !StartsWithIgnoringCase(image, installDir + L"\\"))
            return process;
        if (process)
            CloseHandle(process);
    }
    return nullptr;
}

// A copy that ends before its run is over (here ended from outside, with
// status 0, while it waits for a client that will not close) gives the
// caller 1, never its status.
TEST_F(Uninstall, CopyEndedMidwayGivesTheCaller1)
{
    const std::wstring dir = L"C:\\zktest\\copy ended";
    Install(dir);
    ASSERT_TRUE(CopyFileW((std::wstring(kTools) + L"\\stubborn_client.exe").c_str(), (dir + L"\\" ZK_CLIENT_FILE_W).c_str(), FALSE));
    HANDLE asked = AskedToCloseEvent();
    ASSERT_NE(asked, nullptr);
    HANDLE client = StartStubbornClient(dir + L"\\" ZK_CLIENT_FILE_W);
    ASSERT_NE(client, nullptr);
    const StartedProcess started =
        StartProcess(std::wstring(), MachineText(UninstallKey(kProductName), L"QuietUninstallString"));
    ASSERT_NE(started.process, nullptr);
    HANDLE copy = nullptr;
    ASSERT_TRUE(WaitUntil([&] { return (copy = OpenPrivateCopy(dir)) != nullptr; }, 10000));
    EXPECT_EQ(WaitForSingleObject(asked, 15000), WAIT_OBJECT_0) << "the copy asks the client to close, then waits";
    CloseHandle(asked);
    TerminateProcess(copy, 0);
    CloseHandle(copy);
    DWORD code = 0;
    EXPECT_EQ(WaitForSingleObject(started.process, 30000), WAIT_OBJECT_0);
    GetExitCodeProcess(started.process, &code);
    CloseHandle(started.process);
    EXPECT_EQ(code, 1u);

    TerminateProcess(client, 1);
    WaitForSingleObject(client, 5000);
    CloseHandle(client);
    ASSERT_EQ(RunQuietUninstallString().exitCode, 0);  // the control: whole, the same run ends with 0
}

// Whether the uninstall entry is there without what it needs: its
// UninstallString's program, or the uninstall.dat beside it. Programs and
// Features would list an entry that cannot finish.
std::wstring EntryWithoutItsProgram(const std::wstring& dir)
{
    const std::wstring key = UninstallKey(kProductName);
    if (!MachineKeyExists(key))
        return L"";
    const std::wstring command = MachineText(key, L"UninstallString");
    if (command != L"\"" + dir + L"\\Uninstall.exe\"")
        return L"the entry's UninstallString is " + command;
    if (!FileExists(dir + L"\\Uninstall.exe"))
        return L"the entry's program is gone";
    if (!FileExists(dir + L"\\uninstall.dat"))
        return L"the entry's uninstall.dat is gone";
    return L"";
}

// The trace lines of an uninstall of dir to cut it at, one at each of its
// steps in the order it takes them; the last, its end, is the control.
std::vector<std::wstring> UninstallCutSteps(const std::wstring& dir)
{
    return {L"product-uninstall-steps", L"files", L"removed " + dir + L"\\", L"links", L"registry",
            L"uninstall-entry", L"uninstaller-and-directory", L"removed " + dir + L"\\uninstall.dat", L"end "};
}

// An uninstall cut short at each of its steps (every program of it ended at
// once as the step's trace line is written): no cut leaves an entry without
// its program, and one more run of the uninstaller that is left (the
// entry's, or the one in the folder when the entry is gone) leaves nothing
// of the product. The last row, cut at the run's end, is the control: the
// cut itself changes nothing once the work is done.
TEST_F(Uninstall, CutAtAnyStepThenRunAgainLeavesNothing)
{
    const std::wstring dir = L"C:\\zktest\\cut";
    for (const std::wstring& cut : UninstallCutSteps(dir)) {
        SCOPED_TRACE(std::string(cut.begin(), cut.end()));
        Install(dir);
        const std::wstring quiet = MachineText(UninstallKey(kProductName), L"QuietUninstallString");
        TracedRun first = RunTracedCutAt(quiet, kTrace, cut);
        EXPECT_TRUE(first.cut) << "the run never reached the step";
        EXPECT_TRUE(first.allEnded);
        EXPECT_EQ(EntryWithoutItsProgram(dir), L"");

        if (MachineKeyExists(UninstallKey(kProductName))) {
            EXPECT_EQ(RunQuietUninstallString().exitCode, 0);
        } else if (FileExists(dir + L"\\Uninstall.exe")) {
            EXPECT_EQ(RunTraced(L"\"" + dir + L"\\Uninstall.exe\" -s").exitCode, 0);
        }
        ExpectNothingOfTheProductRegistered();
        EXPECT_FALSE(DirectoryExists(dir)) << "the folder is left";
        RemoveTree(dir);
    }
}

// What a power cut can leave where the registry is written to disk only now
// and then: the files gone, the entry back, its program with them. The
// uninstaller given another folder clears such an entry, and the next
// install over it repairs it; an installer's run refused before any work
// changes nothing, not even such an entry. An entry whose program is there
// stays (the controls).
TEST_F(Uninstall, EntryWhoseProgramIsGoneIsClearedByTheNextRun)
{
    const std::wstring dir = L"C:\\zktest\\gone";
    const std::wstring unmakeable = L"C:\\zktest\\a file\\zelkor";
    WriteFileBytes(L"C:\\zktest\\a file", "a file where a folder would be made");
    const std::wstring entry = UninstallKey(kProductName);
    // What of the install is gone: "" all of it, else the file below it; none for the control.
    struct {
        const char* what;
        const wchar_t* gone;
    } rows[] = {{"program gone", L""},
                {"program there without its uninstall.dat", L"\\uninstall.dat"},
                {"program there (the control)", nullptr}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        const bool broken = row.gone != nullptr;
        const auto removeWhatIsGone = [&] {
            if (broken)
                RemoveTree(dir + row.gone);
        };
        Install(dir);
        removeWhatIsGone();
        // Refused before any work (its folder lies below a file), a run changes
        // nothing, not even such an entry; the next install over it repairs it.
        EXPECT_EQ(RunInstaller(L"/S x \"" + unmakeable + L"\" 0 0"), kInstallerExitCode);
        EXPECT_TRUE(MachineKeyExists(entry)) << "the refused installer's run";
        Install(dir);
        EXPECT_EQ(EntryWithoutItsProgram(dir), L"") << "the next install";

        removeWhatIsGone();
        const std::wstring other = L"C:\\zktest\\other";
        PlantInstall(other);
        EXPECT_EQ(RunToolsUninstaller(L"-s \"" + other + L"\"").exitCode, 0);
        EXPECT_EQ(MachineKeyExists(entry), !broken) << "the uninstaller's run given another folder";

        Install(dir);
        ASSERT_EQ(RunQuietUninstallString().exitCode, 0);
        ExpectNothingOfTheProductRegistered();
    }
    DeleteFileW(L"C:\\zktest\\a file");
}

// An uninstall cut by power at one of its steps (the row ZK_POWER_CUT_ROW of
// UninstallCutSteps), in three runs of this program in one machine
// (tests/support/run_across_power_cut.sh): the install, whose registry the
// Wine server saves as it ends; the uninstall, stopped at the row's trace
// line while every process of the machine, the server with them, is killed
// from outside at once, so that nothing is saved; and, from a new start,
// what is left, run again until nothing of the product is. Outside these runs
// they skip.
class UninstallPowerCut : public Uninstall {
protected:
    void SetUp() override
    {
        const std::wstring row = Environment(L"ZK_POWER_CUT_ROW");
        if (row.empty())
            GTEST_SKIP() << "runs across a power cut only";
        Uninstall::SetUp();
        const std::vector<std::wstring> steps = UninstallCutSteps(kDir);
        // Each row is a test of its own: a row added here needs one there too.
        ASSERT_EQ(std::to_wstring(steps.size()), Environment(L"ZK_POWER_CUT_ROWS"));
        ASSERT_LT(std::stoul(row), steps.size());
        step_ = steps[std::stoul(row)];
        standIns_ = std::make_unique<StandInLog>(std::wstring(kTools) + L"\\standins-power-cut.log");
    }

    // The machine before the install, kept across the runs in the test's own folder.
    static std::wstring SnapshotFile() { return std::wstring(kTools) + L"\\before-install.snapshot"; }

    static constexpr wchar_t kDir[] = L"C:\\zktest\\power cut";
    std::wstring step_;
    // The stand-ins' records go to the test's own folder, as in the round trips.
    std::unique_ptr<StandInLog> standIns_;
};

// What a start of Wine writes of its own: the host's fonts it registers and
// the display driver's date. A machine started anew differs there from the
// one before the install whatever the uninstaller did.
bool WrittenByAWineStart(const std::wstring& line)
{
    // A font's value naming a host file ("\??\unix\..." in Wine's text form), as only Wine registers one.
    if (StartsWithIgnoringCase(line, L"value ") && line.find(L"Fonts\\\"") != std::wstring::npos &&
        line.find(L"=\"\\\\??\\\\unix\\\\") != std::wstring::npos)
        return true;
    return StartsWithIgnoringCase(line, L"value HKLM\\System\\CurrentControlSet\\Control\\Class\\") &&
           line.find(L"\\\"DriverDateData\"=") != std::wstring::npos;
}

TEST_F(UninstallPowerCut, InstallBeforeTheCut)
{
    std::wstring lines;
    for (const std::wstring& line : Snapshot()) {
        ASSERT_EQ(line.find(L'\n'), std::wstring::npos) << std::string(line.begin(), line.end());
        lines += line + L'\n';
    }
    WriteFileBytes(SnapshotFile(), std::string(reinterpret_cast<const char*>(lines.data()), lines.size() * sizeof(wchar_t)));
    Install(kDir);
}

TEST_F(UninstallPowerCut, UninstallCutByPower)
{
    const std::wstring quiet = MachineText(UninstallKey(kProductName), L"QuietUninstallString");
    ASSERT_FALSE(quiet.empty()) << "the install before the cut is not there";
    RunTracedActingAt(quiet, kTrace, step_, [] {
        // The cut comes from outside as this appears; nothing here runs on.
        WriteFileBytes(std::wstring(kTools) + L"\\power-cut", "");
        Sleep(INFINITE);
    });
    ADD_FAILURE() << "the run never reached " << std::string(step_.begin(), step_.end());
}

// On Windows the entry's deletion is flushed, with the rest of its hive,
// before the program goes: no cut finds the entry without its program. Wine's
// server does nothing on a flush and saves the registry only now and then
// and as it ends, so here every cut finds the registry as the install left
// it and the files as the uninstall left them: after the program's removal
// the entry is back without it. That the flush holds cannot be shown here;
// what is checked is that every such machine is recovered: the installer's
// next run clears an entry without its program. Where the entry has its
// program, running it again is all it takes, on either.
TEST_F(UninstallPowerCut, AfterTheNewStartRunningAgainLeavesNothing)
{
    const std::wstring dir = kDir;
    const std::wstring entry = UninstallKey(kProductName);
    const bool entryThere = MachineKeyExists(entry);
    const std::wstring without = EntryWithoutItsProgram(dir);
    const bool programThere = FileExists(dir + L"\\Uninstall.exe");
    printf("power cut at \"%s\": entry %s, Uninstall.exe %s, uninstall.dat %s, vendor key %s, Run value %s\n",
           std::string(step_.begin(), step_.end()).c_str(), entryThere ? "there" : "gone", programThere ? "there" : "gone",
           FileExists(dir + L"\\uninstall.dat") ? "there" : "gone", MachineKeyExists(kVendorKey) ? "there" : "gone",
           MachineText(kRunKey, L"zelkor").empty() ? "gone" : "there");

    // The control: a cut at the run's end, before anything of it was saved,
    // finds the entry back; were it gone, the cut would have saved the registry.
    if (step_ == UninstallCutSteps(dir).back() && Environment(L"ZK_REGISTRY_UNSAVED_AT_CUT") == L"1") {
        EXPECT_TRUE(entryThere) << "the registry was saved at the cut: no power cut";
    }

    if (entryThere && without.empty()) {
        EXPECT_EQ(RunQuietUninstallString().exitCode, 0);
    } else if (entryThere) {
        // The next install over it repairs the entry (its first step clears
        // one that starts no program, its registry step writes it anew); its
        // uninstall then removes what else came back.
        Install(dir);
        EXPECT_EQ(EntryWithoutItsProgram(dir), L"") << "the next install repairs an entry where "
                                                    << std::string(without.begin(), without.end());
        EXPECT_EQ(RunQuietUninstallString().exitCode, 0);
    } else if (programThere) {
        EXPECT_EQ(RunTraced(L"\"" + dir + L"\\Uninstall.exe\" -s").exitCode, 0);
    }
    std::string bytes = ReadFileOrEmpty(SnapshotFile());
    ASSERT_FALSE(bytes.empty()) << "no snapshot from before the install";
    const std::wstring lines(reinterpret_cast<const wchar_t*>(bytes.data()), bytes.size() / sizeof(wchar_t));
    MachineSnapshot before;
    for (size_t at = 0, end; (end = lines.find(L'\n', at)) != std::wstring::npos; at = end + 1)
        if (!WrittenByAWineStart(lines.substr(at, end - at)))
            before.insert(lines.substr(at, end - at));
    for (const std::wstring& line : Snapshot())
        if (WrittenByAWineStart(line))
            before.insert(line);
    ExpectMachineAsBefore(before, {});
    EXPECT_FALSE(DirectoryExists(dir)) << "the folder is left";
}

}  // namespace
