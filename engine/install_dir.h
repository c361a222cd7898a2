#pragma once
// The forms of the install directory (a 260-byte code page 936 text):
//   template        "{PROGRAMFILES}/zelkor_qmbt"
//   backslash form  C:\Program Files\zelkor_qmbt     (pages, registry, after the worker)
//   slash form      C:/Program Files/zelkor_qmbt/    (inside the worker)
// and NativeInstallDir, the backslash form as UTF-16.
#include <string>

#include "entry/install_manifest.h"

// Template to real path, from the process environment and current directory.
void ResolveInstallDir(Slot& dir);
// Every '?' of the text becomes a space.
void ReplaceQuestionMarks(char* text);
// Start of the install: dir becomes the slash form; returns NativeInstallDir.
std::wstring NormaliseInstallDir(Slot& dir);
// End of extraction: dir returns to the backslash form without a trailing separator.
void RestoreBackslashes(Slot& dir);
