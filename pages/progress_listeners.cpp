#include "pages/progress_listeners.h"

#include <windows.h>

#include <algorithm>

#include "base/scoped_lock.h"
#include "pages/page_messages.h"
#include "pages/wizard_lock.h"

namespace {

ListenerSet g_listeners;

}  // namespace

void ListenerSet::Insert(uint32_t window)
{
    // The first entry not below the handle is both where a duplicate would sit and where inserting
    // keeps the order.
    auto at = std::lower_bound(windows_.begin(), windows_.end(), window);
    if (at == windows_.end() || *at != window)
        windows_.insert(at, window);
}

void ListenerSet::Remove(uint32_t window)
{
    auto at = std::lower_bound(windows_.begin(), windows_.end(), window);
    if (at != windows_.end() && *at == window)
        windows_.erase(at);
}

void AddProgressListener(uint32_t window)
{
    ScopedLock hold(WizardLock());
    g_listeners.Insert(window);
}

void RemoveProgressListener(uint32_t window)
{
    ScopedLock hold(WizardLock());
    g_listeners.Remove(window);
}

void BroadcastProgress(int value)
{
    ScopedLock hold(WizardLock());
    for (uint32_t window : g_listeners.Windows()) {
        HWND target = reinterpret_cast<HWND>(static_cast<uintptr_t>(window));
        // Widened through intptr_t so that a negative value such as -100 keeps its sign.
        PostMessageW(target, WM_INSTALL_PROGRESS, static_cast<WPARAM>(static_cast<intptr_t>(value)), 0);  // a lost post is ignored
    }
}
