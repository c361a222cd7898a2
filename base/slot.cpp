/*
 * Converts slots to and from strings; clearing all 260 bytes before the copy leaves a NUL after
 * even the longest text.
 */
#include "base/slot.h"

#include <cstring>

std::string SlotText(const Slot& slot)
{
    return std::string(slot, strnlen(slot, kMaxSlotText));
}

bool StoreSlotText(Slot& slot, const std::string& text)
{
    if (text.size() > kMaxSlotText)
        return false;
    std::memset(slot, 0, kSlotBytes);
    std::memcpy(slot, text.data(), text.size());
    return true;
}
