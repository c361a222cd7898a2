// Folders judged by what they are: every way of writing one folder (short
// name, a second drive letter, a link) gives one identity and one final path,
// and what is no folder gives none.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "base/folder_identity.h"
#include "support/files.h"
#include "support/links.h"

namespace {

using namespace testing_support;

std::wstring ShortName(const std::wstring& path)
{
    wchar_t buffer[MAX_PATH];
    DWORD n = GetShortPathNameW(path.c_str(), buffer, MAX_PATH);
    return n > 0 && n < MAX_PATH ? std::wstring(buffer, n) : std::wstring();
}

class FolderIdentityTest : public testing::Test {
protected:
    void SetUp() override
    {
        dir_ = FreshDirectory(L"folder-identity");
        ASSERT_TRUE(CreateDirectoryW((dir_ + L"\\real").c_str(), nullptr));
        WriteFileBytes(dir_ + L"\\real\\thesis.docx", "text");
        ASSERT_TRUE(MakeDirectoryLink(dir_ + L"\\linked", dir_ + L"\\real"));
        drive_ = MakeDriveAlias(L"C:\\");
        ASSERT_FALSE(drive_.empty()) << "no second drive letter onto C: could be made";
    }
    void TearDown() override
    {
        if (!drive_.empty()) {
            EXPECT_TRUE(RemoveDriveAlias(drive_));
        }
        RemoveDirectoryLink(dir_ + L"\\linked");
        RemoveTree(dir_);
    }

    std::wstring dir_;
    std::wstring drive_;  // "X:", a second letter for drive C
};

// A drive letter nothing is mapped to, as "X:"; "" when every one is used.
std::wstring UnusedDrive()
{
    const DWORD used = GetLogicalDrives();
    for (wchar_t letter = L'L'; letter >= L'D'; --letter)
        if (!(used & (1u << (letter - L'A'))))
            return std::wstring(1, letter) + L":";
    return {};
}

TEST_F(FolderIdentityTest, OneFolderHoweverItIsWritten)
{
    const std::wstring programFiles = L"C:\\Program Files";
    const std::wstring shortProgramFiles = ShortName(programFiles);
    ASSERT_FALSE(shortProgramFiles.empty());
    ASSERT_NE(shortProgramFiles, programFiles) << "the machine makes no short names";
    const std::wstring file = dir_ + L"\\real\\thesis.docx";
    const struct {
        std::wstring a, b;
        bool same;
    } table[] = {
        {shortProgramFiles, programFiles, true},
        {drive_ + L"\\windows\\system32", L"C:\\Windows\\System32", true},
        {drive_ + L"\\", L"C:\\", true},
        {dir_ + L"\\linked", dir_ + L"\\real", true},
        {L"C:\\WINDOWS\\", L"c:\\windows", true},
        {file, file, false},                                    // a file is no folder
        {dir_ + L"\\missing", dir_ + L"\\missing", false},      // nor is what does not exist
        {L"C:\\Windows", programFiles, false},                  // positive control: two folders
        {dir_ + L"\\linked", dir_, false},                      // positive control: a link is not its parent
    };
    for (const auto& c : table) {
        SCOPED_TRACE(testing::Message() << '"' << std::string(c.a.begin(), c.a.end()) << "\" and \""
                                        << std::string(c.b.begin(), c.b.end()) << '"');
        EXPECT_EQ(IsSameFolder(c.a, c.b), c.same);
        if (!c.same)
            continue;
        ASSERT_TRUE(FolderIdentityOf(c.a).has_value());
        EXPECT_EQ(FolderIdentityOf(c.a), FolderIdentityOf(c.b));
        const std::wstring final = FinalFolderPath(c.b);
        ASSERT_FALSE(final.empty());
        EXPECT_NE(final.compare(0, 4, L"\\\\?\\"), 0) << "the long-path prefix is taken off";
        EXPECT_EQ(FinalFolderPath(c.a), final);
        EXPECT_EQ(ResolvedPath(c.a + L"\\new\\deeper"), final + (final.back() == L'\\' ? L"" : L"\\") + L"new\\deeper");
    }
    EXPECT_FALSE(FolderIdentityOf(file).has_value());
    EXPECT_EQ(FinalFolderPath(file), L"");
    EXPECT_FALSE(FolderIdentityOf(dir_ + L"\\missing").has_value());
    EXPECT_EQ(FinalFolderPath(dir_ + L"\\missing"), L"");
}

// The second letter never shows: the final path names the disk by its own letter.
TEST_F(FolderIdentityTest, ASecondDriveLetterComesOutAsTheDisksOwn)
{
    const std::wstring final = FinalFolderPath(drive_ + L"\\windows\\system32");
    EXPECT_EQ(final.compare(0, 3, L"C:\\"), 0);
    EXPECT_EQ(CompareStringOrdinal(final.c_str(), -1, L"C:\\windows\\system32", -1, TRUE), CSTR_EQUAL);
    EXPECT_EQ(FinalFolderPath(drive_), L"C:\\");
}

TEST_F(FolderIdentityTest, ResolvesTheExistingLeadingFolderOfAPathStillToBeMade)
{
    const std::wstring scratch = FinalFolderPath(dir_);
    const std::wstring real = FinalFolderPath(dir_ + L"\\real");
    const std::wstring system32 = FinalFolderPath(L"C:\\Windows\\System32");
    const std::wstring unused = UnusedDrive();
    ASSERT_FALSE(unused.empty());
    const struct {
        std::wstring path, resolved;
    } table[] = {
        {dir_ + L"\\missing\\deeper", scratch + L"\\missing\\deeper"},     // a missing parent
        {dir_ + L"\\new\\", scratch + L"\\new"},                            // trailing separators dropped
        {dir_ + L"\\linked\\new", real + L"\\new"},                         // a link as the parent
        {dir_ + L"\\linked", real},                                         // the link itself
        {drive_ + L"\\Windows\\System32\\zelkor", system32 + L"\\zelkor"},  // a second drive letter
        {dir_ + L"\\real\\thesis.docx", L""},                               // a file given as the folder
        {dir_ + L"\\real\\thesis.docx\\sub", L""},                          // a file as a parent
        {unused + L"\\zelkor", L""},                                        // a drive that is not there
        {L"", L""},
    };
    for (const auto& c : table)
        EXPECT_EQ(ResolvedPath(c.path), c.resolved) << std::string(c.path.begin(), c.path.end());
    // Positive control: the text really changes where a link or letter leads elsewhere.
    EXPECT_NE(ResolvedPath(drive_ + L"\\Windows\\System32\\zelkor"), drive_ + L"\\Windows\\System32\\zelkor");
}

}  // namespace
