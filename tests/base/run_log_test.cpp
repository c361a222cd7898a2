// The run log's name and bytes, and the outcome words, as pure decisions.
#include <gtest/gtest.h>

#include "base/run_log.h"
#include "base/run_outcome.h"

namespace {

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
