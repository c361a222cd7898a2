#pragma once
// Thin owners for COM on the calling thread: an apartment and an interface pointer.
#include <objbase.h>

// CoInitialize on construction (or CoInitializeEx with the concurrency model
// given); CoUninitialize on destruction exactly when the initialisation
// succeeded (S_OK or S_FALSE), so every initialisation is matched by one
// uninitialisation, also when the thread had COM already.
class ComApartment {
public:
    ComApartment() : result_(CoInitialize(nullptr)) {}
    explicit ComApartment(DWORD model) : result_(CoInitializeEx(nullptr, model)) {}
    ~ComApartment()
    {
        if (SUCCEEDED(result_))
            CoUninitialize();
    }
    ComApartment(const ComApartment&) = delete;
    ComApartment& operator=(const ComApartment&) = delete;

private:
    HRESULT result_;
};

// Releases the interface it holds.
template <typename Interface>
class ComPtr {
public:
    ComPtr() = default;
    ~ComPtr()
    {
        if (p_)
            p_->Release();
    }
    ComPtr(const ComPtr&) = delete;
    ComPtr& operator=(const ComPtr&) = delete;

    Interface* operator->() const { return p_; }
    Interface* get() const { return p_; }
    explicit operator bool() const { return p_ != nullptr; }
    // For the out-parameter of a call that hands out an interface.
    void** Receive() { return reinterpret_cast<void**>(&p_); }

private:
    Interface* p_ = nullptr;
};
