/*
 * The common ground for tests that install, uninstall and compare the machine. SetUp creates what
 * the system would otherwise first make during the install, and finds the temporary folder. A test
 * then takes Snapshot() and PendingDeletions(), installs, and passes both to
 * ExpectQuietUninstallRestores, which runs the registered uninstall command and compares again.
 * Differences go through Allowed, which lets through logs and temporary copies; new pending
 * deletions are checked one by one.
 */
#include "round_trip.h"

#include <windows.h>

#include <algorithm>

#include "installed_system.h"
#include "product/product_names.h"
#include "support/files.h"
#include "support/wait.h"

namespace round_trip {

using namespace testing_support;

namespace {

constexpr wchar_t kPendingKey[] = L"SYSTEM\\CurrentControlSet\\Control\\Session Manager";

// The size in bytes is halved to UTF-16 units, and the text ends at its first null. Registry
// strings may be stored with or without one, and both forms give the same text.
std::wstring TextOf(const RegistryValueBytes& value)
{
    std::wstring text(reinterpret_cast<const wchar_t*>(value.bytes.data()), value.bytes.size() / sizeof(wchar_t));
    return text.substr(0, text.find(L'\0'));
}

// The temporary path may come in its short 8.3 form, while snapshots hold the long names a folder
// listing gives. Comparing beginnings works only with the long form. The closing backslash goes
// because callers add their own.
std::wstring LongTempFolder()
{
    wchar_t path[MAX_PATH];
    DWORD n = GetTempPathW(MAX_PATH, path);
    std::wstring temp(path, n);
    if (!temp.empty() && temp.back() == L'\\')
        temp.pop_back();
    wchar_t full[MAX_PATH];
    DWORD m = GetLongPathNameW(temp.c_str(), full, MAX_PATH);
    // A result of MAX_PATH or more is the size needed, with nothing usable in the buffer. The path
    // as first given is then kept.
    return m > 0 && m < MAX_PATH ? full : temp;
}

// For messages only: a character beyond ASCII does not survive.
std::string Narrow(const std::wstring& text)
{
    return std::string(text.begin(), text.end());
}

}  // namespace

// Gives an empty text for a missing value as well as for an empty one.
std::wstring MachineText(const std::wstring& key, const std::wstring& name)
{
    for (const RegistryValueBytes& value : MachineValues(key))
        if (value.name == name)
            return TextOf(value);
    return L"";
}

// The length is checked first, because the comparison reads start.size() characters from both
// texts.
bool StartsWithIgnoringCase(const std::wstring& text, const std::wstring& start)
{
    return text.size() >= start.size() &&
           CompareStringOrdinal(text.c_str(), static_cast<int>(start.size()), start.c_str(),
                                static_cast<int>(start.size()), TRUE) == CSTR_EQUAL;
}

bool AnyStartsWith(const std::vector<std::wstring>& items, const std::wstring& start)
{
    return std::any_of(items.begin(), items.end(), [&](const std::wstring& i) { return StartsWithIgnoringCase(i, start); });
}

// Windows keeps this value as pairs of strings, source and target, and an empty target means
// deletion at the next start. Renames are left out. A missing key or value gives an empty list.
std::vector<std::wstring> PendingDeletions()
{
    std::vector<std::wstring> deletions;
    HKEY key;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, kPendingKey, 0, KEY_READ, &key) != ERROR_SUCCESS)
        return deletions;
    // The buffer starts out zeroed, so the last string ends even when the stored value lacks its
    // closing null.
    std::vector<wchar_t> data(1 << 20);
    DWORD size = static_cast<DWORD>(data.size() * sizeof(wchar_t)), type = 0;
    LONG result = RegQueryValueExW(key, L"PendingFileRenameOperations", nullptr, &type,
                                   reinterpret_cast<BYTE*>(data.data()), &size);
    RegCloseKey(key);
    if (result != ERROR_SUCCESS)
        return deletions;
    std::vector<std::wstring> strings;
    // Goes by the size and not up to the first empty string, which would end the list at the first
    // deletion. An empty string still moves on by one character.
    for (size_t at = 0; at < size / sizeof(wchar_t);) {
        std::wstring s(&data[at]);
        strings.push_back(s);
        at += s.size() + 1;
    }
    for (size_t i = 0; i + 1 < strings.size(); i += 2)
        if (strings[i + 1].empty() && !strings[i].empty())
            deletions.push_back(strings[i].compare(0, 4, L"\\??\\") == 0 ? strings[i].substr(4) : strings[i]);
    return deletions;
}

void MachineRoundTrip::SetUp()
{
    CreateDirectoryW(L"C:\\zktest", nullptr);
    // What every Windows desktop has before any install, and a fresh Wine
    // prefix makes only when first asked: the shell's folders, the 32-bit
    // view's Run and Uninstall keys, and the desktop with its display
    // settings (written when the first window appears).
    ProductShortcutPaths();
    CreateMachineKey(L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall");
    CreateMachineKey(kRunKey);
    // Making the window is what counts, so it is never shown and goes at once.
    DestroyWindow(CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr));
    // The desktop writes them while the first window is made; the display
    // device's entry comes with them.
    constexpr wchar_t kVideoDevices[] = L"HARDWARE\\DEVICEMAP\\VIDEO";
    // A failure here ends SetUp, and the framework then skips the test's body.
    ASSERT_TRUE(WaitUntil([&] { return !MachineValues(kVideoDevices).empty(); }, 5000))
        << "the desktop wrote no display settings";
    temp_ = LongTempFolder();
}

