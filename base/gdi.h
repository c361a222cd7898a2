#pragma once
// Thin owners of device contexts and GDI objects.
#include <windows.h>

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

// A GDI object (font, region, ...), deleted with its owner unless handed over.
template <typename Handle>
class GdiObject {
public:
    explicit GdiObject(Handle object = nullptr) : object_(object) {}
    ~GdiObject() { Reset(); }
    GdiObject(GdiObject&& other) noexcept : object_(other.Release()) {}
    GdiObject& operator=(GdiObject&& other) noexcept
    {
        if (this != &other)
            Reset(other.Release());
        return *this;
    }
    GdiObject(const GdiObject&) = delete;
    GdiObject& operator=(const GdiObject&) = delete;

    Handle Get() const { return object_; }
    // Deletes the object held and takes another.
    void Reset(Handle object = nullptr)
    {
        Handle previous = object_;
        object_ = object;
        if (previous && previous != object)
            DeleteObject(previous);
    }
    // Hands the object over to a new owner (a window region, say).
    Handle Release()
    {
        Handle object = object_;
        object_ = nullptr;
        return object;
    }

private:
    Handle object_;
};

// Selects a GDI object into a device context for one scope.
class ScopedSelection {
public:
    ScopedSelection(HDC dc, HGDIOBJ object) : dc_(dc), previous_(SelectObject(dc, object)) {}
    ~ScopedSelection() { SelectObject(dc_, previous_); }
    ScopedSelection(const ScopedSelection&) = delete;
    ScopedSelection& operator=(const ScopedSelection&) = delete;

private:
    HDC dc_;
    HGDIOBJ previous_;
};
