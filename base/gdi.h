#pragma once
// Thin owners of device contexts and GDI objects.
#include <windows.h>

#include "base/unique_owner.h"

// The window's device context for one scope.
class WindowDc {
public:
    explicit WindowDc(HWND window) : window_(window), dc_(GetDC(window)) {}
    ~WindowDc() { ReleaseDC(window_, dc_); }
    WindowDc(const WindowDc&) = delete;
    WindowDc& operator=(const WindowDc&) = delete;

    HDC Get() const { return dc_; }

private:
    HWND window_;
    HDC dc_;
};

// A window's painting (WM_PAINT) for one scope: begun when made, ended when it goes.
class PaintDc {
public:
    explicit PaintDc(HWND window) : window_(window), dc_(BeginPaint(window, &paint_)) {}
    ~PaintDc() { EndPaint(window_, &paint_); }
    PaintDc(const PaintDc&) = delete;
    PaintDc& operator=(const PaintDc&) = delete;

    HDC Get() const { return dc_; }

private:
    HWND window_;
    PAINTSTRUCT paint_ = {};
    HDC dc_;
};

template <typename Handle>
void DeleteGdiObject(Handle object)
{
    DeleteObject(object);
}

inline void DeleteMemoryDc(HDC dc)
{
    DeleteDC(dc);
}

// A GDI object (font, region, ...), deleted with its owner unless released
// to a new one (a window region, say).
template <typename Handle>
using GdiObject = UniqueOwner<Handle, PointerTraits<Handle, DeleteGdiObject<Handle>>>;

// A memory device context (CreateCompatibleDC), deleted with its owner.
using MemoryDc = UniqueOwner<HDC, PointerTraits<HDC, DeleteMemoryDc>>;

// Selects a GDI object (not a region) into a device context for one scope;
// the object that was selected before comes back when it goes. No context,
// or a selection that failed, leaves nothing to put back.
class ScopedSelection {
public:
    ScopedSelection(HDC dc, HGDIOBJ object) : dc_(dc), previous_(dc ? SelectObject(dc, object) : nullptr) {}
    ~ScopedSelection()
    {
        if (previous_)
            SelectObject(dc_, previous_);
    }
    ScopedSelection(const ScopedSelection&) = delete;
    ScopedSelection& operator=(const ScopedSelection&) = delete;

private:
    HDC dc_;
    HGDIOBJ previous_;
};
