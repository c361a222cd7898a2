#pragma once
// The round trip of an install and the uninstall that Windows' management
// tools run: a machine prepared as every Windows desktop is before any
// install, snapshots of it, the entry's QuietUninstallString run as it
// stands, and the short list of differences a round trip may leave.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "machine_snapshot.h"
#include "product/product_names.h"
#include "support/traced_run.h"

namespace round_trip {

constexpr wchar_t kTools[] = L"C:\\zksealed";      // the test's own programs; not part of the machine
constexpr wchar_t kFixtures[] = L"C:\\zkfixture";  // made by the runner: linked\data -> outside
constexpr wchar_t kTrace[] = ZK_UNINSTALL_TRACE_WORD_W;

std::wstring MachineText(const std::wstring& key, const std::wstring& name);
bool StartsWithIgnoringCase(const std::wstring& text, const std::wstring& start);
bool AnyStartsWith(const std::vector<std::wstring>& items, const std::wstring& start);
// Entries of PendingFileRenameOperations that delete (their target is "").
std::vector<std::wstring> PendingDeletions();

class MachineRoundTrip : public testing::Test {
protected:
    void SetUp() override;

    // The machine without the test's own folders.
    testing_support::MachineSnapshot Snapshot() const;
    // Exactly the command line the uninstall entry gives management tools.
    static testing_support::TracedRun RunQuietUninstallString();
    static void ExpectNothingOfTheProductRegistered();
    // The snapshot sees what an install into dir did: a comparison with it can
    // fail. Returns the differences, for what a particular install adds.
    std::vector<std::wstring> ExpectSnapshotSeesInstall(const testing_support::MachineSnapshot& before,
                                                        const std::wstring& dir) const;
    // Runs the QuietUninstallString, which has to end well having removed
    // something; then ExpectMachineAsBefore.
    void ExpectQuietUninstallRestores(const testing_support::MachineSnapshot& before,
                                      const std::vector<std::wstring>& pendingBefore) const;
    // Fails for each difference from `before` a round trip does not allow, for
    // each new pending deletion that is not a temporary copy, and for anything
    // of the product still registered.
    void ExpectMachineAsBefore(const testing_support::MachineSnapshot& before,
                               const std::vector<std::wstring>& pendingBefore) const;

    std::wstring temp_;

private:
    bool Allowed(const std::wstring& difference) const;
    bool TemporaryCopy(const std::wstring& path) const;
};

}  // namespace round_trip
