// A complete silent install with shortcuts allowed, checked from inside
// Windows: every registry value, the install log, every shortcut and the
// icon-animation tool's start.
#include <gtest/gtest.h>

#include <windows.h>

#include <memory>
#include <string>

#include "base/cp936.h"
#include "edition_under_test.h"
#include "installed_system.h"
#include "manifest/install_manifest.h"
#include "product/product_names.h"
#include "support/files.h"
#include "support/installer_run.h"
#include "support/shell_link.h"
#include "support/standin_records.h"
#include "version_resource.h"

namespace {

using namespace testing_support;

// Does not tell an install from a refusal: the path limit test below gets the same code for both,
// so the effects have to be checked as well.
constexpr long kInstallerExitCode = 2;
constexpr wchar_t kPublisher[] = L"Zelkor\u7f51\u7edc\u79d1\u6280\u80a1\u4efd\u6709\u9650\u516c\u53f8";

// Turns each char into one wchar_t, which is right for ASCII only.
std::wstring Widen(const char* ascii)
{
    return std::wstring(ascii, ascii + strlen(ascii));
}

// The first call measures, the second fills. The length is passed explicitly, so no terminating
// zero is counted or written. Empty text gives 0 and an empty string.
std::string ToCp936(const std::wstring& text)
{
    int n = WideCharToMultiByte(936, 0, text.c_str(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
    std::string out(n, '\0');
    WideCharToMultiByte(936, 0, text.c_str(), static_cast<int>(text.size()), out.data(), n, nullptr, nullptr);
    return out;
}

// One install for the whole suite; each test checks one kind of effect.
class CompleteInstall : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // Leftovers go first, so that the shortcuts and the entry found later come from this run.
        RemoveProductShortcuts();
        DeleteMachineTree(UninstallKey(kProductName));
        // Silent runs clear RunAtStartup: a Run value left by an earlier
        // install must neither be written nor deleted.
        SetMachineString(kRunKey, L"zelkor", L"left by an earlier install");
        // The space and the Chinese characters in the name put quoting and code page conversion to
        // work in every test of the suite.
        dir_ = new std::wstring(FreshDirectory(L"complete \u6e38\u620f"));
        standIns_ = new StandInLog(*dir_ + L"-standins.log");
        // The last argument allows the shortcuts; InstallWithoutShortcuts passes 0 there. The
        // quotes keep the directory one argument despite its space.
        exitCode_ = RunInstaller(L"/S x \"" + *dir_ + L"\" 0 1");
        // Read at once, because a later install starts the log afresh.
        log_ = new std::string(InstallLogBytes());
    }
    static void TearDownTestSuite()
    {
        RemoveTree(*dir_);
        DeleteMachineTree(UninstallKey(kProductName));
        HKEY run;
        // The flag opens the 32-bit view of the registry, which a 64-bit program would not get by
        // default.
        if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, kRunKey, 0, KEY_ALL_ACCESS | KEY_WOW64_32KEY, &run) == ERROR_SUCCESS) {
            RegDeleteValueW(run, L"zelkor");
            RegCloseKey(run);
        }
        delete standIns_;
        delete dir_;
        delete log_;
    }
    // A fatal failure here keeps the test body from running, so no test judges the remains of an
    // install that did not finish.
    void SetUp() override { ASSERT_EQ(exitCode_, kInstallerExitCode); }

    // The values in writing order, as the install log shows them.
    static std::vector<RegistryValueBytes> ExpectedEntryValues()
    {
        // Built on each call because the directory is known only once the suite is set up. Keep
        // the order: the log test relies on it and inserts a value by position.
        const std::wstring dir = *dir_, site = Widen(kSiteUrl);
        return {
            RegSz(L"DisplayName", kProductName),
            RegSz(L"InstallLocation", dir),
            RegSz(L"UninstallString", L"\"" + dir + L"\\Uninstall.exe\""),
            RegSz(L"QuietUninstallString", L"\"" + dir + L"\\Uninstall.exe\" -s"),
            RegSz(L"DisplayIcon", dir + L"\\" ZK_CLIENT_FILE_W),
            RegSz(L"Publisher", kPublisher),
            RegSz(L"URLInfoAbout", site),
            RegSz(L"URLUpdateInfo", site),
            RegSz(L"HelpLink", site),
        };
    }

    // Pointers, made and deleted by the suite's set-up and tear-down, so that no string is built
    // before main.
    static std::wstring* dir_;
    static StandInLog* standIns_;
    static long exitCode_;
    static std::string* log_;
};

