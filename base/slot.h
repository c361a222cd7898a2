#pragma once
// Slots: the installer's fixed 260-byte homes for narrow texts (code page 936,
// NUL-terminated, zero-filled after the text).
#include <cstddef>
#include <string>

constexpr size_t kSlotBytes = 260;
// The longest text a slot holds, and so the longest path or command line
// the installer composes from one: 259 bytes (or UTF-16 units for wide ones).
constexpr size_t kMaxSlotText = kSlotBytes - 1;

using Slot = char[kSlotBytes];

// The text of a slot: up to its first NUL, never past 259 bytes.
std::string SlotText(const Slot& slot);

// Stores the text, zero-filled after it. A text longer than 259 bytes is
// refused and the slot keeps what it had: a cut path names another place.
bool StoreSlotText(Slot& slot, const std::string& text);
