#pragma once
// The outside windows that follow an install: they put themselves into the
// set with WM_PROGRESS_LISTEN and take themselves out with
// WM_PROGRESS_UNLISTEN; every progress value is posted to each of them.
#include <cstdint>
#include <vector>

// Distinct 32-bit window handles in ascending order of their unsigned value.
class ListenerSet {
public:
    // No effect when present.
    void Insert(uint32_t window);
    // No effect when absent.
    void Remove(uint32_t window);
    const std::vector<uint32_t>& Windows() const { return windows_; }

private:
    std::vector<uint32_t> windows_;
};

// The process-wide set, serialised by the wizard lock.
void AddProgressListener(uint32_t window);
void RemoveProgressListener(uint32_t window);

// Posts WM_INSTALL_PROGRESS with the value to every listener in the set's
// order, never waiting; a window that is gone is skipped and stays listed.
void BroadcastProgress(int value);
