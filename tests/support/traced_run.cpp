#include "support/traced_run.h"

#include <cstdio>
#include <map>

#include "support/process_start.h"

namespace testing_support {

namespace {

// The event carries only an address in the other process, so the text has to be copied across. A
// failed read gives an empty text, and the result is cut at its first zero because the reported
// length can include the terminator.
std::wstring ReadDebugString(HANDLE process, const OUTPUT_DEBUG_STRING_INFO& info)
{
    size_t units = info.nDebugStringLength;
    std::wstring text;
    SIZE_T read = 0;
    if (info.fUnicode) {
        std::wstring buffer(units, L'\0');
        if (ReadProcessMemory(process, info.lpDebugStringData, &buffer[0], units * sizeof(wchar_t), &read))
            text = buffer.substr(0, read / sizeof(wchar_t));
    } else {
        std::string buffer(units, '\0');
        if (ReadProcessMemory(process, info.lpDebugStringData, &buffer[0], units, &read)) {
            buffer.resize(read);
            // The first call only measures, the second converts. An empty buffer measures as 0 and
            // leaves the text empty.
            int n = MultiByteToWideChar(CP_ACP, 0, buffer.data(), static_cast<int>(buffer.size()), nullptr, 0);
            text.assign(n, L'\0');
            MultiByteToWideChar(CP_ACP, 0, buffer.data(), static_cast<int>(buffer.size()), &text[0], n);
        }
    }
    return text.substr(0, text.find(L'\0'));
}

// Splits one debugger message and drops blank lines: "a\r\n\r\nb" adds "a" and "b". Nothing is
// carried over between calls, so a line sent in two messages becomes two entries.
void AddLines(std::vector<std::wstring>& lines, const std::wstring& text)
{
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find(L'\n', start);
        std::wstring line = text.substr(start, end == std::wstring::npos ? std::wstring::npos : end - start);
        if (!line.empty() && line.back() == L'\r')
            line.pop_back();
        if (!line.empty())
            lines.push_back(line);
        if (end == std::wstring::npos)
            break;
        start = end + 1;
    }
}

// The step of a trace line of the program: what follows its word and time stamp.
bool StepOf(const std::wstring& line, const std::wstring& program, std::wstring& step)
{
    if (line.compare(0, program.size() + 1, program + L" ") != 0)
        return false;
    size_t stampEnd = line.find(L' ', program.size() + 1);
    if (stampEnd == std::wstring::npos)
        return false;
    step = line.substr(stampEnd + 1);
    return true;
}

struct Cut {
    const std::wstring* program = nullptr;  // none: the run is never cut
    const std::wstring* stepStart = nullptr;
    const std::function<void()>* act = nullptr;  // done at the line instead of the cut

    bool At(const std::vector<std::wstring>& lines, size_t from) const
    {
        std::wstring step;
        for (size_t i = from; program && i < lines.size(); ++i)
            if (StepOf(lines[i], *program, step) && step.compare(0, stepStart->size(), *stepStart) == 0)
                return true;
        return false;
    }
};

TracedRun Run(const std::wstring& commandLine, DWORD timeoutMs, const Cut& cut)
{
    TracedRun run;
    const StartedProcess started = StartProcess(std::wstring(), commandLine, DEBUG_PROCESS);
    run.startError = started.error;
    if (!started.process)
        return run;
    run.processId = started.id;
    CloseHandle(started.process);

    std::map<DWORD, HANDLE> processes;  // handles owned by the debug events
    DWORD deadline = GetTickCount() + timeoutMs;
    bool anyStarted = false;
    while (!anyStarted || !processes.empty()) {
        DWORD now = GetTickCount();
        DEBUG_EVENT event = {};
        if (static_cast<LONG>(deadline - now) <= 0 || !WaitForDebugEvent(&event, deadline - now))
            break;
        DWORD status = DBG_CONTINUE;
        switch (event.dwDebugEventCode) {
        case CREATE_PROCESS_DEBUG_EVENT:
            anyStarted = true;
            processes[event.dwProcessId] = event.u.CreateProcessInfo.hProcess;
            if (event.u.CreateProcessInfo.hFile)
                CloseHandle(event.u.CreateProcessInfo.hFile);
            break;
        case EXIT_PROCESS_DEBUG_EVENT:
            processes.erase(event.dwProcessId);
            if (event.dwProcessId == started.id)
                run.exitCode = static_cast<long>(event.u.ExitProcess.dwExitCode);
            break;
        case LOAD_DLL_DEBUG_EVENT:
            if (event.u.LoadDll.hFile)
                CloseHandle(event.u.LoadDll.hFile);
            break;
        case OUTPUT_DEBUG_STRING_EVENT: {
            auto process = processes.find(event.dwProcessId);
            const size_t before = run.lines.size();
            if (process != processes.end())
                AddLines(run.lines, ReadDebugString(process->second, event.u.DebugString));
            if (!run.cut && cut.At(run.lines, before)) {
                // Still stopped in its trace call: nothing after the line is done.
                run.cut = true;
                if (cut.act)
                    (*cut.act)();
                else
                    for (const auto& each : processes)
                        TerminateProcess(each.second, 1);
            }
            break;
        }
        case EXCEPTION_DEBUG_EVENT:
            if (event.u.Exception.ExceptionRecord.ExceptionCode != EXCEPTION_BREAKPOINT)
                status = DBG_EXCEPTION_NOT_HANDLED;
            break;
        default:
            break;
        }
        ContinueDebugEvent(event.dwProcessId, event.dwThreadId, status);
    }
    run.allEnded = anyStarted && processes.empty();
    if (!run.allEnded) {
        fwprintf(stderr, L"RunTraced: %zu programs of %ls still running after %lu ms; ended them\n", processes.size(),
                 commandLine.c_str(), timeoutMs);
        // Where they were: the last steps they traced.
        constexpr size_t kLastLines = 8;
        for (size_t i = run.lines.size() > kLastLines ? run.lines.size() - kLastLines : 0; i < run.lines.size(); ++i)
            fwprintf(stderr, L"RunTraced:   %ls\n", run.lines[i].c_str());
        for (const auto& process : processes)
            TerminateProcess(process.second, 1);
        DebugActiveProcessStop(started.id);
        run.exitCode = -2;
    }
    return run;
}

}  // namespace

TracedRun RunTraced(const std::wstring& commandLine, DWORD timeoutMs)
{
    return Run(commandLine, timeoutMs, Cut{});
}

TracedRun RunTracedCutAt(const std::wstring& commandLine, const std::wstring& program, const std::wstring& stepStart,
                         DWORD timeoutMs)
{
    return Run(commandLine, timeoutMs, Cut{&program, &stepStart});
}

TracedRun RunTracedActingAt(const std::wstring& commandLine, const std::wstring& program,
                            const std::wstring& stepStart, const std::function<void()>& act, DWORD timeoutMs)
{
    return Run(commandLine, timeoutMs, Cut{&program, &stepStart, &act});
}

std::vector<std::wstring> TracedItems(const TracedRun& run, const std::wstring& program, const std::wstring& step)
{
    std::vector<std::wstring> items;
    for (const std::wstring& line : run.lines) {
        std::wstring rest;
        if (!StepOf(line, program, rest))
            continue;
        if (rest.compare(0, step.size() + 1, step + L" ") == 0)
            items.push_back(rest.substr(step.size() + 1));
        else if (rest == step)
            items.push_back(L"");
    }
    return items;
}

}  // namespace testing_support
