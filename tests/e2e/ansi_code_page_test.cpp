// A machine whose ANSI code page is not 936 (here 1252, as on a Western
// Windows), with a temporary folder below a user name and a program-files
// folder that hold characters outside code page 1252 and ASCII. Every text
// the installer gets from the system has to arrive as what it is.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "base/cp936.h"
#include "base/slot.h"
#include "edition_under_test.h"
#include "engine/install_dir.h"
#include "manifest/install_dir_context.h"
#include "manifest/install_manifest.h"
#include "product/product_names.h"
#include "support/files.h"
#include "support/installer_run.h"
#include "support/links.h"
#include "support/scratch_test.h"
#include "support/standin_records.h"

namespace {

using namespace testing_support;

constexpr long kInstallerExitCode = 2;
// é is in code pages 1252 and 936, 网 only in 936: each is a different byte
// sequence in each code page, or none.
constexpr wchar_t kName[] = L"Jos\u00e9\u7f51";

class AnsiCodePage1252 : public ScratchTest {
protected:
    AnsiCodePage1252() : ScratchTest(L"code page") {}
    void SetUp() override
    {
        ASSERT_EQ(GetACP(), 1252u) << "this test runs where the ANSI code page is 1252";
        ScratchTest::SetUp();
        temp_ = dir_ + L"\\Users\\" + kName + L"\\AppData\\Local\\Temp";
        WriteFileBytes(temp_ + L"\\placeholder", "");
    }
    void TearDown() override
    {
        EXPECT_TRUE(AwaitProgramsEnded(ZK_CLIENT_FILE_W)) << "the started client ends by itself, then its folder can go";
        ScratchTest::TearDown();
    }

    std::wstring temp_;
    ScopedEnvironment clientLifetime_{L"ZK_CLIENT_LIFETIME_MS", L"1000"};
};

TEST_F(AnsiCodePage1252, ResolvesTheInstallDirectoryFromTheEnvironmentAndTheCurrentDirectory)
{
    const std::wstring programFiles = dir_ + L"\\Program Files " + kName;
    ScopedEnvironment variable(L"PROGRAMFILES", programFiles);
    Slot dir;
    ASSERT_TRUE(StoreSlotText(dir, "{PROGRAMFILES}/zelkor_qmbt"));
    ResolveInstallDir(dir);
    EXPECT_EQ(Cp936ToWide(SlotText(dir)), programFiles + L"\\zelkor_qmbt");

    // A value code page 936 cannot hold would name another folder: the fixed one instead.
    ScopedEnvironment korean(L"PROGRAMFILES", dir_ + L"\\\ud55c");
    ASSERT_TRUE(StoreSlotText(dir, "{PROGRAMFILES}/zelkor_qmbt"));
    ResolveInstallDir(dir);
    EXPECT_EQ(SlotText(dir), "C:\\program files\\zelkor");

    wchar_t previous[MAX_PATH];
    GetCurrentDirectoryW(MAX_PATH, previous);
    const std::wstring current = dir_ + L"\\" + kName;
    CreateDirectoryW(current.c_str(), nullptr);
    ASSERT_TRUE(SetCurrentDirectoryW(current.c_str()));
    ASSERT_TRUE(StoreSlotText(dir, "zelkor"));
    ResolveInstallDir(dir);
    SetCurrentDirectoryW(previous);
    EXPECT_EQ(Cp936ToWide(SlotText(dir)), current + L"\\zelkor");
}

// A silent install end to end: the start report runs from a copy in the
// user's temporary folder, and the install lands where it was asked to.
TEST_F(AnsiCodePage1252, ReportsAndInstallsWithTheseFolders)
{
    const std::wstring installed = dir_ + L"\\Program Files " + kName + L"\\zelkor_qmbt";
    ScopedEnvironment tmp(L"TMP", temp_);
    ASSERT_EQ(RunInstaller(L"/s x \"" + installed + L"\" 1 0"), kInstallerExitCode);

    EXPECT_TRUE(FileExists(installed + L"\\" ZK_CLIENT_FILE_W));
    std::vector<StandInRecord> reports;
    for (const StandInRecord& record : standIns_->Records())
        if (record.commandLine.find(L" " + std::wstring(edition_under_test::kStartInstallReport)) != std::wstring::npos)
            reports.push_back(record);
    ASSERT_EQ(reports.size(), 1u) << "the start report ran";
    const std::wstring& line = reports[0].commandLine;
    EXPECT_EQ(line.compare(0, temp_.size() + 2, L"\"" + temp_ + L"\\"), 0) << testing::PrintToString(line);

    // The copy is the tool, not an empty file left behind.
    for (const std::wstring& folder : ListDirectory(temp_)) {
        if (folder.compare(0, 3, L"Ver") != 0)
            continue;
        for (const std::wstring& copy : ListDirectory(temp_ + L"\\" + folder))
            EXPECT_GT(ReadFileOrEmpty(temp_ + L"\\" + folder + L"\\" + copy).size(), 0u) << testing::PrintToString(copy);
    }
    auto clients = standIns_->AwaitRecordsOf(ZK_CLIENT_FILE_W, 1);
    ASSERT_EQ(clients.size(), 1u);
    EXPECT_NE(clients[0].commandLine.find(installed + L"\\" ZK_CLIENT_FILE_W), std::wstring::npos);
}

// The directory check judges where a directory leads on this machine too: a
// short name and a link onto the machine's own folders are refused, a folder
// whose name holds characters outside code page 1252 is not. (The link's path
// is ASCII without spaces: under Wine the host's ln makes it.)
TEST_F(AnsiCodePage1252, SystemFoldersByAnotherNameAreRefusedHereToo)
{
    const InstallDirContext context = InstallDirContextFor(g_manifest);
    wchar_t programFiles[MAX_PATH], shortName[MAX_PATH];
    ASSERT_GT(GetEnvironmentVariableW(L"ProgramFiles", programFiles, MAX_PATH), 0u);
    ASSERT_GT(GetShortPathNameW(programFiles, shortName, MAX_PATH), 0u);
    ASSERT_NE(std::wstring(shortName), std::wstring(programFiles));
    const std::wstring linked = FreshDirectory(L"cp1252-links") + L"\\linked";  // no space: the host's ln takes it
    ASSERT_TRUE(MakeDirectoryLink(linked, L"C:\\windows"));
    const std::wstring plain = dir_ + L"\\plain" + kName;
    ASSERT_TRUE(CreateDirectoryW(plain.c_str(), nullptr));
    const struct {
        std::wstring dir;
        InstallDirRefusal refusal;
    } rows[] = {
        {shortName, InstallDirRefusal::SystemFolder},
        {linked, InstallDirRefusal::SystemFolder},
        {linked + L"\\system32", InstallDirRefusal::SystemFolder},  // a link as the parent
        {plain, InstallDirRefusal::None},                    // the control: a plain folder of that name
    };
    for (const auto& row : rows)
        EXPECT_EQ(CheckInstallDir(WideToCp936(row.dir), context), row.refusal) << WideToCp936(row.dir);
    RemoveDirectoryLink(linked);
    RemoveTree(linked.substr(0, linked.size() - 7));
}

}  // namespace
