#pragma once
// What GUI tests need from the screen: pumping messages while windows draw,
// pixels read back from the screen, and screenshots saved as artefacts.
#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

namespace testing_support {

// Dispatches this thread's messages for the given time.
void PumpMessages(DWORD milliseconds);

// A rectangle of the screen as 0x00RRGGBB values, rows top first.
struct ScreenPixels {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;

    uint32_t At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};

ScreenPixels CaptureScreen(const RECT& area);
// One pixel of the screen as a COLORREF.
COLORREF ScreenPixel(int x, int y);
// The client area of a window as it is on the screen.
ScreenPixels CaptureClient(HWND window);

// Writes a capture as a PNG file into %ZK_ARTIFACTS% (created when missing);
// returns the path, empty when the variable is not set.
std::wstring SaveArtifact(const ScreenPixels& capture, const std::wstring& fileName);

constexpr uint32_t Rgb(int r, int g, int b)
{
    return (static_cast<uint32_t>(r) << 16) | (static_cast<uint32_t>(g) << 8) | static_cast<uint32_t>(b);
}

}  // namespace testing_support
