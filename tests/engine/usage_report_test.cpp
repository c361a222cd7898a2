// Usage reports through this test program's own "EXE" 3001, the report tool stand-in.
#include <gtest/gtest.h>

#include <windows.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/run_command.h"
#include "engine/payload.h"
#include "engine/usage_report.h"
#include "support/files.h"
#include "support/installer_run.h"
#include "support/scratch_test.h"
#include "support/standin_records.h"
#include "support/wait.h"

namespace {

using namespace testing_support;

// The quoted program path at the start of a command line.
std::wstring QuotedProgram(const std::wstring& commandLine)
{
    if (commandLine.size() < 2 || commandLine[0] != L'"')
        return {};
    size_t close = commandLine.find(L'"', 1);
    return close == std::wstring::npos ? std::wstring() : commandLine.substr(1, close - 1);
}

std::wstring FolderOf(const std::wstring& path)
{
    return path.substr(0, path.find_last_of(L'\\'));
}

std::wstring NameOf(const std::wstring& path)
{
    return path.substr(path.find_last_of(L'\\') + 1);
}

// The paths the system deletes at its next start, in order.
std::vector<std::wstring> PendingDeletions()
{
    std::vector<std::wstring> paths;
    HKEY key;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"SYSTEM\\CurrentControlSet\\Control\\Session Manager", 0, KEY_READ, &key) !=
        ERROR_SUCCESS)
        return paths;
    DWORD bytes = 0;
    RegQueryValueExW(key, L"PendingFileRenameOperations", nullptr, nullptr, nullptr, &bytes);
    std::vector<wchar_t> data(bytes / sizeof(wchar_t) + 1, L'\0');
    RegQueryValueExW(key, L"PendingFileRenameOperations", nullptr, nullptr, reinterpret_cast<BYTE*>(data.data()), &bytes);
    RegCloseKey(key);
    // Pairs of source and target, each NUL-terminated; an empty target means "delete".
    std::vector<std::wstring> texts(1);
    for (size_t i = 0; i < bytes / sizeof(wchar_t); ++i) {
        if (data[i])
            texts.back() += data[i];
        else
            texts.emplace_back();
    }
    for (size_t i = 0; i + 1 < texts.size(); i += 2)
        if (!texts[i].empty() && texts[i + 1].empty())
            paths.push_back(texts[i]);
    return paths;
}

size_t IndexOf(const std::vector<std::wstring>& paths, const std::wstring& path)
{
    for (size_t i = 0; i < paths.size(); ++i)
        if (_wcsicmp(paths[i].c_str(), (L"\\??\\" + path).c_str()) == 0)
            return i;
    return paths.size();
}

class UsageReportTest : public ScratchTest {
protected:
    UsageReportTest() : ScratchTest(L"temp with spaces") {}
};

TEST_F(UsageReportTest, EachReportRunsItsOwnCopyInAFreshFolderMarkedForDeletion)
{
    ScopedEnvironment tmp(L"TMP", dir_);
    SendUsageReport("48162037_2016/3.10330.24030/2 startinstall");
    SendUsageReport("48162037_2016/3.10330.24030/4 quickinstall");

    auto records = standIns_->Records();
    ASSERT_EQ(records.size(), 2u) << "a temporary directory with spaces still runs the tool";
    const wchar_t* arguments[] = {L" 48162037_2016/3.10330.24030/2 startinstall",
                                  L" 48162037_2016/3.10330.24030/4 quickinstall"};
    std::vector<std::wstring> copies;
    std::vector<std::wstring> pending = PendingDeletions();
    for (size_t i = 0; i < records.size(); ++i) {
        std::wstring copy = QuotedProgram(records[i].commandLine);
        ASSERT_FALSE(copy.empty()) << records[i].commandLine;
        EXPECT_EQ(records[i].commandLine, L"\"" + copy + L"\"" + arguments[i]);
        std::wstring folder = FolderOf(copy);
        EXPECT_EQ(_wcsicmp(FolderOf(folder).c_str(), dir_.c_str()), 0) << "a folder of its own in the temporary directory";
        EXPECT_EQ(NameOf(folder).substr(0, 3), L"Ver");
        EXPECT_EQ(NameOf(copy).substr(0, 3), L"Ver");
        EXPECT_TRUE(FileExists(copy)) << "the installer does not delete the copy itself";

        size_t file = IndexOf(pending, copy), dir = IndexOf(pending, folder);
        EXPECT_LT(file, pending.size()) << "the copy is marked for deletion at the next start";
        EXPECT_LT(dir, pending.size()) << "its folder is marked for deletion at the next start";
        EXPECT_LT(file, dir) << "the file goes before its folder";
        copies.push_back(copy);
    }
    EXPECT_NE(FolderOf(copies[0]), FolderOf(copies[1]));
}

