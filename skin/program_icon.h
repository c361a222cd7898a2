#pragma once
// The program's icon (group kIconGroup) at one size, made from bytes read
// only inside the module: LoadImage follows the group's and its images'
// resource entries wherever they point.
#include <windows.h>

namespace skin {

// The icon of the group's image that suits width x height best, or null when
// the group or that image is missing, not wholly inside the module, or
// cannot be made into an icon. The caller owns the icon.
HICON LoadProgramIcon(HMODULE module, int width, int height);

}  // namespace skin
