#include "install/install_worker.h"

#include <algorithm>
#include <string>

#include "base/com.h"
#include "base/cp936.h"
#include "base/link_check.h"
#include "base/path_exists.h"
#include "base/registry_key.h"
#include "base/run_command.h"
#include "base/run_outcome.h"
#include "base/same_name.h"
#include "base/scoped_handle.h"
#include "base/step_trace.h"
#include "engine/delete_tree.h"
#include "engine/directories.h"
#include "engine/install_dir.h"
#include "engine/launch.h"
#include "engine/payload.h"
#include "engine/uninstall_data.h"
#include "engine/worker_paths.h"
#include "manifest/install_manifest.h"
#include "product/product_names.h"
#include "system/icon_animation.h"
#include "system/previous_install.h"
#include "system/registry.h"
#include "system/shortcuts.h"
#include "system/sub_sales_id.h"
#include "system/uninstall_entry.h"

std::atomic<bool> InstallDone{false};

namespace {

// Kept because the installer has always paused here; nothing in this install needs it.
constexpr DWORD kPauseAfterDeletions = 1000;
constexpr char kEncoderLibrary[] = ZK_ENCODER_LIBRARY;
constexpr char kClientFile[] = ZK_CLIENT_FILE;
// What every earlier release left in its folder. Without one of them the
// folder is somebody else's, and the stale-file step has nothing of ours to clean.
constexpr const wchar_t* kProductMarkers[] = {L"\\" ZK_CLIENT_FILE_W, L"\\uninstall.dat", L"\\unins000.dat"};
// The sub-sales ID an earlier install stored stays through the stale-file
// step: a later installer without an ID in its name writes none.
constexpr char kKeptThroughStaleStep[] = "config/subSalesID.txt";

InstallOutcome g_workerOutcome;

void TraceSkip(const char* what, const std::string& name)
{
    TraceStep((Cp936ToWide(what) + L" " + Cp936ToWide(name)).c_str());
}

bool HoldsThisProduct(const std::wstring& nativeInstallDir)
{
    return std::any_of(std::begin(kProductMarkers), std::end(kProductMarkers),
                       [&](const wchar_t* marker) { return PathExists(nativeInstallDir + marker); });
}

std::string ParentOf(const std::string& entry)
{
    size_t last = entry.find_last_of('/', entry.size() - 2);
    return last == std::string::npos ? std::string() : entry.substr(0, last);
}

// The name inside a stale directory entry that is kept through its deletion
// ("subSalesID.txt" for "config/"); empty when it keeps nothing.
std::string KeptInside(const std::string& directoryEntry)
{
    const std::string kept = kKeptThroughStaleStep;
    if (kept.size() <= directoryEntry.size() || !SameName(kept.substr(0, directoryEntry.size()), directoryEntry))
        return {};
    std::string rest = kept.substr(directoryEntry.size());
    return rest.find('/') == std::string::npos ? rest : std::string();
}

void DeleteStaleFiles(const InstallManifest& m, const std::wstring& nativeInstallDir)
{
    for (int i = 0; i < m.StaleFileCount; ++i) {
        std::string entry = m.StaleFiles[i] + (m.StaleFiles[i][0] == '/' ? 1 : 0);
        std::string path;
        if (entry.empty() || !JoinInstallPath(m.InstallDir, m.StaleFiles[i], path))
            continue;  // too long for a slot: skipped rather than cut into another path
        if (SameName(entry, kKeptThroughStaleStep))
            continue;
        // A directory entry that is a link itself is removed as a link by
        // DeleteTree; a file entry or a folder on the way must not be one.
        bool isDirectory = entry.back() == '/';
        if (LinkBelow(nativeInstallDir, Cp936ToWide(isDirectory ? ParentOf(entry) : entry))) {
            TraceSkip("stale-files: through a link, skipped", entry);
            continue;
        }
        std::wstring wide = Cp936ToWide(path);
        if (isDirectory) {
            if (PathExists(wide))
                DeleteTree(wide.c_str(), Cp936ToWide(KeptInside(entry)).c_str());
        } else {
            DeleteFileW(wide.c_str());  // missing, in use or denied: the file stays
        }
    }
}

// What is left of a pause after work done inside it.
DWORD PauseLeft(DWORD pause, ULONGLONG elapsed)
{
    return elapsed >= pause ? 0 : static_cast<DWORD>(pause - elapsed);
}

// The folders on the way to a payload file that this extraction has just
// made (folder: '/' separated, below base, the install directory as the
// maker was handed it): the link guard need not open each of them to see
// where it leads, a look that cost a large part of a fresh install's payload
// step under Wine.
void TrustFoldersMadeHere(const DirectoryMaker& directories, const std::wstring& base, const std::wstring& folder,
                          LinkGuard& links)
{
    for (size_t end = folder.find(L'/');; end = folder.find(L'/', end + 1)) {
        const std::wstring part = folder.substr(0, end);
        if (!part.empty() && directories.Made(base + part))
            links.TrustMade(part);
        if (end == std::wstring::npos)
            return;
    }
}

std::vector<std::string> ExtractPayload(const InstallManifest& m, const std::wstring& nativeInstallDir)
{
    std::vector<std::string> failed;
    DirectoryMaker directories;  // each directory is looked at once, not again for every file in it
    LinkGuard links(nativeInstallDir);
    const std::wstring base = Cp936ToWide(m.InstallDir);  // slash form: each payload path begins with it
    for (int i = 0; i < m.PayloadCount; ++i) {
        const char* name = m.PayloadNames[i];
        std::string path;
        if (!JoinInstallPath(m.InstallDir, name, path)) {
            failed.push_back(name);
            NoteUnfinished(L"payload " + Cp936ToWide(name));
            continue;
        }
        // The folders on the way here; the writer itself refuses a link in the file's own place.
        const std::wstring folder = Cp936ToWide(ParentOf(name));
        std::wstring wide = Cp936ToWide(path);
        if (links.LinkBelow(folder)) {
            TraceSkip("payload: a link in the way, skipped", name);
            failed.push_back(name);
            NoteUnfinished(L"payload " + wide);
            continue;
        }
        directories.CreateParents(wide.c_str());  // a failure is logged there; the write then fails too
        TrustFoldersMadeHere(directories, base, folder, links);
        // A row without content is never looked up: whatever an editor put at its id is not installed.
        const bool written = m.PayloadCarried[i]
                                 ? PayloadWriter(static_cast<WORD>(kPayloadFirstId + i), kPayloadResourceType, wide.c_str())
                                 : EmptyPayloadFile(wide.c_str());
        if (!written) {
            DWORD error = GetLastError();
            if (error == ERROR_CANT_ACCESS_FILE)
                TraceSkip("payload: a link in the way, skipped", name);
            else
                TraceFailure(L"payload", wide, error);  // the file keeps its old content, or stays missing
            failed.push_back(name);
            NoteUnfinished(L"payload " + wide);
        }
    }
    return failed;
}

bool VendorKeyExists()
{
    RegistryKey key;
    return key.Open(HKEY_LOCAL_MACHINE, kVendorRootKey, KEY_READ) == ERROR_SUCCESS;
}

void RunInstallCommands(const InstallManifest& m, const InstallOutcome& outcome)
{
    InstallCommandList commands = InstallCommandsFor(m, VendorKeyExists());
    for (int i = 0; i < commands.count; ++i) {
        std::string entry = commands.entries[i];
        std::string program = entry.substr(0, entry.find(' '));
        if (!outcome.MayUse(program)) {
            TraceSkip("install-commands: not written by this run, not started:", program);
            NoteUnfinished(L"command " + Cp936ToWide(program));
            continue;
        }
        std::wstring commandLine;
        if (!QuoteInstallCommand(m.InstallDir, commands.entries[i], commandLine)) {
            TraceSkip("install-commands: too long beside the directory, not started:", program);
            NoteUnfinished(L"command " + Cp936ToWide(program));
        } else if (!RunCommandWide(commandLine.data())) {
            TraceFailure(L"command", commandLine, GetLastError());
            NoteUnfinished(L"command " + Cp936ToWide(program));
        }
    }
}

}  // namespace

