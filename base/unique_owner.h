#pragma once
// The one shape of every owner of what Windows hands out (handles, COM
// interfaces, GDI objects, memory): it gives back what it holds when it goes,
// exactly once. Movable, so a function can hand one back; reset gives back
// what it holds (and takes another), release hands it over without giving it
// back. The traits name the empty value, what counts as held, and the call:
//   struct Traits { static T Empty(); static bool Holds(T); static void Free(T); };
template <typename T, typename Traits>
class UniqueOwner {
public:
    explicit UniqueOwner(T value = Traits::Empty()) : value_(value) {}
    ~UniqueOwner() { reset(); }
    UniqueOwner(UniqueOwner&& other) noexcept : value_(other.release()) {}
    UniqueOwner& operator=(UniqueOwner&& other) noexcept
    {
        if (this != &other)
            reset(other.release());
        return *this;
    }
    UniqueOwner(const UniqueOwner&) = delete;
    UniqueOwner& operator=(const UniqueOwner&) = delete;

    T get() const { return value_; }
    bool valid() const { return Traits::Holds(value_); }
    explicit operator bool() const { return valid(); }

    void reset(T value = Traits::Empty())
    {
        T previous = value_;
        value_ = value;
        if (Traits::Holds(previous) && previous != value)
            Traits::Free(previous);
    }
    T release()
    {
        T value = value_;
        value_ = Traits::Empty();
        return value;
    }

protected:
    T value_;
};

// Traits of an owner whose empty value is a null pointer.
template <typename Pointer, void (*FreeIt)(Pointer)>
struct PointerTraits {
    static Pointer Empty() { return nullptr; }
    static bool Holds(Pointer p) { return p != nullptr; }
    static void Free(Pointer p) { FreeIt(p); }
};
