#pragma once
// Test output names an install directory refusal rather than its number.
#include <ostream>

#include "base/cp936.h"
#include "base/folder_guard.h"

inline void PrintTo(InstallDirRefusal refusal, std::ostream* out)
{
    *out << InstallDirRefusalName(refusal);
}

inline void PrintTo(const FolderVerdict& verdict, std::ostream* out)
{
    *out << WideToCp936(VerdictText(verdict));
}
