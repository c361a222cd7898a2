#pragma once
// A frame strip holds the looks of one control side by side, each frame as
// large as the control: frame k starts at x = k * control width, y = 0. Rows
// below the control's height, and frames beyond its states, are not used.
namespace skin {

constexpr int FrameSourceX(int frame, int controlWidth)
{
    return frame * controlWidth;
}

}  // namespace skin
