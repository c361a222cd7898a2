#pragma once
// The resource directory of a mapped image, read with every offset and size
// checked against the image, so that no entry, however damaged, makes the
// reader touch a byte outside it. The loader maps SizeOfImage bytes and
// looks at no resource entry; FindResource and LoadResource trust whatever
// offset an entry holds.
#include <windows.h>

#include <cstddef>
#include <vector>

struct ImageView {
    const BYTE* base = nullptr;
    size_t size = 0;
};

// The module's image as the loader mapped it: SizeOfImage bytes from its
// base, taken from the headers the loader itself mapped it by (a module
// loaded as a data file is no image).
ImageView ModuleImage(HMODULE module);

enum class ResourceState { Missing, Found, Damaged };

struct ResourceBytes {
    ResourceState state = ResourceState::Missing;
    const BYTE* data = nullptr;
    DWORD size = 0;
};

// Resource `id` of `type` (a name such as L"IZK", or MAKEINTRESOURCEW(n)).
// Found, with its bytes, when it has exactly one language and its data lies
// wholly inside the image. Missing when the image has no such type or id.
// Damaged when anything on the way cannot be read inside the image, when the
// type or id appears twice, when it has no or several languages, or when its
// entry is not a data entry or its data runs past the image.
ResourceBytes FindImageResource(ImageView image, const wchar_t* type, WORD id);

// The numeric ids under `type`, in the directory's order; `named` tells
// whether it also has entries with a name. False when the directory on the
// way cannot be read; a type the image lacks gives no ids.
bool ListImageResourceIds(ImageView image, const wchar_t* type, std::vector<WORD>& ids, bool& named);
