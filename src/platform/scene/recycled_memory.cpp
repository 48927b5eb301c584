#include "platform/scene/recycled_memory.h"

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

namespace glint {

namespace {
// Blocks are released to the lists, never to the heap. Plain pointers (no destructors) so a
// piece destroyed during static teardown still has a list to go back to.
constexpr std::size_t kGranule = 64;
constexpr std::size_t kClasses = 64;  // blocks up to 4 KiB; larger ones use the heap directly

struct FreeBlock {
    FreeBlock* next;
};
thread_local FreeBlock* tFree[kClasses] = {};
thread_local int tWaiting[kClasses] = {};

std::size_t ClassOf(std::size_t n) { return (n + kGranule - 1) / kGranule - 1; }
}  // namespace

void* RecycledAlloc(std::size_t n) {
    std::size_t c = ClassOf(n);
    if (n == 0 || c >= kClasses) return ::operator new(n);
    if (FreeBlock* b = tFree[c]) {
        GLINT_UNPOISON(reinterpret_cast<char*>(b) + sizeof(FreeBlock), (c + 1) * kGranule - sizeof(FreeBlock));
        tFree[c] = b->next;
        --tWaiting[c];
        return b;
    }
    return ::operator new((c + 1) * kGranule);
}

void RecycledFree(void* p, std::size_t n) noexcept {
    if (!p) return;
    std::size_t c = ClassOf(n);
    if (n == 0 || c >= kClasses) {
        ::operator delete(p);
        return;
    }
    auto* b = static_cast<FreeBlock*>(p);
    b->next = tFree[c];
    tFree[c] = b;
    ++tWaiting[c];
    // A block touched after it was freed is caught by the sanitizer as a heap block is; the link
    // stays readable so the leak checker still sees the blocks further down the list.
    GLINT_POISON(reinterpret_cast<char*>(b) + sizeof(FreeBlock), (c + 1) * kGranule - sizeof(FreeBlock));
}

void RecycledNeeds::Add(std::size_t n, int count) {
    static_assert(kClasses == glint::kClasses);
    std::size_t c = ClassOf(n);
    if (n > 0 && c < kClasses) counts_[c] += count;
}

void RecycledNeeds::Reserve() const {
    for (std::size_t c = 0; c < kClasses; ++c)
        if (counts_[c] > 0) RecycledReserve((c + 1) * kGranule, counts_[c]);
}

void RecycledReserve(std::size_t n, int count) {
    std::size_t c = ClassOf(n);
    if (n == 0 || c >= kClasses) return;
    while (tWaiting[c] < count) RecycledFree(::operator new((c + 1) * kGranule), n);
}

}  // namespace glint
