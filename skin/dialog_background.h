#pragma once
// The background of a small dialog, composed once during its initialisation:
// the look's image blended with its per-pixel alpha onto a new surface (not
// filled first, not premultiplied), then the look's text.
#include <windows.h>

#include "skin/dialog_look.h"
#include "skin/skin_surface.h"

namespace skin {

class DialogBackground {
public:
    // The surface is made compatible with the dialog's window device context.
    void Compose(HWND dialog, const DialogLookSpec& look);
    // WM_ERASEBKGND: copies the surface to (0, 0); the background counts as erased.
    LRESULT Paint(HDC dc) const;

private:
    SkinSurface surface_;
};

// What every small dialog does first: takes its look's size at the origin,
// is centred, gets its corners cut and its background composed.
void TakeDialogLook(HWND dialog, const DialogLookSpec& look, DialogBackground& background);
inline void TakeDialogLook(HWND dialog, DialogLook look, DialogBackground& background)
{
    TakeDialogLook(dialog, LookOf(look), background);
}

}  // namespace skin
