// The owners of what Windows hands out: each closes what it holds exactly
// once, also when it is moved, moved onto itself, reset or released. Real
// events and GDI objects are checked closed with the system's own look-ups.
#include <gtest/gtest.h>

#include <windows.h>

#include <optional>
#include <utility>
#include <vector>

#include "base/com.h"
#include "base/gdi.h"
#include "base/scoped_handle.h"
#include "base/scoped_memory.h"
#include "base/scoped_window.h"

namespace {

// Puts owning types through destruction, release, reset and moves, then asks what became of the
// thing held. Event handles are probed here, since GetHandleInformation fails on a closed value;
// GDI objects, windows and global memory have queries of their own, while COM releases and local
// frees are counted. Tables of small functions hold many of the cases, and controls show that a
// look can give the other answer. A handle look goes by value alone, so it has to come before a
// new handle can take that value over.
bool IsOpen(HANDLE handle)
{
    DWORD flags = 0;
    return GetHandleInformation(handle, &flags) != FALSE;
}

// The event has no name, so every call makes a new object instead of opening an existing one.
HANDLE NewEvent()
{
    return CreateEventW(nullptr, TRUE, FALSE, nullptr);
}

// The local owner leaves by move or by elision. Either way its end must not close the handle,
// which now belongs to the caller's owner.
ScopedHandle HandBack(HANDLE handle)
{
    ScopedHandle owner(handle);
    return owner;
}

// Open or closed at each look a case takes.
using Looks = std::vector<bool>;

// A case gets an open event and returns its looks in order. Comparing whole vectors also catches a
// look too many or too few.
struct HandleCase {
    const char* name;
    Looks (*run)(HANDLE event);
    Looks expected;
};

// The looks in a return statement are taken before the function's locals are destroyed. A case
// that has to see the owner gone therefore puts it in an inner block, while one without a block
// sees the owner still alive.
const HandleCase kHandleCases[] = {
    // The controls: the look tells an open handle from a closed one.
    {"left alone (control)", [](HANDLE e) { return Looks{IsOpen(e)}; }, {true}},
    {"closed by hand (control)", [](HANDLE e) { CloseHandle(e); return Looks{IsOpen(e)}; }, {false}},
    {"owner destroyed", [](HANDLE e) { { ScopedHandle owner(e); } return Looks{IsOpen(e)}; }, {false}},
    {"released, then the owner destroyed",
     [](HANDLE e) { { ScopedHandle owner(e); owner.release(); } return Looks{IsOpen(e)}; }, {true}},
    {"reset while the owner lives",
     [](HANDLE e) { ScopedHandle owner(e); owner.reset(); return Looks{IsOpen(e), owner.valid()}; }, {false, false}},
    {"reset to another handle",
     [](HANDLE e) {
         // Taking the second handle has to close the first and leave the second open; the empty
         // reset then closes the second. That gives false, true, false.
         ScopedHandle owner(e);
         HANDLE other = NewEvent();
         owner.reset(other);
         Looks looks{IsOpen(e), IsOpen(other)};
         owner.reset();
         looks.push_back(IsOpen(other));
         return looks;
     },
     {false, true, false}},
    {"reset to the handle it holds",
     [](HANDLE e) { ScopedHandle owner(e); owner.reset(e); return Looks{IsOpen(e)}; }, {true}},
    {"moved, the moved-from owner destroyed first",
     [](HANDLE e) {
         // The target is declared outside the block so that it outlives the source. Had the source
         // kept the handle after the move, its destructor would close it and the first look would
         // be false.
         ScopedHandle target;
         {
             ScopedHandle source(e);
             target = std::move(source);
         }
         Looks looks{IsOpen(e)};
         target.reset();
         looks.push_back(IsOpen(e));
         return looks;
     },
     {true, false}},
    {"move-constructed, the moved-from owner destroyed first",
     [](HANDLE e) {
         // Locals are destroyed in reverse order, so the target would normally go first. The
         // optional lets the source be destroyed early, while the target still holds the handle.
         std::optional<ScopedHandle> source(std::in_place, e);
         ScopedHandle target(std::move(*source));
         source.reset();
         return Looks{IsOpen(e), target.get() == e};
     },
     {true, true}},
    {"moved onto itself",
     [](HANDLE e) {
         ScopedHandle owner(e);
         // The reference makes the self-move indirect, since compilers can warn about a plain one.
         // An assignment that closed its own handle before taking the source's would fail the look
         // here.
         ScopedHandle& same = owner;
         owner = std::move(same);
         return Looks{IsOpen(e), owner.get() == e};
     },
     {true, true}},
    {"moved onto an owner that holds another handle",
     [](HANDLE e) {
         HANDLE other = NewEvent();
         ScopedHandle target(other);
         // The temporary is destroyed at the end of this statement, so the looks below come after
         // both the assignment and the moved-from owner's end.
         target = ScopedHandle(e);
         return Looks{IsOpen(other), IsOpen(e)};
     },
     {false, true}},
    {"handed back by a function", [](HANDLE e) { ScopedHandle owner = HandBack(e); return Looks{IsOpen(e)}; }, {true}},
};

TEST(ScopedHandle, ClosesWhatItHoldsOnceWhateverIsDoneToIt)
{
    for (const HandleCase& c : kHandleCases) {
        HANDLE event = NewEvent();
        ASSERT_TRUE(event) << c.name;
        EXPECT_EQ(c.run(event), c.expected) << c.name;
        // Cases differ in whether they leave the event open, and some close it only as their
        // locals go, after the last look. The handle is therefore probed again before closing.
        if (IsOpen(event))
            CloseHandle(event);
    }
}

// A handle the owner has closed is not closed again when the owner goes:
// the system hands the same value to the next handle made, and a second
// close would close that one.
TEST(ScopedHandle, AHandleItClosedIsNotClosedAgain)
{
    struct Case {
        const char* name;
        bool closesTwice;
    };
    for (Case c : {Case{"owner reset, then destroyed", false}, Case{"closed twice by hand (control)", true}}) {
        HANDLE event = NewEvent();
        HANDLE newcomer = nullptr;
        {
            ScopedHandle owner(event);
            owner.reset();
            // The new event has to be made right after the reset, while the freed value is the
            // next to be handed out, and before the owner's destructor runs.
            newcomer = NewEvent();
            if (c.closesTwice)
                CloseHandle(event);
        }
        // Without reuse a second close would miss the newcomer and the case would prove nothing,
        // so a different value stops the test.
        ASSERT_EQ(newcomer, event) << c.name << ": the system reuses the value, so a second close would hit it";
        EXPECT_EQ(IsOpen(newcomer), !c.closesTwice) << c.name;
        if (IsOpen(newcomer))
            CloseHandle(newcomer);
    }
}

// A stand-in interface that counts its releases.
struct Counted : IUnknown {
    // Counts Release calls only. AddRef leaves no trace, so an owner that added a reference of its
    // own and gave it back would still show one release too many.
    int releases = 0;
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID, void** out) override
    {
        *out = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return 1; }
    // Counts, then reports one reference left. Nothing is deleted, because the tests keep these
    // objects on the stack.
    ULONG STDMETHODCALLTYPE Release() override { return ++releases, 1; }
};

