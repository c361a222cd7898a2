#pragma once
// Thin owners of memory Windows allocates for the caller to free: the shell's
// item lists (CoTaskMemFree), security descriptors (LocalFree) and global
// memory blocks (GlobalFree).
#include <objbase.h>

#include "base/unique_owner.h"

template <void (*Free)(void*)>
using UniqueMemory = UniqueOwner<void*, PointerTraits<void*, Free>>;

inline void FreeCoTaskMemory(void* memory) { CoTaskMemFree(memory); }
inline void FreeLocalMemory(void* memory) { LocalFree(memory); }
inline void FreeGlobalMemory(void* memory) { GlobalFree(memory); }

using CoTaskMemory = UniqueMemory<FreeCoTaskMemory>;
using LocalMemory = UniqueMemory<FreeLocalMemory>;
using GlobalMemory = UniqueMemory<FreeGlobalMemory>;
