#pragma once
// Copies one resource of the installer's own module into a file.
#include <windows.h>

// The file holds exactly the resource's bytes, written in one write straight
// from the module's mapped image (no copy in memory). True when written;
// false when the resource does not exist (the file is left as it was) or the
// target cannot be opened or written. A target that another program holds
// open without sharing keeps its old content; one that is a link is left
// alone (false, with ERROR_CANT_ACCESS_FILE).
bool PayloadWriter(WORD resourceId, const wchar_t* resourceType, const wchar_t* targetPath);

// A payload row without content: the file is made empty, from no resource,
// with the same refusals as PayloadWriter.
bool EmptyPayloadFile(const wchar_t* targetPath);
