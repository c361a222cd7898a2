/*
 * Puts the shared install settings in g_manifest behind one lock. SRW locks are not recursive:
 * code that holds WizardLock() must not call the other functions here, or it blocks itself.
 */
#include "pages/wizard_lock.h"

#include <cstring>

#include "base/scoped_lock.h"
#include "base/slot.h"

namespace {

SRWLOCK g_wizardLock = SRWLOCK_INIT;

}  // namespace

SRWLOCK& WizardLock()
{
    return g_wizardLock;
}

std::string CurrentInstallDir()
{
    ScopedLock hold(g_wizardLock);
    // The returned string is built before the lock is released.
    return SlotText(g_manifest.InstallDir);
}

bool StoreInstallDir(const std::string& dir)
{
    ScopedLock hold(g_wizardLock);
    return StoreSlotText(g_manifest.InstallDir, dir);
}

void CopyInstallDirTo(Slot& copy)
{
    ScopedLock hold(g_wizardLock);
    // Copies the whole slot, so a later restore brings back every byte.
    std::memcpy(copy, g_manifest.InstallDir, kSlotBytes);
}

void RestoreInstallDirFrom(const Slot& copy)
{
    ScopedLock hold(g_wizardLock);
    std::memcpy(g_manifest.InstallDir, copy, kSlotBytes);
}

void SetRunAtStartup(bool run)
{
    ScopedLock hold(g_wizardLock);
    g_manifest.RunAtStartup = run;
}

void SetCreateShortcuts(bool create)
{
    ScopedLock hold(g_wizardLock);
    g_manifest.CreateShortcuts = create;
}
