#include "support/standin_records.h"

#include <windows.h>

#include <sstream>

#include "support/files.h"
#include "support/wait.h"

namespace testing_support {

namespace {

std::wstring FromUtf8(const std::string& text)
{
    // The first call only measures. With an explicit length no terminator is counted.
    int n = MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring out(n, L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), n);
    return out;
}

}  // namespace

std::vector<StandInRecord> ReadStandInLog(const std::wstring& logPath)
{
    std::vector<StandInRecord> records;
    std::wistringstream lines(FromUtf8(ReadFileOrEmpty(logPath)));
    std::wstring line;
    while (std::getline(lines, line)) {
        if (!line.empty() && line.back() == L'\r')
            line.pop_back();
        std::wistringstream fields(line);
        StandInRecord r;
        std::getline(fields, r.program, L'\t');
        std::getline(fields, r.event, L'\t');
        std::getline(fields, r.directory, L'\t');
        // Takes the rest of the line, so tabs within a command line survive.
        std::getline(fields, r.commandLine);
        if (!r.program.empty())
            records.push_back(r);
    }
    return records;
}

StandInLog::StandInLog(const std::wstring& path) : path_(path)
{
    // Removes an earlier run's log, so that its records are not counted.
    DeleteFileW(path.c_str());
    SetEnvironmentVariableW(L"ZK_STANDIN_LOG", path.c_str());
}

StandInLog::~StandInLog()
{
    SetEnvironmentVariableW(L"ZK_STANDIN_LOG", nullptr);
}

std::vector<StandInRecord> StandInLog::RecordsOf(const std::wstring& program) const
{
    std::vector<StandInRecord> matching;
    for (const StandInRecord& r : Records())
        if (_wcsicmp(r.program.c_str(), program.c_str()) == 0)
            matching.push_back(r);
    return matching;
}

std::vector<StandInRecord> StandInLog::AwaitRecordsOf(const std::wstring& program, size_t count, unsigned timeoutMs) const
{
    std::vector<StandInRecord> records;
    WaitUntil([&] { return (records = RecordsOf(program)).size() >= count; }, timeoutMs);
    return records;
}

}  // namespace testing_support
