#pragma once
// GDI+ runs while image objects exist: every image object counts itself in
// and out, the first decode starts GDI+, and the last image to go shuts it
// down. Count, start-up and shut-down share one process-wide lock.
namespace winfx {
namespace gdiplus {
struct Api;
}

class GdiplusSession {
public:
    static void AddImage();
    static void RemoveImage();
    // Starts GDI+ when it is not running; null when it cannot be started.
    static const gdiplus::Api* Acquire();
    static bool IsRunning();
    static int LiveImages();
};

}  // namespace winfx
