/*
 * Replaces the C allocation functions with forwards to glibc that count each request, and routes
 * the linker-wrapped ray queries through counters on the way to the real functions. The totals
 * only grow, so a caller reads them before and after a piece of work and takes the difference.
 * LoadScene puts process-wide services into a known state before it builds a runtime, and the
 * remaining helpers search that runtime or reduce timing samples.
 */
#include "bench/bench_support.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "app/session.h"
#include "level/scene_loader.h"
#include "lighting/light2d.h"
#include "platform/physics/ray_fan.h"
#include "platform/audio/audio_mixer.h"
#include "platform/setup/platform_setup.h"
#include "platform/physics/collider2d.h"
#include "platform/physics/physics2d.h"
#include "platform/scene/log.h"
#include "platform/services/analytics_service.h"
#include "platform/services/application.h"
#include "platform/services/preferences.h"
#include "platform/services/random.h"

// --- allocation counter: glibc's allocator behind a count ------------------------------------

namespace {
// Relaxed increments are enough for these counters, since no other memory is published through
// them.
std::atomic<int64_t> gAllocations{0};
std::atomic<int64_t> gSingle{0}, gMulti{0};
std::vector<glint::Vec2>* gDirections = nullptr;
}  // namespace

extern "C" {
void* __libc_malloc(size_t);
void* __libc_calloc(size_t, size_t);
void* __libc_realloc(void*, size_t);
void* __libc_memalign(size_t, size_t);

void* malloc(size_t n) {
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    return __libc_malloc(n);
}
void* calloc(size_t n, size_t s) {
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    return __libc_calloc(n, s);
}
void* realloc(void* p, size_t n) {
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    return __libc_realloc(p, n);
}
void* memalign(size_t a, size_t n) {
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    return __libc_memalign(a, n);
}
// Counted once, inside memalign.
void* aligned_alloc(size_t a, size_t n) { return memalign(a, n); }
int posix_memalign(void** out, size_t a, size_t n) {
    void* p = memalign(a, n);
    // The error comes back as the return value, and *out is left untouched.
    if (!p) return 12;  // ENOMEM
    *out = p;
    return 0;
}

// --- ray counters: -Wl,--wrap on the two query entry points of the light ---------------------
glint::RaycastHit2D __real__ZNK5glint6RayFan4CastENS_4Vec2E(const glint::RayFan*, glint::Vec2);
// With --wrap the linker sends undefined references to the mangled name here and resolves the
// __real_ name to the original. The object pointer, implicit in the member function, is spelled
// out as the first parameter.
glint::RaycastHit2D __wrap__ZNK5glint6RayFan4CastENS_4Vec2E(const glint::RayFan* self,
                                                                       glint::Vec2 d) {
    gSingle.fetch_add(1, std::memory_order_relaxed);
    // Stopping at the capacity keeps push_back from reallocating, so recording adds nothing to the
    // allocation count. A vector with no reserved space therefore records nothing.
    if (gDirections && gDirections->size() < gDirections->capacity()) gDirections->push_back(d);
    return __real__ZNK5glint6RayFan4CastENS_4Vec2E(self, d);
}
int __real__ZN5glint6RayFan7CastAllENS_4Vec2ES1_PNS_12RaycastHit2DEif(glint::RayFan*, glint::Vec2, glint::Vec2,
                                                                     glint::RaycastHit2D*, int, float);
int __wrap__ZN5glint6RayFan7CastAllENS_4Vec2ES1_PNS_12RaycastHit2DEif(glint::RayFan* self, glint::Vec2 o,
                                                                     glint::Vec2 d, glint::RaycastHit2D* r, int cap,
                                                                     float dist) {
    gMulti.fetch_add(1, std::memory_order_relaxed);
    return __real__ZN5glint6RayFan7CastAllENS_4Vec2ES1_PNS_12RaycastHit2DEif(self, o, d, r, cap, dist);
}
}

namespace glint::bench {

int64_t AllocationCount() { return gAllocations.load(std::memory_order_relaxed); }
RayCounts RayCountsNow() { return {gSingle.load(), gMulti.load()}; }
// The vector stays the caller's and must outlive the recording; passing null ends it.
void RecordDirections(std::vector<Vec2>* into) { gDirections = into; }

std::string BenchAssets() { return GLINT_SOURCE_DIR "/assets/bench"; }
std::string ShippedAssets() { return GLINT_SOURCE_DIR "/assets"; }

namespace {
MemoryPreferencesStore& Prefs() {
    static MemoryPreferencesStore store;  // lives for the process: components read it at exit too
    return store;
}
}  // namespace

std::unique_ptr<Runtime> LoadScene(const std::string& project, int index, int warmFrames,
                                   std::shared_ptr<RuntimeSystem> first, std::shared_ptr<RuntimeSystem> last) {
    SceneLoader::ForgetLoadState();
    Application::ResetState();
    Application::SetHeadless(true);
    AudioMixer::Main()->ResetParameters();
    // A fixed seed makes every load start from the same random sequence.
    Random::Seed(1);
    Preferences::Use(&Prefs());
    Analytics::UseSink(nullptr);
    RegisterGameModules();

    auto rt = std::make_unique<Runtime>();
    // typeid of the dereferenced pointer gives the dynamic type, so a probe is registered under
    // its own class and not as RuntimeSystem.
    if (first) rt->AddSystem(first, typeid(*first));
    PlatformOptions po;
    po.project = project;
    Platform p = InstallPlatform(*rt, po);
    if (last) rt->AddSystem(last, typeid(*last));
    if (!p.data) {
        std::fprintf(stderr, "bench: project %s did not load\n", project.c_str());
        return nullptr;
    }
    rt->scenes().Load(index);
    // Success is judged by the scene that is active afterwards; returning null also destroys the
    // runtime built so far.
    if (rt->scenes().activeIndex() != index) {
        std::fprintf(stderr, "bench: scene %d of %s did not load\n", index, project.c_str());
        return nullptr;
    }
    rt->RunFrames(warmFrames);
    return rt;
}

// The pointers don't own the lights, so drop them before the runtime goes.
std::vector<Light2D*> Lights(Runtime& rt) {
    std::vector<Light2D*> out;
    rt.FindAll<Light2D>(out);
    return out;
}

int ColliderCount(Runtime& rt) {
    std::vector<Collider2D*> found;
    rt.FindAll<Collider2D>(found);
    return static_cast<int>(found.size());
}

double Percentile(const std::vector<double>& v, double p) {
    if (v.empty()) return 0;
    std::vector<double> s(v);
    std::sort(s.begin(), s.end());
    // For 30 samples and p = 0.99, ceil(29.7) is rank 30, index 29, the largest sample. The clamp
    // raises the rank 0 that p = 0 gives to 1, and needs the non-empty input ensured above.
    size_t rank = static_cast<size_t>(std::ceil(p * static_cast<double>(s.size())));
    return s[std::clamp<size_t>(rank, 1, s.size()) - 1];
}

}  // namespace glint::bench
