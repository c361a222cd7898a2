#pragma once
// Shell link files (.lnk).
#include <string>

#include "base/slot.h"

// A target longer than a slot's text is refused: the link would point at a cut path.
constexpr size_t kMaxShortcutTarget = kMaxSlotText;

// The target up to, not including, its last backslash (the whole target when
// it has none): every shortcut starts in the folder of its target.
std::wstring ShortcutWorkingDirectory(const std::wstring& target);

// Writes the link file (an existing one is replaced) with the target, the
// arguments (none for nullptr), the working directory of the target and a
// normal window. Brackets its shell work with its own COM initialisation.
// False, with a line on the step trace, when the target is too long or the
// link could not be saved.
bool MakeShortcut(const std::wstring& target, const std::wstring& linkPath, const wchar_t* arguments);

// The target path stored in the link file, read without resolving it (no
// search for a moved target); empty when the file cannot be read as a link.
std::wstring ShortcutTarget(const std::wstring& linkPath);
