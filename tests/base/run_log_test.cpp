// The run log's name and bytes, and the outcome words, as pure decisions;
// and the order of its lines when two threads trace at once.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <thread>
#include <vector>

#include "base/run_log.h"
#include "base/run_outcome.h"
#include "base/step_trace.h"
#include "support/installer_run.h"
#include "support/run_logs.h"
#include "support/traced_run.h"

namespace {

using namespace testing_support;

TEST(RunLog, NamesTheProgramTheLocalTimeAndTheProcess)
{
    SYSTEMTIME t = {};
    t.wYear = 2027;
    t.wMonth = 1;
    t.wDay = 3;
    t.wHour = 7;
    t.wMinute = 5;
    t.wSecond = 9;
    EXPECT_EQ(RunLogName(L"zelkor-install", t, 4242), L"zelkor-install-20270103-070509-4242.log");
}

TEST(RunLog, WritesUtf8LinesEndingInCrLf)
{
    struct {
        const wchar_t* line;
        const char* bytes;
    } rows[] = {
        {L"zelkor-install 1.000000 payload\n", "zelkor-install 1.000000 payload\r\n"},
        {L"C:\\\u6e38\u620f /s x ", "C:\\\xE6\xB8\xB8\xE6\x88\x8F /s x \r\n"},  // the joined arguments end in no line feed
        {L"a\nb\n", "a\r\nb\r\n"},
        {L"", ""},
    };
    for (const auto& row : rows)
        EXPECT_EQ(RunLogBytes(row.line), row.bytes) << row.bytes;
}

constexpr wchar_t kTwoThreadsWord[] = L"zk-two-threads";
constexpr wchar_t kTwoThreadsChild[] = L"ZK_TWO_THREADS_CHILD";
constexpr int kLinesEach = 300;

// Run by the next test, in a copy of this program it follows as its debugger:
// a run log, and lines from two threads at once.
TEST(RunLog, TwoThreadsTraceAtOnceInTheCopyStarted)
{
    if (GetEnvironmentVariableW(kTwoThreadsChild, nullptr, 0) == 0)
        GTEST_SKIP() << "the next test runs it";
    ASSERT_TRUE(StartRunLog(kTwoThreadsWord).empty());
    auto trace = [](const wchar_t* who) {
        for (int i = 0; i < kLinesEach; ++i)
            TraceLine(kTwoThreadsWord, std::wstring(who) + L" " + std::to_wstring(i));
    };
    std::thread other(trace, L"other");
    trace(L"main");
    other.join();
}

// What two threads trace at once reaches the debugger output and the log in
// one order: the log an admin reads tells the run as a debugger saw it.
TEST(RunLog, HoldsTheLinesInTheOrderTheDebuggerGotThem)
{
    wchar_t self[MAX_PATH] = L"";
    ASSERT_GT(GetModuleFileNameW(nullptr, self, MAX_PATH), 0u);
    const ScopedEnvironment child(kTwoThreadsChild, L"1");
    const TracedRun run =
        RunTraced(L"\"" + std::wstring(self) + L"\" --gtest_filter=RunLog.TwoThreadsTraceAtOnceInTheCopyStarted");
    ASSERT_EQ(run.exitCode, 0);
    const RunLogFile log = ReadRunLog(kTwoThreadsWord, run.processId);
    ASSERT_FALSE(log.path.empty());
    std::vector<std::wstring> traced;
    for (const std::wstring& line : run.lines)
        if (line.compare(0, wcslen(kTwoThreadsWord), kTwoThreadsWord) == 0)
            traced.push_back(line);
    EXPECT_EQ(traced.size(), 2u * kLinesEach) << "both threads traced";
    EXPECT_TRUE(log.lines == traced) << "the log's order is not the debugger's";
    DeleteFileW(log.path.c_str());
}

TEST(RunLog, TakesAFolderForUnlinkedOnlyWhenItsFinalPathIsItsName)
{
    struct {
        const wchar_t* longName;
        const wchar_t* finalPath;
        bool leads;
    } rows[] = {
        {L"C:\\users\\me\\Temp\\", L"C:\\users\\me\\Temp", true},
        {L"C:\\Users\\Me\\TEMP", L"C:\\users\\me\\Temp", true},   // letter case aside
        {L"C:\\users\\me\\Temp", L"D:\\elsewhere\\Temp", false},  // a junction on the way
        {L"C:\\users\\me\\Temp", L"", false},                     // not opened
        {L"", L"C:\\users\\me\\Temp", false},
    };
    for (const auto& row : rows)
        EXPECT_EQ(LeadsWhereNamed(row.longName, row.finalPath), row.leads);
}

TEST(RunOutcome, WordsAsAnAdminReadsThem)
{
    EXPECT_EQ(CompletionOutcome({}), L"ok");
    EXPECT_EQ(CompletionOutcome({3, L"payload C:/g/ZKCore.dll"}), L"incomplete 3 payload C:/g/ZKCore.dll");
    EXPECT_EQ(RefusedOutcome(L"protected C:\\windows"), L"refused protected C:\\windows");
    EXPECT_EQ(RefusedOutcome(L""), L"refused unknown");
    EXPECT_EQ(NoSpaceOutcome(65011712, 23068672), L"no-space 65011712 23068672");
}

}  // namespace
