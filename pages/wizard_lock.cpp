#include "pages/wizard_lock.h"

#include <cstring>

#include "engine/install_dir.h"
#include "winfx/scoped_lock.h"

namespace {

SRWLOCK g_wizardLock = SRWLOCK_INIT;

}  // namespace

SRWLOCK& WizardLock()
{
    return g_wizardLock;
}

std::string CurrentInstallDir()
{
    winfx::ScopedLock hold(g_wizardLock);
    return SlotText(g_manifest.InstallDir);
}

bool StoreInstallDir(const std::string& dir)
{
    if (dir.size() > kMaxDirText)
        return false;
    winfx::ScopedLock hold(g_wizardLock);
    StoreSlotText(g_manifest.InstallDir, dir);
    return true;
}

void CopyInstallDirTo(Slot& copy)
{
    winfx::ScopedLock hold(g_wizardLock);
    std::memcpy(copy, g_manifest.InstallDir, kSlotBytes);
}

void RestoreInstallDirFrom(const Slot& copy)
{
    winfx::ScopedLock hold(g_wizardLock);
    std::memcpy(g_manifest.InstallDir, copy, kSlotBytes);
}

void SetRunAtStartup(bool run)
{
    winfx::ScopedLock hold(g_wizardLock);
    g_manifest.RunAtStartup = run;
}

void SetCreateShortcuts(bool create)
{
    winfx::ScopedLock hold(g_wizardLock);
    g_manifest.CreateShortcuts = create;
}
