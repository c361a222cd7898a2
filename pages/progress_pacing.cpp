/*
 * Turns timed steps into a percentage, a head frame and a bar edge, and an edge into the pieces to
 * draw. The caller keeps the ProgressPace between calls, because each step builds on the one
 * before.
 */
#include "pages/progress_pacing.h"

namespace {

constexpr double kStride = 1.6;

}  // namespace

ProgressTick AdvanceProgress(ProgressPace& pace, bool installDone)
{
    ProgressTick tick;
    pace.position += kStride;
    const int k = static_cast<int>(pace.position * 100 / 160);
    pace.step = k;

    if (k == kHoldStep && !installDone)
        pace.position -= kStride;  // taken back: the number stays at 94
    else
        tick.percent = k > 300 ? 100 : k / 3;

    if (k % 4 == 0)
        pace.headFrame = (pace.headFrame + 1) % 3;

    if (pace.headFrame == 0 && k % 4 == 0) {
        const int m = static_cast<int>(pace.position + kBarStartX);
        pace.barEdge = m;
        if (m > kBarFullX) {
            if (installDone)
                tick.finished = true;
            else
                pace.position -= kStride;
        }
    }
    return tick;
}

BarPieces BarPiecesAt(int barEdge)
{
    BarPieces pieces;
    // Edge 500 gives a fill of 469 and a head from 500 to 520. At 501 the head would end at 521,
    // so the whole 489 is filled instead.
    if (barEdge + kBarHeadWidth > kBarTrackEndX) {
        pieces.fillWidth = kBarTrackEndX - kBarStartX;
        return pieces;
    }
    pieces.fillWidth = barEdge > kBarStartX ? barEdge - kBarStartX : 0;
    pieces.headLeft = barEdge;
    return pieces;
}
