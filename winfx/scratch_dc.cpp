/*
 * Lends memory device contexts from an atomic pool; the constructor saves the context's old bitmap
 * and the destructor selects it back before returning the context.
 */
#include "winfx/scratch_dc.h"

#include <atomic>

namespace winfx {

namespace {

constexpr int kPoolSlots = 4;
std::atomic<HDC> g_pool[kPoolSlots];

HDC TakeDc()
{
    for (std::atomic<HDC>& slot : g_pool) {
        if (HDC dc = slot.exchange(nullptr))
            return dc;
    }
    return CreateCompatibleDC(nullptr);
}

void ReturnDc(HDC dc)
{
    for (std::atomic<HDC>& slot : g_pool) {
        // Reset for each slot, since a failed compare_exchange_strong overwrites it with the
        // slot's value.
        HDC empty = nullptr;
        if (slot.compare_exchange_strong(empty, dc))
            return;
    }
    DeleteDC(dc);
}

}  // namespace

ScratchDc::ScratchDc(HBITMAP bitmap) : dc_(TakeDc())
{
    if (dc_)
        previous_ = SelectObject(dc_, bitmap);
}

ScratchDc::~ScratchDc()
{
    if (!dc_)
        return;
    SelectObject(dc_, previous_);
    ReturnDc(dc_);
}

}  // namespace winfx
