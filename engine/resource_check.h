#pragma once
// A damaged installer installs nothing. The build takes a digest of every
// resource the installer carries (tools/gen_digests.py: payload files, the
// usage-report tool, skin images, the icon); before any work the installer
// checks its mapped resources against them. It guards against damage (a
// broken download, a pulled USB stick), not against an attacker.
#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "base/scoped_handle.h"
#include "engine/resource_directory.h"

// One row of the table: the resource as the image names it, the word its
// trace line uses ("payload", "report-tool", "skin-image", "icon",
// "icon-image"), and what its bytes must be. A payload row without content
// is a row too: nothing may be carried at its id.
struct CarriedResource {
    const wchar_t* type;  // L"IZK", or MAKEINTRESOURCEW(n) for a numeric type
    const wchar_t* word;
    WORD id;
    bool carried;     // false: the id must carry nothing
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

// What the check refused: the row's word and id, or the word of a type the
// table carries and an id (or a name) of it that no row names.
struct DamagedResource {
    const wchar_t* word = nullptr;
    WORD id = 0;
    bool named = false;

    explicit operator bool() const { return word != nullptr; }
    std::wstring Text() const;  // "payload 5006", "icon named"
};

// The first row whose resource in the image is missing, of another size or
// of other bytes, or lies outside the image, or is there at all for a row
// without content; then the first resource of a type the table carries
// that no row names. Empty when every resource is accounted for. Reads no
// byte outside the image, whatever its directory holds.
DamagedResource FirstDamagedResource(ImageView image, ResourceTable table);

// The check as a run makes it: the step lines "resource-check" and
// "resource-check-done" around it and, for a damaged resource,
// "<install trace word> <seconds> damaged <word> <resource id>".
// True when every resource of the table is intact; otherwise damaged, when
// given, says which (for the run's outcome line).
bool CarriedResourcesIntact(HMODULE module, ResourceTable table, DamagedResource* damaged = nullptr);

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
    // After Intact() gave false: what is damaged.
    const DamagedResource& Damaged() const { return damaged_; }

private:
    static DWORD WINAPI Run(LPVOID self);

    HMODULE module_;
    ResourceTable table_;
    DamagedResource damaged_;  // written by the thread before it ends
    ScopedHandle thread_;
};
