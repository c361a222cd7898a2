#include "skin/skin_image.h"

#include <cstring>
#include <map>
#include <memory>

#include "base/com.h"
#include "base/module_bytes.h"
#include "base/scoped_memory.h"
#include "skin/image_ids.h"
#include "winfx/app_module.h"

namespace skin {

namespace {

// A movable global memory block holding a copy of the resource bytes: the
// stream the decoder reads is made over it.
class GlobalBlock {
public:
    GlobalBlock(const void* bytes, DWORD size) : block_(GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, size))
    {
        void* target = block_ ? GlobalLock(block_.get()) : nullptr;
        if (!target)
            return;
        std::memcpy(target, bytes, size);
        GlobalUnlock(block_.get());
        copied_ = true;
    }

    // Decodes the block into image; a stream that cannot be made, like data
    // that cannot be decoded, leaves the image empty.
    void DecodeInto(winfx::Image& image) const
    {
        ComPtr<IStream> stream;
        if (!copied_ || FAILED(CreateStreamOnHGlobal(block_.get(), FALSE, reinterpret_cast<IStream**>(stream.Receive()))))
            return;
        image.Load(stream.get());
    }

private:
    GlobalMemory block_;
    bool copied_ = false;
};

bool DecodeResource(winfx::Image& image, HMODULE module, WORD id, const wchar_t* type)
{
    image.Destroy();
    // A resource whose bytes are not wholly inside the module is missing: the
    // check of the carried resources names it, and nothing here faults on it.
    const ModuleResource found = FindModuleResource(module, type, id);
    if (!found.bytes)
        return false;
    GlobalBlock(found.bytes, found.size).DecodeInto(image);
    return true;
}

// What the prefetch thread decoded. Written by that thread only; read only
// after it has ended.
struct Prefetched {
    HMODULE module;
    std::vector<WORD> ids;
    std::map<WORD, std::unique_ptr<winfx::Image>> images;
};

Prefetched* g_prefetched = nullptr;
HANDLE g_prefetchThread = nullptr;

DWORD WINAPI DecodeAhead(LPVOID)
{
    // The system's decoders may be COM objects. A thread without windows
    // needs no single-threaded apartment, whose window would only take time.
    ComApartment com(COINIT_MULTITHREADED);
    for (WORD id : g_prefetched->ids) {
        auto image = std::make_unique<winfx::Image>();
        if (DecodeResource(*image, g_prefetched->module, id, kSkinImageType) && !image->IsNull())
            g_prefetched->images[id] = std::move(image);
    }
    return 0;
}

// The image decoded ahead, or null.
const winfx::Image* PrefetchedImage(WORD id, const wchar_t* type)
{
    if (!g_prefetchThread || IS_INTRESOURCE(type) || std::wcscmp(type, kSkinImageType) != 0)
        return nullptr;
    WaitForSingleObject(g_prefetchThread, INFINITE);
    auto found = g_prefetched->images.find(id);
    return found == g_prefetched->images.end() ? nullptr : found->second.get();
}

}  // namespace

bool LoadSkinImage(winfx::Image* image, WORD id, const wchar_t* type)
{
    if (!image)
        return false;
    if (const winfx::Image* ready = PrefetchedImage(id, type))
        if (image->CopyFrom(*ready))
            return true;
    return DecodeResource(*image, winfx::Module().ResourceInstance(), id, type);
}

void PrefetchSkinImages(HMODULE module, std::vector<WORD> ids)
{
    if (g_prefetched)
        return;
    g_prefetched = new Prefetched{module, std::move(ids), {}};  // lives as long as the process
    g_prefetchThread = CreateThread(nullptr, 0, DecodeAhead, nullptr, 0, nullptr);
}

void PremultiplyPixel(uint8_t* bgra, bool keepWhite)
{
    unsigned alpha = bgra[3];
    for (int channel = 0; channel < 3; ++channel)
        bgra[channel] = static_cast<uint8_t>(bgra[channel] * alpha / 255);
    if (keepWhite && bgra[0] == 255 && bgra[1] == 255 && bgra[2] == 255)
        bgra[0] = 254;
}

void PremultiplyAlpha(winfx::Image& image, bool keepWhite)
{
    if (image.IsNull() || image.BitsPerPixel() != 32)
        return;
    for (int y = 0; y < image.Height(); ++y) {
        uint8_t* pixel = image.PixelAddress(0, y);
        for (int x = 0; x < image.Width(); ++x, pixel += 4)
            PremultiplyPixel(pixel, keepWhite);
    }
}

}  // namespace skin
