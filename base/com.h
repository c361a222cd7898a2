#pragma once
// Thin owners for COM on the calling thread: an apartment and an interface pointer.
#include <objbase.h>

#include "base/unique_owner.h"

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

template <typename Interface>
void ReleaseInterface(Interface* p)
{
    p->Release();
}

// Releases the interface it holds.
template <typename Interface>
class ComPtr : public UniqueOwner<Interface*, PointerTraits<Interface*, ReleaseInterface<Interface>>> {
public:
    using UniqueOwner<Interface*, PointerTraits<Interface*, ReleaseInterface<Interface>>>::UniqueOwner;

    Interface* operator->() const { return this->value_; }
    // For the out-parameter of a call that hands out an interface: releases
    // what is held first, so nothing held is lost.
    void** Receive()
    {
        this->reset();
        return reinterpret_cast<void**>(&this->value_);
    }
};
