#pragma once
// Each run's own log, read back as an admin reads it: the file
// "<trace word>-<time>-<process id>.log" in the account's temporary folder,
// and the outcome its last line names.
#include <windows.h>

#include <string>
#include <vector>

namespace testing_support {

struct RunLogFile {
    std::wstring path;                // empty when there is no log of that process
    std::string bytes;                // as on disk
    std::vector<std::wstring> lines;  // decoded from UTF-8, each without its CR LF
    bool wellFormed = false;          // a byte order mark, then only lines that end in CR LF
};

// The one log of the program's process in the temporary folder; a failure
// is added when there are several.
RunLogFile ReadRunLog(const wchar_t* traceWord, DWORD processId);
// Every file of that program's logs in the temporary folder, by name.
std::vector<std::wstring> RunLogNames(const wchar_t* traceWord);

// The last line's words after "<trace word> <seconds> outcome "; for a log
// whose last line is no outcome line, "(no outcome line) " and that line.
std::wstring LastOutcome(const RunLogFile& log, const wchar_t* traceWord);

// A program started and not waited for, so that a test can act while it runs.
class StartedProgram {
public:
    explicit StartedProgram(const std::wstring& commandLine);
    ~StartedProgram();
    StartedProgram(const StartedProgram&) = delete;
    StartedProgram& operator=(const StartedProgram&) = delete;

    bool Started() const { return process_ != nullptr; }
    DWORD ProcessId() const { return processId_; }
    // Its exit code; negative when it did not end in time (it is ended then).
    long Wait(DWORD timeoutMs);

private:
    HANDLE process_ = nullptr;
    DWORD processId_ = 0;
};

// Waits until the process's run log holds a line that ends with the text (a
// step word, say), true when it came.
bool AwaitRunLogLine(const wchar_t* traceWord, DWORD processId, const std::wstring& ending, DWORD timeoutMs);

}  // namespace testing_support
