#include "support/run_logs.h"

#include <gtest/gtest.h>

#include "support/files.h"
#include "support/process_start.h"
#include "support/wait.h"

namespace testing_support {

namespace {

std::wstring TempFolder()
{
    wchar_t path[MAX_PATH + 1];
    DWORD n = GetTempPathW(MAX_PATH + 1, path);
    std::wstring folder(path, n);
    while (!folder.empty() && folder.back() == L'\\')
        folder.pop_back();
    return folder;
}

bool EndsWith(const std::wstring& text, const std::wstring& end)
{
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

std::wstring FromUtf8(const std::string& bytes)
{
    int n = MultiByteToWideChar(CP_UTF8, 0, bytes.data(), static_cast<int>(bytes.size()), nullptr, 0);
    std::wstring text(n, L'\0');
    MultiByteToWideChar(CP_UTF8, 0, bytes.data(), static_cast<int>(bytes.size()), text.data(), n);
    return text;
}

std::vector<std::wstring> LogsOf(const wchar_t* traceWord, DWORD processId)
{
    std::vector<std::wstring> found;
    const std::wstring end = L"-" + std::to_wstring(processId) + L".log";
    for (const std::wstring& name : RunLogNames(traceWord))
        if (EndsWith(name, end))
            found.push_back(name);
    return found;
}

}  // namespace

std::vector<std::wstring> RunLogNames(const wchar_t* traceWord)
{
    std::vector<std::wstring> names;
    const std::wstring start = std::wstring(traceWord) + L"-";
    for (const std::wstring& name : ListDirectory(TempFolder()))
        if (name.compare(0, start.size(), start) == 0 && EndsWith(name, L".log"))
            names.push_back(name);
    return names;
}

RunLogFile ReadRunLog(const wchar_t* traceWord, DWORD processId)
{
    RunLogFile log;
    const std::vector<std::wstring> names = LogsOf(traceWord, processId);
    if (names.empty())
        return log;
    EXPECT_EQ(names.size(), 1u) << "one log a run";
    log.path = TempFolder() + L"\\" + names[0];
    ReadFileBytes(log.path, log.bytes);
    const std::string mark = "\xEF\xBB\xBF";
    log.wellFormed = log.bytes.compare(0, mark.size(), mark) == 0;
    size_t start = mark.size();
    while (start < log.bytes.size()) {
        size_t end = log.bytes.find("\r\n", start);
        if (end == std::string::npos || log.bytes.find('\n', start) < end) {
            log.wellFormed = false;  // a line without its CR LF, or a bare line feed
            end = log.bytes.find('\n', start);
            if (end == std::string::npos)
                end = log.bytes.size();
            log.lines.push_back(FromUtf8(log.bytes.substr(start, end - start)));
            start = end + 1;
            continue;
        }
        log.lines.push_back(FromUtf8(log.bytes.substr(start, end - start)));
        start = end + 2;
    }
    return log;
}

std::wstring LastOutcome(const RunLogFile& log, const wchar_t* traceWord)
{
    if (log.lines.empty())
        return L"(no outcome line) no log or an empty one";
    const std::wstring& last = log.lines.back();
    const std::wstring word = std::wstring(traceWord) + L" ";
    const size_t stampEnd = last.find(L' ', word.size());
    const std::wstring outcome = L"outcome ";
    if (last.compare(0, word.size(), word) != 0 || stampEnd == std::wstring::npos ||
        last.compare(stampEnd + 1, outcome.size(), outcome) != 0)
        return L"(no outcome line) " + last;
    return last.substr(stampEnd + 1 + outcome.size());
}

StartedProgram::StartedProgram(const std::wstring& commandLine)
{
    const StartedProcess started = StartProcess(std::wstring(), commandLine);
    process_ = started.process;
    processId_ = started.id;
}

StartedProgram::~StartedProgram()
{
    if (process_) {
        Wait(120000);
        CloseHandle(process_);
    }
}

long StartedProgram::Wait(DWORD timeoutMs)
{
    if (!process_)
        return -1;
    if (WaitForSingleObject(process_, timeoutMs) != WAIT_OBJECT_0) {
        TerminateProcess(process_, 1);
        WaitForSingleObject(process_, INFINITE);
        return -2;
    }
    DWORD code = 0;
    GetExitCodeProcess(process_, &code);
    return static_cast<long>(code);
}

bool AwaitRunLogLine(const wchar_t* traceWord, DWORD processId, const std::wstring& ending, DWORD timeoutMs)
{
    return WaitUntil(
        [&] {
            if (LogsOf(traceWord, processId).empty())
                return false;
            for (const std::wstring& line : ReadRunLog(traceWord, processId).lines)
                if (EndsWith(line, ending))
                    return true;
            return false;
        },
        timeoutMs);
}

}  // namespace testing_support
