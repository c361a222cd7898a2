// A silent install meeting what a real machine holds: a file in use, a stale
// folder that is a link to the user's data elsewhere, a drive too small.
// Each time the installer finishes (exit code 2 comes only after the install
// worker is done) and leaves what is not its own alone.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <string>
#include <vector>

#include "installed_system.h"
#include "product/product_names.h"
#include "support/files.h"
#include "support/installer_run.h"
#include "support/links.h"

namespace {

using namespace testing_support;

constexpr long kInstallerExitCode = 2;
constexpr DWORD kInstallTimeoutMs = 180000;

std::vector<std::wstring> FailureLines(const std::vector<std::wstring>& trace)
{
    std::vector<std::wstring> failures;
    for (const std::wstring& line : trace)
        if (line.rfind(ZK_INSTALL_TRACE_WORD_W L" ", 0) == 0 && line.find(L" failed ") != std::wstring::npos)
            failures.push_back(line.substr(line.find(L' ', 15) + 1));  // without the time
    return failures;
}

// Held before the run begins: the silent run finds it before any work and
// ends in-use, naming it, with nothing of the folder changed (a half-written
// install would mix the old client's files with the new ones).
TEST(InstallFaults, APayloadFileHeldOpenEndsTheRunInUseWithNothingChanged)
{
    std::wstring dir = FreshDirectory(L"held");
    std::wstring held = dir + L"\\ZKCore.dll";
    WriteFileBytes(held, "the running client's copy");
    WriteFileBytes(dir + L"\\ZKNet.dll", "the earlier install's");
    HANDLE handle = CreateFileW(held.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(handle, INVALID_HANDLE_VALUE);

    std::vector<std::wstring> trace;
    EXPECT_EQ(RunInstallerTraced(L"/S x " + dir + L" 0 0", trace, kInstallTimeoutMs), kInstallerExitCode);
    CloseHandle(handle);

    EXPECT_EQ(ReadFileOrEmpty(held), "the running client's copy");
    EXPECT_EQ(ReadFileOrEmpty(dir + L"\\ZKNet.dll"), "the earlier install's") << "nothing else written either";
    EXPECT_FALSE(FileExists(dir + L"\\uninstall.dat"));
    EXPECT_TRUE(FailureLines(trace).empty()) << "no write was tried";
    ASSERT_FALSE(trace.empty());
    const std::wstring last = trace.back();
    const std::wstring outcome = L" outcome in-use " + held + L"\n";
    EXPECT_TRUE(last.size() > outcome.size() && last.compare(last.size() - outcome.size(), outcome.size(), outcome) == 0)
        << std::string(last.begin(), last.end());
    RemoveTree(dir);
}

// The stale-file step removes "config/" and "data/" from an earlier install's
// folder before extraction. Here "config" is a link to the user's folder
// elsewhere, and "data" holds a link.
TEST(InstallFaults, StaleFoldersThatAreLinksLeaveTheirTargetsAlone)
{
    std::wstring dir = FreshDirectory(L"stale-links");
    std::wstring mine = FreshDirectory(L"users-folder");
    std::wstring shared = FreshDirectory(L"shared-folder");
    WriteFileBytes(mine + L"\\mine.txt", "mine");
    WriteFileBytes(mine + L"\\saves\\slot1.dat", "slot1");
    WriteFileBytes(shared + L"\\keep.txt", "keep");
    WriteFileBytes(dir + L"\\data\\old.dat", "stale");
    WriteFileBytes(dir + L"\\uninstall.dat", "");  // an earlier install's folder
    ASSERT_TRUE(MakeDirectoryLink(dir + L"\\config", mine));
    ASSERT_TRUE(MakeDirectoryLink(dir + L"\\data\\shared", shared));

    EXPECT_EQ(RunInstaller(L"/S x " + dir + L" 0 0", kInstallTimeoutMs), kInstallerExitCode);

    EXPECT_EQ(ReadFileOrEmpty(mine + L"\\mine.txt"), "mine");
    EXPECT_EQ(ReadFileOrEmpty(mine + L"\\saves\\slot1.dat"), "slot1");
    EXPECT_EQ(ListDirectory(shared), std::vector<std::wstring>{L"keep.txt"});
    EXPECT_EQ(ReadFileOrEmpty(shared + L"\\keep.txt"), "keep");
    EXPECT_FALSE(FileExists(dir + L"\\data\\old.dat")) << "the rest of the stale folder goes";
    // Nothing is written through the link. On Windows the stale step removes
    // the link itself, so the new config folder is a folder of the install's
    // own and gets the edition's files. Wine cannot remove a link (it opens
    // every link as its target): there the link stays, and the config files
    // are skipped. What matters on both is checked here: the folder behind it is untouched.
    EXPECT_EQ(ListDirectory(mine), (std::vector<std::wstring>{L"mine.txt", L"saves"}));

    for (const std::wstring& link : {dir + L"\\config", dir + L"\\data\\shared"})
        if (IsLink(link))
            RemoveDirectoryLink(link);
    RemoveTree(dir);
    RemoveTree(mine);
    RemoveTree(shared);
}

// The log is a diagnostic aid: when another program holds it open without
// sharing, the registry values are written all the same.
TEST(InstallFaults, AnInstallLogHeldOpenStillGetsTheValuesWritten)
{
    DeleteMachineTree(UninstallKey(kProductName));
    std::wstring dir = FreshDirectory(L"log-held");
    const std::wstring log = L"C:\\Windows\\install.log";
    std::string before = ReadFileOrEmpty(log);
    HANDLE held = CreateFileW(log.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_ALWAYS, 0, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);

    EXPECT_EQ(RunInstaller(L"/S x " + dir + L" 0 0", kInstallTimeoutMs), kInstallerExitCode);
    CloseHandle(held);

    EXPECT_EQ(ReadFileOrEmpty(log), before) << "nobody could write the held log";
    EXPECT_EQ(MachineValues(UninstallKey(kProductName)).size(), 9u) << "every value of the uninstall entry";
    EXPECT_EQ(MachineValues(kVendorKey), std::vector<RegistryValueBytes>{RegSz(L"path", dir + L"\\" ZK_CLIENT_FILE_W)});
    EXPECT_TRUE(FileExists(dir + L"\\uninstall.dat"));
    RemoveTree(dir);
    DeleteMachineTree(UninstallKey(kProductName));
}

// X: is a 20 MiB drive (scripts/small-drives.sh); the payload is about 62 MB.
// The silent run measures before any work: it writes nothing there, and the
// data of others on the drive and elsewhere stays as it was.
TEST(InstallFaults, ADriveTooSmallForThePayloadGetsNothingWritten)
{
    const std::wstring drive = L"X:";
    std::string sentinel(1024 * 1024, 's');
    for (size_t i = 0; i < sentinel.size(); i += 4096)
        sentinel[i] = static_cast<char>(i / 4096);
    WriteFileBytes(drive + L"\\keep\\data.bin", sentinel);
    std::wstring elsewhere = FreshDirectory(L"elsewhere");
    WriteFileBytes(elsewhere + L"\\data.bin", sentinel);
    ULARGE_INTEGER before = {};
    ASSERT_TRUE(GetDiskFreeSpaceExW((drive + L"\\").c_str(), &before, nullptr, nullptr));

    EXPECT_EQ(RunInstaller(L"/S x " + drive + L"\\zk 0 0", kInstallTimeoutMs), kInstallerExitCode);

    ULARGE_INTEGER free = {};
    ASSERT_TRUE(GetDiskFreeSpaceExW((drive + L"\\").c_str(), &free, nullptr, nullptr));
    EXPECT_EQ(free.QuadPart, before.QuadPart) << "nothing was written to the drive";
    EXPECT_FALSE(DirectoryExists(drive + L"\\zk"));
    EXPECT_TRUE(ReadFileOrEmpty(drive + L"\\keep\\data.bin") == sentinel);
    EXPECT_TRUE(ReadFileOrEmpty(elsewhere + L"\\data.bin") == sentinel);
    RemoveTree(drive + L"\\zk");
    RemoveTree(drive + L"\\keep");
    RemoveTree(elsewhere);
}

}  // namespace
