#pragma once
// Payload extraction and file helpers. Paths are UTF-16, at most 259 units.
#include <windows.h>

// Copies one resource of the installer's own module into a file, in one write.
// True when written, or when the resource does not exist (the file is then
// left empty); false when the target cannot be opened or written.
bool PayloadWriter(WORD resourceId, const wchar_t* resourceType, const wchar_t* targetPath);
// Creates every missing directory on the way to the path ('/' pass, then '\\' pass).
bool CreateParentDirectories(const wchar_t* path);
// Removes a directory with everything below it; failures are silent.
void DeleteTree(const wchar_t* directory);
// Free space for the calling user on the path's drive, in MiB; 0 on failure.
float FreeMegabytes(const wchar_t* path);
