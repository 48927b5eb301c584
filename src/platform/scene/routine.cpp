#include "platform/scene/routine.h"

#include <new>

#if defined(__SANITIZE_ADDRESS__)
#define GLINT_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define GLINT_ASAN 1
#endif
#endif

#if GLINT_ASAN
#include <sanitizer/asan_interface.h>
#define GLINT_POISON(p, n) ASAN_POISON_MEMORY_REGION(p, n)
#define GLINT_UNPOISON(p, n) ASAN_UNPOISON_MEMORY_REGION(p, n)
#else
#define GLINT_POISON(p, n) ((void)(p), (void)(n))
#define GLINT_UNPOISON(p, n) ((void)(p), (void)(n))
#endif

namespace glint::detail {

namespace {
// Routine frames come and go every leg of a moving track; keeping freed frames in per-size
// free lists makes steady play allocation-free. Frames are released to the lists, never to the
// heap, so the pool holds the high-water mark of live frames per size class. The runtime is
// single-threaded, and so is this. Plain pointers (no destructors) so a routine destroyed
// during static teardown still has a pool to go back to.
constexpr std::size_t kGranule = 64;
constexpr std::size_t kClasses = 16;  // frames up to 1 KiB; larger ones use the heap directly

struct FreeBlock {
    FreeBlock* next;
};
FreeBlock* gFree[kClasses] = {};

std::size_t ClassOf(std::size_t n) { return (n + kGranule - 1) / kGranule - 1; }
}  // namespace

void* RoutineFrameAlloc(std::size_t n) {
    std::size_t c = ClassOf(n);
    if (n == 0 || c >= kClasses) return ::operator new(n);
    if (FreeBlock* b = gFree[c]) {
        GLINT_UNPOISON(reinterpret_cast<char*>(b) + sizeof(FreeBlock), (c + 1) * kGranule - sizeof(FreeBlock));
        gFree[c] = b->next;
        return b;
    }
    return ::operator new((c + 1) * kGranule);
}

void RoutineFrameFree(void* p, std::size_t n) noexcept {
    if (!p) return;
    std::size_t c = ClassOf(n);
    if (n == 0 || c >= kClasses) {
        ::operator delete(p);
        return;
    }
    auto* b = static_cast<FreeBlock*>(p);
    b->next = gFree[c];
    gFree[c] = b;
    // A frame touched after it was freed is caught by the sanitizer as a heap frame is; the link
    // stays readable so the leak checker still sees the blocks further down the list.
    GLINT_POISON(reinterpret_cast<char*>(b) + sizeof(FreeBlock), (c + 1) * kGranule - sizeof(FreeBlock));
}

}  // namespace glint::detail
