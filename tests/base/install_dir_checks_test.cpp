// The install directory check: what a careless or hostile directory looks
// like, and what must stay allowed.
#include <gtest/gtest.h>

#include <windows.h>

#include <map>
#include <string>

#include "base/cp936.h"
#include "base/install_dir_checks.h"
#include "edition_under_test.h"
#include "manifest/install_dir_context.h"
#include "support/files.h"
#include "support/links.h"
#include "support/refusal_printer.h"

namespace {

using namespace testing_support;

InstallDirContext TestMachine()
{
    InstallDirContext context;
    context.guard.folders = {{L"C:\\Windows", Reach::EverythingBelow},
                             {L"C:\\Program Files", Reach::Itself},
                             {L"C:\\Program Files (x86)", Reach::Itself},
                             {L"C:\\ProgramData", Reach::Itself},
                             {L"C:\\Users\\\u5f20\u4e09\\Desktop", Reach::Itself},
                             {L"C:/Users/Public/Desktop/", Reach::Itself},
                             {L"C:\\Users", Reach::FoldersInside}};
    context.longestEntry = 52;
    return context;
}

std::string Repeat(const std::string& piece, size_t times)
{
    std::string text;
    for (size_t i = 0; i < times; ++i)
        text += piece;
    return text;
}

TEST(InstallDirCheck, RefusesCarelessAndHostileDirectories)
{
    using R = InstallDirRefusal;
    const std::string you = "\xD3\xCE";    // 游, a double-byte character
    const std::string ends5C = "\x95\x5C";  // a double-byte character whose second byte is '\'
    const std::string fits = "C:\\" + std::string(206 - 3, 'a');  // slash form 207 + 52 = 259
    const struct {
        std::string text;  // code page 936, as the command line converts it
        R refusal;
    } table[] = {
        {"", R::Empty},
        {"   ", R::Empty},
        {"??", R::Empty},
        {"C:", R::DriveRoot},
        {"c:\\", R::DriveRoot},
        {"C:/", R::DriveRoot},
        {"C:\\\\  ", R::DriveRoot},
        {"C:\\??", R::VanishedComponent},         // C:\게임
        {"C:\\a\\??", R::VanishedComponent},      // C:\a\😀
        {"C:\\?", R::VanishedComponent},
        {"C:\\? ?\\b", R::VanishedComponent},     // a middle name that becomes blank
        {"C:\\a\\?   ", R::VanishedComponent},
        {"rel\\dir", R::NotAbsolute},
        {"\\dir", R::NotAbsolute},
        {"C:dir", R::NotAbsolute},
        {"\\\\?\\C:\\dir", R::VanishedComponent},  // a device path: its "?" name vanishes first
        {"\\\\.\\C:\\dir", R::DeviceForm},
        {"C:\\a\\..", R::DotComponent},
        {"C:\\a\\.\\b", R::DotComponent},
        {"C:\\a\\...", R::DotComponent},
        {"\\\\server", R::Share},
        {"\\\\server\\share", R::Share},
        {"\\\\server\\share\\\\", R::Share},
        {"//server/share/", R::Share},
        {"\\\\server\\share\\games", R::Share},  // the product needs a local folder
        {"C:\\Windows\\System32:x", R::Stream},
        {"C:\\Program Files::$INDEX_ALLOCATION", R::Stream},
        {"C:\\Games\\aux.txt", R::ReservedName},
        {"C:\\Games\\a<b", R::ForbiddenChar},
        {"/NORESTART", R::Switch},
        {"C:\\Windows\\zelkor", R::SystemFolder},  // everything below Windows
        {"C:\\windows", R::SystemFolder},
        {"c:/WINDOWS/", R::SystemFolder},
        {"C:\\Program Files\\", R::SystemFolder},
        {"C:\\Program Files (x86)", R::SystemFolder},
        {"C:\\ProgramData", R::SystemFolder},
        {"C:\\Users", R::SystemFolder},
        {"C:\\Users\\Bob", R::SystemFolder},
        {"C:\\Users\\\xD5\xC5\xC8\xFD\\Desktop", R::SystemFolder},  // 张三
        {"C:\\Users\\Public\\Desktop", R::SystemFolder},
        {"C:\\Windows.", R::SystemFolder},
        {"C:\\Users.\\Bob", R::SystemFolder},  // Windows drops the dot ending "Users."
        {"C:\\Games\" /evil \"x", R::Quote},
        {"C:\\" + std::string(257, 'a'), R::TooLong},
        {"C:\\" + Repeat(you, 128), R::NoRoomForEntries},  // 259 bytes of which "...Tallyfen.exe" is a sibling
        {fits + "a", R::NoRoomForEntries},
        {fits + "\\a", R::NoRoomForEntries},
        // Allowed.
        {fits, R::None},
        {fits + "\\", R::None},  // already ends in its separator: nothing appended
        {"C:\\Games\\zelkor", R::None},
        {"D:\\Games\\   ", R::None},  // spaces typed after a separator are trimmed, as always
        {"C:\\?x", R::None},          // the name keeps a character
        {"C:\\" + you + "\\" + ends5C, R::None},
        {"C:\\Program Files\\zelkor_qmbt", R::None},
        {"C:\\Users\\Bob\\Games", R::None},
        {"C:\\Program Files\\..x", R::None},
        {"C:\\Games\\console.txt", R::None},
        {"C:\\a..b\\.c", R::None},
    };
    for (const auto& c : table)
        EXPECT_EQ(CheckInstallDir(c.text, TestMachine()), c.refusal) << "\"" << c.text << "\"";
}

TEST(InstallDirCheck, ASecondByteBackslashIsNoSeparator)
{
    // C:\ followed by a character whose second byte is 0x5C: one name, not a root.
    EXPECT_EQ(CheckInstallDir("C:\\\x95\x5C", TestMachine()), InstallDirRefusal::None);
    EXPECT_EQ(CheckInstallDir("C:\\\x95\x5C" + std::string(204 - 5, 'a'), TestMachine()), InstallDirRefusal::None);
}

// A folder by another name is judged by where the text leads: the machine's
// answer stands in a table here, and the real one below.
TEST(InstallDirCheck, JudgesTheFolderTheTextLeadsTo)
{
    using R = InstallDirRefusal;
    const std::map<std::wstring, std::wstring> leadsTo = {
        {L"Y:\\windows", L"C:\\Windows"},                      // a second drive letter
        {L"C:\\PROG~FBU", L"C:\\Program Files"},                 // a short name
        {L"C:\\to-root", L"C:\\"},                               // a link to a drive root
        {L"C:\\to-share", L"\\\\server\\share"},                // a link to a share's root
        {L"C:\\profiles\\Bob", L"C:\\Users\\Bob"},               // a linked parent: a profile
        {L"C:\\Games\\zelkor", L"D:\\Games\\zelkor"},             // led elsewhere, to an allowed folder
    };
    InstallDirContext context = TestMachine();
    context.guard.resolve = [&](const std::wstring& path) {
        auto found = leadsTo.find(path);
        return found == leadsTo.end() ? path : found->second;
    };
    const struct {
        std::string text;
        R refusal;
    } table[] = {
        {"Y:\\windows", R::SystemFolder},
        {"C:\\PROG~FBU", R::SystemFolder},
        {"C:\\to-root", R::DriveRoot},
        {"C:\\to-share", R::Share},
        {"C:\\profiles\\Bob", R::SystemFolder},
        {"C:\\Games\\zelkor", R::None},  // positive control: what leads to an allowed folder stays allowed
    };
    for (const auto& c : table) {
        EXPECT_EQ(CheckInstallDir(c.text, context), c.refusal) << "\"" << c.text << "\"";
        // Positive control: the text alone passes, so the refusal is the resolution's.
        EXPECT_EQ(CheckInstallDir(c.text, TestMachine()), R::None) << "\"" << c.text << "\"";
    }
}

TEST(AnchoredInstallDir, MakesRelativeDirectoriesAbsolute)
{
    const struct {
        const char* text;
        const char* currentDirectory;
        const char* anchored;
    } table[] = {
        {"rel\\dir", "C:\\work", "C:\\work\\rel\\dir"},
        {"rel", "C:\\", "C:\\rel"},
        {"\\dir", "D:\\work", "D:\\dir"},
        {"D:\\dir", "C:\\work", "D:\\dir"},
        {"C:dir", "C:\\work", "C:dir"},  // left for the check to refuse
        {"\\\\server\\share\\x", "C:\\work", "\\\\server\\share\\x"},
        {"", "C:\\work", ""},       // never the current directory itself
        {" ? ", "C:\\work", " ? "},
        {"rel", "", "rel"},         // the current directory unknown
    };
    for (const auto& c : table)
        EXPECT_EQ(AnchoredInstallDir(c.text, c.currentDirectory), c.anchored) << c.text;
}

TEST(InstallDirContext, NamesThisMachinesFoldersAndTheEditionsLongestEntry)
{
    // As the build's generator counts it from the edition's data (an install command counts its two quotes).
    EXPECT_EQ(LongestTableEntry(g_manifest), edition_under_test::kLongestJoinedEntry);
    InstallDirContext context = InstallDirContextFor(g_manifest);
    wchar_t windows[MAX_PATH];
    ASSERT_GT(GetWindowsDirectoryW(windows, MAX_PATH), 0u);
    wchar_t profile[MAX_PATH];
    ASSERT_GT(GetEnvironmentVariableW(L"USERPROFILE", profile, MAX_PATH), 0u);
    for (const std::wstring& refused : {std::wstring(windows), std::wstring(profile), std::wstring(profile) + L"\\Desktop"})
        EXPECT_EQ(CheckInstallDir(WideToCp936(refused), context), InstallDirRefusal::SystemFolder) << WideToCp936(refused);
    EXPECT_EQ(CheckInstallDir(WideToCp936(std::wstring(windows) + L"\\zelkor"), context), InstallDirRefusal::SystemFolder)
        << "everything below Windows";
    EXPECT_EQ(CheckInstallDir(WideToCp936(std::wstring(windows).substr(0, 3) + L"zelkor"), context),
              InstallDirRefusal::None);
}

// The same folders by other names on this machine: a short name, a second
// drive letter, a link as the parent.
TEST(InstallDirContext, RefusesTheMachinesFoldersByOtherNames)
{
    InstallDirContext context = InstallDirContextFor(g_manifest);
    wchar_t programFiles[MAX_PATH];
    ASSERT_GT(GetEnvironmentVariableW(L"ProgramFiles", programFiles, MAX_PATH), 0u);
    wchar_t shortName[MAX_PATH];
    ASSERT_GT(GetShortPathNameW(programFiles, shortName, MAX_PATH), 0u);
    ASSERT_NE(std::wstring(shortName), std::wstring(programFiles));
    const std::wstring drive = MakeDriveAlias(L"C:\\");
    ASSERT_FALSE(drive.empty());
    const std::wstring scratch = FreshDirectory(L"dir-check-links");
    ASSERT_TRUE(MakeDirectoryLink(scratch + L"\\users", L"C:\\users"));
    const struct {
        std::wstring dir;
        InstallDirRefusal refusal;
    } table[] = {
        {shortName, InstallDirRefusal::SystemFolder},
        {drive + L"\\windows\\system32", InstallDirRefusal::SystemFolder},
        {drive + L"\\Program Files", InstallDirRefusal::SystemFolder},
        {scratch + L"\\users\\someone", InstallDirRefusal::SystemFolder},  // another user's profile by a link
        // The same folders by a name Windows reads as the folder itself or as no folder.
        {drive + L"\\windows\\system32:x", InstallDirRefusal::Stream},
        {std::wstring(shortName) + L"::$INDEX_ALLOCATION", InstallDirRefusal::Stream},
        {L"C:\\Windows.\\System32", InstallDirRefusal::SystemFolder},
        {L"C:\\WINDOWS\\SYSTEM32 ", InstallDirRefusal::SystemFolder},
        {std::wstring(shortName) + L"\\nul.txt", InstallDirRefusal::ReservedName},
        {std::wstring(programFiles) + L"\uff1ax", InstallDirRefusal::None},  // a fullwidth colon: a plain name
        {drive + L"\\zelkor", InstallDirRefusal::None},                    // positive control
        {std::wstring(shortName) + L"\\zelkor", InstallDirRefusal::None},  // positive control
    };
    for (const auto& c : table)
        EXPECT_EQ(CheckInstallDir(WideToCp936(c.dir), context), c.refusal) << WideToCp936(c.dir);
    RemoveDirectoryLink(scratch + L"\\users");
    RemoveTree(scratch);
    EXPECT_TRUE(RemoveDriveAlias(drive));
}

}  // namespace
