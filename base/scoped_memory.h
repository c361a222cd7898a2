#pragma once
// Thin owners of memory Windows allocates for the caller to free: the shell's
// item lists (CoTaskMemFree) and security descriptors (LocalFree).
#include <objbase.h>

template <void (*Free)(void*)>
class UniqueMemory {
public:
    explicit UniqueMemory(void* memory = nullptr) : memory_(memory) {}
    ~UniqueMemory() { reset(); }
    UniqueMemory(UniqueMemory&& other) noexcept : memory_(other.release()) {}
    UniqueMemory& operator=(UniqueMemory&& other) noexcept
    {
        if (this != &other)
            reset(other.release());
        return *this;
    }
    UniqueMemory(const UniqueMemory&) = delete;
    UniqueMemory& operator=(const UniqueMemory&) = delete;

    void* get() const { return memory_; }

    void reset(void* memory = nullptr)
    {
        void* previous = memory_;
        memory_ = memory;
        if (previous && previous != memory)
            Free(previous);
    }
    void* release()
    {
        void* memory = memory_;
        memory_ = nullptr;
        return memory;
    }

private:
    void* memory_;
};

inline void FreeCoTaskMemory(void* memory) { CoTaskMemFree(memory); }
inline void FreeLocalMemory(void* memory) { LocalFree(memory); }

using CoTaskMemory = UniqueMemory<FreeCoTaskMemory>;
using LocalMemory = UniqueMemory<FreeLocalMemory>;
