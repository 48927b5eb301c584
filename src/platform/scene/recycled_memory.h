#pragma once
// Memory for the scene's short-lived pieces (routine frames, objects, components), from
// per-size free lists: blocks given back are kept for the next piece of about the same size, so
// steady play (bursts copied and destroyed, routines started, components added) does not touch
// the heap. The lists hold the high-water mark of live blocks per size class; each thread has its
// own. Blocks larger than the biggest class come from the heap and go back to it.
#include <cstddef>

namespace glint {

void* RecycledAlloc(std::size_t n);
void RecycledFree(void* p, std::size_t n) noexcept;
// Makes sure at least `count` blocks of n bytes' class are waiting (taken from the heap now), so
// the next `count` pieces of that size do not touch the heap. Nothing for sizes past the classes.
void RecycledReserve(std::size_t n, int count);

// Blocks wanted ahead, added up over many pieces (a level's copies and what their hooks take),
// then made at once.
class RecycledNeeds {
public:
    void Add(std::size_t n, int count);
    void Reserve() const;  // RecycledReserve of each size class's total

private:
    static constexpr std::size_t kClasses = 64;
    int counts_[kClasses] = {};
};

// For containers whose buffers come and go in play (a burst's particles).
template <class T>
struct RecycledAllocator {
    using value_type = T;
    RecycledAllocator() = default;
    template <class U>
    RecycledAllocator(const RecycledAllocator<U>&) {}
    T* allocate(std::size_t n) { return static_cast<T*>(RecycledAlloc(n * sizeof(T))); }
    void deallocate(T* p, std::size_t n) noexcept { RecycledFree(p, n * sizeof(T)); }
    template <class U>
    bool operator==(const RecycledAllocator<U>&) const { return true; }
};

// Class-specific allocation for a base class: `new Derived` and `delete base` (through a virtual
// destructor, so the size is the derived one's) go through the free lists.
#define GLINT_RECYCLED_ALLOCATION                                                                  \
    static void* operator new(std::size_t n) { return ::glint::RecycledAlloc(n); }                \
    static void operator delete(void* p, std::size_t n) noexcept { ::glint::RecycledFree(p, n); }

}  // namespace glint
