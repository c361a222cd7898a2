#pragma once
// The check of the carried resources in a wizard run. It runs on a thread of
// its own while the main page comes up; nothing that changes the machine or
// starts a program (the start report included) goes ahead before it has
// passed. A damaged installer shows one message and ends.
#include <windows.h>

#include "engine/resource_check.h"

namespace pages {

// The check the gate runs: CarriedResourcesIntact; a test gives one that
// ends when it says, so that every wait of the gate is seen on every run.
using ResourceVerdict = bool (*)(HMODULE module, ResourceTable table, DamagedResource* damaged);

// Starts the check. Called once, before the main page is created.
void StartResourceCheck(HMODULE module, ResourceTable table, ResourceVerdict check = CarriedResourcesIntact);

// Waits for the check to end; true when it passed. A wizard started without
// a check (nothing to check against) passes.
bool ResourceCheckPassed();

// The window is posted WM_RESOURCE_CHECK_ENDED when the check ends, at once
// when it has ended already.
void NotifyResourceCheckEnd(HWND window);

// The one-button message in the skin's look, then the end of the process,
// without any report. Main thread only. A call that comes while the message
// is up (from a message its loop dispatches) returns at once: its caller
// must go no further.
void EndDamagedRun();

}  // namespace pages
