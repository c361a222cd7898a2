// The real installer, started silently as a deployment script would start it.
#include <gtest/gtest.h>

#include <windows.h>

#include <memory>
#include <string>

#include "manifest/install_manifest.h"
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

bool VendorKeyExists()
{
    HKEY key;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"SOFTWARE\\dorvi", 0, KEY_READ | KEY_WOW64_32KEY, &key) != ERROR_SUCCESS)
        return false;
    RegCloseKey(key);
    return true;
}

std::wstring CurrentDirectory()
{
    wchar_t cwd[MAX_PATH];
    GetCurrentDirectoryW(MAX_PATH, cwd);
    return cwd;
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
        Sleep(1500);  // the started client ends by itself, then its folder can go
        ScratchTest::TearDown();
    }

    // The started client ends by itself, so nothing is left running.
    ScopedEnvironment clientLifetime_{L"ZK_CLIENT_LIFETIME_MS", L"1000"};
};

TEST_F(SilentInstall, WritesEveryPayloadFileAndStartsTheClientWhenAsked)
{
    bool repeat = VendorKeyExists();
    ASSERT_EQ(RunInstaller(L"/S x " + dir_ + L" 1 0"), kInstallerExitCode);

    HMODULE installer = LoadLibraryExW(InstallerPath().c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    ASSERT_NE(installer, nullptr);
    for (int i = 0; i < g_manifest.PayloadCount; ++i) {
        std::wstring path = dir_ + L"\\" + Widen(g_manifest.PayloadNames[i]);
        std::string actual;
        ASSERT_TRUE(ReadFileBytes(path, actual)) << "row " << i << " missing: " << g_manifest.PayloadNames[i];
        HRSRC resource = FindResourceW(installer, MAKEINTRESOURCEW(kPayloadFirstId + i), kPayloadResourceType);
        if (i == 6 || i == 34) {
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

    auto clients = standIns_->AwaitRecordsOf(L"zelkor.exe", 1);
    ASSERT_EQ(clients.size(), 1u);
    EXPECT_TRUE(ContainsNoCase(clients[0].commandLine, dir_ + L"\\zelkor.exe")) << clients[0].commandLine;
    EXPECT_EQ(clients[0].directory, CurrentDirectory()) << "the client runs in the installer's current directory";

    auto commands = standIns_->RecordsOf(L"Tallyfen.exe");
    ASSERT_EQ(commands.size(), 1u);
    // The install commands run from the directory in its slash form.
    EXPECT_TRUE(ContainsNoCase(commands[0].commandLine, L"\"" + SlashForm(dir_) + L"/Tallyfen.exe\" "))
        << commands[0].commandLine;
    std::wstring report = repeat ? L"48162037_2016/3.10330.24030/1 install" : L"48162037_2016/3.10330.24030/0 install";
    EXPECT_TRUE(ContainsNoCase(commands[0].commandLine, report)) << commands[0].commandLine;
}

TEST_F(SilentInstall, LeavesTheClientAloneWhenArgumentFourIsNotOne)
{
    ASSERT_EQ(RunInstaller(L"/S x " + dir_ + L" 0 0"), kInstallerExitCode);
    EXPECT_TRUE(FileExists(dir_ + L"\\zelkor.exe"));
    EXPECT_TRUE(standIns_->RecordsOf(L"zelkor.exe").empty());
}

TEST_F(SilentInstall, StartsTheClientAsTheEditionSaysWhenOnlyTheDirectoryIsGiven)
{
    ASSERT_EQ(RunInstaller(L"/verysilent x " + dir_), kInstallerExitCode);
    EXPECT_TRUE(FileExists(dir_ + L"\\zelkor.exe"));
    EXPECT_EQ(standIns_->AwaitRecordsOf(L"zelkor.exe", 1).size(), 1u) << "LaunchAfterInstall is set in this edition";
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

}  // namespace
