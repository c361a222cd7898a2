/*
 * Checks how the start of an earlier install's uninstall file is read and what is derived from it.
 * ChooseUninstallFile picks the file, ReadUninstallFileHead reads its first bytes and
 * ParseUninstallFileHead splits them into two text fields. From these, OldUninstallKeys names
 * registry keys and OldDesktopFileNames names desktop shortcuts. As the fields come from a file on
 * disk, many cases hold paths or odd names that must yield no key or file name.
 */
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>

#include "support/files.h"
#include "system/uninstall_file_head.h"

namespace {

using testing_support::FreshDirectory;
using testing_support::RemoveTree;
using testing_support::WriteFileBytes;

// A field of the given size: the text, then zeros.
std::string FieldOf(const std::string& text, size_t size)
{
    // A text longer than the field is cut to its size and then has no zero at its end.
    std::string field = text.substr(0, size);
    field.resize(size, '\0');
    return field;
}

TEST(ParseUninstallFileHead, ReadsEachFieldToItsZeroItsEndOrTheEndOfTheFile)
{
    const std::string name = "Zelkor_Dravik\xCD\xF8\xB0\xC9Halvo\xD7\xA8\xB0\xE6";  // code page 936
    const std::wstring wideName = L"Zelkor_Dravik\u7f51\u5427Halvo\u4e13\u7248";
    // Field 1 takes bytes 0 to 63 and field 2 bytes 64 to 191. A field that fills its whole space
    // has no zero, so its size must end it, or field 1 would run on into field 2. Bytes the file
    // doesn't have leave a field short or empty.
    struct {
        const char* what;
        std::string bytes;
        std::wstring field1, field2;
    } cases[] = {
        {"this installer's uninstall.dat", FieldOf(name + ".lnk", 64) + FieldOf(name, 128) + std::string(640, 'x'),
         wideName + L".lnk", wideName},
        {"an Inno Setup log", FieldOf("Inno Setup Uninstall Log (b)", 64) + FieldOf("{zk-app}", 128) + "rest",
         L"Inno Setup Uninstall Log (b)", L"{zk-app}"},
        {"fields without a zero", std::string(64, 'a') + std::string(128, 'b') + std::string(10, 'c'),
         std::wstring(64, L'a'), std::wstring(128, L'b')},
        {"a file ending inside field 2", FieldOf("one", 64) + "tw", L"one", L"tw"},
        {"a file ending at field 2", FieldOf("one", 64), L"one", L""},
        {"a file ending inside field 1", "shor", L"shor", L""},
        {"an empty file", "", L"", L""},
    };
    for (const auto& c : cases) {
        // Cuts the bytes as a read of the head would: a longer file loses its rest, a shorter one
        // is passed as it is.
        UninstallFileHead head = ParseUninstallFileHead(c.bytes.substr(0, kUninstallFileHeadBytes));
        EXPECT_EQ(head.field1, c.field1) << c.what;
        EXPECT_EQ(head.field2, c.field2) << c.what;
    }
}

TEST(OldUninstallKeys, NamesThePlainAndTheInnoSetupKey)
{
    const std::wstring prefix = L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\";
    // Both keys come from field 2: the name as it stands, then with the "_is1" that Inno Setup
    // adds to its keys.
    EXPECT_EQ(OldUninstallKeys({L"x.lnk", L"App"}), (std::vector<std::wstring>{prefix + L"App", prefix + L"App_is1"}));
    // An empty name must give no key at all, since the prefix alone is the key that holds the
    // entries of all installed programs.
    EXPECT_TRUE(OldUninstallKeys({L"x.lnk", L""}).empty());
    EXPECT_TRUE(OldUninstallKeys({L"x.lnk", L"Parent\\Sub"}).empty()) << "another product's key below its parent";
    EXPECT_TRUE(OldUninstallKeys({L"x.lnk", L"\\"}).empty());
}

TEST(OldDesktopFileNames, TakesOnlyPlainNamesAndNeverASignature)
{
    // Field 1 is used as it stands, but only if it is a plain name that ends in ".lnk" in either
    // case and has something before it. Field 2 gets ".lnk" added, so "Z" gives "Z.lnk". A
    // backslash, slash or colon rules a field out without affecting the other one. Equal names are
    // not merged: the first case lists "Z.lnk" twice.
    struct {
        const char* what;
        UninstallFileHead head;
        std::vector<std::wstring> names;
    } cases[] = {
        {"uninstall.dat", {L"Z.lnk", L"Z"}, {L"Z.lnk", L"Z.lnk"}},
        {"Inno Setup log", {L"Inno Setup Uninstall Log (b)", L"T"}, {L"T.lnk"}},
        {"signature compared case-sensitively", {L"inno.lnk", L"T"}, {L"inno.lnk", L"T.lnk"}},
        {"empty fields", {L"", L""}, {}},
        {"parent folders in field 1", {L"..\\..\\victim.txt", L"T"}, {L"T.lnk"}},
        {"a slash in field 1", {L"../victim.txt", L"T"}, {L"T.lnk"}},
        {"a drive in field 1", {L"C:victim.txt", L"T"}, {L"T.lnk"}},
        {"an absolute path in field 1", {L"C:\\Windows\\win.ini", L"T"}, {L"T.lnk"}},
        {"a path in field 2", {L"Z.lnk", L"..\\..\\victim"}, {L"Z.lnk"}},
        {"field 1 not a shortcut", {L"boot.ini", L"T"}, {L"T.lnk"}},
        {"field 1 only the extension", {L".lnk", L"T"}, {L"T.lnk"}},
        {"field 1 with .lnk inside", {L"a.lnk.exe", L"T"}, {L"T.lnk"}},
        {"field 1 in capitals", {L"Z.LNK", L"T"}, {L"Z.LNK", L"T.lnk"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(OldDesktopFileNames(c.head), c.names) << c.what;
}

TEST(ChooseUninstallFile, PrefersTheInnoSetupLog)
{
    std::wstring dir = FreshDirectory(L"head");
    // With neither file present the result is an empty path.
    EXPECT_EQ(ChooseUninstallFile(dir), L"");
    WriteFileBytes(dir + L"\\uninstall.dat", "own");
    EXPECT_EQ(ChooseUninstallFile(dir), dir + L"\\uninstall.dat");
    // Now both files are there, so the answer shows which is preferred and not merely which
    // exists.
    WriteFileBytes(dir + L"\\unins000.dat", "inno");
    EXPECT_EQ(ChooseUninstallFile(dir), dir + L"\\unins000.dat");
    RemoveTree(dir);
}

TEST(ReadUninstallFileHead, ReadsTheFirst192BytesOfAFileOthersHaveOpen)
{
    std::wstring dir = FreshDirectory(L"head");
    std::wstring path = dir + L"\\unins000.dat";
    WriteFileBytes(path, FieldOf("Inno Setup Uninstall Log (b)", 64) + FieldOf("App", 128) + std::string(5000, 'z'));
    // This handle has write access, so a second open succeeds only if it shares writing as well;
    // otherwise the read below would fail with a sharing violation.
    HANDLE held = CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                              OPEN_EXISTING, 0, nullptr);
    UninstallFileHead head = ReadUninstallFileHead(path);
    CloseHandle(held);
    EXPECT_EQ(head.field2, L"App");

    // A share mode of 0 keeps everyone else from opening the file while this handle is open.
    held = CreateFileW(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    head = ReadUninstallFileHead(path);
    CloseHandle(held);
    EXPECT_EQ(head.field2, L"") << "a file that cannot be opened names nothing";
    EXPECT_EQ(ReadUninstallFileHead(dir + L"\\missing.dat").field2, L"");
    RemoveTree(dir);
}

// Up to the bound and never past it; the string holds what was read, however
// generous the bound.
TEST(ReadUninstallFileBytes, ReadsUpToTheBound)
{
    std::wstring dir = FreshDirectory(L"bytes");
    WriteFileBytes(dir + L"\\ten.bin", "0123456789");
    WriteFileBytes(dir + L"\\empty.bin", "");
    // An empty file and a missing one both read as an empty string, so the result alone doesn't
    // tell them apart.
    const struct {
        const wchar_t* name;
        size_t bound;
        std::string bytes;
    } cases[] = {
        {L"ten.bin", 4, "0123"},                    // longer than the bound: cut at it
        {L"ten.bin", 10, "0123456789"},             // exactly the bound
        {L"ten.bin", 8 * 1024 * 1024, "0123456789"},  // a bound far above the file
        {L"empty.bin", 100, ""},
        {L"missing.bin", 100, ""},
    };
    for (const auto& c : cases) {
        const std::string read = ReadUninstallFileBytes(dir + L"\\" + c.name, c.bound);
        EXPECT_EQ(read, c.bytes);
        // With the bound of 8 MB this fails if the string was sized for the bound and only
        // shortened afterwards. The floor of 64 allows for the small capacity that even an empty
        // std::string can have.
        EXPECT_LE(read.capacity(), std::max<size_t>(c.bytes.size(), 64)) << "room for the file, not for the bound";
    }
    RemoveTree(dir);
}

}  // namespace
