/*
 * Runs programs, the installer above all, under a time limit. RunProcess waits on the process
 * handle, while RunInstallerTraced acts as debugger and collects the installer's texts through
 * DebugText; both give -1 when the start fails and -2 when the time runs out, after ending the
 * process. A ScopedEnvironment has to exist before the start, because a program gets its copy of
 * the environment then.
 */
#include "support/installer_run.h"

#include <tlhelp32.h>

#include <vector>

#include "base/scoped_handle.h"
#include "support/process_start.h"

namespace testing_support {

std::wstring InstallerPath()
{
    wchar_t path[MAX_PATH];
    DWORD n = GetEnvironmentVariableW(L"ZK_INSTALLER", path, MAX_PATH);
    // The call gives 0 for a missing variable and the needed size for one that does not fit; both
    // become an empty path.
    return n > 0 && n < MAX_PATH ? std::wstring(path) : std::wstring();
}

namespace {

// One OutputDebugString text of the debuggee. The length the event gives is
// read as characters: more than enough bytes for an ANSI text, and the right
// count for a wide one; the text ends at its terminating zero.
std::wstring DebugText(HANDLE process, const OUTPUT_DEBUG_STRING_INFO& info)
{
    const size_t unit = info.fUnicode ? sizeof(wchar_t) : 1;
    // A length of 10 asks for 20 bytes of a wide text and 10 of an ANSI one.
    std::string bytes(info.nDebugStringLength * unit, '\0');
    SIZE_T read = 0;
    if (!ReadProcessMemory(process, info.lpDebugStringData, bytes.data(), bytes.size(), &read))
        return std::wstring();
    bytes.resize(read);
    if (info.fUnicode) {
        std::wstring text(reinterpret_cast<const wchar_t*>(bytes.data()), bytes.size() / sizeof(wchar_t));
        return text.substr(0, text.find(L'\0'));
    }
    bytes = bytes.substr(0, bytes.find('\0'));
    // The first call measures and the second converts. The byte count is passed explicitly, so n
    // includes no terminating zero.
    int n = MultiByteToWideChar(CP_ACP, 0, bytes.data(), static_cast<int>(bytes.size()), nullptr, 0);
    std::wstring text(n, L'\0');
    MultiByteToWideChar(CP_ACP, 0, bytes.data(), static_cast<int>(bytes.size()), text.data(), n);
    return text;
}

}  // namespace

long RunProcess(const std::wstring& program, const std::wstring& commandLine, DWORD timeoutMs)
{
    HANDLE process = StartProcess(program, commandLine).process;
    if (!process)
        return -1;
    long result = -2;
    if (WaitForSingleObject(process, timeoutMs) == WAIT_OBJECT_0) {
        DWORD code = 0;
        GetExitCodeProcess(process, &code);
        result = static_cast<long>(code);
    } else {
        // Ends this process alone; programs it started keep running.
        TerminateProcess(process, 1);
    }
    CloseHandle(process);
    return result;
}

long RunInstaller(const std::wstring& arguments, DWORD timeoutMs)
{
    std::wstring installer = InstallerPath();
    // The quotes keep an installer path with spaces together as argument 0.
    return RunProcess(installer, L"\"" + installer + L"\" " + arguments, timeoutMs);
}

long RunInstallerTraced(const std::wstring& arguments, std::vector<std::wstring>& debugOutput, DWORD timeoutMs)
{
    std::wstring installer = InstallerPath();
    // With this flag the installer's child processes are not debugged, so the exit event below is
    // the installer's own.
    HANDLE process = StartProcess(installer, L"\"" + installer + L"\" " + arguments, DEBUG_ONLY_THIS_PROCESS).process;
    if (!process)
        return -1;
    long result = -2;
    const DWORD deadline = GetTickCount() + timeoutMs;
    for (bool running = true; running;) {
        DEBUG_EVENT event = {};
        DWORD now = GetTickCount();
        // The signed difference survives the wrap of the 32-bit tick count: deadline 0x10 and now
        // 0xFFFFFFF0 still leave 32 ms.
        if (static_cast<LONG>(deadline - now) <= 0 || !WaitForDebugEvent(&event, deadline - now)) {
            // Detaching first lets the process end without waiting for this loop to continue its
            // debug events.
            DebugActiveProcessStop(GetProcessId(process));
            TerminateProcess(process, 1);
            break;
        }
        DWORD continueStatus = DBG_CONTINUE;
        switch (event.dwDebugEventCode) {
        case CREATE_PROCESS_DEBUG_EVENT:
            // The debugger owns the file handle that comes with this event and with each DLL load;
            // left open, they would pile up.
            CloseHandle(event.u.CreateProcessInfo.hFile);
            break;
        case LOAD_DLL_DEBUG_EVENT:
            CloseHandle(event.u.LoadDll.hFile);
            break;
        case OUTPUT_DEBUG_STRING_EVENT:
            // The text is read while the debuggee is stopped; once continued, it may reuse that
            // memory.
            debugOutput.push_back(DebugText(process, event.u.DebugString));
            break;
        case EXCEPTION_DEBUG_EVENT:
            // The loader's breakpoint is the debugger's to take; everything
            // else goes to the installer's own handlers, as without a debugger.
            if (event.u.Exception.ExceptionRecord.ExceptionCode != EXCEPTION_BREAKPOINT)
                continueStatus = DBG_EXCEPTION_NOT_HANDLED;
            break;
        case EXIT_PROCESS_DEBUG_EVENT:
            result = static_cast<long>(event.u.ExitProcess.dwExitCode);
            // A flag and not a direct exit from the loop, so that this last event is continued
            // too.
            running = false;
            break;
        }
        ContinueDebugEvent(event.dwProcessId, event.dwThreadId, continueStatus);
    }
    CloseHandle(process);
    return result;
}

ScopedEnvironment::ScopedEnvironment(const wchar_t* name, const std::wstring& value) : name_(name)
{
    wchar_t old[32767];
    DWORD n = GetEnvironmentVariableW(name, old, 32767);
    had_ = n > 0 && n < 32767;
    if (had_)
        old_ = old;
    SetEnvironmentVariableW(name, value.c_str());
}

ScopedEnvironment::~ScopedEnvironment()
{
    // A null value deletes the variable, so one that was absent before does not stay behind.
    SetEnvironmentVariableW(name_.c_str(), had_ ? old_.c_str() : nullptr);
}

bool AwaitProgramsEnded(const wchar_t* fileName, DWORD timeoutMs)
{
    // One deadline covers all matching processes: of 10000 ms, if the first takes 4000, the second
    // has 6000 left.
    const ULONGLONG deadline = GetTickCount64() + timeoutMs;
    ScopedHandle snapshot(CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
    if (!snapshot.valid())
        return false;
    PROCESSENTRY32W entry = {};
    entry.dwSize = sizeof entry;
    for (BOOL more = Process32FirstW(snapshot.get(), &entry); more; more = Process32NextW(snapshot.get(), &entry)) {
        if (lstrcmpiW(entry.szExeFile, fileName) != 0)
            continue;
        ScopedHandle process(OpenProcess(SYNCHRONIZE, FALSE, entry.th32ProcessID));
        const ULONGLONG now = GetTickCount64();
        // Past the deadline the wait is 0, which still tells whether the process has ended; a
        // plain unsigned subtraction would wrap to a huge wait.
        const DWORD left = now < deadline ? static_cast<DWORD>(deadline - now) : 0;
        if (process.valid() && WaitForSingleObject(process.get(), left) != WAIT_OBJECT_0)
            return false;
    }
    return true;
}

}  // namespace testing_support
