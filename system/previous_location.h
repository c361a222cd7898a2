#pragma once
// The previous-location lookup's conversion (PreviousLocationLookup itself is
// declared in system/registry.h).
#include "manifest/install_manifest.h"

// Converts an "InstallLocation" text to code page 936 into the slot (cleared
// first). False, and the slot untouched, when it would not fit 259 bytes.
bool InstallLocationToSlot(const wchar_t* location, Slot& slot);
