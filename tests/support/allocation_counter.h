#pragma once
// Counts the heap allocations the current thread makes while counting is on. Include it in
// exactly one source file of a test program: it replaces the program's allocator.
//
// Without a sanitizer, malloc, calloc, realloc and the aligned forms are interposed (operator new
// and the C libraries' own allocations reach them); under AddressSanitizer, which owns malloc,
// only operator new is replaced. The flag is per thread, so the audio thread's work is never
// counted against the frame.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
#define GLINT_COUNT_OPERATOR_NEW 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define GLINT_COUNT_OPERATOR_NEW 1
#endif
#endif

namespace glint::test {

inline thread_local bool tCountingAllocations = false;
inline thread_local int64_t tAllocations = 0;
// Called at each counted allocation when set (a test that writes where they come from); it must
// not allocate itself.
inline thread_local void (*tOnCountedAllocation)() = nullptr;

inline void Counted() {
    if (!tCountingAllocations) return;
    ++tAllocations;
    if (tOnCountedAllocation) tOnCountedAllocation();
}

// Allocations of this thread between Start and Stop.
class AllocationCounter {
public:
    static void Start() {
        tAllocations = 0;
        tCountingAllocations = true;
    }
    static int64_t Stop() {
        tCountingAllocations = false;
        return tAllocations;
    }
};

}  // namespace glint::test

#if GLINT_COUNT_OPERATOR_NEW
namespace glint::test {
inline void* CountedNew(std::size_t n) {
    Counted();
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
inline void* CountedAlignedNew(std::size_t n, std::align_val_t a) {
    Counted();
    std::size_t al = static_cast<std::size_t>(a);
    if (void* p = std::aligned_alloc(al, (n + al - 1) / al * al)) return p;
    throw std::bad_alloc();
}
}  // namespace glint::test

void* operator new(std::size_t n) { return glint::test::CountedNew(n); }
void* operator new[](std::size_t n) { return glint::test::CountedNew(n); }
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
    try { return glint::test::CountedNew(n); } catch (...) { return nullptr; }
}
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept {
    try { return glint::test::CountedNew(n); } catch (...) { return nullptr; }
}
void* operator new(std::size_t n, std::align_val_t a) { return glint::test::CountedAlignedNew(n, a); }
void* operator new[](std::size_t n, std::align_val_t a) { return glint::test::CountedAlignedNew(n, a); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
#else
extern "C" {
void* __libc_malloc(std::size_t);
void* __libc_calloc(std::size_t, std::size_t);
void* __libc_realloc(void*, std::size_t);
void* __libc_memalign(std::size_t, std::size_t);

void* malloc(std::size_t n) {
    glint::test::Counted();
    return __libc_malloc(n);
}
void* calloc(std::size_t n, std::size_t s) {
    glint::test::Counted();
    return __libc_calloc(n, s);
}
void* realloc(void* p, std::size_t n) {
    glint::test::Counted();
    return __libc_realloc(p, n);
}
void* memalign(std::size_t a, std::size_t n) {
    glint::test::Counted();
    return __libc_memalign(a, n);
}
void* aligned_alloc(std::size_t a, std::size_t n) { return memalign(a, n); }
int posix_memalign(void** out, std::size_t a, std::size_t n) {
    void* p = memalign(a, n);
    if (!p) return 12;  // ENOMEM
    *out = p;
    return 0;
}
}
#endif
