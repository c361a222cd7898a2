#pragma once
// The progress page's pace: the percentage is driven by time, not measured.
// Each 30 ms step advances a position by 1.6; the step count k is the
// position x 100 / 160. The number holds at 94 (k = 284) until the install is
// done; the bar's edge moves every 12 steps and the finish needs both the
// install done and the edge past the end of the track.
constexpr int kBarStartX = 31;
constexpr int kBarFullX = 510;  // an edge beyond this fills the track
constexpr int kBarTrackEndX = 520;  // the full fill ends here, under the bar's right end
constexpr int kBarHeadWidth = 20;
constexpr int kHoldStep = 284;

struct ProgressPace {
    double position = 0.0;
    int step = 0;  // k
    int barEdge = kBarStartX;
    int headFrame = 1;  // 0 to 2
};

struct ProgressTick {
    int percent = -1;       // shown and broadcast this step; -1 while held
    bool finished = false;  // the bar is full and the install done
};

ProgressTick AdvanceProgress(ProgressPace& pace, bool installDone);

// What the bar shows for an edge: the fill from the start of the track up to
// the edge and the head from the edge on; an edge past the last place the
// head fits (500) shows the whole track filled, and no head.
struct BarPieces {
    int fillLeft = kBarStartX;
    int fillWidth = 0;
    int headLeft = -1;  // -1: no head
};

BarPieces BarPiecesAt(int barEdge);
