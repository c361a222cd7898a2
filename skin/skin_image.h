#pragma once
// Skin images: "PNG" resources of the program's resource module decoded into
// images, and alpha premultiplication for blending them.
#include <windows.h>

#include <cstdint>
#include <vector>

#include "winfx/image.h"

namespace skin {

// Decodes resource (type, id) into image, releasing what the image held
// first. False when image is null or the resource is missing, cannot be
// loaded or is not wholly inside its module (base/module_bytes.h); true
// otherwise, also when decoding failed (the image is then empty).
// A skin image decoded ahead (PrefetchSkinImages) is copied instead.
bool LoadSkinImage(winfx::Image* image, WORD id, const wchar_t* type);

// Decodes the skin images (type "PNG") of the module on a thread of its own
// and keeps them for the life of the process: the first window's images are
// then decoded while the thread that shows it is still starting COM and the
// common controls, and an image several of its controls use is decoded once.
// LoadSkinImage waits for that thread the first time it needs it. Called at
// most once, before any skin image is loaded; without a thread nothing is
// decoded ahead.
void PrefetchSkinImages(HMODULE module, std::vector<WORD> ids);

// One pixel, bytes blue, green, red, alpha: each colour becomes
// colour * alpha / 255 (truncating). With keepWhite an opaque white result
// becomes blue 254, so it survives a white colour key.
void PremultiplyPixel(uint8_t* bgra, bool keepWhite);

// Premultiplies every pixel of a 32-bit image in place; images of any other
// depth are left unchanged.
void PremultiplyAlpha(winfx::Image& image, bool keepWhite);

}  // namespace skin
