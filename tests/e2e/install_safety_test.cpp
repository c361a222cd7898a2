// A silent install into folders somebody else prepared: the user's own
// folder, links named like the install's files, files held open by another
// program, a directory that cannot be made. The install deletes nothing that
// is not its own, writes nothing outside its directory, and loads or runs
// only what it wrote itself.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "installed_system.h"
#include "product/product_names.h"
#include "support/files.h"
#include "support/installer_run.h"
#include "support/links.h"
#include "support/standin_records.h"

namespace {

using namespace testing_support;

constexpr long kInstallerExitCode = 2;
constexpr DWORD kInstallTimeoutMs = 180000;

long Install(const std::wstring& dir, const wchar_t* launchAndShortcuts = L"0 0")
{
    return RunInstaller(L"/S x " + dir + L" " + launchAndShortcuts, kInstallTimeoutMs);
}

// What a user keeps in a folder: names the product's earlier releases also used.
void PlantUsersFiles(const std::wstring& dir)
{
    WriteFileBytes(dir + L"\\data\\saves.dat", "saves");
    WriteFileBytes(dir + L"\\tmp\\draft.txt", "draft");
    WriteFileBytes(dir + L"\\config\\mine.ini", "mine");
    WriteFileBytes(dir + L"\\news.txt", "news");
}

TEST(InstallSafety, AUsersFolderWithNothingOfOursKeepsEverything)
{
    const std::wstring users = FreshDirectory(L"users-own");
    const std::wstring ours = FreshDirectory(L"earlier-install");
    PlantUsersFiles(users);
    PlantUsersFiles(ours);
    WriteFileBytes(ours + L"\\uninstall.dat", "");  // what every earlier release left

    ASSERT_EQ(Install(users), kInstallerExitCode);
    ASSERT_EQ(Install(ours), kInstallerExitCode);

    EXPECT_TRUE(FileExists(users + L"\\" ZK_CLIENT_FILE_W)) << "the install writes its files";
    EXPECT_EQ(ReadFileOrEmpty(users + L"\\data\\saves.dat"), "saves");
    EXPECT_EQ(ReadFileOrEmpty(users + L"\\tmp\\draft.txt"), "draft");
    EXPECT_EQ(ReadFileOrEmpty(users + L"\\config\\mine.ini"), "mine");
    EXPECT_EQ(ReadFileOrEmpty(users + L"\\news.txt"), "news");
    // The control: in a folder of an earlier release the same names are stale.
    EXPECT_FALSE(FileExists(ours + L"\\data\\saves.dat"));
    EXPECT_FALSE(FileExists(ours + L"\\tmp\\draft.txt"));
    EXPECT_FALSE(FileExists(ours + L"\\news.txt"));
    RemoveTree(users);
    RemoveTree(ours);
}

TEST(InstallSafety, LinksNamedLikePayloadEntriesLeaveTheirTargetsAlone)
{
    const std::wstring dir = FreshDirectory(L"payload-links");
    const std::wstring outside = FreshDirectory(L"outside");
    WriteFileBytes(outside + L"\\victim.dll", "victim");
    WriteFileBytes(outside + L"\\folder\\keep.txt", "keep");
    ASSERT_TRUE(MakeFileLink(dir + L"\\ZKCore.dll", outside + L"\\victim.dll"));
    ASSERT_TRUE(MakeDirectoryLink(dir + L"\\netfilter", outside + L"\\folder"));
    // A link whose target is gone: writing the name as if it were missing would create the target.
    WriteFileBytes(outside + L"\\gone.txt", "");
    ASSERT_TRUE(CreateDirectoryW((dir + L"\\config").c_str(), nullptr));
    ASSERT_TRUE(MakeFileLink(dir + L"\\config\\nodes_bak.txt", outside + L"\\gone.txt"));
    // The control: the links lead outside, so a write through them would land there.
    ASSERT_EQ(ReadFileOrEmpty(dir + L"\\ZKCore.dll"), "victim");
    ASSERT_EQ(ListDirectory(dir + L"\\netfilter"), std::vector<std::wstring>{L"keep.txt"});
    WriteFileBytes(dir + L"\\config\\nodes_bak.txt", "through");
    ASSERT_EQ(ReadFileOrEmpty(outside + L"\\gone.txt"), "through");
    ASSERT_TRUE(DeleteFileW((outside + L"\\gone.txt").c_str()));

    ASSERT_EQ(Install(dir), kInstallerExitCode);

    EXPECT_EQ(ReadFileOrEmpty(outside + L"\\victim.dll"), "victim");
    EXPECT_EQ(ListDirectory(outside + L"\\folder"), std::vector<std::wstring>{L"keep.txt"});
    EXPECT_FALSE(FileExists(outside + L"\\gone.txt")) << "nothing is created through the dangling link";
    EXPECT_GT(ReadFileOrEmpty(dir + L"\\ZKNet.dll").size(), 0u) << "the other files are written";
    EXPECT_TRUE(FileExists(dir + L"\\uninstall.dat"));

    RemoveDirectoryLink(dir + L"\\ZKCore.dll");
    RemoveDirectoryLink(dir + L"\\netfilter");
    RemoveDirectoryLink(dir + L"\\config\\nodes_bak.txt");
    RemoveTree(dir);
    RemoveTree(outside);
}

// A file of the install that another program holds open keeps what it had:
// content this install did not write, which it must neither load nor run.
struct HeldCase {
    const wchar_t* file;
    // Run or load the held file from the test itself: the control that shows
    // it would leave a record if the installer used it.
    bool (*use)(const std::wstring& path);
    const wchar_t* record;  // the stand-in's record of a use: its program or event
};

void PrintTo(const HeldCase& c, std::ostream* out)
{
    *out << std::string(c.file, c.file + wcslen(c.file));
}

bool RunHeld(const std::wstring& path)
{
    return RunProcess(path, L"\"" + path + L"\" control", 10000) >= 0;
}

bool LoadHeld(const std::wstring& path)
{
    HMODULE library = LoadLibraryW(path.c_str());
    if (library)
        FreeLibrary(library);
    return library != nullptr;
}

bool Recorded(const StandInLog& log, const wchar_t* record)
{
    for (const StandInRecord& r : log.Records())
        if (_wcsicmp(r.program.c_str(), record) == 0 || r.event == std::wstring(L"planted ") + record)
            return true;
    return false;
}

class HeldPayloadFile : public testing::TestWithParam<HeldCase> {};

TEST_P(HeldPayloadFile, IsNeitherLoadedNorRun)
{
    const HeldCase& c = GetParam();
    const std::wstring downloads = FreshDirectory(L"held-dl");
    const std::wstring dir = FreshDirectory(L"held");
    const std::wstring installer = downloads + L"\\setup+A1.exe";  // an ID, so js.dll would be loaded
    ASSERT_TRUE(CopyFileW(InstallerPath().c_str(), installer.c_str(), FALSE));
    ASSERT_EQ(Install(dir), kInstallerExitCode);
    const std::wstring held = dir + L"\\" + c.file;
    if (std::wstring(c.file) == ZK_ENCODER_LIBRARY_W) {
        ASSERT_TRUE(CopyFileW(ZK_PLANTED_DLL, held.c_str(), FALSE)) << "a library that records its loading";
    }
    HANDLE handle = CreateFileW(held.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(handle, INVALID_HANDLE_VALUE);

    {
        StandInLog log(downloads + L"\\standins.log");
        EXPECT_EQ(RunProcess(installer, L"\"" + installer + L"\" /S x " + dir + L" 0 1", kInstallTimeoutMs),
                  kInstallerExitCode);
        EXPECT_FALSE(Recorded(log, c.file)) << "the installer used a file it did not write";
        EXPECT_TRUE(FileExists(dir + L"\\uninstall.dat")) << "the install went on to its end";
        ASSERT_TRUE(c.use(held));
        EXPECT_TRUE(Recorded(log, c.file)) << "the control: a use of the held file is seen";
    }
    CloseHandle(handle);
    RemoveTree(dir);
    RemoveTree(downloads);
}

INSTANTIATE_TEST_SUITE_P(Files, HeldPayloadFile,
                         testing::Values(HeldCase{ZK_ENCODER_LIBRARY_W, LoadHeld, ZK_ENCODER_LIBRARY_W},
                                         HeldCase{L"Tallyfen.exe", RunHeld, L"Tallyfen.exe"},
                                         HeldCase{ZK_ICON_ANIMATION_TOOL64_W, RunHeld, ZK_ICON_ANIMATION_TOOL64_W}));

// An earlier install from an installer handed out with an ID in its name
// stored it; a later one from a plainly named installer has none to store.
TEST(InstallSafety, ARepeatInstallKeepsTheEarlierSubSalesId)
{
    const std::wstring downloads = FreshDirectory(L"repeat-dl");
    const std::wstring dir = FreshDirectory(L"repeat");
    const std::wstring withId = downloads + L"\\setup+A1.exe", plain = downloads + L"\\setup.exe";
    ASSERT_TRUE(CopyFileW(InstallerPath().c_str(), withId.c_str(), FALSE));
    ASSERT_TRUE(CopyFileW(InstallerPath().c_str(), plain.c_str(), FALSE));
    ASSERT_EQ(RunProcess(withId, L"\"" + withId + L"\" /S x " + dir + L" 0 0", kInstallTimeoutMs), kInstallerExitCode);
    ASSERT_EQ(ReadFileOrEmpty(dir + L"\\config\\subSalesID.txt"), "1B6B");
    WriteFileBytes(dir + L"\\config\\old.txt", "stale");

    ASSERT_EQ(RunProcess(plain, L"\"" + plain + L"\" /S x " + dir + L" 0 0", kInstallTimeoutMs), kInstallerExitCode);

    EXPECT_EQ(ReadFileOrEmpty(dir + L"\\config\\subSalesID.txt"), "1B6B");
    EXPECT_FALSE(FileExists(dir + L"\\config\\old.txt")) << "the control: the rest of config/ is stale";
    RemoveTree(dir);
    RemoveTree(downloads);
}

// A file where the directory should be: nothing can be written, so nothing
// is registered, linked or started either.
TEST(InstallSafety, AnInstallThatWroteNothingRegistersNothing)
{
    const std::wstring parent = FreshDirectory(L"nothing");
    const std::wstring blocked = parent + L"\\zk", sound = parent + L"\\sound";
    WriteFileBytes(blocked, "a file in the directory's place");
    DeleteMachineTree(UninstallKey(kProductName));
    StandInLog log(parent + L"-standins.log");
    ScopedEnvironment clientLifetime(L"ZK_CLIENT_LIFETIME_MS", L"1000");

    EXPECT_EQ(Install(blocked, L"1 0"), kInstallerExitCode);

    EXPECT_EQ(ReadFileOrEmpty(blocked), "a file in the directory's place");
    EXPECT_FALSE(MachineKeyExists(UninstallKey(kProductName)));
    EXPECT_TRUE(log.RecordsOf(L"Tallyfen.exe").empty());
    EXPECT_TRUE(log.AwaitRecordsOf(ZK_CLIENT_FILE_W, 1, 3000).empty());

    // The control: the same run into a directory that can be made registers and starts.
    EXPECT_EQ(Install(sound, L"1 0"), kInstallerExitCode);
    EXPECT_TRUE(MachineKeyExists(UninstallKey(kProductName)));
    EXPECT_FALSE(log.RecordsOf(L"Tallyfen.exe").empty());
    EXPECT_FALSE(log.AwaitRecordsOf(ZK_CLIENT_FILE_W, 1).empty());
    EXPECT_TRUE(AwaitProgramsEnded(ZK_CLIENT_FILE_W)) << "the client ends by itself and lets go of its folder";
    RemoveTree(parent);
}

}  // namespace
