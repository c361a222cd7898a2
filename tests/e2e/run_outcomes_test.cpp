// Every run says how it ended, where an admin who started it from a
// management tool can read it: a log of its own in the temporary folder whose
// last line is the outcome. In a fresh sealed prefix of its own: the runs an
// admin meets (a good install, refused folders, a damaged download, a file
// another program holds, the uninstaller), each read back from its log.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "edition_under_test.h"
#include "installed_system.h"
#include "machine_snapshot.h"
#include "manifest/install_manifest.h"
#include "product/product_names.h"
#include "resource_damage.h"
#include "support/files.h"
#include "support/installer_run.h"
#include "support/run_logs.h"
#include "support/traced_run.h"
#include "support/wait.h"

namespace {

using namespace testing_support;
using resource_damage::Change;

constexpr long kInstallerExitCode = 2;
constexpr wchar_t kInstallWord[] = ZK_INSTALL_TRACE_WORD_W;
constexpr wchar_t kUninstallWord[] = ZK_UNINSTALL_TRACE_WORD_W;
constexpr wchar_t kRuns[] = L"C:\\zkruns";

std::wstring Quoted(const std::wstring& path)
{
    return L"\"" + path + L"\"";
}

bool StartsWith(const std::wstring& text, const std::wstring& start)
{
    return text.compare(0, start.size(), start) == 0;
}

std::string Narrow(const std::wstring& text)
{
    return std::string(text.begin(), text.end());
}

struct LoggedRun {
    TracedRun traced;
    RunLogFile log;
    std::wstring outcome;  // the log's last line, after "<word> <seconds> outcome "
};

LoggedRun Traced(const wchar_t* word, const std::wstring& commandLine)
{
    LoggedRun run;
    run.traced = RunTraced(commandLine, 180000);
    run.log = ReadRunLog(word, run.traced.processId);
    run.outcome = LastOutcome(run.log, word);
    return run;
}

// The log holds what the program sent to the debugger output, line for line,
// in its form: a byte order mark, UTF-8, CR LF.
void ExpectLogIsTheTrace(const LoggedRun& run)
{
    ASSERT_FALSE(run.log.path.empty()) << "no log of process " << run.traced.processId;
    EXPECT_TRUE(run.log.wellFormed) << Narrow(run.log.path);
    EXPECT_EQ(run.log.lines, run.traced.lines) << "the log and the debugger output differ";
}

// Every payload file as the installer carries it (a row without a resource: empty).
void ExpectEveryPayloadFileRight(const std::wstring& dir)
{
    HMODULE installer = LoadLibraryExW(InstallerPath().c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    ASSERT_NE(installer, nullptr);
    for (int i = 0; i < g_manifest.PayloadCount; ++i) {
        std::wstring name = edition_under_test::kPayloadNames[i];
        std::replace(name.begin(), name.end(), L'/', L'\\');
        std::string expected;
        if (HRSRC resource = FindResourceW(installer, MAKEINTRESOURCEW(kPayloadFirstId + i), kPayloadResourceType))
            expected.assign(static_cast<const char*>(LockResource(LoadResource(installer, resource))),
                            SizeofResource(installer, resource));
        std::string actual;
        EXPECT_TRUE(ReadFileBytes(dir + L"\\" + name, actual) && actual == expected) << "row " << i << ": " << Narrow(name);
    }
    FreeLibrary(installer);
}

class RunOutcomes : public resource_damage::DamagedCopies {
protected:
    static std::wstring Installer() { return Quoted(InstallerPath()); }
};

// Refused folders change nothing but leave their log, the one thing they
// write; the good install beside them changes the machine (the snapshot can
// see a change) and says ok.
TEST_F(RunOutcomes, EachSilentInstallSaysHowItEndedInItsOwnLog)
{
    const std::wstring good = std::wstring(kRuns) + L"\\good";
    const std::wstring file = std::wstring(kRuns) + L"\\a-file";  // a file where the folder would be
    CreateDirectoryW(kRuns, nullptr);
    WriteFileBytes(file, "keep");
    struct {
        const char* what;
        std::wstring arguments;
        std::wstring outcome;  // the whole outcome of a run that changes the machine, else its start
        bool changes;
    } rows[] = {
        {"a folder of its own", L"/s x " + good + L" 0 0", L"ok", true},
        {"the Windows folder", L"/s x C:\\Windows 0 0", L"refused protected ", false},
        {"a drive root", L"/s x C:\\ 0 0", L"refused drive-root", false},
        {"a double quote", L"/s x \"C:\\zkruns\\a\\\"b\" 0 0", L"refused forbidden-char", false},
        {"the Windows folder by another drive letter", L"/s x Y:\\windows 0 0", L"refused protected ", false},
        {"another installer's switch", L"/s x /D=" + good + L" 0 0", L"refused switch /D=", false},
        {"a stream of the Windows folder", L"/s x C:\\Windows:x 0 0", L"refused stream", false},
        {"a file as the folder", L"/s x " + file + L" 0 0", L"refused not-a-folder " + file, false},
        {"a folder below a file", L"/s x " + file + L"\\below 0 0", L"refused not-a-folder " + file, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        const MachineSnapshot before = Machine();
        const std::string logBefore = InstallLogBytes();
        const std::vector<std::wstring> tempBefore = ListDirectory(temp_);
        const LoggedRun run = Traced(kInstallWord, Installer() + L" " + row.arguments);
        EXPECT_EQ(run.traced.exitCode, kInstallerExitCode);
        ExpectLogIsTheTrace(run);
        if (row.changes)
            EXPECT_EQ(run.outcome, row.outcome);
        else
            EXPECT_TRUE(StartsWith(run.outcome, row.outcome)) << Narrow(run.outcome);
        if (row.changes) {
            EXPECT_FALSE(SnapshotDifferences(before, Machine()).empty()) << "control: the snapshot sees an install";
            continue;
        }
        ExpectMachineAsBefore(before);
        EXPECT_EQ(InstallLogBytes(), logBefore) << "install.log is left as the last good run wrote it";
        std::vector<std::wstring> tempAfter = ListDirectory(temp_);
        for (const std::wstring& name : tempBefore)
            tempAfter.erase(std::remove(tempAfter.begin(), tempAfter.end(), name), tempAfter.end());
        EXPECT_EQ(tempAfter.size(), 1u) << "the log alone is new in the temporary folder";
    }
    EXPECT_EQ(ReadFileOrEmpty(file), "keep");
    // Control for the reader: another process's log is not taken for this one's.
    EXPECT_TRUE(ReadRunLog(kInstallWord, GetCurrentProcessId()).path.empty());
}

TEST_F(RunOutcomes, ADamagedInstallerSaysWhatIsDamagedAndChangesNothing)
{
    const std::wstring copy = WriteCopy(L"IZK", "config/area.txt", 0, Change::InvertMiddleByte);
    const MachineSnapshot before = Machine();
    const LoggedRun damaged = Traced(kInstallWord, Quoted(copy) + L" /s x " + kRuns + L"\\damaged 0 0");
    EXPECT_EQ(damaged.traced.exitCode, kInstallerExitCode);
    ExpectLogIsTheTrace(damaged);
    EXPECT_EQ(damaged.outcome, L"damaged payload " + std::to_wstring(resource_damage::PayloadId("config/area.txt")));
    ExpectMachineAsBefore(before);

    // Control: the same folder with the undamaged installer installs and says ok.
    const LoggedRun intact = Traced(kInstallWord, Installer() + L" /s x " + kRuns + L"\\damaged 0 0");
    EXPECT_EQ(intact.outcome, L"ok");
    EXPECT_TRUE(FileExists(std::wstring(kRuns) + L"\\damaged\\" ZK_CLIENT_FILE_W));
}

// A payload file another program opens once the run is under way (at its
// "pause" line, before the payload step) cannot be written: the run goes
// through, stays registered and says incomplete, naming the file. Once the
// file is free, a second run repairs the install.
TEST_F(RunOutcomes, AFileHeldDuringTheInstallMakesItIncompleteAndASecondRunRepairsIt)
{
    const std::wstring dir = std::wstring(kRuns) + L"\\held";
    const std::wstring heldFile = dir + L"\\ZKCore.dll";
    DeleteMachineTree(UninstallKey(kProductName));
    HANDLE held = INVALID_HANDLE_VALUE;
    {
        // Opened while the installer is stopped at its pause line: before its
        // payload step, however busy the machine.
        const TracedRun install = RunTracedActingAt(Installer() + L" /s x " + dir + L" 0 0", kInstallWord, L"pause", [&] {
            CreateDirectoryW(kRuns, nullptr);
            CreateDirectoryW(dir.c_str(), nullptr);
            held = CreateFileW(heldFile.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        }, 180000);
        ASSERT_TRUE(install.cut) << "the run never reached its pause";
        ASSERT_NE(held, INVALID_HANDLE_VALUE);
        EXPECT_EQ(install.exitCode, kInstallerExitCode);
        const RunLogFile log = ReadRunLog(kInstallWord, install.processId);
        const std::wstring outcome = LastOutcome(log, kInstallWord);
        EXPECT_TRUE(StartsWith(outcome, L"incomplete 1 payload ")) << Narrow(outcome);
        EXPECT_TRUE(outcome.size() > 10 && outcome.compare(outcome.size() - 10, 10, L"ZKCore.dll") == 0) << Narrow(outcome);
    }
    EXPECT_TRUE(MachineKeyExists(UninstallKey(kProductName))) << "the half install stays registered";
    CloseHandle(held);

    const LoggedRun repair = Traced(kInstallWord, Installer() + L" /s x " + dir + L" 0 0");
    EXPECT_EQ(repair.outcome, L"ok");
    ExpectEveryPayloadFileRight(dir);
}

BOOL CALLBACK FindClientWindow(HWND window, LPARAM found)
{
    if (GetPropW(window, ZK_CLIENT_MAIN_MARKER_W) != window)
        return TRUE;
    *reinterpret_cast<HWND*>(found) = window;
    return FALSE;
}

bool MarkedClientWindowExists()
{
    HWND found = nullptr;
    EnumWindows(FindClientWindow, reinterpret_cast<LPARAM>(&found));
    return found != nullptr;
}

bool AwaitMarkedClientWindow()
{
    return WaitUntil(MarkedClientWindowExists, 20000);
}

// The install's own client running from the install directory is asked to
// close before any work; one that ignores the request (the stubborn stand-in,
// as the install's client program) is ended after the wait. Either way its
// file is replaced and the run says ok. A file held by a program that is no
// client of the install is not ended: the run says in-use and changes nothing.
TEST_F(RunOutcomes, ARunningClientIsClosedAndReplacedAnotherHolderLeavesAllAsItWas)
{
    const std::wstring dir = std::wstring(kRuns) + L"\\running";
    const std::wstring client = dir + L"\\" ZK_CLIENT_FILE_W;
    {
        // Not followed as the traced runs are: the client it starts runs on.
        StartedProgram launching(Installer() + L" /s x " + dir + L" 1 0");
        ASSERT_EQ(launching.Wait(180000), kInstallerExitCode);
        ASSERT_EQ(LastOutcome(ReadRunLog(kInstallWord, launching.ProcessId()), kInstallWord), L"ok");
    }
    ASSERT_TRUE(AwaitMarkedClientWindow()) << "the installed client runs";
    const LoggedRun closing = Traced(kInstallWord, Installer() + L" /s x " + dir + L" 0 0");
    EXPECT_EQ(closing.outcome, L"ok");
    EXPECT_FALSE(MarkedClientWindowExists());
    const auto at = [&closing](const std::wstring& step) {
        return std::find_if(closing.log.lines.begin(), closing.log.lines.end(),
                            [&](const std::wstring& line) { return line.find(L" " + step) != std::wstring::npos; }) -
               closing.log.lines.begin();
    };
    EXPECT_LT(at(L"close-client "), at(L"payload")) << "closed before any work";

    // One that ignores the request: ended after the wait, then replaced.
    ASSERT_TRUE(CopyFileW(L"C:\\zksealed\\stubborn_client.exe", client.c_str(), FALSE));
    StartedProgram stubborn(Quoted(client));
    ASSERT_TRUE(AwaitMarkedClientWindow());
    const LoggedRun ending = Traced(kInstallWord, Installer() + L" /s x " + dir + L" 0 0");
    EXPECT_EQ(ending.outcome, L"ok");
    EXPECT_TRUE(std::any_of(ending.log.lines.begin(), ending.log.lines.end(),
                            [](const std::wstring& line) { return line.find(L" end-client ") != std::wstring::npos; }));
    EXPECT_GE(stubborn.Wait(1000), 0) << "the stubborn client was ended";
    ExpectEveryPayloadFileRight(dir);

    // Another program holds a payload file: nothing is ended, nothing changes.
    const std::wstring heldFile = dir + L"\\ZKCore.dll";
    HANDLE held = CreateFileW(heldFile.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    const MachineSnapshot before = Machine();
    const LoggedRun inUse = Traced(kInstallWord, Installer() + L" /s x " + dir + L" 0 0");
    CloseHandle(held);
    EXPECT_EQ(inUse.outcome, L"in-use " + heldFile);
    ExpectMachineAsBefore(before);
}

// The temporary folder by a link (C:\\zkfixture\\linked\\data leads to
// C:\\zkfixture\\outside, made by the runner): no log is made through it, the
// run goes on and its debugger output says why; the outcome line is still
// its last. Control: the same run with the plain folder has its log.
TEST_F(RunOutcomes, NoLogIsMadeThroughALinkedTemporaryFolder)
{
    const std::wstring linked = std::wstring(round_trip::kFixtures) + L"\\linked\\data";
    const std::wstring outside = std::wstring(round_trip::kFixtures) + L"\\outside";
    const std::vector<std::wstring> outsideBefore = ListDirectory(outside);
    TracedRun run;
    {
        ScopedEnvironment temp(L"TEMP", linked), tmp(L"TMP", linked);
        run = RunTraced(Installer() + L" /s x C:\\Windows 0 0");
    }
    EXPECT_EQ(ListDirectory(outside), outsideBefore) << "nothing written through the link";
    EXPECT_TRUE(ReadRunLog(kInstallWord, run.processId).path.empty());
    EXPECT_TRUE(std::any_of(run.lines.begin(), run.lines.end(),
                            [](const std::wstring& line) { return line.find(L" run-log: none, ") != std::wstring::npos; }));
    ASSERT_FALSE(run.lines.empty());
    EXPECT_NE(run.lines.back().find(L" outcome refused "), std::wstring::npos);

    const LoggedRun plain = Traced(kInstallWord, Installer() + L" /s x C:\\Windows 0 0");
    EXPECT_FALSE(plain.log.path.empty()) << "control: the plain folder gets its log";
}

// The temporary folder a file, or no folder at all (a profile whose Temp was
// deleted, a TEMP a login script set wrong): the run has no log, its trace
// says why, and the install itself goes through and still ends with its
// outcome. Nothing takes the file's place. The control is the previous
// test's plain folder.
TEST_F(RunOutcomes, ATemporaryFolderThatIsAFileOrMissingLeavesTheInstallWhole)
{
    const std::wstring file = std::wstring(kRuns) + L"\\temp-is-a-file";
    CreateDirectoryW(kRuns, nullptr);
    WriteFileBytes(file, "keep");
    const struct {
        const char* what;
        std::wstring temp;
    } rows[] = {
        {"a file", file},
        {"a missing folder", std::wstring(kRuns) + L"\\no-such-temp"},
    };
    int n = 0;
    for (const auto& row : rows) {
        const std::wstring dir = std::wstring(kRuns) + L"\\odd-temp-" + std::to_wstring(++n);
        TracedRun run;
        {
            ScopedEnvironment temp(L"TEMP", row.temp), tmp(L"TMP", row.temp);
            run = RunTraced(Installer() + L" /s x " + dir + L" 0 0", 180000);
        }
        EXPECT_EQ(run.exitCode, kInstallerExitCode) << row.what;
        EXPECT_TRUE(ReadRunLog(kInstallWord, run.processId).path.empty()) << row.what;
        EXPECT_TRUE(std::any_of(run.lines.begin(), run.lines.end(), [](const std::wstring& line) {
            return line.find(L" run-log: none, ") != std::wstring::npos;
        })) << row.what;
        ASSERT_FALSE(run.lines.empty()) << row.what;
        EXPECT_NE(run.lines.back().find(L" outcome ok"), std::wstring::npos)
            << row.what << ": " << Narrow(run.lines.back());
        EXPECT_TRUE(FileExists(dir + L"\\" ZK_CLIENT_FILE_W)) << row.what;
    }
    EXPECT_EQ(ReadFileOrEmpty(file), "keep") << "nothing written over the file";
    EXPECT_FALSE(DirectoryExists(rows[1].temp)) << "no temporary folder made";
}

// X: is the run's own empty drive of 22 MiB (run_in_fresh_prefix.sh
// --small-drive); the payload needs about three times that. The silent run
// measures first and writes nothing there.
TEST_F(RunOutcomes, ADriveTooSmallGetsNothingWrittenAndSaysWhatIsNeeded)
{
    const MachineSnapshot before = Machine();
    const LoggedRun run = Traced(kInstallWord, Installer() + L" /s x X:\\zelkor 0 0");
    EXPECT_EQ(run.traced.exitCode, kInstallerExitCode);
    ExpectLogIsTheTrace(run);
    unsigned long long needed = 0, free = 0;
    ASSERT_EQ(swscanf(run.outcome.c_str(), L"no-space %llu %llu", &needed, &free), 2) << Narrow(run.outcome);
    ULARGE_INTEGER available = {};
    ASSERT_TRUE(GetDiskFreeSpaceExW(L"X:\\", &available, nullptr, nullptr));
    EXPECT_EQ(free, available.QuadPart);
    EXPECT_GT(needed, 22u * 1024 * 1024);
    EXPECT_TRUE(ListDirectory(L"X:\\").empty()) << "nothing written on the drive";
    ExpectMachineAsBefore(before);
}

// Two installs into one folder started together, as a management tool that
// retries starts them: one installs, the other changes nothing and says
// busy; install.log holds the one run's lines.
TEST_F(RunOutcomes, OfTwoInstallsStartedTogetherOneIsBusy)
{
    const std::wstring dir = std::wstring(kRuns) + L"\\twice";
    const std::wstring command = Installer() + L" /s x " + dir + L" 0 0";
    std::wstring outcomes[2];
    std::vector<std::wstring> steps[2];
    {
        StartedProgram first(command), second(command);
        ASSERT_TRUE(first.Started() && second.Started());
        EXPECT_EQ(first.Wait(180000), kInstallerExitCode);
        EXPECT_EQ(second.Wait(180000), kInstallerExitCode);
        const DWORD ids[2] = {first.ProcessId(), second.ProcessId()};
        for (int i = 0; i < 2; ++i) {
            const RunLogFile log = ReadRunLog(kInstallWord, ids[i]);
            outcomes[i] = LastOutcome(log, kInstallWord);
            steps[i] = log.lines;
        }
    }
    std::vector<std::wstring> sorted(outcomes, outcomes + 2);
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, (std::vector<std::wstring>{L"busy", L"ok"}));
    const int busy = outcomes[0] == L"busy" ? 0 : 1;
    for (const std::wstring& line : steps[busy])
        EXPECT_EQ(line.find(L" payload"), std::wstring::npos) << "the busy run did no work: " << Narrow(line);
    const std::string log = InstallLogBytes();
    size_t lines = 0;
    for (size_t at = log.find("\r\n"); at != std::string::npos; at = log.find("\r\n", at + 2))
        ++lines;
    EXPECT_EQ(lines, 22u) << log;
}

// An uninstall started while an install of the product is at work (here
// stopped at its pause, with its folder and entry in place from an earlier
// run) ends busy with nothing removed: it would take away what the install
// writes, and the install would still say ok. The install then ends ok with
// its files; the control, the same uninstall once the install has ended,
// removes it.
TEST_F(RunOutcomes, AnUninstallBesideAnInstallIsBusy)
{
    const std::wstring dir = std::wstring(kRuns) + L"\\beside";
    ASSERT_EQ(Traced(kInstallWord, Installer() + L" /s x " + dir + L" 0 0").outcome, L"ok");
    const std::wstring uninstall = Quoted(dir + L"\\Uninstall.exe") + L" -s";
    long exitCode = -1;
    std::wstring outcome;
    const TracedRun install =
        RunTracedActingAt(Installer() + L" /s x " + dir + L" 0 0", kInstallWord, L"pause", [&] {
            StartedProgram beside(uninstall);
            exitCode = beside.Wait(120000);
            outcome = LastOutcome(ReadRunLog(kUninstallWord, beside.ProcessId()), kUninstallWord);
        });
    ASSERT_TRUE(install.cut) << "the install reached its pause";
    EXPECT_EQ(exitCode, 1);
    EXPECT_EQ(outcome, L"busy");
    EXPECT_EQ(LastOutcome(ReadRunLog(kInstallWord, install.processId), kInstallWord), L"ok");
    EXPECT_TRUE(FileExists(dir + L"\\" ZK_CLIENT_FILE_W)) << "nothing removed under the install";

    StartedProgram after(uninstall);
    EXPECT_EQ(after.Wait(120000), 0) << "control: once the install has ended the uninstall goes through";
    EXPECT_FALSE(DirectoryExists(dir));
}

// The uninstaller's outcome words follow its exit code. From the install
// directory it works through a private copy: the copy's log and the
// original's both end with the run's outcome.
TEST_F(RunOutcomes, TheUninstallerSaysOkOrRefusedAsItsExitCode)
{
    const std::wstring dir = std::wstring(kRuns) + L"\\removed";
    ASSERT_EQ(Traced(kInstallWord, Installer() + L" /s x " + dir + L" 0 0").outcome, L"ok");
    const std::wstring uninstaller = Quoted(dir + L"\\Uninstall.exe");
    struct {
        const char* what;
        std::wstring arguments;
        long exitCode;
        std::wstring outcome;  // or its start, ending in a space
    } rows[] = {
        {"the Windows folder", L" -s C:\\Windows", 1, L"refused protected "},
        {"a folder that holds no install", L" -s C:\\zkruns", 1, L"refused not-an-install "},
        {"another installer's switches", L" /S /D=C:\\zkruns", 1, L"refused switch"},
        {"its own install", L" -s", 0, L"ok"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        std::vector<std::wstring> logsBefore = RunLogNames(kUninstallWord);
        const LoggedRun run = Traced(kUninstallWord, uninstaller + row.arguments);
        EXPECT_EQ(run.traced.exitCode, row.exitCode);
        ASSERT_FALSE(run.log.path.empty());
        EXPECT_TRUE(run.log.wellFormed);
        if (row.outcome.back() == L' ')
            EXPECT_TRUE(StartsWith(run.outcome, row.outcome)) << Narrow(run.outcome);
        else
            EXPECT_EQ(run.outcome, row.outcome);
        // Every other new log is the private copy's, and ends the same.
        for (const std::wstring& name : RunLogNames(kUninstallWord)) {
            if (std::find(logsBefore.begin(), logsBefore.end(), name) != logsBefore.end() ||
                run.log.path.size() < name.size() ||
                run.log.path.compare(run.log.path.size() - name.size(), name.size(), name) == 0)
                continue;
            const size_t dash = name.find_last_of(L'-');
            const DWORD copyId = std::wcstoul(name.c_str() + dash + 1, nullptr, 10);
            EXPECT_EQ(LastOutcome(ReadRunLog(kUninstallWord, copyId), kUninstallWord), run.outcome) << Narrow(name);
        }
    }
    EXPECT_FALSE(DirectoryExists(dir)) << "control: the last row did uninstall";
}

}  // namespace
