#pragma once
// Thin owners of what Windows hands out: closed when they go out of scope.
#include <windows.h>

template <BOOL(WINAPI* Close)(HANDLE)>
class UniqueHandle {
public:
    explicit UniqueHandle(HANDLE handle = nullptr) : handle_(handle) {}
    ~UniqueHandle()
    {
        if (valid())
            Close(handle_);
    }
    UniqueHandle(const UniqueHandle&) = delete;
    UniqueHandle& operator=(const UniqueHandle&) = delete;

    // Both null and INVALID_HANDLE_VALUE mean "nothing was opened".
    bool valid() const { return handle_ && handle_ != INVALID_HANDLE_VALUE; }
    HANDLE get() const { return handle_; }

private:
    HANDLE handle_;
};

using ScopedHandle = UniqueHandle<CloseHandle>;
using ScopedFind = UniqueHandle<FindClose>;
