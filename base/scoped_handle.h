#pragma once
// Thin owners of what Windows hands out: closed when they go out of scope.
#include <windows.h>

// Owns one handle. Movable, so a function can hand one back; reset closes
// the handle held (and takes another), release hands it over unclosed.
template <BOOL(WINAPI* Close)(HANDLE)>
class UniqueHandle {
public:
    explicit UniqueHandle(HANDLE handle = nullptr) : handle_(handle) {}
    ~UniqueHandle() { reset(); }
    UniqueHandle(UniqueHandle&& other) noexcept : handle_(other.release()) {}
    UniqueHandle& operator=(UniqueHandle&& other) noexcept
    {
        if (this != &other)
            reset(other.release());
        return *this;
    }
    UniqueHandle(const UniqueHandle&) = delete;
    UniqueHandle& operator=(const UniqueHandle&) = delete;

    // Both null and INVALID_HANDLE_VALUE mean "nothing was opened".
    bool valid() const { return IsHandle(handle_); }
    HANDLE get() const { return handle_; }

    void reset(HANDLE handle = nullptr)
    {
        HANDLE previous = handle_;
        handle_ = handle;
        if (IsHandle(previous) && previous != handle)
            Close(previous);
    }
    HANDLE release()
    {
        HANDLE handle = handle_;
        handle_ = nullptr;
        return handle;
    }

private:
    static bool IsHandle(HANDLE handle) { return handle && handle != INVALID_HANDLE_VALUE; }

    HANDLE handle_;
};

using ScopedHandle = UniqueHandle<CloseHandle>;
using ScopedFind = UniqueHandle<FindClose>;
