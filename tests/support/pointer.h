#pragma once
// Real pointer input at screen positions, as a person's mouse gives it.
#include <windows.h>

namespace testing_support {

// One absolute mouse event; does not wait for it to be handled.
void SendMouse(DWORD flags, POINT at);
// Each of these lets this thread's messages run for a moment afterwards.
void MovePointer(POINT to);
void PressLeft();
void ReleaseLeft();
void ClickAt(POINT at);

}  // namespace testing_support
