#include "base/run_log.h"

#include <cwchar>

#include "base/folder_identity.h"
#include "base/path_form.h"
#include "base/same_name.h"
#include "base/scoped_handle.h"
#include "base/scoped_lock.h"

namespace {

constexpr char kByteOrderMark[] = "\xEF\xBB\xBF";

SRWLOCK g_logLock = SRWLOCK_INIT;
HANDLE g_log = nullptr;  // open for the whole run: the process's end closes it
std::wstring g_logPath;
std::wstring g_whyNone;

std::wstring WithoutTrailingSeparator(std::wstring path)
{
    while (path.size() > 3 && IsPathSeparator(path.back()))
        path.pop_back();
    return path;
}

constexpr unsigned kNameAttempts = 9;

// What CREATE_NEW says of a name something already has: a file or link
// (exists), a folder (access denied on Windows).
bool IsNameTaken(DWORD error)
{
    return error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS || error == ERROR_ACCESS_DENIED;
}

std::wstring LongNameOf(const std::wstring& path)
{
    wchar_t name[MAX_PATH * 2];
    DWORD n = GetLongPathNameW(path.c_str(), name, MAX_PATH * 2);
    return n == 0 || n >= MAX_PATH * 2 ? std::wstring() : std::wstring(name, n);
}

bool Write(HANDLE file, const std::string& bytes)
{
    DWORD written = 0;
    return WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
           written == bytes.size();
}

// The log made new in the account's temporary folder; INVALID_HANDLE_VALUE
// and g_whyNone set when it may not or cannot be.
HANDLE CreateLog(const wchar_t* traceWord, std::wstring& path)
{
    wchar_t temp[MAX_PATH + 1];
    DWORD n = GetTempPathW(MAX_PATH + 1, temp);
    if (n == 0 || n > MAX_PATH) {
        g_whyNone = L"no temporary folder";
        return INVALID_HANDLE_VALUE;
    }
    const std::wstring folder = WithoutTrailingSeparator(std::wstring(temp, n));
    // Held without delete sharing while the file is made: the folder cannot
    // be moved away and a link put in its place meanwhile.
    ScopedHandle held(CreateFileW(folder.c_str(), FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                  OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
    BY_HANDLE_FILE_INFORMATION info;
    if (!held.valid() || !GetFileInformationByHandle(held.get(), &info) ||
        !(info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) || (info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) ||
        !LeadsWhereNamed(LongNameOf(folder), FinalPathOfHandle(held.get()))) {
        g_whyNone = L"the temporary folder " + folder + L" is a link, leads elsewhere or cannot be opened";
        return INVALID_HANDLE_VALUE;
    }
    SYSTEMTIME now;
    GetLocalTime(&now);
    const std::wstring where = FinalPathOfHandle(held.get()) + L"\\";
    // CREATE_NEW fails on any name that exists, a link to elsewhere included.
    // A name taken (by a run of the same process id an earlier boot left, or
    // planted by a user of a shared temporary folder, C:\Windows\Temp) is
    // left as it is and the next attempt's name tried: the run keeps its log.
    DWORD error = ERROR_FILE_EXISTS;
    for (unsigned attempt = 1; attempt <= kNameAttempts && IsNameTaken(error); ++attempt) {
        path = where + RunLogName(traceWord, now, GetCurrentProcessId(), attempt);
        HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_NEW,
                                  FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
        if (file != INVALID_HANDLE_VALUE)
            return file;
        error = GetLastError();
    }
    g_whyNone = path + L" not made, error " + std::to_wstring(error);
    return INVALID_HANDLE_VALUE;
}

}  // namespace

std::wstring RunLogName(const wchar_t* traceWord, const SYSTEMTIME& t, DWORD processId, unsigned attempt)
{
    wchar_t stamp[32];
    std::swprintf(stamp, 32, L"%04u%02u%02u-%02u%02u%02u", t.wYear, t.wMonth, t.wDay, t.wHour, t.wMinute, t.wSecond);
    const std::wstring again = attempt > 1 ? L"." + std::to_wstring(attempt) : std::wstring();
    return std::wstring(traceWord) + L"-" + stamp + again + L"-" + std::to_wstring(processId) + L".log";
}

std::string RunLogBytes(const std::wstring& line)
{
    std::string bytes;
    size_t start = 0;
    while (start <= line.size()) {
        size_t end = line.find(L'\n', start);
        const std::wstring part = line.substr(start, end == std::wstring::npos ? std::wstring::npos : end - start);
        if (!part.empty()) {
            int n = WideCharToMultiByte(CP_UTF8, 0, part.data(), static_cast<int>(part.size()), nullptr, 0, nullptr,
                                        nullptr);
            std::string converted(n, '\0');
            WideCharToMultiByte(CP_UTF8, 0, part.data(), static_cast<int>(part.size()), &converted[0], n, nullptr,
                                nullptr);
            bytes += converted;
        }
        if (end == std::wstring::npos) {
            if (!part.empty())
                bytes += "\r\n";
            break;
        }
        bytes += "\r\n";
        start = end + 1;
    }
    return bytes;
}

bool LeadsWhereNamed(const std::wstring& longName, const std::wstring& finalPath)
{
    return !longName.empty() && !finalPath.empty() && SameName(WithoutTrailingSeparator(longName), finalPath);
}

std::wstring StartRunLog(const wchar_t* traceWord)
{
    ScopedLock hold(g_logLock);
    if (g_log || !g_whyNone.empty())
        return g_whyNone;
    std::wstring path;
    HANDLE file = CreateLog(traceWord, path);
    if (file == INVALID_HANDLE_VALUE)
        return g_whyNone;
    if (!Write(file, kByteOrderMark)) {
        g_whyNone = path + L" cannot be written, error " + std::to_wstring(GetLastError());
        CloseHandle(file);
        return g_whyNone;
    }
    g_log = file;
    g_logPath = path;
    return {};
}

std::wstring RunLogPath()
{
    ScopedLock hold(g_logLock);
    return g_logPath;
}

void DebugOutputLine(const std::wstring& line)
{
    // Both under one hold: lines of two threads reach the debugger and the
    // log in the same order.
    ScopedLock hold(g_logLock);
    OutputDebugStringW(line.c_str());
    if (g_log)
        Write(g_log, RunLogBytes(line));  // a full disk loses the line here; the debugger output still has it
}
