// Careless and hostile install directories on the command line: an empty
// one, a drive root, a folder name the code page lacks, a directory whose
// joins no longer fit, a relative one. C:\ holds folders and files named like
// the stale entries of earlier releases; none of them may be lost, and
// nothing may start from outside the install directory.
//
// Runs only in the sealed prefix (tests/support/sealed_prefix.sh): no Z: drive
// leading to the host's root, current directory on C:.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <string>
#include <vector>

#include <shlobj.h>

#include <functional>

#include "base/folder_identity.h"
#include "installed_system.h"
#include "product/product_names.h"
#include "support/files.h"
#include "support/installer_run.h"
#include "support/shell_link.h"
#include "support/standin_records.h"

namespace {

using namespace testing_support;

constexpr long kInstallerExitCode = 2;
constexpr DWORD kInstallTimeoutMs = 180000;
constexpr wchar_t kWorkFolder[] = L"C:\\zksealed";

// Stale entries of earlier releases, planted where a careless install would
// delete them: each folder with a file inside, and single files.
const wchar_t* const kPlantedFolders[] = {L"config", L"data", L"log", L"tmp", L"skin", L"gamelogo", L"linkicons"};
const wchar_t* const kPlantedFiles[] = {L"news.txt", L"notice.txt", L"gamelist.txt", L"zelkor.log", L"tips.txt",
                                        L"route.txt", L"uninstall.dat"};

void Plant(const std::wstring& where)
{
    for (const wchar_t* folder : kPlantedFolders)
        WriteFileBytes(where + L"\\" + folder + L"\\keep.txt", "keep");
    for (const wchar_t* file : kPlantedFiles)
        WriteFileBytes(where + L"\\" + file, "keep");
}

// The planted entries that are gone.
std::vector<std::wstring> Lost(const std::wstring& where)
{
    std::vector<std::wstring> lost;
    for (const wchar_t* folder : kPlantedFolders)
        if (ReadFileOrEmpty(where + L"\\" + folder + L"\\keep.txt") != "keep")
            lost.push_back(folder);
    for (const wchar_t* file : kPlantedFiles)
        if (ReadFileOrEmpty(where + L"\\" + file) != "keep")
            lost.push_back(file);
    return lost;
}

std::string Narrow(const std::wstring& text)
{
    int n = WideCharToMultiByte(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
    std::string out(n, '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()), out.data(), n, nullptr, nullptr);
    return out;
}

class CarelessDirectory : public testing::Test {
protected:
    void SetUp() override
    {
        // The guard of this whole program: never in a prefix where Z: leads
        // to the host, never with a current directory off C:.
        ASSERT_EQ(GetDriveTypeW(L"Z:\\"), static_cast<UINT>(DRIVE_NO_ROOT_DIR)) << "Z: exists: not a sealed prefix";
        wchar_t current[MAX_PATH];
        ASSERT_GT(GetCurrentDirectoryW(MAX_PATH, current), 0u);
        ASSERT_EQ(_wcsicmp(current, kWorkFolder), 0) << Narrow(current);
        Plant(L"C:");
    }
    void TearDown() override
    {
        for (const wchar_t* folder : kPlantedFolders)
            RemoveTree(std::wstring(L"C:\\") + folder);
        for (const wchar_t* file : kPlantedFiles)
            DeleteFileW((std::wstring(L"C:\\") + file).c_str());
    }
};

TEST_F(CarelessDirectory, IsRefusedBeforeAnyWork)
{
    // The control: a folder of an earlier release, holding the same names,
    // loses them to the stale-file step; its Tallyfen.exe is then planted
    // beside a directory whose joins would not fit.
    const std::wstring ours = FreshDirectory(L"earlier-release");
    Plant(ours);
    ASSERT_EQ(RunInstaller(L"/s x " + ours + L" 0 0", kInstallTimeoutMs), kInstallerExitCode);
    ASSERT_GE(Lost(ours).size(), 10u) << "the stale-file step deletes these names in a folder of ours";
    ASSERT_TRUE(Lost(L"C:").empty());

    // C:\ and 128 times 游: 259 bytes in code page 936, a '/' more does not fit.
    const std::wstring longName = L"C:\\" + std::wstring(128, L'\u6e38');
    const std::wstring sibling = longName + L"Tallyfen.exe";
    ASSERT_TRUE(CopyFileW((ours + L"\\Tallyfen.exe").c_str(), sibling.c_str(), FALSE));

    const struct {
        const char* what;
        std::wstring argument;  // as written on the command line
    } cases[] = {
        {"empty", L"\"\""},
        {"a drive", L"C:"},
        {"a drive root", L"C:\\"},
        {"a name the code page lacks", L"C:\\\uac8c\uc784"},  // 게임
        {"an emoji below a folder", L"C:\\a\\\U0001F600"},
        {"a question mark", L"C:\\?"},
        {"259 bytes", longName},
    };
    for (const auto& c : cases) {
        StandInLog log(std::wstring(kWorkFolder) + L"\\standins.log");
        EXPECT_EQ(RunInstaller(L"/s x " + c.argument + L" 0 0", kInstallTimeoutMs), kInstallerExitCode) << c.what;
        EXPECT_TRUE(Lost(L"C:").empty()) << c.what;
        EXPECT_TRUE(log.Records().empty()) << c.what << ": nothing starts, not even the start report";
    }
    EXPECT_TRUE(FileExists(sibling));
    EXPECT_FALSE(DirectoryExists(L"C:\\a\\" ZK_CLIENT_FILE_W));
    DeleteFileW(sibling.c_str());
    RemoveTree(L"C:\\a");
    RemoveTree(ours);
}

// The machine's own folders by another name: the refusal judges where a
// directory leads, not how it is written. Y: is a second letter onto this
// prefix's own C: (sealed_prefix.sh makes it). Each row names the folder an
// install would land in; it must gain nothing, and nothing is registered.
TEST_F(CarelessDirectory, ASystemFolderByAnotherNameIsRefused)
{
    ASSERT_TRUE(IsSameFolder(L"Y:\\", L"C:\\")) << "no second drive letter onto C:";
    const std::wstring programFiles = L"C:\\Program Files";
    wchar_t shortName[MAX_PATH];
    ASSERT_GT(GetShortPathNameW(programFiles.c_str(), shortName, MAX_PATH), 0u);
    ASSERT_NE(std::wstring(shortName), programFiles) << "no short name to try";
    DeleteMachineTree(UninstallKey(kProductName));
    DeleteMachineTree(kVendorKey);

    const struct {
        const char* what;
        std::wstring argument;
        std::wstring landsIn;  // the folder as the machine names it
    } cases[] = {
        {"a second drive letter onto System32", L"Y:\\windows\\system32", L"C:\\windows\\system32"},
        {"the short name of Program Files", shortName, programFiles},
        {"a second drive letter onto Program Files", L"Y:\\Program Files", programFiles},
    };
    for (const auto& c : cases) {
        const std::vector<std::wstring> before = ListDirectory(c.landsIn);
        StandInLog log(std::wstring(kWorkFolder) + L"\\standins.log");
        EXPECT_EQ(RunInstaller(L"/s x \"" + c.argument + L"\" 0 0", kInstallTimeoutMs), kInstallerExitCode) << c.what;
        EXPECT_EQ(ListDirectory(c.landsIn), before) << c.what << ": nothing written";
        EXPECT_FALSE(MachineKeyExists(UninstallKey(kProductName))) << c.what << ": nothing registered";
        EXPECT_FALSE(MachineKeyExists(kVendorKey)) << c.what;
        EXPECT_TRUE(log.Records().empty()) << c.what << ": nothing starts, not even the start report";
    }

    // The control: the same second letter onto a folder of no account installs there.
    const std::wstring ours = FreshDirectory(L"by-second-letter");
    ASSERT_EQ(RunInstaller(L"/s x Y" + ours.substr(1) + L" 0 0", kInstallTimeoutMs), kInstallerExitCode);
    EXPECT_TRUE(FileExists(ours + L"\\" ZK_CLIENT_FILE_W));
    EXPECT_TRUE(MachineKeyExists(UninstallKey(kProductName)));
    DeleteMachineTree(UninstallKey(kProductName));
    DeleteMachineTree(kVendorKey);
    RemoveTree(ours);
}

// The installer's trace line that says why it refused ("refused switch /NORESTART").
bool TracesRefusal(const std::vector<std::wstring>& trace, const std::wstring& why)
{
    const std::wstring word = ZK_INSTALL_TRACE_WORD_W L" ";
    return std::any_of(trace.begin(), trace.end(), [&](const std::wstring& line) {
        return line.rfind(word, 0) == 0 && line.find(L" refused " + why) != std::wstring::npos;
    });
}

// Nothing of the product on the machine, after a run that should have done nothing.
void ExpectNothingRegistered(const std::string& what)
{
    EXPECT_FALSE(MachineKeyExists(UninstallKey(kProductName))) << what << ": nothing registered";
    EXPECT_FALSE(MachineKeyExists(kVendorKey)) << what;
    EXPECT_TRUE(InstallLogBytes().empty()) << what << ": no install.log";
}

void ForgetTheInstall()
{
    DeleteMachineTree(UninstallKey(kProductName));
    DeleteMachineTree(kVendorKey);
    DeleteFileW(L"C:\\Windows\\install.log");
    RemoveProductShortcuts();
}

// Every spelling under which Windows would open a protected folder, or
// something that is no local folder, from the command line: a stream
// suffix (on NTFS "X::$INDEX_ALLOCATION" is the folder X itself), an
// administrative share, a device name, the long-path form. Each must
// write into neither the folder nor its parent, register nothing, start
// nothing (not even the start report) and say in the trace why. The
// control: the plain folder beside them installs, in the same test.
TEST_F(CarelessDirectory, SpellingsWindowsReadsAsAProtectedFolderAreRefusedBeforeAnyWork)
{
    const std::wstring desktop = ShellFolder(CSIDL_DESKTOPDIRECTORY);
    ASSERT_FALSE(desktop.empty());
    ForgetTheInstall();
    using Spell = std::function<std::wstring(const std::wstring&)>;
    const struct {
        const char* what;
        Spell spelled;
        const wchar_t* why;  // the refusal's word in the trace
    } spellings[] = {
        {"a stream", [](auto t) { return t + L":x"; }, L"stream"},
        {"the folder's index stream", [](auto t) { return t + L"::$INDEX_ALLOCATION"; }, L"stream"},
        {"a stream by a second drive letter", [](auto t) { return L"Y" + t.substr(1) + L":x"; }, L"stream"},
        {"an administrative share", [](auto t) { return L"\\\\localhost\\C$" + t.substr(2); }, L"share"},
        {"a share by address", [](auto t) { return L"\\\\127.0.0.1\\c$" + t.substr(2); }, L"share"},
        {"a device name below it", [](auto t) { return t + L"\\nul"; }, L"reserved-name"},
        {"the long-path form", [](auto t) { return L"\\\\?\\" + t; }, L"device-form"},
    };
    const std::wstring targets[] = {L"C:\\windows\\system32", L"C:\\Program Files", L"C:\\users\\Public\\Desktop",
                                    desktop, L"C:\\windows"};
    auto expectNothingDone = [&](const std::wstring& argument, const std::wstring& folder, const wchar_t* why) {
        const std::string what = Narrow(argument);
        const std::wstring parent = folder.substr(0, folder.find_last_of(L'\\') + 1);
        const std::vector<std::wstring> inFolder = ListDirectory(folder);
        const std::vector<std::wstring> inParent = ListDirectory(parent);
        StandInLog log(std::wstring(kWorkFolder) + L"\\standins.log");
        std::vector<std::wstring> trace;
        EXPECT_EQ(RunInstallerTraced(L"/s x \"" + argument + L"\" 0 0", trace, kInstallTimeoutMs), kInstallerExitCode)
            << what;
        EXPECT_EQ(ListDirectory(folder), inFolder) << what << ": nothing written";
        EXPECT_EQ(ListDirectory(parent), inParent) << what << ": no folder of that name made beside it";
        ExpectNothingRegistered(what);
        EXPECT_TRUE(log.Records().empty()) << what << ": nothing starts, not even the start report";
        EXPECT_TRUE(TracesRefusal(trace, why)) << what << ": the trace says why";
        ForgetTheInstall();
    };
    for (const auto& spelling : spellings)
        for (const std::wstring& target : targets)
            expectNothingDone(spelling.spelled(target), target, spelling.why);
    expectNothingDone(L"C:\\::$INDEX_ALLOCATION", L"C:\\", L"stream");  // the root by its index stream

    // The control: a plain folder, written plainly, installs and registers.
    const std::wstring plain = FreshDirectory(L"plain");
    StandInLog log(std::wstring(kWorkFolder) + L"\\standins.log");
    ASSERT_EQ(RunInstaller(L"/s x \"" + plain + L"\" 0 0", kInstallTimeoutMs), kInstallerExitCode);
    EXPECT_TRUE(FileExists(plain + L"\\" ZK_CLIENT_FILE_W));
    EXPECT_TRUE(MachineKeyExists(UninstallKey(kProductName)));
    EXPECT_FALSE(InstallLogBytes().empty());
    EXPECT_FALSE(log.Records().empty()) << "the start report and the install commands start";
    ForgetTheInstall();
    RemoveTree(plain);
}

// A management tool's usual line for another installer: argument 3 is one
// of its switches. None is taken for a folder; the trace names it. The
// control: the same line with a folder in that place installs.
TEST_F(CarelessDirectory, AnotherInstallersSwitchesAreRefusedAndNamed)
{
    ForgetTheInstall();
    const struct {
        std::wstring arguments;
        std::wstring switchName;     // argument 3
        std::wstring wouldLandIn;  // where the run used to install
    } lines[] = {
        {L"/VERYSILENT /NORESTART /LOG=C:\\zk.log /SUPPRESSMSGBOXES", L"/LOG=C:\\zk.log", L"C:\\LOG=C:\\zk.log"},
        {L"/VERYSILENT /SUPPRESSMSGBOXES /NORESTART /SP- /LOG=C:\\zk.log", L"/NORESTART", L"C:\\NORESTART"},
        {L"/S /quiet -norestart 0 0", L"-norestart", std::wstring(kWorkFolder) + L"\\-norestart"},
    };
    for (const auto& line : lines) {
        const std::string what = Narrow(line.arguments);
        StandInLog log(std::wstring(kWorkFolder) + L"\\standins.log");
        std::vector<std::wstring> trace;
        EXPECT_EQ(RunInstallerTraced(line.arguments, trace, kInstallTimeoutMs), kInstallerExitCode) << what;
        EXPECT_FALSE(DirectoryExists(line.wouldLandIn)) << what;
        EXPECT_FALSE(FileExists(L"C:\\zk.log")) << what;
        ExpectNothingRegistered(what);
        EXPECT_TRUE(log.Records().empty()) << what << ": nothing starts";
        EXPECT_TRUE(TracesRefusal(trace, L"switch " + line.switchName)) << what << ": the trace names the switch";
        RemoveTree(line.wouldLandIn);
        ForgetTheInstall();
    }
    const std::wstring plain = FreshDirectory(L"switch-control");
    ASSERT_EQ(RunInstaller(L"/VERYSILENT /NORESTART " + plain + L" /SUPPRESSMSGBOXES", kInstallTimeoutMs),
              kInstallerExitCode);
    EXPECT_TRUE(FileExists(plain + L"\\" ZK_CLIENT_FILE_W)) << "the control: a folder in that place installs";
    ForgetTheInstall();
    RemoveTree(plain);
}

// One folder, one text: however the folder was typed, the files, the
// uninstall entry's InstallLocation, install.log and the links name it as
// Windows spells it (a step's trailing dots and spaces and doubled
// separators gone), in the letter case typed. The last row, the folder
// written plainly, is the control the others must match.
TEST_F(CarelessDirectory, TheFolderIsRecordedAsWindowsSpellsIt)
{
    ForgetTheInstall();
    const std::wstring folder = L"C:\\zkgames\\P";
    const struct {
        std::wstring typed;
        std::wstring recorded;
    } rows[] = {
        {L"C:\\zkgames\\P.", folder},
        {L"C:\\zkgames\\P. .", folder},
        {L"C:\\\\zkgames\\\\P", folder},
        {L"C:\\zkgames.\\P", folder},
        {L"C:/zkgames/P", folder},
        {L"C:\\ZKGAMES\\P", L"C:\\ZKGAMES\\P"},  // the letter case as typed
        {folder, folder},
    };
    for (const auto& row : rows) {
        const std::string what = Narrow(row.typed);
        ASSERT_EQ(RunInstaller(L"/s x \"" + row.typed + L"\" 0 1", kInstallTimeoutMs), kInstallerExitCode) << what;
        EXPECT_TRUE(FileExists(folder + L"\\" ZK_CLIENT_FILE_W)) << what;
        const std::vector<RegistryValueBytes> values = MachineValues(UninstallKey(kProductName));
        EXPECT_NE(std::find(values.begin(), values.end(), RegSz(L"InstallLocation", row.recorded)), values.end())
            << what << ": InstallLocation";
        const std::string log = InstallLogBytes();
        EXPECT_EQ(log.substr(0, log.find("\r\n")), Narrow(row.recorded) + "\\uninstall.dat") << what << ": install.log";
        ShellLinkFields link;
        ASSERT_TRUE(ReadShellLink(ProductShortcutPaths().Desktop(), link)) << what;
        EXPECT_EQ(Narrow(link.target), Narrow(row.recorded + L"\\" ZK_CLIENT_FILE_W)) << what << ": the link";
        EXPECT_EQ(Narrow(link.workingDirectory), Narrow(row.recorded)) << what << ": the link's folder";
        ForgetTheInstall();
        RemoveTree(L"C:\\zkgames");
    }
}

TEST_F(CarelessDirectory, ARelativeOneLandsBelowTheCurrentDirectoryAndIsRecordedInFull)
{
    const std::wstring expected = std::wstring(kWorkFolder) + L"\\rel\\dir";
    StandInLog log(std::wstring(kWorkFolder) + L"\\standins.log");

    ASSERT_EQ(RunInstaller(L"/s x rel\\dir 0 0", kInstallTimeoutMs), kInstallerExitCode);

    EXPECT_TRUE(FileExists(expected + L"\\" ZK_CLIENT_FILE_W));
    EXPECT_TRUE(Lost(L"C:").empty());
    std::vector<RegistryValueBytes> values = MachineValues(UninstallKey(kProductName));
    EXPECT_NE(std::find(values.begin(), values.end(), RegSz(L"InstallLocation", expected)), values.end())
        << "the registry holds the full path";
    std::vector<StandInRecord> commands = log.RecordsOf(L"Tallyfen.exe");
    ASSERT_EQ(commands.size(), 1u);
    std::wstring started = commands[0].commandLine;  // the install commands use the slash form
    std::replace(started.begin(), started.end(), L'/', L'\\');
    EXPECT_EQ(started.find(L"\"" + expected + L"\\Tallyfen.exe\""), 0u) << Narrow(started);
    RemoveTree(std::wstring(kWorkFolder) + L"\\rel");
}

}  // namespace