TEST(ComPtr, ReleasesWhatItHoldsOnce)
{
    struct Case {
        const char* name;
        void (*run)(Counted& object);
        int releases;
    };
    // The counts are read after the function returns, so they include the destructors. For "reset,
    // then destroyed" a 1 means the destructor added nothing to the reset's release; a second
    // release would show as 2.
    const Case cases[] = {
        {"destroyed", [](Counted& o) { ComPtr<IUnknown> p(&o); }, 1},
        {"released", [](Counted& o) { ComPtr<IUnknown> p(&o); p.release(); }, 0},
        {"reset, then destroyed", [](Counted& o) { ComPtr<IUnknown> p(&o); p.reset(); }, 1},
        {"moved, then both destroyed",
         [](Counted& o) {
             ComPtr<IUnknown> source(&o);
             ComPtr<IUnknown> target(std::move(source));
         },
         1},
        {"moved onto itself",
         [](Counted& o) {
             ComPtr<IUnknown> p(&o);
             ComPtr<IUnknown>& same = p;
             p = std::move(same);
         },
         1},
        {"received into while holding it", [](Counted& o) { ComPtr<IUnknown> p(&o); p.Receive(); }, 1},
    };
    for (const Case& c : cases) {
        Counted object;
        c.run(object);
        EXPECT_EQ(object.releases, c.releases) << c.name;
    }
}

