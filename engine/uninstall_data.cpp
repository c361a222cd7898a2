#include "engine/uninstall_data.h"

#include <windows.h>

#include <cstring>

#include "base/cp936.h"
#include "base/install_log.h"
#include "base/link_check.h"
#include "base/scoped_handle.h"

namespace {

// The install's fixed pause once the uninstall data is written, kept because
// the installer has always made it; nothing in this install waits for it.
constexpr DWORD kPauseAfterUninstallData = 200;

std::string Field(const char* text, size_t bytes)
{
    std::string field(bytes, '\0');
    // The build keeps both names within their fields (terminator included);
    // the bound only guards the layout.
    std::memcpy(field.data(), text, strnlen(text, bytes - 1));
    return field;
}

// Opens uninstall.dat afresh and writes the record; false when it cannot be
// opened, complete when every byte of the record went.
bool WriteRecordFile(const std::wstring& path, const std::string& record, InstallLog& log, bool& complete)
{
    ScopedHandle file(CreateReplacingFile(path.c_str(), FILE_SHARE_READ | FILE_SHARE_WRITE));
    DWORD openError = GetLastError();
    log.Write(WideToCp936(path) + "\n");
    if (!file.valid()) {
        // Without uninstall data the install goes on; the uninstaller and the
        // next installer run then find none of this install.
        log.Write("open failed\n");
        log.Write("error code   " + std::to_string(openError) + "\n");
        return false;
    }
    log.Write("create file succeed\n");

    DWORD written = 0;
    // A failed write (a full disk) leaves install.log as it always was; the
    // install goes on, and the run ends incomplete.
    complete = WriteFile(file.get(), record.data(), static_cast<DWORD>(record.size()), &written, nullptr) &&
               written == record.size();
    return true;
}

}  // namespace

std::string UninstallRecord(const char* shortcutName, const char* displayName, const Slot* lines, int lineCount)
{
    std::string record = Field((std::string(shortcutName) + ".lnk").c_str(), kShortcutFieldBytes);
    record += Field(displayName, kDisplayNameFieldBytes);
    // A text of 128 bytes or more reaches the file cut, without its terminator.
    for (int k = 0; k < lineCount; ++k)
        record.append(lines[k], kUninstallLineFieldBytes);
    return record;
}

bool WriteUninstallData(const InstallManifest& m, const std::wstring& nativeInstallDir)
{
    InstallLog log = InstallLog::Restart();
    std::wstring path = nativeInstallDir + L"\\uninstall.dat";
    if (GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES) {
        log.Write("path file exit\n");
        DeleteFileW(path.c_str());  // a failure is left to the open below: it replaces the file or fails
    }
    std::string record = UninstallRecord(m.ShortcutName, m.DisplayName, m.UninstallLines, m.UninstallLineCount);
    bool complete = false;
    if (!WriteRecordFile(path, record, log, complete))
        return false;
    Sleep(kPauseAfterUninstallData);
    return complete;
}
