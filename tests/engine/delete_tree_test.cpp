#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/delete_tree.h"
#include "support/files.h"
#include "support/links.h"

namespace {

using namespace testing_support;

std::wstring CurrentDirectory()
{
    wchar_t dir[MAX_PATH];
    GetCurrentDirectoryW(MAX_PATH, dir);
    return dir;
}

class DeleteTreeTest : public testing::Test {
protected:
    void SetUp() override
    {
        root_ = FreshDirectory(L"deltree");
        stale_ = root_ + L"\\config";
        WriteFileBytes(stale_ + L"\\nodes.txt", "nodes");
        WriteFileBytes(stale_ + L"\\url\\a.txt", "a");
        WriteFileBytes(stale_ + L"\\url\\deep\\b.txt", "b");
    }
    void TearDown() override { RemoveTree(root_); }

    // A folder outside the stale tree, as a user keeps it.
    std::wstring OutsideFolder(bool withFiles)
    {
        std::wstring outside = FreshDirectory(L"outside");
        outsides_.push_back(outside);
        if (withFiles) {
            WriteFileBytes(outside + L"\\mine.txt", "mine");
            WriteFileBytes(outside + L"\\saves\\slot1.dat", "slot1");
        }
        return outside;
    }
    void ExpectUntouched(const std::wstring& outside, bool withFiles)
    {
        ASSERT_TRUE(DirectoryExists(outside));
        if (!withFiles) {
            EXPECT_TRUE(ListDirectory(outside).empty());
            return;
        }
        EXPECT_EQ(ListDirectory(outside), (std::vector<std::wstring>{L"mine.txt", L"saves"}));
        EXPECT_EQ(ReadFileOrEmpty(outside + L"\\mine.txt"), "mine");
        EXPECT_EQ(ReadFileOrEmpty(outside + L"\\saves\\slot1.dat"), "slot1");
    }
    ~DeleteTreeTest() override
    {
        for (const std::wstring& outside : outsides_)
            RemoveTree(outside);
    }

    std::wstring root_, stale_;
    std::vector<std::wstring> outsides_;
};

TEST_F(DeleteTreeTest, RemovesEverythingBelowAndTheDirectory)
{
    for (const wchar_t* suffix : {L"", L"/", L"\\"}) {
        WriteFileBytes(stale_ + L"\\nodes.txt", "nodes");
        WriteFileBytes(stale_ + L"\\url\\a.txt", "a");
        DeleteTree((stale_ + suffix).c_str());
        EXPECT_FALSE(DirectoryExists(stale_)) << "given as config" << suffix;
    }
    EXPECT_TRUE(DirectoryExists(root_)) << "the parent stays";
}

TEST_F(DeleteTreeTest, KeepsWhatIsInUseAndRemovesTheRest)
{
    HANDLE held = CreateFileW((stale_ + L"\\url\\a.txt").c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    DeleteTree(stale_.c_str());
    CloseHandle(held);
    EXPECT_EQ(ListDirectory(stale_), std::vector<std::wstring>{L"url"});
    EXPECT_EQ(ListDirectory(stale_ + L"\\url"), std::vector<std::wstring>{L"a.txt"});
}

TEST_F(DeleteTreeTest, DoesNothingToAMissingDirectory)
{
    DeleteTree((root_ + L"\\missing").c_str());
    EXPECT_TRUE(DirectoryExists(stale_));
}

TEST_F(DeleteTreeTest, LeavesTheCurrentDirectoryWhereItWas)
{
    std::wstring before = CurrentDirectory();
    DeleteTree(stale_.c_str());
    EXPECT_EQ(CurrentDirectory(), before);
}

// A link inside the stale tree, or the stale directory itself being a link,
// must never empty the folder it points to.
TEST_F(DeleteTreeTest, NeverFollowsALink)
{
    struct {
        const char* what;
        bool linkIsTheTree;
        bool withFiles;
    } cases[] = {
        {"a link inside, to a folder with files", false, true},
        {"a link inside, to an empty folder", false, false},
        {"the stale directory is a link, to a folder with files", true, true},
        {"the stale directory is a link, to an empty folder", true, false},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        WriteFileBytes(stale_ + L"\\nodes.txt", "nodes");
        std::wstring outside = OutsideFolder(c.withFiles);
        std::wstring link = (c.linkIsTheTree ? root_ + L"\\linked" : stale_ + L"\\shared") + std::to_wstring(++n);
        ASSERT_TRUE(MakeDirectoryLink(link, outside));

        DeleteTree((c.linkIsTheTree ? link + L"/" : stale_).c_str());

        ExpectUntouched(outside, c.withFiles);
        if (!c.linkIsTheTree) {
            EXPECT_FALSE(FileExists(stale_ + L"\\nodes.txt")) << "the rest of the tree goes";
        }
        // Windows removes the link itself with the rest of the tree. Wine opens
        // a link as its target whatever the flags, so no program can remove
        // the link there: it stays, and so does its parent. What matters on
        // both is checked above: nothing behind the link is touched.
        if (IsLink(link))
            RemoveDirectoryLink(link);
    }
}

// Wine shows a link to a file as the file itself, and deleting it there
// deletes the file it points to.
TEST_F(DeleteTreeTest, NeverDeletesAFileThroughALink)
{
    std::wstring outside = OutsideFolder(true);
    std::wstring link = stale_ + L"\\url\\mine.txt";
    ASSERT_TRUE(MakeFileLink(link, outside + L"\\mine.txt"));
    ASSERT_EQ(ReadFileOrEmpty(link), "mine") << "the control: the link leads outside";

    DeleteTree(stale_.c_str());

    ExpectUntouched(outside, true);
    EXPECT_FALSE(FileExists(stale_ + L"\\url\\a.txt")) << "the rest of the tree goes";
    if (FileExists(link))
        RemoveDirectoryLink(link);
}

TEST_F(DeleteTreeTest, KeepsTheNamedEntryDirectlyInside)
{
    WriteFileBytes(stale_ + L"\\subSalesID.txt", "id");
    WriteFileBytes(stale_ + L"\\url\\subSalesID.txt", "deeper");
    DeleteTree(stale_.c_str(), L"SUBSALESID.TXT");
    EXPECT_EQ(ListDirectory(stale_), std::vector<std::wstring>{L"subSalesID.txt"});
    EXPECT_EQ(ReadFileOrEmpty(stale_ + L"\\subSalesID.txt"), "id");
}

}  // namespace
