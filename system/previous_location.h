#pragma once
// The previous-location lookup's conversion (PreviousLocationLookup itself is
// declared in system/registry.h).
#include "base/install_dir_checks.h"
#include "manifest/install_manifest.h"

// Converts an "InstallLocation" text to code page 936 into the slot (cleared
// first). False, and the slot untouched, when the directory check refuses it:
// the value lies in a key others may have written, and it becomes the
// directory this elevated install deletes stale files in and runs programs from.
bool InstallLocationToSlot(const wchar_t* location, const InstallDirContext& context, Slot& slot);