// Whether this thread is in an apartment: entering again says S_FALSE.
bool InApartment()
{
    // A first entry on the thread gives S_OK, a repeated one S_FALSE. Both count as entries and
    // need a matching CoUninitialize, so the probe leaves the thread as it found it. A
    // multithreaded apartment would refuse this call and read as false; the test below enters a
    // single-threaded one.
    HRESULT result = CoInitialize(nullptr);
    if (SUCCEEDED(result))
        CoUninitialize();
    return result == S_FALSE;
}

TEST(ComApartment, AMovedFromApartmentLeavesNothing)
{
    ASSERT_FALSE(InApartment()) << "the test thread starts outside any apartment";
    {
        ComApartment target(COINIT_APARTMENTTHREADED);
        ASSERT_TRUE(target.entered());
        {
            // Ownership goes from target to source, onto itself, and back to target. The inner
            // block then destroys an empty source, and the thread has to be still inside its
            // apartment afterwards. Only the end of the outer block may leave it.
            ComApartment source(std::move(target));
            EXPECT_FALSE(target.entered());
            ComApartment& same = source;
            source = std::move(same);
            EXPECT_TRUE(InApartment()) << "moved onto itself";
            target = std::move(source);
        }
        EXPECT_TRUE(InApartment()) << "the moved-from owner left the apartment";
    }
    EXPECT_FALSE(InApartment()) << "the last owner did not leave";
}

// The free function is a template argument with no state of its own, so the count is global and is
// set to zero before each case.
int g_frees = 0;
void CountFree(void* memory)
{
    ++g_frees;
    LocalFree(memory);
}

TEST(UniqueMemory, FreesWhatItHoldsOnce)
{
    struct Case {
        const char* name;
        void (*run)(void* memory);
        int frees;
    };
    using Counting = UniqueMemory<CountFree>;
    // In the "released" case the memory goes straight to LocalFree, past the counter, so 0 shows
    // that the emptied temporary freed nothing while the block is still given back.
    const Case cases[] = {
        {"destroyed", [](void* m) { Counting owner(m); }, 1},
        {"released", [](void* m) { LocalFree(Counting(m).release()); }, 0},
        {"moved, then both destroyed", [](void* m) { Counting source(m); Counting target(std::move(source)); }, 1},
        {"moved onto itself",
         [](void* m) {
             Counting owner(m);
             Counting& same = owner;
             owner = std::move(same);
         },
         1},
        {"reset, then destroyed", [](void* m) { Counting owner(m); owner.reset(); }, 1},
    };
    for (const Case& c : cases) {
        g_frees = 0;
        c.run(LocalAlloc(LMEM_FIXED, 16));
        EXPECT_EQ(g_frees, c.frees) << c.name;
    }
}

TEST(GdiObject, DeletesWhatItHoldsOnce)
{
    // GetObjectType gives 0 for a handle that no longer names a GDI object.
    auto exists = [](HGDIOBJ object) { return GetObjectType(object) != 0; };
    HBRUSH first = CreateSolidBrush(RGB(1, 2, 3));
    HBRUSH second = CreateSolidBrush(RGB(4, 5, 6));
    {
        GdiObject<HBRUSH> target(second);
        GdiObject<HBRUSH> source(first);
        // The assignment has to delete the second brush, which the target held, and take over the
        // first. At the end of the block the emptied source is destroyed before the target, so the
        // first brush is deleted once.
        target = std::move(source);
        EXPECT_FALSE(exists(second)) << "the brush the target held";
        GdiObject<HBRUSH>& same = target;
        target = std::move(same);
        EXPECT_TRUE(exists(first)) << "moved onto itself";
    }
    EXPECT_FALSE(exists(first)) << "the moved brush, after its last owner";
    HBRUSH kept = CreateSolidBrush(RGB(7, 8, 9));
    // The temporary owner is gone by the end of this statement, so the next look shows the brush
    // outliving it.
    EXPECT_EQ(GdiObject<HBRUSH>(kept).release(), kept);
    EXPECT_TRUE(exists(kept)) << "a released brush stays";
    DeleteObject(kept);
    EXPECT_FALSE(exists(kept)) << "the control: the look sees a deleted brush";
}

