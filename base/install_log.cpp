/*
 * Holds the log stream in a move-only owner that closes it on destruction; a null stream, from a
 * failed open or a move, turns writing and closing into no-ops.
 */
#include "base/install_log.h"

#include <share.h>

#include "base/cp936.h"

InstallLog InstallLog::Append()
{
    return InstallLog(_fsopen(kInstallLogPath, "a", _SH_DENYNO));
}

InstallLog InstallLog::Restart()
{
    return InstallLog(_fsopen(kInstallLogPath, "w", _SH_DENYNO));
}

InstallLog::InstallLog(InstallLog&& other) noexcept : file_(other.file_)
{
    other.file_ = nullptr;
}

InstallLog::~InstallLog()
{
    if (file_)
        std::fclose(file_);
}

void InstallLog::Write(const std::string& text)
{
    if (!file_)
        return;
    std::fwrite(text.data(), 1, text.size(), file_);
    std::fflush(file_);
}

void LogDirectoryFailure(const wchar_t* path, DWORD error)
{
    // The temporary log closes at the end of this statement, so no stream stays open between
    // failures.
    InstallLog::Append().Write(WideToCp936(path) + "   " + std::to_string(error) + "\n");
}
