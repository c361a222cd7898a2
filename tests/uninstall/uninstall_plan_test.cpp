// The uninstaller's decisions, checked without touching the machine: what it
// removes, in which order, where it refuses to work, which Run value is its
// own, how its command line reads, which exit code an outcome gives, and
// which product uninstall steps a (possibly damaged) uninstall.dat selects.
#include <gtest/gtest.h>

#include <windows.h>
#include <shellapi.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "base/cp936.h"
#include "base/folder_guard.h"
#include "base/install_dir_checks.h"
#include "base/protected_folders.h"
#include "edition_under_test.h"
#include "engine/uninstall_data.h"
#include "engine/worker_paths.h"
#include "manifest/install_manifest.h"
#include "product/product_names.h"
#include "uninstall/install_dir_check.h"
#include "uninstall/install_proof.h"
#include "uninstall/removal_ledger.h"
#include "uninstall/removal_plan.h"
#include "uninstall/uninstall_commands.h"
#include "uninstall/uninstall_run.h"
#include "uninstall/uninstaller.h"

namespace {

std::unique_ptr<Slot[]> Slots(const std::vector<std::string>& texts)
{
    std::unique_ptr<Slot[]> slots(new Slot[texts.size() + 1]());
    for (size_t i = 0; i < texts.size(); ++i)
        std::memcpy(slots[i], texts[i].data(), texts[i].size());
    return slots;
}

size_t IndexOf(const std::vector<std::wstring>& items, const std::wstring& item)
{
    return std::find(items.begin(), items.end(), item) - items.begin();
}

TEST(RemovalPlan, OnlyRelativePathsBelowTheFolderStayInside)
{
    struct {
        const wchar_t* path;
        bool inside;
    } cases[] = {
        {ZK_CLIENT_FILE_W, true},           {L"config\\url\\a.txt", true}, {L"config/url/a.txt", true},
        {L"", false},                    {L"..\\evil.dll", false},      {L"config\\..\\..\\evil.dll", false},
        {L"C:\\Windows\\x.dll", false},  {L"C:x.dll", false},           {L"\\root.dll", false},
        {L"\\\\server\\share\\x", false}, {L"config\\\\x", false},       {L".\\x", false},
        {L"config\\", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(StaysInside(c.path), c.inside) << c.path;
}

// The edition's own data: every payload name once, then the two files the
// install writes besides; uninstall.dat last, so a run that stops early
// leaves the folder still recognisable.
TEST(RemovalPlan, EditionFilesAreThePayloadThenSubSalesIdThenUninstallData)
{
    const std::vector<std::wstring> files = InstalledFiles(g_manifest);
    ASSERT_EQ(files.size(), static_cast<size_t>(g_manifest.PayloadCount) + 2);
    EXPECT_EQ(files.front(), ZK_CLIENT_FILE_W);
    EXPECT_EQ(files[files.size() - 2], L"config\\subSalesID.txt");
    EXPECT_EQ(files.back(), L"uninstall.dat");
    EXPECT_LT(IndexOf(files, L"Uninstall.exe"), files.size());
    for (const std::wstring& file : files)
        EXPECT_EQ(file.find(L'/'), std::wstring::npos) << file;
}

TEST(RemovalPlan, NamesThatWouldLeaveTheFolderAreNeverRemoved)
{
    auto names = Slots({ZK_CLIENT_FILE, "../outside.dll", "C:/Windows/system32/x.dll", "/rooted.dll", "config/a.txt",
                        "config/a.txt"});
    InstallManifest m = {};
    m.PayloadCount = 6;
    m.PayloadNames = names.get();
    EXPECT_EQ(InstalledFiles(m), (std::vector<std::wstring>{ZK_CLIENT_FILE_W, L"config\\a.txt",
                                                            L"config\\subSalesID.txt", L"uninstall.dat"}));
}

TEST(RemovalPlan, FoldersComeDeepestFirstEachOnce)
{
    EXPECT_EQ(InstalledFolders({L"top.exe", L"a\\b\\c\\f.txt", L"d\\e.txt", L"a\\x.txt", L"a\\b\\g.txt"}),
              (std::vector<std::wstring>{L"a\\b\\c", L"a\\b", L"a", L"d"}));

    // The edition's folders: each one after every folder below it.
    const std::vector<std::wstring> folders = InstalledFolders(InstalledFiles(g_manifest));
    EXPECT_LT(IndexOf(folders, L"ZelKorConsoleGate\\driver"), IndexOf(folders, L"ZelKorConsoleGate"));
    EXPECT_LT(IndexOf(folders, L"config\\url"), IndexOf(folders, L"config"));
    EXPECT_LT(IndexOf(folders, L"netfilter\\ws"), IndexOf(folders, L"netfilter"));
    for (size_t i = 0; i < folders.size(); ++i)
        for (size_t j = i + 1; j < folders.size(); ++j)
            EXPECT_NE(folders[j].rfind(folders[i] + L"\\", 0), 0u)
                << folders[i] << " comes before its subfolder " << folders[j];
}

const std::vector<ProtectedFolder> kMachine = {
    {L"C:\\Windows", Reach::EverythingBelow},
    {L"C:\\Program Files", Reach::Itself},
    {L"C:\\Program Files (x86)", Reach::Itself},
    {L"C:\\Users", Reach::FoldersInside},
    {L"C:\\Users\\cafe", Reach::Itself},
    {L"C:\\Users\\Public\\Desktop", Reach::Itself},
    {L"C:\\Users\\cafe\\AppData\\Local\\Temp\\", Reach::Itself},
    {L"", Reach::EverythingBelow},  // a folder the shell could not name
};

bool Refused(const std::wstring& dir, const std::vector<ProtectedFolder>& folders)
{
    return JudgeFolder(dir, FolderUse::Removal, {folders, {}, {}}).Refused();
}

// Each refused directory sits beside one that is accepted, so the rule that
// refuses it is the one named, not a general refusal.
TEST(InstallDirCheck, RefusesRootsSystemFoldersAndWhatHoldsThem)
{
    struct {
        const wchar_t* dir;
        bool refused;
    } cases[] = {
        {L"C:\\Games\\zelkor_qmbt", false},
        {L"C:/Games/zelkor_qmbt/", false},
        {L"C:\\", true},
        {L"C:", true},
        {L"Z:\\", true},
        {L"D:\\zelkor", false},
        {L"\\\\server\\share", true},
        {L"\\\\server\\share\\", true},
        {L"\\\\server", true},
        {L"\\\\server\\share\\zelkor", true},  // a share: the product needs a local folder
        {L"\\\\?\\C:\\Games\\zelkor", true},
        {L"\\\\.\\C:\\Games\\zelkor", true},
        {L"relative\\zelkor", true},
        {L"", true},
        {L"C:\\Games\\..\\Windows", true},
        {L"C:\\Games\\.\\zelkor", true},
        {L"C:\\Games\\\\zelkor", true},
        {L"C:\\Windows", true},
        {L"c:\\windows\\zelkor", true},
        {L"C:\\Windows2\\zelkor", false},
        {L"C:\\Program Files", true},
        {L"C:\\Program Files\\zelkor_qmbt", false},
        {L"C:\\Program Files (x86)\\zelkor_qmbt", false},
        {L"C:\\Users", true},
        {L"C:\\Users\\cafe", true},
        {L"C:\\Users\\cafe\\Games", false},
        {L"C:\\Users\\other", true},  // another user's profile
        {L"C:\\Users\\other\\Games", false},
        {L"C:\\Users\\Public", true},
        {L"C:\\Users\\cafe\\AppData\\Local\\Temp", true},
        {L"C:\\Users\\cafe\\AppData\\Local\\Temp\\zelkor", false},
        // Windows drops a single dot ending a step and the dots and spaces ending the path.
        {L"C:\\Windows.", true},
        {L"C:\\Windows. ", true},
        {L"C:\\Windows.\\zelkor", true},
        {L"C:\\Program Files.", true},
        {L"C:\\Games.\\zelkor", false},
        // Names of dots and spaces: dropped, or climbing to the parent.
        {L"C:\\Games\\...\\zelkor", true},
        {L"C:\\Games\\. .\\zelkor", true},
        {L"C:\\Games\\.zelkor", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Refused(c.dir, kMachine), c.refused) << c.dir;
}

// Another user's Desktop, Music... are protected as the running account's are.
TEST(InstallDirCheck, TheAccountsFoldersAreProtectedInEveryProfile)
{
    std::vector<ProtectedFolder> accountFolders;
    for (const wchar_t* folder : {L"C:\\Users\\cafe\\Desktop", L"C:\\Users\\cafe\\Music",
                                  L"C:\\Users\\cafe\\AppData\\Roaming", L"C:\\ProgramData", L"C:\\Users\\cafe"})
        accountFolders.push_back({folder, Reach::Itself});
    const std::vector<ProtectedFolder> others = SameFoldersInOtherProfiles(
        accountFolders, L"C:\\Users\\cafe\\", {L"C:\\Users\\cafe", L"C:\\Users\\other", L"C:\\Users\\Public"});
    const std::vector<std::wstring> expected = {
        L"C:\\Users\\other\\Desktop",         L"C:\\Users\\Public\\Desktop",
        L"C:\\Users\\other\\Music",           L"C:\\Users\\Public\\Music",
        L"C:\\Users\\other\\AppData\\Roaming", L"C:\\Users\\Public\\AppData\\Roaming",
    };
    std::vector<std::wstring> paths;
    for (const ProtectedFolder& folder : others)
        paths.push_back(folder.path);
    EXPECT_EQ(paths, expected);
    std::vector<ProtectedFolder> machine = kMachine;
    machine.insert(machine.end(), others.begin(), others.end());
    EXPECT_TRUE(Refused(L"C:\\Users\\other\\Desktop", machine));
    EXPECT_TRUE(Refused(L"C:\\Users\\other\\AppData", machine));  // holds a protected one
    EXPECT_FALSE(Refused(L"C:\\Users\\other\\Desktop", kMachine)) << "the control: unprotected before";
    EXPECT_FALSE(Refused(L"C:\\Users\\other\\Games", machine));
}

// Both programs judge by one guard made from one table: every folder of
// this machine the uninstaller protects, the installer refuses too, and
// everything below Windows; the removal refuses besides what holds one.
TEST(InstallDirCheck, BothProgramsRefuseEveryProtectedFolderOfThisMachine)
{
    const FolderGuard guard = MachineFolderGuard();
    const InstallDirContext installer = {guard, 0};
    ASSERT_GT(guard.folders.size(), 10u);
    for (const ProtectedFolder& folder : guard.folders) {
        EXPECT_EQ(CheckInstallDir(WideToCp936(folder.path), installer), InstallDirRefusal::SystemFolder) << folder.path;
        EXPECT_EQ(JudgeFolder(folder.path, FolderUse::Removal, guard), InstallDirRefusal::SystemFolder) << folder.path;
        if (folder.reach != Reach::Itself) {
            EXPECT_TRUE(JudgeFolder(folder.path + L"\\someone", FolderUse::Install, guard).Refused()) << folder.path;
            EXPECT_TRUE(JudgeFolder(folder.path + L"\\someone", FolderUse::Removal, guard).Refused()) << folder.path;
        }
    }
    wchar_t windows[MAX_PATH];
    ASSERT_GT(GetWindowsDirectoryW(windows, MAX_PATH), 0u);
    const std::wstring below = std::wstring(windows) + L"\\zelkor\\deeper";
    EXPECT_EQ(CheckInstallDir(WideToCp936(below), installer), InstallDirRefusal::SystemFolder);
    EXPECT_TRUE(JudgeFolder(below, FolderUse::Removal, guard).Refused());
    EXPECT_FALSE(JudgeFolder(L"C:\\zktest\\zelkor", FolderUse::Removal, guard).Refused()) << "the control";
    EXPECT_FALSE(CheckInstallDir("C:\\zktest\\zelkor", installer).Refused()) << "the control";
}

TEST(InstallDirCheck, RunValueIsOursOnlyWhenItStartsAProgramInTheDirectory)
{
    const std::wstring dir = L"C:\\Games\\zelkor";
    struct {
        const wchar_t* value;
        bool ours;
    } cases[] = {
        {L"\"C:\\Games\\zelkor\\" ZK_CLIENT_FILE_W L"\"", true},
        {L"\"c:\\games\\ZELKOR\\" ZK_CLIENT_FILE_W L"\" -min", true},
        {L"C:\\Games\\zelkor\\" ZK_CLIENT_FILE_W, true},
        {L"C:\\Games\\zelkor\\" ZK_CLIENT_FILE_W L" -e=1", true},
        {L"\"C:\\Games\\zelkor\\sub\\tool.exe\"", true},
        {L"\"C:\\Games\\zelkor2\\" ZK_CLIENT_FILE_W L"\"", false},
        {L"\"C:\\Games\\zelko\\" ZK_CLIENT_FILE_W L"\"", false},
        {L"\"C:\\Games\\zelkor\\..\\other\\" ZK_CLIENT_FILE_W L"\"", false},
        {L"\"C:\\Games\\zelkor.\\" ZK_CLIENT_FILE_W L"\"", true},  // Windows reads "zelkor." as "zelkor"
        {L"\"C:\\Games\\zelkor.\"", false},
        {L"\"C:\\Games\\zelkor\"", false},
        {L"\"D:\\zelkor\\" ZK_CLIENT_FILE_W L"\"", false},
        {ZK_CLIENT_FILE_W, false},
        {L"", false},
        {L"\"", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(StartsProgramInside(c.value, dir), c.ours) << c.value;
}

TEST(UninstallRun, ArgumentsAreASilentSwitchAndAtMostOneDirectory)
{
    struct {
        std::vector<std::wstring> arguments;
        bool valid, silent;
        const wchar_t* dir;
    } cases[] = {
        {{}, true, false, L""},
        {{L"-s"}, true, true, L""},
        {{L"/S"}, true, true, L""},
        {{L"-s", L"C:\\Games\\z"}, true, true, L"C:\\Games\\z"},
        {{L"C:\\Games\\z", L"-s"}, true, true, L"C:\\Games\\z"},
        {{L"C:\\Games\\z"}, true, false, L"C:\\Games\\z"},
        {{L"-x"}, false, false, L""},
        {{L"/verysilent"}, false, false, L""},
        {{L"C:\\a", L"C:\\b"}, false, false, L"C:\\a"},
        {{L""}, false, false, L""},
    };
    for (const auto& c : cases) {
        UninstallArguments parsed = ParseUninstallArguments(c.arguments);
        EXPECT_EQ(parsed.valid, c.valid) << c.arguments.size();
        if (c.valid) {
            EXPECT_EQ(parsed.silent, c.silent);
            EXPECT_EQ(parsed.installDir, c.dir);
        }
    }
}

// What the original hands its copy reads back, through Windows' own parser,
// as the same switch and directory.
TEST(UninstallRun, CopyCommandLineReadsBackAsTheSameArguments)
{
    for (bool silent : {true, false}) {
        const std::wstring dir = L"C:\\Program Files (x86)\\zelkor \u6e38\u620f";
        std::wstring line = WorkerCommandLine(L"C:\\Temp dir\\Uni1A\\Uninstall.exe", silent, dir);
        int argc = 0;
        LPWSTR* argv = CommandLineToArgvW(line.c_str(), &argc);
        ASSERT_NE(argv, nullptr);
        std::vector<std::wstring> arguments(argv + 1, argv + argc);
        LocalFree(argv);
        UninstallArguments parsed = ParseUninstallArguments(arguments);
        EXPECT_TRUE(parsed.valid);
        EXPECT_EQ(parsed.silent, silent);
        EXPECT_EQ(parsed.installDir, dir);
    }
}

TEST(UninstallRun, ExitCodeFollowsTheWorstOutcome)
{
    struct {
        UninstallOutcome outcome;
        int code;
    } cases[] = {
        {{false, false, false}, 0},
        {{false, false, true}, 3010},
        {{false, true, false}, 1},
        {{false, true, true}, 1},
        {{true, false, false}, 1602},
        {{true, true, true}, 1602},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ExitCodeFor(c.outcome), c.code);
}

// What the run's removals add up to: the ledger's outcome and the exit code
// it gives. A removal that could be neither done nor marked for the restart
// makes the run fail, whatever else went well.
TEST(UninstallRun, ALedgerOfRemovalsGivesTheirExitCode)
{
    struct {
        const char* what;
        void (*run)(RemovalLedger&);
        int code;
    } cases[] = {
        {"removed", [](RemovalLedger& l) { l.Removed(L"C:\\a"); }, 0},
        {"a user's file left", [](RemovalLedger& l) { l.Removed(L"C:\\a"), l.Left(L"C:\\b", L"not installed"); }, 0},
        {"marked for the restart", [](RemovalLedger& l) { l.Removed(L"C:\\a"), l.Scheduled(L"C:\\b"); }, 3010},
        {"a removal that failed", [](RemovalLedger& l) { l.Removed(L"C:\\a"), l.Failed(L"remove", L"C:\\b", 5); }, 1},
        {"failed and marked", [](RemovalLedger& l) { l.Scheduled(L"C:\\a"), l.Failed(L"remove", L"C:\\b", 5); }, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        RemovalLedger ledger;
        c.run(ledger);
        EXPECT_EQ(ExitCodeFor(ledger.Outcome()), c.code);
    }
}

// The finish notice says what the exit code says, each text written out here
// on its own (not read from the code under test).
TEST(UninstallRun, TheFinishNoticeSaysWhatTheExitCodeSays)
{
    const std::wstring product = ZK_PRODUCT_NAME_W;
    const std::wstring done = product + L"\u5df2\u6210\u529f\u5378\u8f7d";  // 已成功卸载
    const std::wstring restart = product + L"\u5df2\u5378\u8f7d\n\u90e8\u5206\u6587\u4ef6\u5c06\u5728\u91cd\u542f\u7535\u8111\u540e\u5220\u9664";
    const std::wstring failed = product + L"\u672a\u80fd\u5b8c\u5168\u5378\u8f7d\n\u90e8\u5206\u6587\u4ef6\u6216\u8bbe\u7f6e\u65e0\u6cd5\u5220\u9664";
    const std::wstring kept = L"\n\u5b89\u88c5\u76ee\u5f55\u4e2d\u60a8\u7684\u6587\u4ef6\u5df2\u4fdd\u7559";
    struct {
        int code;
        bool userFiles;
        std::wstring text;
    } cases[] = {
        {0, false, done}, {3010, false, restart}, {1, false, failed},
        {0, true, done + kept}, {3010, true, restart + kept}, {1, true, failed + kept},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.code) + (c.userFiles ? ", user files kept" : ""));
        EXPECT_EQ(FinishNoticeText(c.code, c.userFiles), c.text);
    }
    // Three codes, three texts: no two outcomes read the same.
    EXPECT_NE(done, restart);
    EXPECT_NE(restart, failed);
}

// The outcome line's words follow the exit code; a failed run says its cause
// when it stopped before its removals, else what it left unfinished.
TEST(UninstallRun, OutcomeWordsMatchTheExitCode)
{
    const Unfinished none;
    const Unfinished two{2, L"delete C:\\g\\ZKCore.dll"};
    struct {
        int code;
        std::wstring cause;
        Unfinished unfinished;
        std::wstring outcome;
    } cases[] = {
        {0, L"", none, L"ok"},
        {3010, L"", none, L"ok restart-needed"},
        {1602, L"", none, L"cancelled"},
        {1602, L"busy", none, L"cancelled"},
        {1, L"refused switch", none, L"refused switch"},
        {1, L"busy", two, L"busy"},
        {1, L"", two, L"incomplete 2 delete C:\\g\\ZKCore.dll"},
        {1, L"", none, L"incomplete 1 unknown"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(UninstallOutcomeText(c.code, c.cause, c.unfinished), c.outcome) << c.code;
}

std::string EditionRecord()
{
    return UninstallRecord(g_manifest.ShortcutName, g_manifest.DisplayName, g_manifest.UninstallLines,
                           g_manifest.UninstallLineCount);
}

// The installer's own record selects the edition's program lines; the first
// line (channel and version) starts nothing.
TEST(UninstallCommands, TheInstallersRecordSelectsTheEditionsProgramLines)
{
    std::vector<std::string> programLines;
    for (const char* const* line = edition_under_test::kUninstallLinesAnsi + 1; *line; ++line)
        programLines.push_back(*line);
    ASSERT_FALSE(programLines.empty());
    EXPECT_EQ(UninstallCommandsToRun(EditionRecord(), g_manifest), programLines);
}

// Cut at every length, a record selects a subset of the edition's lines and
// nothing more; no command is invented from what the file says.
TEST(UninstallCommands, ACutRecordSelectsOnlyEditionLines)
{
    const std::string record = EditionRecord();
    const std::vector<std::string> all = UninstallCommandsToRun(record, g_manifest);
    for (size_t length = 0; length <= record.size(); ++length) {
        std::vector<std::string> selected = UninstallCommandsToRun(record.substr(0, length), g_manifest);
        for (const std::string& line : selected)
            EXPECT_NE(std::find(all.begin(), all.end(), line), all.end()) << length;
        if (length < 192 + 128 * 2) {
            EXPECT_TRUE(selected.empty()) << length;  // the second line field is not complete yet
        }
    }
}

TEST(UninstallCommands, HostileRecordsSelectNothingOfTheirOwn)
{
    const std::string programLine = edition_under_test::kUninstallLinesAnsi[1];  // one of the edition's own
    auto lines = Slots({"cmd.exe /c rd /s /q C:\\", programLine, "..\\..\\evil.exe", std::string(300, 'A')});
    const std::string foreignName =
        UninstallRecord(g_manifest.ShortcutName, "Another product", g_manifest.UninstallLines, g_manifest.UninstallLineCount);
    const std::string hostile = UninstallRecord(g_manifest.ShortcutName, g_manifest.DisplayName, lines.get(), 4);
    EXPECT_TRUE(UninstallCommandsToRun(foreignName, g_manifest).empty());
    EXPECT_EQ(UninstallCommandsToRun(hostile, g_manifest),
              (std::vector<std::string>{programLine}));
    EXPECT_TRUE(UninstallCommandsToRun(std::string(5000, '\xFF'), g_manifest).empty());
}

// The install directory takes the form the installer's command quoting
// needs ('/' separators, one trailing '/'); a directory code page 936 cannot
// hold is refused rather than carried with a '?' that would name another folder.
TEST(UninstallCommands, StepsAreQuotedAsTheInstallerQuotesItsCommands)
{
    struct {
        const wchar_t* dir;
        bool carried;
        const wchar_t* commandLine;
    } cases[] = {
        {L"C:\\Games\\zk", true, L"\"C:/Games/zk/Tallyfen.exe\" 4816 uninstall"},
        {L"C:\\Games\\zk\\", true, L"\"C:/Games/zk/Tallyfen.exe\" 4816 uninstall"},
        {L"C:\\\u6e38\u620f\\zk", true, L"\"C:/\u6e38\u620f/zk/Tallyfen.exe\" 4816 uninstall"},
        {L"C:\\\ud55c\\zk", false, L""},       // Hangul: no code page 936 form
        {L"C:\\\u0e01", false, L""},          // Thai: none either
    };
    for (const auto& c : cases) {
        std::string slashDir = "unchanged";
        ASSERT_EQ(CommandDirOf(c.dir, slashDir), c.carried) << c.dir;
        if (!c.carried) {
            EXPECT_EQ(slashDir, "unchanged");
            continue;
        }
        std::wstring commandLine;
        ASSERT_TRUE(QuoteInstallCommand(slashDir.c_str(), "Tallyfen.exe 4816 uninstall", commandLine)) << c.dir;
        EXPECT_EQ(commandLine, c.commandLine);
    }
}

// Only a folder shown to be an install of this edition is removed from; a
// missing one only when the entry names it (its registrations are left to remove).
TEST(InstallProof, OnlyAFolderShownToBeAnInstallIsAccepted)
{
    struct {
        const char* what;
        InstallEvidence evidence;
        bool accepted;
    } cases[] = {
        {"a folder with no product", {false, true, false, false, false, false}, false},
        {"a file", {true, false, false, false, false, false}, false},
        {"a file, even where the entry names it", {true, false, false, false, false, true}, false},
        {"a missing folder", {false, false, false, false, false, false}, false},
        {"a missing folder the entry names", {false, false, false, false, false, true}, true},
        {"the uninstaller's own folder", {false, true, true, false, false, false}, true},
        {"the entry's folder", {false, true, false, true, false, false}, true},
        {"a folder with this edition's uninstall.dat", {false, true, false, false, true, false}, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(InstallProofRefusal(c.evidence).empty(), c.accepted) << c.what;
}

// A file is one file whatever the letter case of its name: one scheduled as
// the payload list names it is not also left as the disk names it.
TEST(RemovalLedger, NamesCompareAsWindowsComparesThem)
{
    RemovalLedger ledger;
    ledger.Scheduled(L"C:\\zk\\config\\area.txt");
    ledger.Left(L"C:\\zk\\notes.txt", L"not installed");
    EXPECT_TRUE(ledger.IsScheduled(L"C:\\zk\\Config\\Area.txt"));
    EXPECT_TRUE(ledger.IsLeft(L"C:\\ZK\\NOTES.TXT"));
    EXPECT_FALSE(ledger.IsScheduled(L"C:\\zk\\config\\area.txt2"));
    EXPECT_FALSE(ledger.IsLeft(L"C:\\zk\\config\\area.txt"));
}

}  // namespace
