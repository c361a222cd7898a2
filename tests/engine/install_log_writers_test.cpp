// The writers of C:\Windows\install.log: the uninstall-data step, which starts
// it afresh, and the directory helper, which appends to it.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "base/cp936.h"
#include "engine/directories.h"
#include "engine/uninstall_data.h"
#include "manifest/install_manifest.h"
#include "support/files.h"

namespace {

using namespace testing_support;

const wchar_t kLog[] = L"C:\\Windows\\install.log";
// Put in the log beforehand, this line shows whether a writer replaced the log or added to it.
const char kEarlierLine[] = "C:/zk/config   183\r\n";

// The log has a fixed path outside the scratch folder, so these tests need write access to it and
// would disturb one another if run at the same time.
class InstallLogWriters : public testing::Test {
protected:
    void SetUp() override
    {
        dir_ = FreshDirectory(L"log");
        WriteFileBytes(kLog, kEarlierLine);
    }
    void TearDown() override { RemoveTree(dir_); }

    // The log holds code page 936 bytes, so the expected path is converted before it is compared.
    std::string Expected(const std::wstring& path) { return WideToCp936(path) + "\r\n"; }
    std::string Record()
    {
        return UninstallRecord(m_.ShortcutName, m_.DisplayName, m_.UninstallLines, m_.UninstallLineCount);
    }
    const InstallManifest m_ = g_manifest;  // a local record: the edition's values
    std::wstring dir_;
};

TEST_F(InstallLogWriters, UninstallDataStartsTheLogAfreshAndWritesTheRecord)
{
    struct {
        const char* what;
        std::wstring subDir;
        bool earlierData;
    } cases[] = {
        {"first install", L"\\first", false},
        {"re-install over earlier data", L"\\again", true},
        {"a directory with a Chinese name", L"\\\u6e38\u620f", false},
    };
    for (const auto& c : cases) {
        std::wstring dir = dir_ + c.subDir;
        std::wstring data = dir + L"\\uninstall.dat";
        ASSERT_TRUE(CreateDirectoryW(dir.c_str(), nullptr)) << c.what;
        // The old data is longer than the 832-byte record, so anything left of it behind the new
        // record would show.
        if (c.earlierData)
            WriteFileBytes(data, std::string(2000, 'o'));
        // Put back for each row, because the previous row's call has replaced the log.
        WriteFileBytes(kLog, kEarlierLine);

        WriteUninstallData(m_, dir);

        std::string log = (c.earlierData ? "path file exit\r\n" : "") + Expected(data) + "create file succeed\r\n";
        EXPECT_EQ(ReadFileOrEmpty(kLog), log) << c.what;
        EXPECT_TRUE(ReadFileOrEmpty(data) == Record()) << c.what;
        EXPECT_EQ(Record().size(), 832u);
    }
}

TEST_F(InstallLogWriters, UninstallDataThatCannotBeOpenedLeavesTwoFailureLines)
{
    std::wstring missing = dir_ + L"\\missing";
    WriteUninstallData(m_, missing);
    // Error 3 is ERROR_PATH_NOT_FOUND: the step does not create the missing directory.
    EXPECT_EQ(ReadFileOrEmpty(kLog), Expected(missing + L"\\uninstall.dat") + "open failed\r\nerror code   3\r\n");
    EXPECT_FALSE(DirectoryExists(missing));
}

TEST_F(InstallLogWriters, OnlyTheFirstDirectoryPassLogsItsFailure)
{
    WriteFileBytes(dir_ + L"\\blocker", "a file where a directory should be");
    // The pass over '/' stops at the first directory it cannot make, so there is a line for
    // blocker and none for blocker/sub.
    std::string expected = kEarlierLine + WideToCp936(dir_ + L"/blocker") + "   183\r\n";  // ERROR_ALREADY_EXISTS

    EXPECT_FALSE(CreateParentDirectories((dir_ + L"/blocker/sub/f.txt").c_str()));
    EXPECT_EQ(ReadFileOrEmpty(kLog), expected);
    // With backslashes only, the pass over '/' finds nothing to make, and the failure falls to the
    // second pass.
    EXPECT_FALSE(CreateParentDirectories((dir_ + L"\\blocker\\sub\\f.txt").c_str()));
    EXPECT_EQ(ReadFileOrEmpty(kLog), expected) << "the second pass fails without a line";
}

}  // namespace
