// System-integration operations still to be written; each does nothing yet.
#include "system/previous_install.h"
#include "system/registry.h"
#include "system/shortcuts.h"
#include "system/sub_sales_id.h"

// The result is true whatever the arguments, so a caller testing it goes on to its next step.
bool RegistryWrite(const char*, const wchar_t*, const wchar_t*, const wchar_t*) { return true; }
void RegisterUninstallEntry() {}
// False is also the answer for a machine without an earlier install, so callers keep their
// directory.
bool PreviousLocationLookup() { return false; }
void ProgramGroupShortcuts() {}
void DesktopAndTaskbarShortcuts() {}
void IconAnimationSetup() {}
void OldUninstallEntryRemoval(const std::wstring&) {}
void OldDesktopShortcutRemoval() {}
int SubSalesIdWriter(const std::wstring&) { return 0; }