bool InstallOutcome::MayUse(const std::string& payloadName) const
{
    return wroteDirectory && std::none_of(failedWrites.begin(), failedWrites.end(),
                                          [&](const std::string& failed) { return SameName(failed, payloadName); });
}

InstallCommandList InstallCommandsFor(const InstallManifest& m, bool vendorKeyExists)
{
    if (vendorKeyExists)
        return {m.RepeatInstallCommands, m.RepeatInstallCommandCount};
    return {m.FirstInstallCommands, m.FirstInstallCommandCount};
}

InstallOutcome RunInstall(InstallManifest& m, bool allowShortcuts)
{
    InstallOutcome outcome;
    TraceStep(L"normalise");
    std::wstring nativeInstallDir = NormaliseInstallDir(m.InstallDir);
    bool ours = HoldsThisProduct(nativeInstallDir);  // looked for before anything is deleted
    TraceStep(L"old-uninstall-entry");
    OldUninstallEntryRemoval(nativeInstallDir);  // reads uninstall.dat before the next step deletes it
    ClearUninstallEntryWithoutProgram(m);
    if (ours) {
        TraceStep(L"stale-files");
        DeleteStaleFiles(m, nativeInstallDir);
    } else {
        TraceStep(L"stale-files: not a folder of this product, nothing deleted");
    }
    TraceStep(L"pause");
    // One apartment for all the shell work of the install. It is set up
    // inside the pause, which still lasts its full time, instead of after the
    // payload, where setting it up (a window, the theme library) added to the
    // install's time. Each link still brackets itself with its own
    // initialisation, which now only counts up and down instead of building
    // the apartment again every time. The thread leaves COM as it found it.
    const ULONGLONG pauseStart = GetTickCount64();
    ComApartment shellWork;
    Sleep(PauseLeft(kPauseAfterDeletions, GetTickCount64() - pauseStart));
    TraceStep(L"payload");
    outcome.failedWrites = ExtractPayload(m, nativeInstallDir);
    outcome.wroteDirectory = FolderExists(nativeInstallDir);
    if (!outcome.wroteDirectory) {
        // Nothing landed: registering, linking or running anything would
        // point at files that are not there, or at whatever is in their place.
        RestoreBackslashes(m.InstallDir);
        TraceStep(L"done: the install directory does not exist, nothing registered");
        NoteUnfinished(L"directory " + nativeInstallDir);
        return outcome;
    }
    TraceStep(L"install-commands");
    RunInstallCommands(m, outcome);  // tests the vendor key before the registry step creates it
    TraceStep(L"restore-backslashes");
    RestoreBackslashes(m.InstallDir);
    const std::wstring uninstallData = nativeInstallDir + L"\\uninstall.dat";
    if (LinkBelow(nativeInstallDir, L"uninstall.dat")) {
        TraceStep(L"uninstall-data: uninstall.dat is a link, not written");
        NoteUnfinished(L"uninstall-data " + uninstallData);
    } else {
        TraceStep(L"uninstall-data");
        if (!WriteUninstallData(m, nativeInstallDir)) {
            TraceStep(L"uninstall-data: not written, install.log says why");
            NoteUnfinished(L"uninstall-data " + uninstallData);
        }
    }
    TraceStep(L"program-group");
    ProgramGroupShortcuts(m);
    TraceStep(L"registry");
    RegisterUninstallEntry(m);
    if (outcome.MayUse(kEncoderLibrary)) {
        TraceStep(L"sub-sales-id");
        SubSalesIdWriter(nativeInstallDir);
    } else {
        TraceStep(L"sub-sales-id: " ZK_ENCODER_LIBRARY_W L" not written by this run, not loaded");
    }
    ShortcutStep(m, allowShortcuts, outcome);
    TraceStep(L"done");
    return outcome;
}

