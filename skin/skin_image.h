#pragma once
// Skin images: "PNG" resources of the program's resource module decoded into
// images, and alpha premultiplication for blending them.
#include <windows.h>

#include <cstdint>

#include "winfx/image.h"

namespace skin {

// Decodes resource (type, id) into image, releasing what the image held
// first. False when image is null or the resource is missing or cannot be
// loaded; true otherwise, also when decoding failed (the image is then empty).
bool LoadSkinImage(winfx::Image* image, WORD id, const wchar_t* type);

// One pixel, bytes blue, green, red, alpha: each colour becomes
// colour * alpha / 255 (truncating). With keepWhite an opaque white result
// becomes blue 254, so it survives a white colour key.
void PremultiplyPixel(uint8_t* bgra, bool keepWhite);

// Premultiplies every pixel of a 32-bit image in place; images of any other
// depth are left unchanged.
void PremultiplyAlpha(winfx::Image& image, bool keepWhite);

}  // namespace skin
