#pragma once
// What the benchmark programs share: loading a scene of a project folder into a fresh headless
// runtime, and the counters of heap allocations and of the light's ray casts.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/scene/math.h"
#include "platform/scene/runtime.h"

namespace glint {
class Light2D;
}

namespace glint::bench {

// Every heap allocation of the process (malloc, calloc, realloc, aligned forms, operator new).
int64_t AllocationCount();

// Calls through the light's query path, counted by link-time wrappers (see CMakeLists.txt).
struct RayCounts {
    int64_t single = 0;  // first-hit casts (RayFan::Cast)
    int64_t multi = 0;   // multi-hit casts (RayFan::CastAll)
};
RayCounts RayCountsNow();
// While on, the directions of the single casts are kept (up to the capacity given).
void RecordDirections(std::vector<Vec2>* into);

std::string BenchAssets();    // assets/bench of the source tree
std::string ShippedAssets();  // assets of the source tree

// A headless runtime with every game module and the project's level data, `first` and `last`
// installed before and after the platform's systems (either may be null), scene `index` loaded
// and `warmFrames` frames run. Null (with the reason printed) on failure.
std::unique_ptr<Runtime> LoadScene(const std::string& project, int index, int warmFrames,
                                   std::shared_ptr<RuntimeSystem> first = nullptr,
                                   std::shared_ptr<RuntimeSystem> last = nullptr);
std::vector<Light2D*> Lights(Runtime& rt);
int ColliderCount(Runtime& rt);

// Nearest-rank percentile of repetition times, for ComputeStatistics.
double Percentile(const std::vector<double>& v, double p);

}  // namespace glint::bench
