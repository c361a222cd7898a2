/*
 * Carries a window position through a single message parameter.
 */
#include "pages/page_messages.h"

#include <cstdint>

LPARAM PackReturnPosition(int left, int top)
{
    uint32_t packed = (static_cast<uint32_t>(static_cast<uint16_t>(left)) << 16) | static_cast<uint16_t>(top);
    return static_cast<LPARAM>(packed);
}

POINT UnpackReturnPosition(LPARAM position)
{
    uint32_t packed = static_cast<uint32_t>(position);
    // The signed casts bring negative edges back: -8 and 100 travel as 0xFFF80064.
    return {static_cast<int16_t>(packed >> 16), static_cast<int16_t>(packed & 0xFFFF)};
}
