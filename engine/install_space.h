#pragma once
// Whether the install's drive has room for what a silent run is about to
// write, judged before any work: a run that fills the drive halfway leaves
// a mixed install behind.
#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

#include "manifest/install_manifest.h"

// One file the install writes: its new size and the size of the file it
// replaces (0 when there is none).
struct FileSpace {
    uint64_t newBytes;
    uint64_t existingBytes;
};

// The bytes the files need beyond what the files they replace hold, each
// counted in whole clusters (a replaced file's clusters are freed as it is
// rewritten; a smaller new file frees nothing for the others).
uint64_t BytesNeeded(const std::vector<FileSpace>& files, uint64_t clusterBytes);

struct InstallSpace {
    uint64_t needed = 0;
    uint64_t free = 0;  // for the calling account, on the volume the directory leads to
    bool known = false;  // the volume could be asked
    bool Enough() const { return !known || needed <= free; }
};

// The payload files of the module and the uninstall data, into the directory
// (backslash form, without trailing separators or spaces), against the free space of the
// volume its nearest existing folder lies on.
InstallSpace InstallSpaceFor(const InstallManifest& m, HMODULE module, const std::wstring& dir);
