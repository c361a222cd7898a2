#pragma once
// The installer runs elevated from whatever folder it was downloaded to, so
// it must never load a DLL planted beside it. Libraries outside the loader's
// known set are loaded at run time, from the system directory only.
#include <windows.h>

// Makes the system directory the only DLL search place for this process.
void RestrictDllSearchToSystem();

// Loads a library by name from the system directory; nullptr when it cannot.
HMODULE LoadSystemLibrary(const wchar_t* name);

// Looks up an export of a system library, loading it first when needed.
template <typename Function>
Function SystemFunction(const wchar_t* library, const char* name)
{
    HMODULE module = LoadSystemLibrary(library);
    return module ? reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(module, name))) : nullptr;
}
