#pragma once
// Bytes of a module's resources, read only where the module is mapped.
// FindResource and LoadResource trust the offset and size a resource entry
// holds: a damaged entry gives a pointer past the mapping, and reading it
// faults. A module loaded as a data file is mapped as the file lies, not as
// its image: its handle carries tag bits and its headers name no image size,
// so the mapping itself is what bounds it.
#include <windows.h>

#include <cstddef>

// Whether [bytes, bytes + size) lies wholly inside the mapping of module (an
// image or a data-file handle): every page committed, readable and of the
// allocation the module's base begins. An empty range is inside when its
// first byte is; a range whose end overflows never is.
bool InsideModule(HMODULE module, const void* bytes, size_t size);

struct ModuleResource {
    const BYTE* bytes = nullptr;
    DWORD size = 0;
};

// Resource (type, id) of module: its bytes, or none (null) when it is
// missing, cannot be loaded, or is not wholly inside the module's mapping.
ModuleResource FindModuleResource(HMODULE module, const wchar_t* type, WORD id);
