#pragma once
// A damaged installer installs nothing. The build takes a digest of every
// resource the installer carries (tools/gen_digests.py: payload files, the
// usage-report tool, skin images, the icon); before any work the installer
// checks its mapped resources against them. It guards against damage (a
// broken download, a pulled USB stick), not against an attacker.
#include <windows.h>

#include <cstddef>
#include <cstdint>

#include "base/scoped_handle.h"

enum class ResourceKind { Payload, ReportTool, SkinImage, Icon };

struct CarriedResource {
    ResourceKind kind;
    WORD id;
    uint32_t size;    // the bytes the digest covers
    uint64_t digest;  // XXH3, 64 bits
};

struct ResourceTable {
    const CarriedResource* rows;
    size_t count;
};

// This build's table. Generated into the build tree and linked into the
// installer alone: the uninstaller travels as one of the payload files.
ResourceTable CarriedResources();

// "payload", "report-tool", "skin-image", "icon": the word of the trace line.
const wchar_t* ResourceKindWord(ResourceKind kind);

// The first row whose resource in the module is missing, of another size or
// of other bytes; null when every one matches.
const CarriedResource* FirstDamagedResource(HMODULE module, ResourceTable table);

// The check as a run makes it: the step lines "resource-check" and
// "resource-check-done" around it and, for a damaged resource,
// "<install trace word> <seconds> damaged <what> <resource id>".
// True when every resource of the table is intact.
bool CarriedResourcesIntact(HMODULE module, ResourceTable table);

// The same check begun on a thread of its own, so that work that only reads
// (the silent run's directory check) goes on beside it instead of before
// it. Intact() traces "resource-check-wait", waits for the check's end and
// then traces as CarriedResourcesIntact does; nothing may change the machine
// before it has returned true. Without a thread to be had, Intact() checks
// on the caller's thread. The owner waits for its thread when it goes.
class ResourceCheckOnThread {
public:
    ResourceCheckOnThread(HMODULE module, ResourceTable table);
    ~ResourceCheckOnThread();
    ResourceCheckOnThread(const ResourceCheckOnThread&) = delete;
    ResourceCheckOnThread& operator=(const ResourceCheckOnThread&) = delete;

    bool Intact();

private:
    static DWORD WINAPI Run(LPVOID self);

    HMODULE module_;
    ResourceTable table_;
    const CarriedResource* damaged_ = nullptr;  // written by the thread before it ends
    ScopedHandle thread_;
};
