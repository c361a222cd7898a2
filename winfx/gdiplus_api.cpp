/*
 * Looks up GDI+ functions by name at run time and hands them out as one table of pointers. Load
 * fills the table through Resolve, and LoadApi keeps the result in a function-local static that
 * later calls reuse. The outcome is all or nothing: if the library or an entry is absent, callers
 * get null, and the attempt is not repeated.
 */
#include "winfx/gdiplus_api.h"

#include "base/system_library.h"

namespace winfx {
namespace gdiplus {

namespace {

template <typename Function>
bool Resolve(HMODULE module, const char* name, Function& entry)
{
    entry = reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(module, name)));
    return entry != nullptr;
}

struct LoadedApi {
    Api api;
    bool complete;
};

LoadedApi Load()
{
    Api api = {};
    HMODULE module = LoadSystemLibrary(L"gdiplus.dll");
    // The && chain stops at the first failure, so Resolve is not called with a null module and
    // entries after a missing one stay null.
    bool complete = module && Resolve(module, "GdiplusStartup", api.startup) &&
                    Resolve(module, "GdiplusShutdown", api.shutdown) &&
                    Resolve(module, "GdipCreateBitmapFromStream", api.createBitmapFromStream) &&
                    Resolve(module, "GdipDisposeImage", api.disposeImage) &&
                    Resolve(module, "GdipGetImageWidth", api.getImageWidth) &&
                    Resolve(module, "GdipGetImageHeight", api.getImageHeight) &&
                    Resolve(module, "GdipGetImagePixelFormat", api.getImagePixelFormat) &&
                    Resolve(module, "GdipGetImagePaletteSize", api.getImagePaletteSize) &&
                    Resolve(module, "GdipGetImagePalette", api.getImagePalette) &&
                    Resolve(module, "GdipBitmapLockBits", api.bitmapLockBits) &&
                    Resolve(module, "GdipBitmapUnlockBits", api.bitmapUnlockBits);
    return {api, complete};
}

}  // namespace

const Api* LoadApi()
{
    // Resolved on first use (thread-safe static initialisation); the library
    // stays loaded for the rest of the process.
    static const LoadedApi loaded = Load();
    return loaded.complete ? &loaded.api : nullptr;
}

}  // namespace gdiplus
}  // namespace winfx
