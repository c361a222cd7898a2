#pragma once
// Test output names an install directory refusal rather than its number.
#include <ostream>

#include "base/install_dir_checks.h"

inline void PrintTo(InstallDirRefusal refusal, std::ostream* out)
{
    *out << InstallDirRefusalName(refusal);
}
