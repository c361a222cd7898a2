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
#include "support/files.h"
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
    EXPECT_EQ(RunLogName(L"zelkor-install", t, 4242, 1), L"zelkor-install-20270103-070509-4242.log");
    // A later attempt, when the first name is taken: it still ends "-<process id>.log".
    EXPECT_EQ(RunLogName(L"zelkor-install", t, 4242, 2), L"zelkor-install-20270103-070509.2-4242.log");
}

// This program started again, followed as its debugger, running only the
// tests `filter` names with `childVariable` set: a process whose run log is
// its own, which the tests it runs start.
TracedRun RunCopyOfThisProgram(const wchar_t* childVariable, const std::wstring& filter)
{
    wchar_t self[MAX_PATH] = L"";
    GetModuleFileNameW(nullptr, self, MAX_PATH);
    const ScopedEnvironment child(childVariable, L"1");
    return RunTraced(L"\"" + std::wstring(self) + L"\" --gtest_filter=" + filter);
}

constexpr wchar_t kPlantedWord[] = L"zk-planted";
constexpr wchar_t kPlantedChild[] = L"ZK_PLANTED_CHILD";
constexpr int kPlantedSeconds = 5;  // this second's name and the next ones': the log is started within them

std::wstring TempFolderPath()
{
    wchar_t temp[MAX_PATH + 1] = L"";
    GetTempPathW(MAX_PATH + 1, temp);
    return temp;
}

// The first-attempt names this process would take in the next seconds.
std::vector<std::wstring> NamesOfTheNextSeconds()
{
    std::vector<std::wstring> names;
    FILETIME now;
    GetSystemTimeAsFileTime(&now);
    for (int i = 0; i < kPlantedSeconds; ++i) {
        ULARGE_INTEGER at = {{now.dwLowDateTime, now.dwHighDateTime}};
        at.QuadPart += 10000000ULL * i;
        const FILETIME utc = {at.LowPart, at.HighPart};
        FILETIME local;
        SYSTEMTIME t;
        FileTimeToLocalFileTime(&utc, &local);
        FileTimeToSystemTime(&local, &t);
        names.push_back(TempFolderPath() + RunLogName(kPlantedWord, t, GetCurrentProcessId(), 1));
    }
    return names;
}

// Run by the next test in a copy of this program: a folder and a file are
// planted at the names its log would take, then it starts its log.
TEST(RunLog, TakesAnotherNameWhenItsNameIsTakenInTheCopyStarted)
{
    if (GetEnvironmentVariableW(kPlantedChild, nullptr, 0) == 0)
        GTEST_SKIP() << "the next test runs it";
    const std::vector<std::wstring> planted = NamesOfTheNextSeconds();
    for (size_t i = 0; i < planted.size(); ++i) {
        if (i % 2 == 0)
            ASSERT_TRUE(CreateDirectoryW(planted[i].c_str(), nullptr));
        else
            WriteFileBytes(planted[i], "planted");
    }
    const std::wstring whyNone = StartRunLog(kPlantedWord);
    EXPECT_TRUE(whyNone.empty()) << std::string(whyNone.begin(), whyNone.end());
    TraceLine(kPlantedWord, L"outcome ok");
    for (size_t i = 0; i < planted.size(); ++i) {
        EXPECT_NE(RunLogPath(), planted[i]);
        if (i % 2 == 0)
            EXPECT_TRUE(RemoveDirectoryW(planted[i].c_str())) << "the planted folder stays empty";
        else
            EXPECT_EQ(ReadFileOrEmpty(planted[i]), "planted") << "the planted file is not written over";
        DeleteFileW(planted[i].c_str());
    }
}

// A folder or file at the log's name (a shared temporary folder's other
// users can make one) leaves the planted names as they were and the run its
// log, under the next attempt's name.
TEST(RunLog, KeepsALogWhenItsNameIsTaken)
{
    const TracedRun run = RunCopyOfThisProgram(kPlantedChild, L"RunLog.TakesAnotherNameWhenItsNameIsTaken*");
    EXPECT_EQ(run.exitCode, 0);
    const RunLogFile log = ReadRunLog(kPlantedWord, run.processId);
    ASSERT_FALSE(log.path.empty()) << "no log";
    const std::wstring second = L".2-" + std::to_wstring(run.processId) + L".log";
    const bool secondName = log.path.size() > second.size() &&
                            log.path.compare(log.path.size() - second.size(), second.size(), second) == 0;
    EXPECT_TRUE(secondName) << "the log took the second attempt's name";
    ASSERT_FALSE(log.lines.empty());
    EXPECT_NE(log.lines.back().find(L" outcome ok"), std::wstring::npos);
    DeleteFileW(log.path.c_str());
    // The control: a name planted is taken; CREATE_NEW fails on it.
    const std::wstring name = TempFolderPath() + L"zk-planted-control";
    ASSERT_TRUE(CreateDirectoryW(name.c_str(), nullptr));
    EXPECT_EQ(CreateFileW(name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr), INVALID_HANDLE_VALUE);
    RemoveDirectoryW(name.c_str());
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
    const TracedRun run = RunCopyOfThisProgram(kTwoThreadsChild, L"RunLog.TwoThreadsTraceAtOnceInTheCopyStarted");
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