size_t CountEvents(const std::vector<StandInRecord>& records, const wchar_t* event)
{
    size_t n = 0;
    for (const StandInRecord& record : records)
        n += record.event == event;
    return n;
}

// Each start that waits for its program waits a bounded time: it returns while
// the program (the tool stand-in, kept running for a minute) still runs, so
// the program's "end" record is not there yet. An unbounded wait would return
// only after that minute, with the record there. The event lets the programs
// go afterwards.
class BoundedWaitTest : public UsageReportTest {
protected:
    void SetUp() override
    {
        UsageReportTest::SetUp();
        tool_ = dir_ + L"\\tool.exe";
        ASSERT_TRUE(PayloadWriter(3001, L"EXE", tool_.c_str()));
        release_ = CreateEventW(nullptr, TRUE, FALSE, L"ZkStandInRelease");
        ASSERT_NE(release_, nullptr);
    }
    void TearDown() override
    {
        ReleasePrograms();
        CloseHandle(release_);
        UsageReportTest::TearDown();
    }

    // Runs the start, which starts one program, and tells whether that program
    // had ended when the start returned.
    bool EndedWhenItReturned(const std::function<void()>& start)
    {
        start();
        bool ended = CountEvents(standIns_->Records(), L"end") > started_;
        ++started_;
        ReleasePrograms();
        return ended;
    }

    // Lets the programs started so far end, and waits until each has said so.
    void ReleasePrograms()
    {
        SetEvent(release_);
        WaitUntil(
            [this] {
                auto records = standIns_->Records();
                return CountEvents(records, L"start") >= started_ && CountEvents(records, L"end") >= started_;
            },
            15000);
        ResetEvent(release_);
    }

    std::wstring tool_;
    HANDLE release_ = nullptr;
    size_t started_ = 0;
};

TEST_F(BoundedWaitTest, EachStartReturnsWhileItsProgramStillRuns)
{
    ScopedEnvironment tmp(L"TMP", dir_);
    ScopedEnvironment lifetime(L"ZK_TOOL_LIFETIME_MS", L"60000");
    struct {
        const char* what;
        std::function<void()> start;
    } cases[] = {
        {"install command, 3000 ms",
         [&] {
             std::wstring line = L"\"" + tool_ + L"\" 48162037_2016/3.10330.24030/0 install";
             RunCommandWide(line.data());
         }},
        {"narrow command, 1000 ms", [&] { RunCommandNarrow(tool_, "48162037_2016/3.10330.24030/2 startinstall"); }},
        {"usage report, 1000 ms", [&] { SendUsageReport("48162037_2016/3.10330.24030/2 startinstall"); }},
    };
    for (const auto& c : cases) {
        EXPECT_FALSE(EndedWhenItReturned(c.start)) << c.what;
        EXPECT_EQ(CountEvents(standIns_->Records(), L"end"), started_) << c.what << ": the program ran to its end";
    }
}

// The control: a program that ends within the wait has recorded its end by
// the time the start returns, so the check above can see one.
TEST_F(BoundedWaitTest, AProgramThatEndsWithinTheWaitHasEndedWhenTheStartReturns)
{
    ScopedEnvironment lifetime(L"ZK_TOOL_LIFETIME_MS", L"0");
    std::wstring line = L"\"" + tool_ + L"\" x";
    EXPECT_TRUE(EndedWhenItReturned([&] { RunCommandWide(line.data()); }));
}

}  // namespace
