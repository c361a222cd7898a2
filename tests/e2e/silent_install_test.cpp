// The real installer, started silently as a deployment script would start it.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <cwchar>
#include <memory>
#include <string>
#include <vector>

#include "edition_under_test.h"
#include "installed_system.h"
#include "manifest/install_manifest.h"
#include "product/product_names.h"
#include "support/files.h"
#include "support/installer_run.h"
#include "support/scratch_test.h"
#include "support/standin_records.h"

namespace {

using namespace testing_support;

constexpr long kInstallerExitCode = 2;

std::wstring Widen(const char* text)
{
    std::wstring out;
    for (; *text; ++text)
        out += static_cast<wchar_t>(*text == '/' ? '\\' : *text);
    return out;
}

std::wstring SlashForm(std::wstring path)
{
    for (wchar_t& c : path)
        if (c == L'\\')
            c = L'/';
    return path;
}

std::wstring CurrentDirectory()
{
    wchar_t cwd[MAX_PATH];
    GetCurrentDirectoryW(MAX_PATH, cwd);
    return cwd;
}

// How an install command ("PROGRAM ARGUMENTS", relative to the install
// directory) is started: the program quoted, in the directory's slash form.
std::wstring StartedAs(const std::wstring& dir, const std::wstring& command)
{
    const size_t space = command.find(L' ');
    return L"\"" + SlashForm(dir) + L"/" + command.substr(0, space) + L"\"" +
           (space == std::wstring::npos ? L"" : command.substr(space));
}

bool ContainsNoCase(std::wstring text, std::wstring part)
{
    CharLowerW(text.data());
    CharLowerW(part.data());
    return text.find(part) != std::wstring::npos;
}

class SilentInstall : public ScratchTest {
protected:
    SilentInstall() : ScratchTest(L"silent") {}
    void TearDown() override
    {
        EXPECT_TRUE(AwaitProgramsEnded(ZK_CLIENT_FILE_W)) << "the started client ends by itself, then its folder can go";
        ScratchTest::TearDown();
    }

