#pragma once
// install.log: the one diagnostic log, at a fixed place. Text in code page 936,
// written through a text-mode stream, so every "\n" is stored as CR LF. Each
// writer opens it around its own lines and closes it at once; other readers
// and writers are allowed meanwhile. A log that cannot be opened drops its
// lines silently: logging never stops the install.
#include <windows.h>

#include <cstdio>
#include <string>

constexpr char kInstallLogPath[] = "C:\\Windows\\install.log";

class InstallLog {
public:
    // Opens the log for appending (created when missing).
    static InstallLog Append();
    // Opens the log for writing from the beginning: an existing log is cut to 0.
    static InstallLog Restart();

    InstallLog(InstallLog&& other) noexcept;
    InstallLog& operator=(InstallLog&&) = delete;
    InstallLog(const InstallLog&) = delete;
    ~InstallLog();

    bool IsOpen() const { return file_ != nullptr; }
    // Writes the text as it stands (code page 936 bytes) and flushes.
    void Write(const std::string& text);

private:
    explicit InstallLog(std::FILE* file) : file_(file) {}
    std::FILE* file_;
};

// "<directory>   <error>\n": a directory that could not be created.
void LogDirectoryFailure(const wchar_t* path, DWORD error);
