#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "engine/directories.h"
#include "support/files.h"

namespace {

using namespace testing_support;
using Prefixes = std::vector<std::wstring>;

TEST(DirectoryPrefixes, StopsBeforeEachSeparatorOfTheGivenKind)
{
    struct {
        const wchar_t* path;
        wchar_t separator;
        Prefixes expected;
    } cases[] = {
        {L"C:/a/b/c.txt", L'/', {L"C:", L"C:/a", L"C:/a/b"}},
        {L"C:/a/b/", L'/', {L"C:", L"C:/a", L"C:/a/b"}},
        {L"C:\\a/b\\c.txt", L'/', {L"C:\\a"}},
        {L"C:\\a/b\\c.txt", L'\\', {L"C:", L"C:\\a/b"}},
        {L"/x", L'/', {L""}},
        {L"name", L'/', {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DirectoryPrefixes(c.path, c.separator), c.expected) << c.path << " at " << std::wstring(1, c.separator);
}

class CreateParentDirectoriesTest : public testing::Test {
protected:
    void SetUp() override { dir_ = FreshDirectory(L"dirs"); }
    void TearDown() override { RemoveTree(dir_); }
    std::wstring dir_;
};

TEST_F(CreateParentDirectoriesTest, CreatesTheDirectoriesOnTheWayButNotTheLastComponent)
{
    struct {
        const wchar_t* path;  // below the test folder
        Prefixes made;
        Prefixes notMade;
    } cases[] = {
        {L"/a/b/c.txt", {L"\\a", L"\\a\\b"}, {L"\\a\\b\\c.txt"}},
        {L"/d/e/", {L"\\d", L"\\d\\e"}, {}},
        {L"\\f/g\\h.txt", {L"\\f", L"\\f\\g"}, {L"\\f\\g\\h.txt"}},
        {L"/a/b/again.txt", {L"\\a", L"\\a\\b"}, {L"\\a\\b\\again.txt"}},  // what exists is skipped
    };
    DirectoryMaker maker;  // one for all cases, as for the files of one extraction
    for (const auto& c : cases) {
        EXPECT_TRUE(CreateParentDirectories((dir_ + c.path).c_str())) << c.path;
        // The maker works below its own subfolder, so it cannot merely find the directories that
        // the free function has just made.
        EXPECT_TRUE(maker.CreateParents((dir_ + L"/made" + c.path).c_str())) << c.path;
        for (const std::wstring& below : {dir_, dir_ + L"\\made"}) {
            for (const std::wstring& made : c.made)
                EXPECT_TRUE(DirectoryExists(below + made)) << c.path << ": " << made;
            for (const std::wstring& notMade : c.notMade) {
                EXPECT_FALSE(DirectoryExists(below + notMade)) << c.path << ": " << notMade;
                // Checked as a file too, since the last component must not appear in either form.
                EXPECT_FALSE(FileExists(below + notMade)) << c.path << ": " << notMade;
            }
        }
    }
}

// A maker tells the directories it created from those it found: only the
// first are known to be new plain folders.
TEST_F(CreateParentDirectoriesTest, AMakerKnowsWhatItMadeItself)
{
    ASSERT_TRUE(CreateDirectoryW((dir_ + L"\\found").c_str(), nullptr));
    DirectoryMaker maker;
    ASSERT_TRUE(maker.CreateParents((dir_ + L"/found/new/deeper/f.txt").c_str()));
    WriteFileBytes(dir_ + L"\\blocker", "a file where the directory goes");
    EXPECT_FALSE(maker.CreateParents((dir_ + L"/blocker/f.txt").c_str()));
    const struct {
        const wchar_t* below;  // the test folder
        bool made;
    } cases[] = {
        {L"/found", false},            // there before
        {L"/found/new", true},
        {L"/found/new/deeper", true},
        {L"/found/new/deeper/f.txt", false},  // the last name is never a directory
        {L"/blocker", false},          // could not be made
        {L"\\found\\new", false},      // made, but written another way than it was handed
    };
    for (const auto& c : cases)
        EXPECT_EQ(maker.Made(dir_ + c.below), c.made) << c.below;
    EXPECT_FALSE(maker.Made(dir_)) << "the test folder was there before";
}

TEST_F(CreateParentDirectoriesTest, AMakerTriesAgainWhatItCouldNotMake)
{
    DirectoryMaker maker;
    // Backslashes only: that pass fails without a line in the machine's install.log.
    const std::wstring file = dir_ + L"\\blocker\\f.txt";
    WriteFileBytes(dir_ + L"\\blocker", "a file where the directory goes");
    EXPECT_FALSE(maker.CreateParents(file.c_str()));
    DeleteFileW((dir_ + L"\\blocker").c_str());
    // The same maker must try the path again: had it remembered the failed directory as done, the
    // directory would still be missing here.
    EXPECT_TRUE(maker.CreateParents(file.c_str()));
    EXPECT_TRUE(DirectoryExists(dir_ + L"\\blocker"));
}

}  // namespace
