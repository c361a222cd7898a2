#pragma once
// The forms of the install directory (a 260-byte code page 936 text):
//   template        "{PROGRAMFILES}/zelkor_qmbt"
//   backslash form  C:\Program Files\zelkor_qmbt     (pages, registry, after the worker)
//   slash form      C:/Program Files/zelkor_qmbt/    (inside the worker)
// and NativeInstallDir, the backslash form as UTF-16.
//
// A backslash that is the second byte of a double-byte character is part of
// that character: no step turns it into '/' or removes it as a separator.
//
// No step writes past the slot: a result longer than 259 bytes is refused and
// the slot keeps the text it had. A cut text would name another directory,
// possibly an existing one of somebody else's; a refused one still names the
// directory that was asked for, and the worker skips every table entry that
// no longer fits beside it.
#include <functional>
#include <string>

#include "base/slot.h"

// Template to real path, from the process environment and current directory.
void ResolveInstallDir(Slot& dir);
// Every '?' of the text becomes a space.
void ReplaceQuestionMarks(char* text);
// Start of the install: dir becomes the slash form of the folder as Windows
// spells it (WindowsSpelledDir); returns NativeInstallDir.
std::wstring NormaliseInstallDir(Slot& dir);
// End of extraction: dir returns to the backslash form without a trailing separator.
void RestoreBackslashes(Slot& dir);

// The decisions behind them, over plain texts.

// The value of a variable of the process environment, in code page 936; empty
// when it is unset, empty, longer than a slot holds, or holds a character code
// page 936 lacks.
using EnvironmentLookup = std::function<std::string(const std::string& name)>;

// Where a template or relative directory leads. currentDirectory is empty
// when it could not be read or held in code page 936 (the text then stays relative). Never longer than
// 259 bytes for an input that fits a slot.
std::string ResolvedInstallDir(const std::string& text, const EnvironmentLookup& environment,
                               const std::string& currentDirectory);

struct SlashForm {
    std::string text;    // '/' separators, one '/' appended when missing
    std::string native;  // '\\' separators, nothing appended
};
SlashForm SlashFormOf(const std::string& text);

std::string BackslashFormOf(const std::string& text);

// The directory as Windows spells the folder (base/folder_guard.h:
// "C:\Games\P." and "C:\\Games\\P" are "C:\Games\P"), in code page 936; the
// text itself when the spelling has no code page 936 form or no room in a slot.
std::string WindowsSpelledDir(const std::string& text);
