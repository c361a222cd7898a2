#pragma once
// Thin owners of what Windows hands out: closed when they go out of scope.
#include <windows.h>

#include "base/unique_owner.h"

// Both null and INVALID_HANDLE_VALUE mean "nothing was opened".
template <BOOL(WINAPI* Close)(HANDLE)>
struct HandleTraits {
    static HANDLE Empty() { return nullptr; }
    static bool Holds(HANDLE handle) { return handle && handle != INVALID_HANDLE_VALUE; }
    static void Free(HANDLE handle) { Close(handle); }
};

template <BOOL(WINAPI* Close)(HANDLE)>
using UniqueHandle = UniqueOwner<HANDLE, HandleTraits<Close>>;

using ScopedHandle = UniqueHandle<CloseHandle>;
using ScopedFind = UniqueHandle<FindClose>;
