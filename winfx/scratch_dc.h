#pragma once
// A memory device context with an image's bitmap selected into it, for the
// length of one copy. The contexts come from a small pool shared by every
// image object on every thread (slots taken and returned with atomic
// exchanges); when the pool is empty a new context is made, and one that
// finds no free slot on return is deleted.
#include <windows.h>

#include "base/gdi.h"
#include "base/unique_owner.h"

namespace winfx {

class ScratchDc {
public:
    explicit ScratchDc(HBITMAP bitmap);

    HDC Get() const { return dc_.get(); }

private:
    // Gives the context back to the pool, or deletes it when the pool is full.
    static void ReturnToPool(HDC dc);

    // In this order, so the bitmap is deselected before the context goes back.
    UniqueOwner<HDC, PointerTraits<HDC, ReturnToPool>> dc_;
    ScopedSelection selection_;
};

}  // namespace winfx
