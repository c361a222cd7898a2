#pragma once
// The installer runs elevated from whatever folder it was downloaded to, so
// it must never load a DLL planted beside it. Libraries outside the loader's
// known set are loaded at run time, from the system directory only.
#include <windows.h>

#include <string>

// Makes the system directory the only DLL search place for this process.
void RestrictDllSearchToSystem();

// Loads a library by name from the system directory; nullptr when it cannot.
HMODULE LoadSystemLibrary(const wchar_t* name);

// Loads a library of the installed product by its full path. The libraries
// it imports are found in its own folder and the system directory, never in
// the installer's folder or the current directory (on systems without the
// newer search flags: its own folder first, as the loader's altered search
// order has it). nullptr when it cannot be loaded.
HMODULE LoadProductLibrary(const std::wstring& path);

// Looks up an export of a system library, loading it first when needed.
template <typename Function>
Function SystemFunction(const wchar_t* library, const char* name)
{
    HMODULE module = LoadSystemLibrary(library);
    return module ? reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(module, name))) : nullptr;
}