    // The started client ends by itself, so nothing is left running.
    ScopedEnvironment clientLifetime_{L"ZK_CLIENT_LIFETIME_MS", L"1000"};
};

TEST_F(SilentInstall, WritesEveryPayloadFileAndStartsTheClientWhenAsked)
{
    ASSERT_EQ(RunInstaller(L"/S x " + dir_ + L" 1 0"), kInstallerExitCode);

    HMODULE installer = LoadLibraryExW(InstallerPath().c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    ASSERT_NE(installer, nullptr);
    for (int i = 0; i < g_manifest.PayloadCount; ++i) {
        std::wstring path = dir_ + L"\\" + Widen(g_manifest.PayloadNames[i]);
        std::string actual;
        ASSERT_TRUE(ReadFileBytes(path, actual)) << "row " << i << " missing: " << g_manifest.PayloadNames[i];
        HRSRC resource = FindResourceW(installer, MAKEINTRESOURCEW(kPayloadFirstId + i), kPayloadResourceType);
        if (!edition_under_test::kPayloadCarried[i]) {
            EXPECT_EQ(resource, nullptr) << "row " << i << " travels without a resource";
            EXPECT_TRUE(actual.empty()) << g_manifest.PayloadNames[i];
            continue;
        }
        ASSERT_NE(resource, nullptr) << "row " << i;
        std::string expected(static_cast<const char*>(LockResource(LoadResource(installer, resource))),
                             SizeofResource(installer, resource));
        EXPECT_TRUE(actual == expected) << "row " << i << " differs: " << g_manifest.PayloadNames[i];
    }
    FreeLibrary(installer);

    auto clients = standIns_->AwaitRecordsOf(ZK_CLIENT_FILE_W, 1);
    ASSERT_EQ(clients.size(), 1u);
    EXPECT_TRUE(ContainsNoCase(clients[0].commandLine, dir_ + L"\\" ZK_CLIENT_FILE_W)) << clients[0].commandLine;
    EXPECT_EQ(clients[0].directory, CurrentDirectory()) << "the client runs in the installer's current directory";
}

// Each case sets the machine state it needs: whatever earlier tests left,
// both command lists are checked in every run. Each list runs whole, in its
// order, and the other list not at all.
TEST_F(SilentInstall, RunsTheFirstOrTheRepeatInstallCommandsAsTheVendorKeySays)
{
    using namespace edition_under_test;
    struct List {
        const wchar_t* const* commands;
        size_t count;
    };
    const List first{kFirstInstallCommands, kFirstInstallCommandsCount};
    const List repeat{kRepeatInstallCommands, kRepeatInstallCommandsCount};
    struct {
        const char* what;
        bool vendorKey;
        List runs, skipped;
    } cases[] = {
        {"no vendor key: a first install", false, first, repeat},
        {"the vendor key: a repeat install", true, repeat, first},
    };
    for (const auto& c : cases) {
        if (c.vendorKey)
            CreateMachineKey(kVendorKeyParent);
        else
            DeleteMachineTree(kVendorKeyParent);
        ASSERT_EQ(MachineKeyExists(kVendorKeyParent), c.vendorKey) << c.what;
        const size_t before = standIns_->Records().size();
        ASSERT_EQ(RunInstaller(L"/S x " + dir_ + L" 0 0"), kInstallerExitCode) << c.what;

        // The install commands run from the directory in its slash form.
        std::vector<std::wstring> started;
        for (const StandInRecord& record : standIns_->Records())
            started.push_back(record.commandLine);
        started.erase(started.begin(), started.begin() + before);
        size_t next = 0;
        for (const std::wstring& commandLine : started)
            if (next < c.runs.count && ContainsNoCase(commandLine, StartedAs(dir_, c.runs.commands[next])))
                ++next;
        EXPECT_EQ(next, c.runs.count) << c.what << ": the list's commands, in its order";
        for (size_t k = 0; k < c.skipped.count; ++k)
            for (const std::wstring& commandLine : started)
                EXPECT_FALSE(ContainsNoCase(commandLine, StartedAs(dir_, c.skipped.commands[k])))
                    << c.what << ": " << commandLine;
    }
}

TEST_F(SilentInstall, LeavesTheClientAloneWhenArgumentFourIsNotOne)
{
    ASSERT_EQ(RunInstaller(L"/S x " + dir_ + L" 0 0"), kInstallerExitCode);
    EXPECT_TRUE(FileExists(dir_ + L"\\" ZK_CLIENT_FILE_W));
    EXPECT_TRUE(standIns_->RecordsOf(ZK_CLIENT_FILE_W).empty());
}

TEST_F(SilentInstall, StartsTheClientAsTheEditionSaysWhenOnlyTheDirectoryIsGiven)
{
    ASSERT_EQ(RunInstaller(L"/verysilent x " + dir_), kInstallerExitCode);
    EXPECT_TRUE(FileExists(dir_ + L"\\" ZK_CLIENT_FILE_W));
    EXPECT_EQ(standIns_->AwaitRecordsOf(ZK_CLIENT_FILE_W, 1).size(), 1u) << "LaunchAfterInstall is set in this edition";
}

TEST_F(SilentInstall, RefusesADirectoryArgumentBeforeAnyWork)
{
    std::wstring target = dir_ + L"\\sub";
    struct {
        const wchar_t* what;
        std::wstring argument;  // as written on the command line
    } cases[] = {
        {L"a double quote", L"\"" + target + L"\\\" /x\""},
        {L"260 bytes", target + L"\\" + std::wstring(259 - target.size(), L'a')},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(RunInstaller(L"/s x " + c.argument + L" 0 0"), kInstallerExitCode) << c.what;
        EXPECT_FALSE(DirectoryExists(target)) << c.what;
        EXPECT_TRUE(standIns_->Records().empty()) << c.what << ": not even the start report goes out";
    }
}

// The default-directory mode: the template's folder is the program-files
// folder of the installer's environment. Wine sets %ProgramFiles% of every
// new program from the machine's settings, so it cannot be pointed elsewhere
// for one run: the install goes into this prefix's own folder, cleared
// before and after.
TEST_F(SilentInstall, AloneInstallsIntoTheProgramFilesFolderAndStartsTheClient)
{
    RemoveProductShortcuts();
    wchar_t programFiles[MAX_PATH];
    DWORD n = GetEnvironmentVariableW(L"ProgramFiles", programFiles, MAX_PATH);
    ASSERT_TRUE(n > 0 && n < MAX_PATH);
    // The template's sub-path, after "{PROGRAMFILES}" and its separator.
    std::wstring subPath = std::wcschr(edition_under_test::kInstallDir, L'}') + 2;
    std::replace(subPath.begin(), subPath.end(), L'/', L'\\');
    const std::wstring installed = std::wstring(programFiles) + L"\\" + subPath;
    RemoveTree(installed);
    ASSERT_EQ(RunInstaller(L"/s"), kInstallerExitCode);

    EXPECT_TRUE(FileExists(installed + L"\\" ZK_CLIENT_FILE_W));
    auto clients = standIns_->AwaitRecordsOf(ZK_CLIENT_FILE_W, 1);
    ASSERT_EQ(clients.size(), 1u);
    EXPECT_TRUE(ContainsNoCase(clients[0].commandLine, installed + L"\\" ZK_CLIENT_FILE_W)) << clients[0].commandLine;
    bool reported = false;
    for (const StandInRecord& record : standIns_->Records())
        reported |= ContainsNoCase(record.commandLine, L"\" " + std::wstring(edition_under_test::kStartInstallReport));
    EXPECT_TRUE(reported) << "the start report";
    EXPECT_TRUE(FileExists(ProductShortcutPaths().Desktop())) << "shortcuts are allowed";
    EXPECT_TRUE(AwaitProgramsEnded(ZK_CLIENT_FILE_W)) << "the started client ends by itself, then its folder can go";
    RemoveTree(installed);
    RemoveProductShortcuts();
    DeleteMachineTree(UninstallKey(kProductName));
}

// A character code page 936 lacks becomes a space; the characters around it,
// Chinese ones included, stay.
TEST_F(SilentInstall, ACharacterTheCodePageLacksBecomesASpace)
{
    const wchar_t hangul[] = L"\ud55c";
    char narrow[8] = {};
    WideCharToMultiByte(936, 0, hangul, 1, narrow, sizeof narrow, nullptr, nullptr);
    ASSERT_STREQ(narrow, "?") << "the character must be one code page 936 lacks";

    ASSERT_EQ(RunInstaller(L"/S x \"" + dir_ + L"\\ab" + hangul + L"cd\u6e38\u620f\" 0 0"), kInstallerExitCode);
    EXPECT_EQ(ListDirectory(dir_), std::vector<std::wstring>{L"ab cd\u6e38\u620f"});
    EXPECT_TRUE(FileExists(dir_ + L"\\ab cd\u6e38\u620f\\" ZK_CLIENT_FILE_W));
}

// The stale-file step deletes what the edition lists, a leading '/' of an
// entry left out, and nothing beside it.
TEST_F(SilentInstall, DeletesOnlyTheListedStaleFilesAndFolders)
{
    const std::string marker = "left by an earlier release";
    std::vector<std::wstring> listedFolders, listed, unlisted = {L"saves\\slot1.dat", L"skins\\old.png"};
    bool leadingSlash = false;
    for (int i = 0; i < g_manifest.StaleFileCount; ++i) {
        std::string entry = g_manifest.StaleFiles[i];
        leadingSlash |= entry[0] == '/';
        std::wstring path = Widen(entry[0] == '/' ? entry.c_str() + 1 : entry.c_str());
        if (path.back() == L'\\') {
            listedFolders.push_back(path);
            listed.push_back(path + L"old\\deeper.txt");
        } else {
            listed.push_back(path);
            unlisted.push_back(path + L".keep");  // a neighbour of the same name and more
        }
    }
    ASSERT_TRUE(leadingSlash) << "this edition lists entries with a leading '/'";
    auto insideListedFolder = [&](const std::wstring& path) {
        for (const std::wstring& folder : listedFolders)
            if (path.compare(0, folder.size(), folder) == 0)
                return true;
        return false;
    };
    for (const std::wstring& path : listed)
        WriteFileBytes(dir_ + L"\\" + path, marker);
    for (const std::wstring& path : unlisted)
        WriteFileBytes(dir_ + L"\\" + path, marker);

    ASSERT_EQ(RunInstaller(L"/S x " + dir_ + L" 0 0"), kInstallerExitCode);

    // What the payload writes anew holds the edition's bytes, not the old ones.
    for (const std::wstring& path : listed)
        EXPECT_NE(ReadFileOrEmpty(dir_ + L"\\" + path), marker) << testing::PrintToString(path);
    for (const std::wstring& path : unlisted)
        EXPECT_EQ(ReadFileOrEmpty(dir_ + L"\\" + path) == marker, !insideListedFolder(path))
            << testing::PrintToString(path);
}

}  // namespace
