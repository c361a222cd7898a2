// The folder guard both programs judge by: Windows's name rules over every
// spelling of a protected folder and of a plain one, the reach of each
// protected folder for an install and for a removal, a new protected kind as
// one row, and the folder as Windows spells it.
#include <gtest/gtest.h>

#include <windows.h>

#include <functional>
#include <map>
#include <string>

#include "base/cp936.h"
#include "base/folder_guard.h"
#include "base/folder_identity.h"
#include "base/install_dir_checks.h"
#include "base/protected_folders.h"
#include "support/files.h"
#include "support/refusal_printer.h"

namespace {

using namespace testing_support;
using R = InstallDirRefusal;

const FolderGuard kGuard = {{
    {L"C:\\Windows", Reach::EverythingBelow},
    {L"C:\\Program Files", Reach::Itself},
    {L"C:\\Users", Reach::FoldersInside},
    {L"C:\\Users\\Public\\Desktop", Reach::Itself},
}, {}, {}};

constexpr const wchar_t* kPlain = L"C:\\Games\\P";
// Where an install would land: three protected folders and the plain one.
const std::wstring kTargets[] = {L"C:\\Windows\\System32", L"C:\\Program Files", L"C:\\Users\\Public\\Desktop", kPlain};

std::string Text(const std::wstring& path)
{
    return WideToCp936(path);
}

// Each spelling is refused for what it is, whichever folder it names; its
// control, the same kind of text without the fault, names the plain folder
// and passes, so the rule that refuses is the one named.
TEST(FolderGuard, RefusesEverySpellingWindowsWouldReadAsSomethingElse)
{
    using Spell = std::function<std::wstring(const std::wstring&)>;
    const struct {
        const char* what;
        Spell spelled;
        Spell control;
        R refusal;
    } rows[] = {
        {"a stream", [](auto t) { return t + L":x"; }, [](auto t) { return t + L"x"; }, R::Stream},
        {"the folder's index stream", [](auto t) { return t + L"::$INDEX_ALLOCATION"; },
         [](auto t) { return t + L"\\$INDEX_ALLOCATION"; }, R::Stream},
        {"a stream of a step", [](auto t) { return t + L":x\\sub"; }, [](auto t) { return t + L"x\\sub"; }, R::Stream},
        {"a device name", [](auto t) { return t + L"\\CON"; }, [](auto t) { return t + L"\\CONSOLE"; }, R::ReservedName},
        {"a device name with an extension", [](auto t) { return t + L"\\nul.txt"; },
         [](auto t) { return t + L"\\null.txt"; }, R::ReservedName},
        {"a port", [](auto t) { return t + L"\\com1 .log\\x"; }, [](auto t) { return t + L"\\com10.log\\x"; },
         R::ReservedName},
        {"a printer port", [](auto t) { return t + L"\\LPT9"; }, [](auto t) { return t + L"\\LPT"; }, R::ReservedName},
        {"a superscript port", [](auto t) { return t + L"\\COM\u00b9"; }, [](auto t) { return t + L"\\COM\u00b9x"; },
         R::ReservedName},
        {"a star", [](auto t) { return t + L"\\a*b"; }, [](auto t) { return t + L"\\ab"; }, R::ForbiddenChar},
        {"a question mark", [](auto t) { return t + L"\\a?b"; }, [](auto t) { return t + L"\\ab"; }, R::ForbiddenChar},
        {"a quote", [](auto t) { return t + L"\\a\"b"; }, [](auto t) { return t + L"\\ab"; }, R::ForbiddenChar},
        {"angle brackets", [](auto t) { return t + L"\\<a>"; }, [](auto t) { return t + L"\\a"; }, R::ForbiddenChar},
        {"a bar", [](auto t) { return t + L"\\a|b"; }, [](auto t) { return t + L"\\ab"; }, R::ForbiddenChar},
        {"a control character", [](auto t) { return t + L"\\a\tb"; }, [](auto t) { return t + L"\\a b"; },
         R::ForbiddenChar},
        {"the long-path form", [](auto t) { return L"\\\\?\\" + t; }, [](auto t) { return t; }, R::DeviceForm},
        {"the device form", [](auto t) { return L"\\\\.\\" + t; }, [](auto t) { return t; }, R::DeviceForm},
        {"the object manager's form", [](auto t) { return L"\\??\\" + t; }, [](auto t) { return t; }, R::DeviceForm},
        {"the long-path form with slashes", [](auto t) { return L"//?/" + t; }, [](auto t) { return t; }, R::DeviceForm},
        {"an administrative share", [](auto t) { return L"\\\\localhost\\C$" + t.substr(2); }, [](auto t) { return t; },
         R::Share},
        {"a share by address", [](auto t) { return L"\\\\127.0.0.1\\c$" + t.substr(2); }, [](auto t) { return t; },
         R::Share},
        {"the long share form", [](auto t) { return L"\\\\?\\UNC\\localhost\\C$" + t.substr(2); },
         [](auto t) { return t; }, R::Share},
        {"another installer's switch", [](auto t) { return L"/LOG=" + t; }, [](auto t) { return t; }, R::Switch},
        {"a switch of another kind", [](auto t) { return L"-d" + t; }, [](auto t) { return t; }, R::Switch},
    };
    for (const auto& row : rows) {
        for (const std::wstring& target : kTargets) {
            const std::wstring spelled = row.spelled(target);
            SCOPED_TRACE(std::string(row.what) + ": " + Text(spelled));
            EXPECT_EQ(JudgeFolder(spelled, FolderUse::Install, kGuard), row.refusal);
            EXPECT_EQ(JudgeFolder(spelled, FolderUse::Removal, kGuard), row.refusal);
        }
        const std::wstring control = row.control(kPlain);
        EXPECT_EQ(JudgeFolder(control, FolderUse::Install, kGuard), R::None) << row.what << ": " << Text(control);
        EXPECT_EQ(JudgeFolder(control, FolderUse::Removal, kGuard), R::None) << row.what << ": " << Text(control);
    }
    // The trace names the switch, and the reason has its word.
    EXPECT_EQ(VerdictText(JudgeFolder(L"/LOG=C:\\zk.log", FolderUse::Install, kGuard)), L"switch /LOG=C:\\zk.log");
    EXPECT_EQ(VerdictText(JudgeFolder(L"C:\\Windows", FolderUse::Install, kGuard)), L"protected C:\\Windows");
}

// A name is judged again by where it leads: a drive letter onto a share
// ends in the share's form, which only the name rules see.
TEST(FolderGuard, JudgesWhereThePathLeadsByTheSameRules)
{
    const std::map<std::wstring, std::wstring> leadsTo = {
        {L"N:\\Windows", L"\\\\server\\C$\\Windows"},  // a mapped network drive
        {L"Y:\\windows\\system32", L"C:\\windows\\system32"},
        {L"C:\\to-root", L"C:\\"},
        {L"Y:\\Games\\P", kPlain},  // the control: a second letter onto a plain folder
    };
    FolderGuard guard = kGuard;
    guard.resolve = [&](const std::wstring& path) {
        auto found = leadsTo.find(path);
        return found == leadsTo.end() ? path : found->second;
    };
    const struct {
        const wchar_t* path;
        R refusal;
    } rows[] = {
        {L"N:\\Windows", R::Share},
        {L"Y:\\windows\\system32", R::SystemFolder},
        {L"C:\\to-root", R::DriveRoot},
        {L"Y:\\Games\\P", R::None},
    };
    for (const auto& row : rows) {
        for (FolderUse use : {FolderUse::Install, FolderUse::Removal}) {
            EXPECT_EQ(JudgeFolder(row.path, use, guard), row.refusal) << Text(row.path);
            EXPECT_EQ(JudgeFolder(row.path, use, kGuard), R::None) << Text(row.path) << ": the text alone passes";
        }
    }
}

// The reach of each protected folder is the same for both programs; a
// removal refuses besides what holds a protected folder and an empty step.
TEST(FolderGuard, EachFolderReachesAsFarForBothAndARemovalRefusesMore)
{
    const struct {
        const wchar_t* path;
        R install;
        R removal;
    } rows[] = {
        {L"C:\\Windows", R::SystemFolder, R::SystemFolder},
        {L"C:\\Windows\\zelkor", R::SystemFolder, R::SystemFolder},  // everything below Windows
        {L"C:\\Program Files", R::SystemFolder, R::SystemFolder},
        {L"C:\\Program Files\\zelkor", R::None, R::None},  // the folder only
        {L"C:\\Users\\someone", R::SystemFolder, R::SystemFolder},  // a folder directly inside
        {L"C:\\Users\\someone\\Games", R::None, R::None},
        {L"C:\\Users\\Public", R::SystemFolder, R::SystemFolder},
        {L"C:\\Users.\\someone", R::SystemFolder, R::SystemFolder},  // as Windows reads "Users."
        {L"C:\\Users\\Public\\Desktop.", R::SystemFolder, R::SystemFolder},
        {L"C:\\Games\\\\P", R::None, R::DotComponent},  // an empty step: only a removal refuses it
        {L"C:\\Games\\..\\Windows", R::DotComponent, R::DotComponent},
        {L"C:\\", R::DriveRoot, R::DriveRoot},
        {L"C:", R::DriveRoot, R::DriveRoot},
        {L"C:Games", R::NotAbsolute, R::NotAbsolute},
        {L"Games\\P", R::NotAbsolute, R::NotAbsolute},
        {kPlain, R::None, R::None},
    };
    FolderGuard guard = kGuard;
    guard.folders.push_back({L"C:\\Data\\Held", Reach::Itself});
    EXPECT_EQ(JudgeFolder(L"C:\\Data", FolderUse::Install, guard), R::None) << "an install only adds";
    EXPECT_EQ(JudgeFolder(L"C:\\Data", FolderUse::Removal, guard), R::SystemFolder) << "it holds a protected one";
    for (const auto& row : rows) {
        EXPECT_EQ(JudgeFolder(row.path, FolderUse::Install, kGuard), row.install) << Text(row.path);
        EXPECT_EQ(JudgeFolder(row.path, FolderUse::Removal, kGuard), row.removal) << Text(row.path);
    }
}

// Windows drops a step's trailing dots and spaces wherever the step stands,
// so "C:\Windows \x" and "C:\Windows..\x" name a folder in C:\Windows: the
// text alone is judged so, before a resolve (the folder may not exist yet).
// Each row's control keeps a character after the dots and spaces.
TEST(FolderGuard, AStepIsJudgedWithoutTheDotsAndSpacesWindowsDropsFromIt)
{
    const struct {
        const wchar_t* path;
        const wchar_t* control;
    } rows[] = {
        {L"C:\\Windows \\zelkor", L"C:\\Windows x\\zelkor"},
        {L"C:\\Windows..\\zelkor", L"C:\\Windows..x\\zelkor"},
        {L"C:\\Windows. .\\System32", L"C:\\Windows. .x\\System32"},
        {L"C:\\Windows.\\", L"C:\\Windowsx\\"},
        {L"C:/Windows \\System32/", L"C:/Windowsx\\System32/"},
        {L"C:\\Users  \\someone", L"C:\\Users  x\\someone"},
        {L"C:\\Program Files..", L"C:\\Program Files..x"},
    };
    for (const auto& row : rows)
        for (FolderUse use : {FolderUse::Install, FolderUse::Removal}) {
            EXPECT_EQ(JudgeFolder(row.path, use, kGuard), R::SystemFolder) << Text(row.path);
            EXPECT_EQ(JudgeFolder(row.control, use, kGuard), R::None) << Text(row.control);
        }
}

// A file where the folder, or a folder on its way, would be: nothing can be
// made there, and a second run would do no better; refused, naming the file.
// On the machine, with a folder as the control.
TEST(FolderGuard, AFileWhereAFolderIsNeededIsRefused)
{
    const std::wstring dir = FreshDirectory(L"guard-file-on-the-way");
    const std::wstring file = dir + L"\\a-file";
    WriteFileBytes(file, "keep");
    FolderGuard guard = MachineFolderGuard();
    guard.fileOnTheWay = FileOnTheWay;  // as the silent run judges
    const struct {
        std::wstring path;
        R refusal;
        std::wstring detail;
    } rows[] = {
        {file, R::NotAFolder, file},
        {file + L"\\below\\deeper", R::NotAFolder, file},
        {dir, R::None, L""},                      // the control: a folder
        {dir + L"\\to-be-made", R::None, L""},  // and one still to be made in it
    };
    for (const auto& row : rows)
        for (FolderUse use : {FolderUse::Install, FolderUse::Removal}) {
            const FolderVerdict verdict = JudgeFolder(row.path, use, guard);
            EXPECT_EQ(verdict, row.refusal) << Text(row.path);
            EXPECT_EQ(verdict.detail, row.detail) << Text(row.path);
        }
    EXPECT_EQ(CheckInstallDir(Text(file), {guard, 0}), R::NotAFolder) << "the installer's check";
    EXPECT_EQ(ReadFileOrEmpty(file), "keep");
    RemoveTree(dir);
}

// A protected kind is one row of the table: with it, both programs refuse
// the folder it names; without it (the control), both take it.
TEST(ProtectedFolders, ANewKindIsOneRowAndBothProgramsRefuseIt)
{
    const std::wstring folder = FreshDirectory(L"guard-new-kind");
    ASSERT_TRUE(SetEnvironmentVariableW(L"ZK_GUARD_TEST_FOLDER", folder.c_str()));
    std::vector<ProtectedKind> kinds = kProtectedKinds;
    kinds.push_back({FolderSource::Variable, 0, L"ZK_GUARD_TEST_FOLDER", Reach::EverythingBelow});
    const FolderGuard withRow = MachineFolderGuard(kinds);
    const FolderGuard without = MachineFolderGuard();
    for (const std::wstring& dir : {folder, folder + L"\\below"}) {
        const std::string text = WideToCp936(dir);
        EXPECT_EQ(CheckInstallDir(text, {withRow, 0}), R::SystemFolder) << text << ": the installer";
        EXPECT_EQ(JudgeFolder(dir, FolderUse::Removal, withRow), R::SystemFolder) << text << ": the uninstaller";
        EXPECT_EQ(CheckInstallDir(text, {without, 0}), R::None) << text << ": the control";
        EXPECT_EQ(JudgeFolder(dir, FolderUse::Removal, without), R::None) << text << ": the control";
    }
    SetEnvironmentVariableW(L"ZK_GUARD_TEST_FOLDER", nullptr);
    RemoveTree(folder);
}

// The text the install records: one folder, one spelling, the letter case as typed.
TEST(WindowsSpelling, DropsWhatWindowsDropsAndKeepsTheCase)
{
    const struct {
        const wchar_t* typed;
        const wchar_t* spelled;
    } rows[] = {
        {L"C:\\Games\\P.", L"C:\\Games\\P"},
        {L"C:\\Games\\P. . ", L"C:\\Games\\P"},
        {L"C:\\\\Games\\\\P", L"C:\\Games\\P"},
        {L"C:/Games/P", L"C:\\Games\\P"},
        {L"C:\\Games.\\P", L"C:\\Games\\P"},
        {L"C:\\GAMES\\p", L"C:\\GAMES\\p"},
        {L"C:\\Games\\P\\", L"C:\\Games\\P\\"},
        {L"C:\\Games\\P", L"C:\\Games\\P"},  // the control: a plain spelling stays
    };
    for (const auto& row : rows)
        EXPECT_EQ(WindowsSpelling(row.typed), row.spelled) << Text(row.typed);
}

}  // namespace
