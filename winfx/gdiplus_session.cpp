/*
 * Counts the users of GDI+ in globals guarded by g_lock. An image calls AddImage before Acquire,
 * so its own count keeps GDI+ running after Acquire has released the lock.
 */
#include "winfx/gdiplus_session.h"

#include "base/scoped_lock.h"
#include "winfx/gdiplus_api.h"

namespace winfx {

namespace {

SRWLOCK g_lock = SRWLOCK_INIT;
int g_liveImages = 0;
bool g_running = false;
ULONG_PTR g_token = 0;

}  // namespace

void GdiplusSession::AddImage()
{
    ScopedLock hold(g_lock);
    ++g_liveImages;
}

void GdiplusSession::RemoveImage()
{
    ScopedLock hold(g_lock);
    if (--g_liveImages == 0 && g_running) {
        // LoadApi cannot be null here: g_running is set only after Acquire has obtained the table
        // and started GDI+.
        gdiplus::LoadApi()->shutdown(g_token);
        g_running = false;
    }
}

const gdiplus::Api* GdiplusSession::Acquire()
{
    ScopedLock hold(g_lock);
    const gdiplus::Api* api = gdiplus::LoadApi();
    if (!api)
        return nullptr;
    if (!g_running) {
        gdiplus::StartupInput input = {1, nullptr, FALSE, FALSE};
        if (api->startup(&g_token, &input, nullptr) != gdiplus::kOk)
            return nullptr;
        g_running = true;
    }
    return api;
}

bool GdiplusSession::IsRunning()
{
    ScopedLock hold(g_lock);
    return g_running;
}

int GdiplusSession::LiveImages()
{
    ScopedLock hold(g_lock);
    return g_liveImages;
}

}  // namespace winfx
