#pragma once
// A memory device context with an image's bitmap selected into it, for the
// length of one copy. The contexts come from a small pool shared by every
// image object on every thread (slots taken and returned with atomic
// exchanges); when the pool is empty a new context is made, and one that
// finds no free slot on return is deleted.
#include <windows.h>

namespace winfx {

class ScratchDc {
public:
    explicit ScratchDc(HBITMAP bitmap);
    ~ScratchDc();
    ScratchDc(const ScratchDc&) = delete;
    ScratchDc& operator=(const ScratchDc&) = delete;

    HDC Get() const { return dc_; }

private:
    HDC dc_;
    HGDIOBJ previous_ = nullptr;
};

}  // namespace winfx