// The owners the toolkit takes from here: each gives back what it holds when
// it goes, and keeps nothing of what it released. The first look of each
// case is the control: the look sees the thing alive before anything is done.
struct GivenBackCase {
    const char* name;
    // Things travel as void pointers so that one loop can serve device contexts, memory blocks and
    // windows; each row's functions cast back to the type they need.
    void* (*make)();
    bool (*alive)(void* thing);
    void (*owned)(void* thing, bool release);  // held by its owner, released first or not
    void (*free)(void* thing);                  // what a released thing needs by hand
};

const GivenBackCase kGivenBackCases[] = {
    {"memory device context", [] { return static_cast<void*>(CreateCompatibleDC(nullptr)); },
     [](void* t) { return GetObjectType(t) == OBJ_MEMDC; },
     [](void* t, bool release) { MemoryDc owner(static_cast<HDC>(t)); if (release) owner.release(); },
     [](void* t) { DeleteDC(static_cast<HDC>(t)); }},
    {"global memory block", [] { return static_cast<void*>(GlobalAlloc(GMEM_MOVEABLE, 16)); },
     [](void* t) { return GlobalSize(t) != 0; },
     [](void* t, bool release) { GlobalMemory owner(t); if (release) owner.release(); },
     [](void* t) { GlobalFree(t); }},
    {"window",
     [] {
         // STATIC is a system window class and needs no registration. Without WS_VISIBLE the
         // window is not shown. A window can be destroyed only by the thread that made it, and
         // here the test thread does both.
         return static_cast<void*>(
             CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr));
     },
     [](void* t) { return IsWindow(static_cast<HWND>(t)) != FALSE; },
     [](void* t, bool release) { WindowOwner owner(static_cast<HWND>(t)); if (release) owner.release(); },
     [](void* t) { DestroyWindow(static_cast<HWND>(t)); }},
};

TEST(Owners, GiveBackWhatTheyHoldAndNothingReleased)
{
    for (const GivenBackCase& c : kGivenBackCases) {
        void* thing = c.make();
        ASSERT_TRUE(thing) << c.name;
        EXPECT_TRUE(c.alive(thing)) << c.name << ": the control";
        c.owned(thing, false);
        EXPECT_FALSE(c.alive(thing)) << c.name << ": given back when its owner went";
        // The first thing is gone by now, so the release pass needs a new one. The owner leaves
        // that one alive, and the row's free function then disposes of it.
        thing = c.make();
        c.owned(thing, true);
        EXPECT_TRUE(c.alive(thing)) << c.name << ": released, kept";
        c.free(thing);
    }
}

// A selection puts back what was selected before; a context that is not
// there, or a selection that failed, leaves nothing to put back.
TEST(ScopedSelection, PutsBackWhatWasSelected)
{
    // The context is declared before the bitmap, so the bitmap is deleted first at the end. By
    // then the selection has to be undone, because a bitmap should not be deleted while a context
    // has it selected.
    MemoryDc dc(CreateCompatibleDC(nullptr));
    ASSERT_TRUE(dc);
    // A new memory context already has a default bitmap selected. Its handle is kept here as the
    // value each later look should find again.
    const HGDIOBJ stock = GetCurrentObject(dc.get(), OBJ_BITMAP);
    GdiObject<HBITMAP> bitmap(CreateCompatibleBitmap(dc.get(), 4, 4));
    {
        ScopedSelection selected(dc.get(), bitmap.get());
        EXPECT_EQ(GetCurrentObject(dc.get(), OBJ_BITMAP), bitmap.get()) << "the control: the look sees a selection";
    }
    EXPECT_EQ(GetCurrentObject(dc.get(), OBJ_BITMAP), stock);
    { ScopedSelection nothing(nullptr, bitmap.get()); }
    {
        // Selecting a null object fails and returns no previous object, so the destructor has
        // nothing to restore and the default bitmap must stay in place.
        ScopedSelection failed(dc.get(), nullptr);
    }
    EXPECT_EQ(GetCurrentObject(dc.get(), OBJ_BITMAP), stock) << "a failed selection put nothing back";
}

}  // namespace