std::wstring* CompleteInstall::dir_;
StandInLog* CompleteInstall::standIns_;
// Starts as zero, which differs from the expected code, so a set-up that never got to the install
// fails every test.
long CompleteInstall::exitCode_;
std::string* CompleteInstall::log_;

TEST_F(CompleteInstall, WritesExactlyTheUninstallEntryAndTheVendorPath)
{
    std::vector<RegistryValueBytes> expected = ExpectedEntryValues();
    // The values are compared index by index, so both lists have to be in ascending order of name;
    // the expected one starts in writing order.
    std::sort(expected.begin(), expected.end(),
              [](const RegistryValueBytes& a, const RegistryValueBytes& b) { return a.name < b.name; });
    std::vector<RegistryValueBytes> actual = MachineValues(UninstallKey(kProductName));
    // Fatal, because the loop below indexes both lists with one counter. It also catches a value
    // too many in the entry.
    ASSERT_EQ(actual.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_TRUE(actual[i] == expected[i]) << actual[i].name << L" type " << actual[i].type << L", "
                                              << actual[i].bytes.size() << " bytes";

    EXPECT_EQ(MachineValues(kVendorKey), std::vector<RegistryValueBytes>{RegSz(L"path", *dir_ + L"\\" ZK_CLIENT_FILE_W)});
}

TEST_F(CompleteInstall, LeavesAnEarlierRunValueAsItWas)
{
    // Without this flag a deleted value would pass, as the loop would simply find nothing to
    // check.
    bool found = false;
    for (const RegistryValueBytes& v : MachineValues(kRunKey))
        if (v.name == L"zelkor") {
            found = true;
            EXPECT_TRUE(v == RegSz(L"zelkor", L"left by an earlier install"));
        }
    EXPECT_TRUE(found);
}

TEST_F(CompleteInstall, LogsTheUninstallDataThenTwoLinesPerRegistryValue)
{
    // The log is started afresh by the uninstall-data step of this run.
    std::string expected = ToCp936(*dir_) + "\\uninstall.dat\r\ncreate file succeed\r\n";
    std::vector<RegistryValueBytes> values = ExpectedEntryValues();
    // Index 5 lies between DisplayIcon and Publisher: the vendor path is written in the middle of
    // the uninstall entry.
    values.insert(values.begin() + 5, RegSz(L"path", *dir_ + L"\\" ZK_CLIENT_FILE_W));
    for (const RegistryValueBytes& v : values) {
        // The bytes are UTF-16 with a terminating zero, which is dropped: "ab" is stored in 6
        // bytes, and 6 / 2 - 1 gives 2 characters.
        std::wstring text(reinterpret_cast<const wchar_t*>(v.bytes.data()), v.bytes.size() / 2 - 1);
        // The logged length counts UTF-16 units, not the bytes of the logged text. The publisher
        // has 6 Latin and 10 Chinese characters: the line says 16, though its text takes 26 bytes
        // in code page 936.
        expected += "value data: " + ToCp936(text) + "\r\nlen :" + std::to_string(text.size()) + "\r\n";
    }
    // Compares the whole log, so an extra, missing or reordered line fails too.
    EXPECT_EQ(*log_, expected);
}

// The uninstaller the install wrote shows the product, publisher and version
// in its file properties.
TEST_F(CompleteInstall, WritesAnUninstallerThatSaysWhatItIs)
{
    const std::wstring name = Cp936ToWide(g_manifest.UninstallProgram);
    ExpectVersionResource(*dir_ + L"\\" + name, ProgramKind::Uninstaller, name);
}

// Every link of the product's links table, as the table says it (the
// edition's names filled in at build time, not by the installer's code).
TEST_F(CompleteInstall, CreatesEveryLinkOfTheTable)
{
    const std::wstring dir = *dir_;
    const ProductShortcuts s = ProductShortcutPaths();
    ASSERT_GE(s.links.size(), 6u) << "the table's group, Quick Launch, pinned and desktop links";
    for (const ExpectedLink& expected : s.links) {
        ShellLinkFields link;
        ASSERT_TRUE(ReadShellLink(expected.path, link)) << expected.path;
        EXPECT_EQ(link.target, dir + L"\\" + expected.target) << expected.path;
        EXPECT_EQ(link.arguments, expected.arguments) << expected.path;
        EXPECT_EQ(link.workingDirectory, dir) << expected.path;
        EXPECT_EQ(link.showCommand, SW_SHOWNORMAL) << expected.path;
    }
}

TEST_F(CompleteInstall, RunsTheIconAnimationToolOfThisWindowsFromTheInstallDirectory)
{
    // A 64-bit build runs on 64-bit Windows only: ZKQuick64.exe.
    auto runs = standIns_->RecordsOf(ZK_ICON_ANIMATION_TOOL64_W);
    // Fatal, because the next check reads the first record.
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].commandLine,
              L"\"" + *dir_ + L"\\ZKQuick64.exe\" " ZK_ICON_ANIMATION_SWITCH_W L" " + kShortcutName);
    EXPECT_TRUE(standIns_->RecordsOf(ZK_ICON_ANIMATION_TOOL_W).empty());
}

