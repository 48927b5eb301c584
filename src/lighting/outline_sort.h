#pragma once
// The light's outline put in key order. The order must be the very one std::sort gives with the
// light's comparison (NaN keys first, then ascending), ties included, as the sort is not stable
// and entries with equal keys may hold different points. Distinct keys have one sorted order
// whatever the algorithm, so a radix sort answers whenever no two keys compare equal (and none is
// NaN); otherwise std::sort itself runs on the entries as they came.
#include <cstdint>
#include <vector>

#include "lighting/light_point_angle.h"

namespace glint {

class OutlineSort {
public:
    // Sorts `entries` as std::sort with the light's comparison does.
    void Sort(std::vector<LightPointAngle>& entries);
    // Room for this many entries, so that sorting in play does not allocate.
    void Reserve(size_t entries);
    // Sorts the radix sort declined (a tie or a NaN key), since the start; for tests.
    uint64_t fallbacks() const { return fallbacks_; }

private:
    std::vector<uint64_t> keys_, spare_;  // the key's ordered bits above the entry's index
    std::vector<LightPointAngle> sorted_;
    uint64_t fallbacks_ = 0;
};

}  // namespace glint