const InstallOutcome& WorkerOutcome()
{
    return g_workerOutcome;
}

void ShortcutStep(const InstallManifest& m, bool allowShortcuts, const InstallOutcome& outcome)
{
    if (!m.CreateShortcuts || !allowShortcuts)
        return;
    TraceStep(L"shortcuts");
    OldDesktopShortcutRemoval(m);
    DesktopAndTaskbarShortcuts(m);
    const char* tool = IconAnimationTool(IsSixtyFourBitWindows());
    if (outcome.MayUse(tool))
        IconAnimationSetup(m);
    else
        TraceSkip("shortcuts: not written by this run, not started:", tool);
}

DWORD WINAPI InstallWorker(LPVOID allowShortcuts)
{
    g_workerOutcome = RunInstall(g_manifest, allowShortcuts != nullptr);
    InstallDone.store(true, std::memory_order_release);
    return 0;
}
void StartInstallWorker(int allowShortcuts)
{
    LPVOID parameter = reinterpret_cast<LPVOID>(static_cast<INT_PTR>(allowShortcuts));
    ScopedHandle thread(CreateThread(nullptr, 0, InstallWorker, parameter, 0, nullptr));
    if (thread.valid())
        return;  // nobody waits on its handle: InstallDone is the signal
    // Without a thread of its own the install still has to happen, and
    // InstallDone has to be set, or the waiting thread would wait for ever.
    InstallWorker(parameter);
}

void WaitForInstallDone()
{
    while (!InstallDone.load(std::memory_order_acquire))
        Sleep(1000);
}

void LaunchClientWrittenByThisRun(const InstallManifest& m)
{
    if (WorkerOutcome().MayUse(kClientFile))
        LaunchClient(m, Cp936ToWide(kClientFile).c_str());
    else
        TraceSkip("client: not written by this run, not started:", kClientFile);
}