// The temporary folder stays in, so what a run leaves there shows as a difference and has to pass
// Allowed.
MachineSnapshot MachineRoundTrip::Snapshot() const
{
    return TakeMachineSnapshot({kTools, kFixtures});
}

// Runs the command exactly as the uninstall entry records it, so the entry is tested along with
// the uninstaller. The expectations do not stop the run, as a function returning a value cannot
// use ASSERT.
TracedRun MachineRoundTrip::RunQuietUninstallString()
{
    std::wstring quiet = MachineText(UninstallKey(kProductName), L"QuietUninstallString");
    EXPECT_FALSE(quiet.empty());
    TracedRun run = RunTraced(quiet);
    EXPECT_EQ(run.startError, 0u) << Narrow(quiet);
    return run;
}

void MachineRoundTrip::ExpectNothingOfTheProductRegistered()
{
    EXPECT_FALSE(MachineKeyExists(UninstallKey(kProductName)));
    EXPECT_FALSE(MachineKeyExists(kVendorKey));
    EXPECT_FALSE(MachineKeyExists(L"SOFTWARE\\dorvi"));
    EXPECT_EQ(MachineText(kRunKey, L"zelkor"), L"");
    ProductShortcuts links = ProductShortcutPaths();
    EXPECT_FALSE(DirectoryExists(links.startMenuGroup)) << Narrow(links.startMenuGroup);
    // A folder of the link's name would be a leftover too, hence both questions.
    for (const std::wstring& link : links.In())
        EXPECT_FALSE(FileExists(link) || DirectoryExists(link)) << Narrow(link);
}

// Shows that a snapshot notices an install at all; otherwise an unchanged machine after the
// uninstall would prove nothing. Returns the differences for further checks.
std::vector<std::wstring> MachineRoundTrip::ExpectSnapshotSeesInstall(const MachineSnapshot& before,
                                                                      const std::wstring& dir) const
{
    std::vector<std::wstring> installed = SnapshotDifferences(before, Snapshot());
    // The space after the file name is the one before "size" in the snapshot's line, so a longer
    // name with the same beginning does not match.
    EXPECT_TRUE(AnyStartsWith(installed, L"+ file " + dir + L"\\" ZK_CLIENT_FILE_W L" "));
    EXPECT_TRUE(AnyStartsWith(installed, L"+ key " + ThirtyTwoBitSoftwareKey() + L"\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\"));
    return installed;
}

// A difference the round trip allows: install.log, each run's log, and the
// temporary copies (report tool "Ver...", uninstaller "Uni...") with their
// pending-deletion entries.
bool MachineRoundTrip::Allowed(const std::wstring& difference) const
{
    // Drops the sign: a log that grew gives one line added and one removed, and both must pass.
    if (StartsWithIgnoringCase(difference.substr(1), L" file C:\\Windows\\install.log "))
        return true;
    // Lets through any change to this value. Its content is judged in ExpectMachineAsBefore.
    if (difference.find(L"Session Manager\\") != std::wstring::npos &&
        difference.find(L"PendingFileRenameOperations") != std::wstring::npos)
        return true;
    // Only additions pass here. A temporary copy that was there before and has vanished is still
    // reported.
    for (const wchar_t* kind : {L"+ file ", L"+ folder "})
        if (StartsWithIgnoringCase(difference, kind) && TemporaryCopy(difference.substr(wcslen(kind))))
            return true;
    for (const wchar_t* word : {ZK_INSTALL_TRACE_WORD_W, ZK_UNINSTALL_TRACE_WORD_W})
        if (StartsWithIgnoringCase(difference, L"+ file " + temp_ + L"\\" + word + L"-"))
            return true;  // a run's log
    return false;
}

// Goes by the beginning alone, so whatever lies inside such a folder counts too.
bool MachineRoundTrip::TemporaryCopy(const std::wstring& path) const
{
    return StartsWithIgnoringCase(path, temp_ + L"\\Ver") || StartsWithIgnoringCase(path, temp_ + L"\\Uni");
}

void MachineRoundTrip::ExpectQuietUninstallRestores(const MachineSnapshot& before,
                                                    const std::vector<std::wstring>& pendingBefore) const
{
    TracedRun run = RunQuietUninstallString();
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_TRUE(run.allEnded);
    // An uninstaller that did nothing could also exit with 0, so its trace must name something it
    // removed.
    EXPECT_FALSE(TracedItems(run, kTrace, L"removed").empty());
    ExpectMachineAsBefore(before, pendingBefore);
}

// Call it once the uninstaller has ended. pendingBefore must date from before the install, or the
// install's own entries would pass as old ones.
void MachineRoundTrip::ExpectMachineAsBefore(const MachineSnapshot& before,
                                             const std::vector<std::wstring>& pendingBefore) const
{
    for (const std::wstring& difference : SnapshotDifferences(before, Snapshot()))
        if (!Allowed(difference))
            ADD_FAILURE() << "left behind: " << Narrow(difference);
    // The pending deletions name exactly the copies the allowed differences list.
    for (const std::wstring& path : PendingDeletions()) {
        // Deletions already pending before the install are none of its doing. A new one must name
        // a temporary copy, or something else would be deleted at the next start.
        if (std::find(pendingBefore.begin(), pendingBefore.end(), path) == pendingBefore.end()) {
            EXPECT_TRUE(TemporaryCopy(path)) << "pending deletion of " << Narrow(path);
        }
    }
    ExpectNothingOfTheProductRegistered();
}

}  // namespace round_trip