TEST_F(CompleteInstall, WritesNoSubSalesIdForAnInstallerNamedWithoutOne)
{
    EXPECT_FALSE(FileExists(*dir_ + L"\\config\\subSalesID.txt"));
}

TEST(InstallWithoutShortcuts, CreatesOnlyTheStartMenuGroup)
{
    RemoveProductShortcuts();
    std::wstring dir = FreshDirectory(L"no-shortcuts");
    StandInLog standIns(dir + L"-standins.log");
    ASSERT_EQ(RunInstaller(L"/S x " + dir + L" 0 0"), kInstallerExitCode);

    const ProductShortcuts s = ProductShortcutPaths();
    for (const std::wstring& link : s.In({LinkPlace::StartMenuGroup}))
        EXPECT_TRUE(FileExists(link)) << link;
    for (const std::wstring& link : s.OutsideGroup())
        EXPECT_FALSE(FileExists(link)) << link;
    EXPECT_TRUE(standIns.RecordsOf(ZK_ICON_ANIMATION_TOOL64_W).empty());
    RemoveTree(dir);
    DeleteMachineTree(UninstallKey(kProductName));
}

// The edition's longest entry (an install command counts its quotes) has to
// fit beside the directory's slash form. A longer directory is refused
// before any work; at the limit every composed path, value, shortcut and
// command fits whole.
TEST(InstallNearThePathLimit, RefusesADirectoryWithoutRoomAndFitsEverythingAtTheLimit)
{
    RemoveProductShortcuts();
    DeleteMachineTree(UninstallKey(kProductName));
    const std::wstring base = FreshDirectory(L"long");
    // The slash form of a directory of `room` characters adds one '/': with the entry, 260 bytes.
    const size_t room = 259 - edition_under_test::kLongestJoinedEntry;
    const std::wstring tooLong = base + L"\\" + std::wstring(room - base.size() - 1, L'd');
    const std::wstring longest = tooLong.substr(0, room - 1);
    StandInLog standIns(base + L"-standins.log");

    ASSERT_EQ(RunInstaller(L"/S x " + tooLong + L" 0 1"), kInstallerExitCode);
    EXPECT_FALSE(DirectoryExists(tooLong));
    EXPECT_TRUE(standIns.Records().empty()) << "not even the start report goes out";

    ASSERT_EQ(RunInstaller(L"/S x " + longest + L" 0 1"), kInstallerExitCode);
    EXPECT_EQ(MachineValues(UninstallKey(kProductName)).size(), 9u) << "every value of the uninstall entry";
    EXPECT_EQ(MachineValues(kVendorKey), std::vector<RegistryValueBytes>{RegSz(L"path", longest + L"\\" ZK_CLIENT_FILE_W)});
    const ProductShortcuts s = ProductShortcutPaths();
    for (const std::wstring& link : s.In()) {
        ShellLinkFields fields;
        EXPECT_TRUE(ReadShellLink(link, fields)) << link;
        EXPECT_EQ(fields.workingDirectory, longest) << link;
    }
    EXPECT_EQ(standIns.RecordsOf(L"Tallyfen.exe").size(), 1u);
    EXPECT_EQ(standIns.RecordsOf(ZK_ICON_ANIMATION_TOOL64_W).size(), 1u);
    RemoveTree(base);
    DeleteMachineTree(UninstallKey(kProductName));
}

}  // namespace
