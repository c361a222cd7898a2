/*
 * Appends one line about the calling program to a log that several programs can share. Each call
 * builds the whole line, opens the file, writes and closes it again, so nothing is kept between
 * calls. When the log cannot be opened the event is dropped and the caller is not told.
 */
#include "standin_log.h"

#include <windows.h>

#include <string>

namespace {

std::wstring LogPath()
{
    wchar_t path[MAX_PATH];
    // The result is 0 for an unset variable and the needed size for one too long; both fall
    // through to the temporary folder.
    DWORD n = GetEnvironmentVariableW(L"ZK_STANDIN_LOG", path, MAX_PATH);
    if (n > 0 && n < MAX_PATH)
        return path;
    // The path returned ends in a backslash, so the file name is joined without one.
    n = GetTempPathW(MAX_PATH, path);
    return std::wstring(path, n < MAX_PATH ? n : 0) + L"zelkor-standins.log";
}

std::wstring OwnFileName()
{
    wchar_t path[MAX_PATH];
    DWORD n = GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring full(path, n < MAX_PATH ? n : 0);
    // Without a separator the search gives npos, and npos + 1 wraps to 0, which keeps the whole
    // text.
    return full.substr(full.find_last_of(L"\\/") + 1);
}

std::string Utf8(const std::wstring& text)
{
    // Measures first. As the length is passed explicitly, n counts no terminating zero and none
    // ends up in the line.
    int n = WideCharToMultiByte(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
    std::string out(n, '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()), out.data(), n, nullptr, nullptr);
    return out;
}

}  // namespace

void RecordStandInEvent(const wchar_t* event)
{
    wchar_t cwd[MAX_PATH] = L"";
    GetCurrentDirectoryW(MAX_PATH, cwd);
    std::string line = Utf8(OwnFileName() + L"\t" + event + L"\t" + cwd + L"\t" + GetCommandLineW()) + "\r\n";

    // One appending write per line keeps lines of concurrent programs whole.
    HANDLE log = CreateFileW(LogPath().c_str(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                             nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (log == INVALID_HANDLE_VALUE)
        return;
    DWORD written = 0;
    WriteFile(log, line.data(), static_cast<DWORD>(line.size()), &written, nullptr);
    CloseHandle(log);
}
