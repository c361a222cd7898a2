#include "skin/dialog_look.h"

#include "base/gdi.h"
#include "skin/image_ids.h"

namespace skin {

namespace {

// Two pixels off the top corners, three off the bottom ones.
constexpr CornerPolygon kDialogCorners = {{{0, 2}, {2, 0}, {298, 0}, {300, 2}, {300, 147}, {297, 150}, {3, 150}, {0, 147}}};
// Two pixels off every corner.
constexpr CornerPolygon kNoticeCorners = {{{0, 2}, {2, 0}, {304, 0}, {306, 2}, {306, 91}, {304, 93}, {2, 93}, {0, 91}}};

const DialogLookSpec kMessageLook = {{300, 150}, kDialogBackground, nullptr, kDialogCorners};
const DialogLookSpec kNoticeLook = {{306, 93}, kNoticeBackground, nullptr, kNoticeCorners};

}  // namespace

const DialogLookSpec& LookOf(DialogLook look)
{
    switch (look) {
    case DialogLook::Message:
        return kMessageLook;
    case DialogLook::FinishNotice:
        break;
    }
    return kNoticeLook;
}

// A region the system refused leaves the window rectangular: nothing to undo.
void CutCorners(HWND window, const CornerPolygon& corners)
{
    GdiObject<HRGN> region(CreatePolygonRgn(corners.data(), static_cast<int>(corners.size()), WINDING));
    if (region.valid() && SetWindowRgn(window, region.get(), FALSE))
        region.release();  // the window owns it now
}

}  // namespace skin
