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

}  // namespace

void ScratchDc::ReturnToPool(HDC dc)
{
    for (std::atomic<HDC>& slot : g_pool) {
        HDC empty = nullptr;
        if (slot.compare_exchange_strong(empty, dc))
            return;
    }
    DeleteMemoryDc(dc);
}

ScratchDc::ScratchDc(HBITMAP bitmap) : dc_(TakeDc()), selection_(dc_.get(), bitmap) {}

}  // namespace winfx
