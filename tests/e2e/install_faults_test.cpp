// A silent install meeting what a real machine holds: a file in use, a stale
// folder that is a link to the user's data elsewhere, a drive that fills up.
// Each time the installer finishes (exit code 2 comes only after the install
// worker is done) and leaves what is not its own alone.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <string>
#include <vector>

#include "installed_system.h"
#include "support/files.h"
#include "support/installer_run.h"
#include "support/links.h"
#include "product/product_names.h"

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

TEST(InstallFaults, APayloadFileHeldOpenKeepsItsOldContentAndLeavesATrace)
{
    std::wstring dir = FreshDirectory(L"held");
    std::wstring held = dir + L"\\ZKCore.dll";
    WriteFileBytes(held, "the running client's copy");
    HANDLE handle = CreateFileW(held.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(handle, INVALID_HANDLE_VALUE);

    std::vector<std::wstring> trace;
    EXPECT_EQ(RunInstallerTraced(L"/S x " + dir + L" 0 0", trace, kInstallTimeoutMs), kInstallerExitCode);
    CloseHandle(handle);

    EXPECT_EQ(ReadFileOrEmpty(held), "the running client's copy");
    EXPECT_GT(ReadFileOrEmpty(dir + L"\\ZKNet.dll").size(), 0u) << "the files after it are written";
    EXPECT_TRUE(FileExists(dir + L"\\uninstall.dat")) << "the install went on to its end";
    // The payload is written below the directory in its slash form.
    std::wstring slashHeld = held;
    std::replace(slashHeld.begin(), slashHeld.end(), L'\\', L'/');
    EXPECT_EQ(FailureLines(trace), std::vector<std::wstring>{L"payload failed " + slashHeld + L" error 32\n"})
        << "the held file, and nothing else, failed";
    EXPECT_TRUE(std::any_of(trace.begin(), trace.end(), [](const std::wstring& line) {
        return line.rfind(ZK_INSTALL_TRACE_WORD_W L" ", 0) == 0 && line.size() > 6 && line.compare(line.size() - 6, 6, L" done\n") == 0;
    })) << "the trace is read to the worker's last line";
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
TEST(InstallFaults, ADriveThatFillsUpEndsTheInstallNormally)
{
    const std::wstring drive = L"X:";
    std::string sentinel(1024 * 1024, 's');
    for (size_t i = 0; i < sentinel.size(); i += 4096)
        sentinel[i] = static_cast<char>(i / 4096);
    WriteFileBytes(drive + L"\\keep\\data.bin", sentinel);
    std::wstring elsewhere = FreshDirectory(L"elsewhere");
    WriteFileBytes(elsewhere + L"\\data.bin", sentinel);

    EXPECT_EQ(RunInstaller(L"/S x " + drive + L"\\zk 0 0", kInstallTimeoutMs), kInstallerExitCode);

    ULARGE_INTEGER free = {};
    ASSERT_TRUE(GetDiskFreeSpaceExW((drive + L"\\").c_str(), &free, nullptr, nullptr));
    EXPECT_LT(free.QuadPart, 1024u * 1024u) << "the drive did fill up";
    EXPECT_TRUE(FileExists(drive + L"\\zk\\" ZK_CLIENT_FILE_W));
    EXPECT_TRUE(ReadFileOrEmpty(drive + L"\\keep\\data.bin") == sentinel);
    EXPECT_TRUE(ReadFileOrEmpty(elsewhere + L"\\data.bin") == sentinel);
    RemoveTree(drive + L"\\zk");
    RemoveTree(drive + L"\\keep");
    RemoveTree(elsewhere);
}

}  // namespace
