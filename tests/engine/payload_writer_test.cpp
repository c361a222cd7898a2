// PayloadWriter against resources of this test program (see tests/engine/CMakeLists.txt):
// "EXE" 3001 is the report tool, "EXE" 3002 does not exist.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "engine/payload.h"
#include "support/files.h"

namespace {

using namespace testing_support;

constexpr WORD kPresent = 3001;
constexpr WORD kAbsent = 3002;

// Reads the resource straight from this program's own module, as a reference that does not depend
// on PayloadWriter. An absent resource gives an empty string. The locked bytes belong to the
// loaded module and need no release.
std::string ResourceBytes(WORD id)
{
    HRSRC resource = FindResourceW(nullptr, MAKEINTRESOURCEW(id), L"EXE");
    if (!resource)
        return {};
    return std::string(static_cast<const char*>(LockResource(LoadResource(nullptr, resource))),
                       SizeofResource(nullptr, resource));
}

class PayloadWriterTest : public testing::Test {
protected:
    void SetUp() override { dir_ = FreshDirectory(L"payload"); }
    void TearDown() override { RemoveTree(dir_); }
    std::wstring dir_;
};

TEST_F(PayloadWriterTest, WritesExactlyTheResourceBytesOverALongerFile)
{
    std::string expected = ResourceBytes(kPresent);
    // Without this check, a resource that could not be found would make the expected content empty
    // and the comparison nearly worthless.
    ASSERT_GT(expected.size(), 1000u);
    std::wstring target = dir_ + L"\\tool.exe";
    // The old file is 5000 bytes longer, so a writer that did not cut it would leave a tail of
    // 'x'.
    WriteFileBytes(target, expected + std::string(5000, 'x'));
    EXPECT_TRUE(PayloadWriter(kPresent, L"EXE", target.c_str()));
    EXPECT_TRUE(ReadFileOrEmpty(target) == expected);
}

TEST_F(PayloadWriterTest, ARowWithoutContentLeavesAnEmptyFileAndAMissingResourceNone)
{
    for (const std::string& before : {std::string(), std::string("an older, longer file")}) {
        SCOPED_TRACE(before.empty() ? "no file before" : "an older file");
        std::wstring target = dir_ + L"\\areavpnnode.txt";
        if (!before.empty())
            WriteFileBytes(target, before);
        EXPECT_TRUE(EmptyPayloadFile(target.c_str()));
        std::string after;
        EXPECT_TRUE(ReadFileBytes(target, after)) << "the file exists afterwards";
        EXPECT_TRUE(after.empty());

        // A row with content whose resource is gone writes nothing: the old file stays.
        DeleteFileW(target.c_str());
        if (!before.empty())
            WriteFileBytes(target, before);
        EXPECT_FALSE(PayloadWriter(kAbsent, L"EXE", target.c_str()));
        EXPECT_EQ(FileExists(target), !before.empty());
        EXPECT_EQ(ReadFileOrEmpty(target), before);
    }
}

TEST_F(PayloadWriterTest, FailsAndKeepsTheOldFileWhileAnotherProgramHoldsIt)
{
    std::wstring target = dir_ + L"\\ZKCore.dll";
    WriteFileBytes(target, "old content");
    // Share mode 0 refuses every other open of the file while this handle lives, so the writer
    // cannot open its target.
    HANDLE held = CreateFileW(target.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    EXPECT_FALSE(PayloadWriter(kPresent, L"EXE", target.c_str()));
    // Closed before the read below, which the same share mode would refuse.
    CloseHandle(held);
    EXPECT_EQ(ReadFileOrEmpty(target), "old content");
}

TEST_F(PayloadWriterTest, FailsWhenTheFolderIsMissing)
{
    std::wstring target = dir_ + L"\\missing\\tool.exe";
    // The writer creates the file but not the folder it belongs in, so callers must make that
    // first.
    EXPECT_FALSE(PayloadWriter(kPresent, L"EXE", target.c_str()));
    EXPECT_FALSE(FileExists(target));
}

}  // namespace
