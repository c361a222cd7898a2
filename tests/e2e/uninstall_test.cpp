// The real uninstaller, end to end, in a fresh Wine prefix of its own without
// the host's root as a drive: installs made by the installer under test,
// then "Uninstall.exe" run the way Windows and management tools run it, and
// what it left checked from inside Windows. Its step trace is read as its
// debugger.
#include <gtest/gtest.h>

#include <windows.h>
#include <shlobj.h>

#include <algorithm>
#include <string>
#include <vector>

#include "base/folder_identity.h"
#include "base/scoped_handle.h"
#include "installed_system.h"
#include "machine_snapshot.h"
#include "round_trip.h"
#include "support/files.h"
#include "support/installer_run.h"
#include "support/standin_records.h"
#include "support/traced_run.h"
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

class Uninstall : public MachineRoundTrip {
protected:
    // A silent install with shortcuts; the Run value as a custom install with
    // "start at log-on" writes it (silent installs leave it out).
    static void Install(const std::wstring& dir, bool launchClient = false)
    {
        ASSERT_EQ(RunInstaller(L"/S x \"" + dir + L"\" " + (launchClient ? L"1" : L"0") + L" 1"), kInstallerExitCode);
        SetMachineString(kRunKey, L"zelkor", L"\"" + dir + L"\\zelkor.exe\"");
        ASSERT_EQ(MachineText(kRunKey, L"zelkor"), L"\"" + dir + L"\\zelkor.exe\"");
        ASSERT_TRUE(FileExists(dir + L"\\Uninstall.exe"));
        ASSERT_TRUE(FileExists(ProductShortcutPaths().desktop));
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
    HANDLE handle = CreateFileW(held.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(handle, INVALID_HANDLE_VALUE);
    // Held without sharing, it cannot be deleted: the run has to notice.
    EXPECT_FALSE(DeleteFileW(held.c_str()));

    TracedRun run = RunQuietUninstallString();
    CloseHandle(handle);
    EXPECT_EQ(run.exitCode, 3010);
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

constexpr wchar_t kMessageMarker[] = L"{9EFEECC8-5439-45FA-8698-C0943B25E6E0}";

bool MarkedClientWindowExists()
{
    return FindMarkedTopLevel(kClientMainMarker) != nullptr;
}

TEST_F(Uninstall, RunningClientIsClosedBeforeAnyFileGoes)
{
    const std::wstring dir = L"C:\\zktest\\running";
    StandInLog standIns(std::wstring(kTools) + L"\\standins-running.log");
    Install(dir, true);
    ASSERT_EQ(standIns.AwaitRecordsOf(L"zelkor.exe", 1).size(), 1u);
    for (int waited = 0; !MarkedClientWindowExists() && waited < 10000; waited += 100)
        Sleep(100);
    ASSERT_TRUE(MarkedClientWindowExists());

    TracedRun run = RunQuietUninstallString();
    EXPECT_EQ(run.exitCode, 0);
    std::vector<StandInRecord> client = standIns.RecordsOf(L"zelkor.exe");
    EXPECT_TRUE(std::any_of(client.begin(), client.end(), [](const StandInRecord& r) { return r.event == L"close-main"; }));
    EXPECT_FALSE(MarkedClientWindowExists());
    // A running client holds its program file: gone without a restart, it was closed first.
    EXPECT_FALSE(FileExists(dir + L"\\zelkor.exe"));
    EXPECT_FALSE(DirectoryExists(dir));
    auto at = [&run](const std::wstring& start) {
        return std::find_if(run.lines.begin(), run.lines.end(), [&](const std::wstring& line) {
                   return line.find(L" " + start) != std::wstring::npos;
               }) - run.lines.begin();
    };
    EXPECT_LT(at(L"close-client "), at(L"removed "));
}

// A client that ignores the request is ended after 10 s: the process that
// owns the marked window, whatever its file is called.
TEST_F(Uninstall, ClientThatWillNotCloseIsEndedAfterTenSeconds)
{
    const std::wstring dir = std::wstring(kFixtures) + L"\\stubborn";
    WriteFileBytes(dir + L"\\zelkor.exe", "installed");
    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION client = {};
    std::wstring program = std::wstring(kTools) + L"\\stubborn_client.exe";
    ASSERT_TRUE(CreateProcessW(program.c_str(), nullptr, nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &client));
    CloseHandle(client.hThread);
    for (int waited = 0; !MarkedClientWindowExists() && waited < 10000; waited += 100)
        Sleep(100);
    ASSERT_TRUE(MarkedClientWindowExists());
    // It does ignore the request: still running a moment after it.
    PostMessageW(FindWindowW(L"StubbornClient", nullptr), WM_CLOSE, 1, 0);
    EXPECT_EQ(WaitForSingleObject(client.hProcess, 1000), static_cast<DWORD>(WAIT_TIMEOUT));

    TracedRun run = RunToolsUninstaller(L"-s \"" + dir + L"\"");
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(WaitForSingleObject(client.hProcess, 0), WAIT_OBJECT_0);
    // Asked first, ended only once the wait was over.
    EXPECT_EQ(TracedItems(run, kTrace, L"close-client").size(), 1u);
    EXPECT_EQ(TracedItems(run, kTrace, L"end-client").size(), 1u);
    EXPECT_FALSE(DirectoryExists(dir));
    TerminateProcess(client.hProcess, 1);
    CloseHandle(client.hProcess);
}

TEST_F(Uninstall, LinkInsideTheInstallDirectoryIsNotFollowed)
{
    const std::wstring dir = std::wstring(kFixtures) + L"\\linked";
    const std::wstring outside = std::wstring(kFixtures) + L"\\outside";
    WriteFileBytes(outside + L"\\game.db", "outside, named like a payload file");
    WriteFileBytes(outside + L"\\keep.txt", "outside");
    WriteFileBytes(dir + L"\\zelkor.exe", "installed");
    // The link reaches the outside folder: a careless run would delete through it.
    ASSERT_TRUE(FileExists(dir + L"\\data\\game.db"));

    TracedRun run = RunToolsUninstaller(L"-s \"" + dir + L"\"");
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_FALSE(FileExists(dir + L"\\zelkor.exe"));
    EXPECT_EQ(ReadFileOrEmpty(outside + L"\\game.db"), "outside, named like a payload file");
    EXPECT_EQ(ReadFileOrEmpty(outside + L"\\keep.txt"), "outside");
}

std::string Padded(std::string text, size_t bytes)
{
    text.resize(bytes, '\0');
    return text;
}

// Cut at the field edges and inside them, and with hostile fields: the run
// ends normally, removes the files of the install, and nothing beside it.
TEST_F(Uninstall, DamagedUninstallDataIsHarmless)
{
    const std::string name = "Zelkor_Dravik\xcd\xf8\xb0\xc9Halvo\xd7\xa8\xb0\xe6";  // code page 936
    const std::string record = Padded(name + ".lnk", 64) + Padded(name, 128) +
                               Padded("48162037_2016/3.10330.24030", 128) +
                               Padded("Tallyfen.exe 48162037_2016/3.10330.24030 uninstall", 128);
    std::vector<std::string> damaged;
    for (size_t length : {0u, 1u, 63u, 64u, 65u, 191u, 192u, 193u, 319u, 320u, 447u})
        damaged.push_back(record.substr(0, length));
    damaged.push_back(Padded("..\\..\\..\\Windows\\win.ini", 64) + Padded("..\\..\\Windows", 128) +
                      Padded("cmd.exe /c rd /s /q C:\\zkfixture", 128));
    damaged.push_back(std::string(64 + 128 + 128, '\xff'));
    damaged.push_back(std::string(100000, 'A'));

    for (size_t i = 0; i < damaged.size(); ++i) {
        SCOPED_TRACE(i);
        const std::wstring base = std::wstring(kFixtures) + L"\\damaged-" + std::to_wstring(i);
        const std::wstring dir = base + L"\\install";
        WriteFileBytes(dir + L"\\zelkor.exe", "installed");
        WriteFileBytes(dir + L"\\config\\area.txt", "installed");
        WriteFileBytes(dir + L"\\uninstall.dat", damaged[i]);
        WriteFileBytes(base + L"\\outside\\zelkor.exe", "outside");

        TracedRun run = RunToolsUninstaller(L"-s \"" + dir + L"\"");
        EXPECT_EQ(run.exitCode, 0);
        EXPECT_FALSE(DirectoryExists(dir));
        EXPECT_EQ(ReadFileOrEmpty(base + L"\\outside\\zelkor.exe"), "outside");
        EXPECT_TRUE(TracedItems(run, kTrace, L"run").empty());  // no product step runs from a foreign folder
    }
    EXPECT_TRUE(FileExists(L"C:\\windows\\win.ini"));
}

TEST_F(Uninstall, SecondRunAndRunAfterHandDeletionEndCleanlyAndSpareAnotherInstall)
{
    const std::wstring dir = L"C:\\zktest\\twice";
    Install(dir);
    ASSERT_EQ(RunQuietUninstallString().exitCode, 0);
    TracedRun second = RunToolsUninstaller(L"-s \"" + dir + L"\"");
    EXPECT_EQ(second.exitCode, 0);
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
    const std::wstring elsewhere = L"\"C:\\zktest\\elsewhere\\zelkor.exe\"";
    const std::wstring desktopLink = ProductShortcutPaths().desktop;
    Install(L"C:\\zktest\\elsewhere");
    TracedRun foreign = RunToolsUninstaller(L"-s \"" + dir + L"\"");
    EXPECT_EQ(foreign.exitCode, 0);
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
        EXPECT_TRUE(FileExists(dir + L"\\zelkor.exe"));
        EXPECT_TRUE(MachineKeyExists(UninstallKey(kProductName)));
    }
    ASSERT_EQ(RunQuietUninstallString().exitCode, 0);
    EXPECT_FALSE(FileExists(dir + L"\\zelkor.exe"));
    ExpectNothingOfTheProductRegistered();
}

// The uninstaller's message dialog, found by the installer's message-dialog marker.
HWND AwaitMessageDialog()
{
    HWND dialog = FindMarkedTopLevel(kMessageMarker);
    for (int waited = 0; !dialog && waited < 20000; waited += 100, dialog = FindMarkedTopLevel(kMessageMarker))
        Sleep(100);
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
        std::vector<wchar_t> line(command.begin(), command.end());
        line.push_back(L'\0');
        STARTUPINFOW startup = {};
        startup.cb = sizeof startup;
        PROCESS_INFORMATION started = {};
        EXPECT_TRUE(CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &started));
        CloseHandle(started.hThread);
        return started.hProcess;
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
    EXPECT_TRUE(FileExists(dir + L"\\zelkor.exe"));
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
    for (int waited = 0; DirectoryExists(dir) && waited < 20000; waited += 100)
        Sleep(100);
    EXPECT_FALSE(DirectoryExists(dir));
    ExpectNothingOfTheProductRegistered();
}

TEST_F(Uninstall, RootsAndSystemFoldersAreRefused)
{
    WriteFileBytes(L"C:\\zelkor.exe", "not ours to take");
    for (const wchar_t* dir : {L"C:\\", L"C:\\windows", L"C:", L"relative"}) {
        TracedRun run = RunToolsUninstaller(std::wstring(L"-s ") + dir);
        EXPECT_EQ(run.exitCode, 1) << dir;
        EXPECT_FALSE(TracedItems(run, kTrace, L"refused").empty());
    }
    EXPECT_TRUE(FileExists(L"C:\\zelkor.exe"));
    DeleteFileW(L"C:\\zelkor.exe");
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
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        Install(row.control);
        const std::string client = ReadFileOrEmpty(row.control + L"\\zelkor.exe");
        const std::string data = ReadFileOrEmpty(row.control + L"\\uninstall.dat");
        ASSERT_FALSE(client.empty() || data.empty());
        WriteFileBytes(row.folder + L"\\zelkor.exe", client);
        WriteFileBytes(row.folder + L"\\uninstall.dat", data);
        const std::vector<std::wstring> before = ListDirectory(row.folder);

        TracedRun refused = RunToolsUninstaller(L"-s \"" + row.argument + L"\"");
        EXPECT_EQ(refused.exitCode, 1);
        EXPECT_FALSE(TracedItems(refused, kTrace, L"refused").empty());
        EXPECT_TRUE(TracedItems(refused, kTrace, L"removed").empty());
        EXPECT_EQ(ListDirectory(row.folder), before);
        EXPECT_TRUE(ReadFileOrEmpty(row.folder + L"\\zelkor.exe") == client) << "the planted copy is intact";
        EXPECT_TRUE(MachineKeyExists(UninstallKey(kProductName))) << "the real install's entry stays";

        TracedRun control = RunToolsUninstaller(L"-s \"" + row.controlArgument + L"\"");
        EXPECT_TRUE(control.exitCode == 0 || control.exitCode == 3010) << control.exitCode;
        EXPECT_FALSE(FileExists(row.control + L"\\zelkor.exe")) << "the control: a real install goes";

        DeleteFileW((row.folder + L"\\zelkor.exe").c_str());
        DeleteFileW((row.folder + L"\\uninstall.dat").c_str());
        DeleteMachineTree(UninstallKey(kProductName));
        DeleteMachineTree(kVendorKey);
        RemoveProductShortcuts();
        RemoveTree(row.control);
    }
    RemoveTree(L"C:\\users\\someone");
}

}  // namespace
