#include "install/install_worker.h"

#include <string>

#include "base/cp936.h"
#include "base/registry_key.h"
#include "base/run_command.h"
#include "base/step_trace.h"
#include "engine/delete_tree.h"
#include "engine/directories.h"
#include "engine/install_dir.h"
#include "engine/payload.h"
#include "engine/uninstall_data.h"
#include "engine/worker_paths.h"
#include "manifest/install_manifest.h"
#include "system/previous_install.h"
#include "system/registry.h"
#include "system/shortcuts.h"
#include "system/sub_sales_id.h"

std::atomic<bool> InstallDone{false};

namespace {

constexpr DWORD kPauseAfterDeletions = 1000;
constexpr wchar_t kVendorKey[] = L"SOFTWARE\\dorvi";

void DeleteStaleFiles(const InstallManifest& m)
{
    for (int i = 0; i < m.StaleFileCount; ++i) {
        const char* entry = m.StaleFiles[i];
        std::string path;
        if (!entry[0] || !JoinInstallPath(m.InstallDir, entry, path))
            continue;  // too long for a slot: skipped rather than cut into another path
        std::wstring wide = Cp936ToWide(path);
        if (entry[std::char_traits<char>::length(entry) - 1] == '/') {
            if (GetFileAttributesW(wide.c_str()) != INVALID_FILE_ATTRIBUTES)
                DeleteTree(wide.c_str());
        } else {
            DeleteFileW(wide.c_str());  // missing, in use or denied: the file stays
        }
    }
}

void ExtractPayload(const InstallManifest& m)
{
    for (int i = 0; i < m.PayloadCount; ++i) {
        std::string path;
        if (!JoinInstallPath(m.InstallDir, m.PayloadNames[i], path))
            continue;
        std::wstring wide = Cp936ToWide(path);
        CreateParentDirectories(wide.c_str());  // a failure is logged there; the write then fails too
        PayloadWriter(static_cast<WORD>(kPayloadFirstId + i), kPayloadResourceType, wide.c_str());
    }
}

bool VendorKeyExists()
{
    RegistryKey key;
    return key.Open(HKEY_LOCAL_MACHINE, kVendorKey, KEY_READ) == ERROR_SUCCESS;
}

void RunInstallCommands(const InstallManifest& m)
{
    InstallCommandList commands = InstallCommandsFor(m, VendorKeyExists());
    for (int i = 0; i < commands.count; ++i) {
        std::wstring commandLine;
        if (QuoteInstallCommand(m.InstallDir, commands.entries[i], commandLine))
            RunCommandWide(commandLine.data());
    }
}

}  // namespace

InstallCommandList InstallCommandsFor(const InstallManifest& m, bool vendorKeyExists)
{
    if (vendorKeyExists)
        return {m.RepeatInstallCommands, m.RepeatInstallCommandCount};
    return {m.FirstInstallCommands, m.FirstInstallCommandCount};
}

void RunInstall(InstallManifest& m, bool allowShortcuts)
{
    TraceStep(L"normalise");
    std::wstring nativeInstallDir = NormaliseInstallDir(m.InstallDir);
    TraceStep(L"old-uninstall-entry");
    OldUninstallEntryRemoval(nativeInstallDir);  // reads uninstall.dat before the next step deletes it
    TraceStep(L"stale-files");
    DeleteStaleFiles(m);
    TraceStep(L"pause");
    Sleep(kPauseAfterDeletions);
    TraceStep(L"payload");
    ExtractPayload(m);
    TraceStep(L"install-commands");
    RunInstallCommands(m);  // tests the vendor key before the registry step creates it
    TraceStep(L"restore-backslashes");
    RestoreBackslashes(m.InstallDir);
    TraceStep(L"uninstall-data");
    WriteUninstallData(m, nativeInstallDir);
    TraceStep(L"program-group");
    ProgramGroupShortcuts(m);
    TraceStep(L"registry");
    RegisterUninstallEntry(m);
    TraceStep(L"sub-sales-id");
    SubSalesIdWriter(nativeInstallDir);
    ShortcutStep(m, allowShortcuts);
    TraceStep(L"done");
}

void ShortcutStep(const InstallManifest& m, bool allowShortcuts)
{
    if (!m.CreateShortcuts || !allowShortcuts)
        return;
    TraceStep(L"shortcuts");
    OldDesktopShortcutRemoval(m);
    DesktopAndTaskbarShortcuts(m);
    IconAnimationSetup(m);
}

DWORD WINAPI InstallWorker(LPVOID allowShortcuts)
{
    RunInstall(g_manifest, allowShortcuts != nullptr);
    InstallDone.store(true, std::memory_order_release);
    return 0;
}

void StartInstallWorker(int allowShortcuts)
{
    LPVOID parameter = reinterpret_cast<LPVOID>(static_cast<INT_PTR>(allowShortcuts));
    HANDLE thread = CreateThread(nullptr, 0, InstallWorker, parameter, 0, nullptr);
    if (thread) {
        CloseHandle(thread);
        return;
    }
    // Without a thread of its own the install still has to happen, and
    // InstallDone has to be set, or the waiting thread would wait for ever.
    InstallWorker(parameter);
}

void WaitForInstallDone()
{
    while (!InstallDone.load(std::memory_order_acquire))
        Sleep(1000);
}
