#pragma once
// Thin owners for COM on the calling thread: an apartment and an interface pointer.
#include <objbase.h>

// CoInitialize on construction (or CoInitializeEx with the concurrency model
// given); CoUninitialize on destruction exactly when the initialisation
// succeeded (S_OK or S_FALSE), so every initialisation is matched by one
// uninitialisation, also when the thread had COM already. A moved-from
// apartment uninitialises nothing. Belongs to the thread that made it.
class ComApartment {
public:
    ComApartment() : result_(CoInitialize(nullptr)) {}
    explicit ComApartment(DWORD model) : result_(CoInitializeEx(nullptr, model)) {}
    ~ComApartment() { reset(); }
    ComApartment(ComApartment&& other) noexcept : result_(other.result_) { other.result_ = kNone; }
    ComApartment& operator=(ComApartment&& other) noexcept
    {
        if (this != &other) {
            reset();
            result_ = other.result_;
            other.result_ = kNone;
        }
        return *this;
    }
    ComApartment(const ComApartment&) = delete;
    ComApartment& operator=(const ComApartment&) = delete;

    bool entered() const { return SUCCEEDED(result_); }
    // Leaves the apartment now, if this owner entered it.
    void reset()
    {
        if (SUCCEEDED(result_))
            CoUninitialize();
        result_ = kNone;
    }

private:
    static constexpr HRESULT kNone = E_UNEXPECTED;
    HRESULT result_;
};

// Releases the interface it holds.
template <typename Interface>
class ComPtr {
public:
    ComPtr() = default;
    explicit ComPtr(Interface* p) : p_(p) {}
    ~ComPtr() { reset(); }
    ComPtr(ComPtr&& other) noexcept : p_(other.release()) {}
    ComPtr& operator=(ComPtr&& other) noexcept
    {
        if (this != &other)
            reset(other.release());
        return *this;
    }
    ComPtr(const ComPtr&) = delete;
    ComPtr& operator=(const ComPtr&) = delete;

    Interface* operator->() const { return p_; }
    Interface* get() const { return p_; }
    explicit operator bool() const { return p_ != nullptr; }
    // For the out-parameter of a call that hands out an interface: releases
    // what is held first, so nothing held is lost.
    void** Receive()
    {
        reset();
        return reinterpret_cast<void**>(&p_);
    }

    void reset(Interface* p = nullptr)
    {
        Interface* previous = p_;
        p_ = p;
        if (previous && previous != p)
            previous->Release();
    }
    Interface* release()
    {
        Interface* p = p_;
        p_ = nullptr;
        return p;
    }

private:
    Interface* p_ = nullptr;
};
