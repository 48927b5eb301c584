#include "lighting/outline_sort.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdio>

namespace glint {

namespace {
// Light2D::ComparePointAngles(a, b) < 0, written out so the sort inlines it: NaN keys first,
// then ascending.
struct Less {
    bool operator()(const LightPointAngle& a, const LightPointAngle& b) const {
        const bool na = std::isnan(a.angle), nb = std::isnan(b.angle);
        if (na || nb) return na && !nb;
        return a.angle < b.angle;
    }
};

// A float's bits turned so that unsigned order is the float's order (-0 just below +0).
uint32_t Ordered(float f) {
    const uint32_t bits = std::bit_cast<uint32_t>(f);
    return (bits & 0x80000000u) ? ~bits : (bits | 0x80000000u);
}

// Bit for bit the same entry: their order among themselves changes nothing.
bool Same(const LightPointAngle& a, const LightPointAngle& b) {
    return std::bit_cast<uint64_t>(a.point) == std::bit_cast<uint64_t>(b.point) &&
           std::bit_cast<uint32_t>(a.angle) == std::bit_cast<uint32_t>(b.angle);
}

// Below this many entries std::sort is as quick as the radix passes.
constexpr size_t kSmall = 24;

template <class T>
void Room(std::vector<T>& v, size_t n) {
    if (n > v.capacity()) v.reserve(2 * n);
    v.resize(n);
}
}  // namespace

void OutlineSort::Reserve(size_t entries) {
    keys_.reserve(entries);
    spare_.reserve(entries);
    sorted_.reserve(entries);
}

void OutlineSort::Sort(std::vector<LightPointAngle>& entries) {
    const size_t n = entries.size();
    auto fallback = [&] {
        ++fallbacks_;
        std::sort(entries.begin(), entries.end(), Less{});
    };
    if (n < kSmall) return void(std::sort(entries.begin(), entries.end(), Less{}));
    Room(keys_, n);
    Room(spare_, n);
    // Least significant byte first, each pass stable, so the keys end in ascending order.
    std::array<std::array<uint32_t, 256>, 4> counts{};
    for (size_t i = 0; i < n; ++i) {
        const float a = entries[i].angle;
        if (std::isnan(a)) return fallback();
        const uint32_t u = Ordered(a);
        keys_[i] = (static_cast<uint64_t>(u) << 32) | static_cast<uint64_t>(i);
        for (size_t b = 0; b < 4; ++b) ++counts[b][(u >> (8 * b)) & 0xFFu];
    }
    for (size_t b = 0; b < 4; ++b) {
        auto& c = counts[b];
        const int shift = 32 + 8 * static_cast<int>(b);
        if (c[(keys_[0] >> shift) & 0xFFu] == n) continue;  // one byte value for all: nothing moves
        uint32_t sum = 0;
        for (uint32_t& k : c) {
            const uint32_t here = k;
            k = sum;
            sum += here;
        }
        for (size_t i = 0; i < n; ++i) spare_[c[(keys_[i] >> shift) & 0xFFu]++] = keys_[i];
        keys_.swap(spare_);
    }
    // Two keys that compare equal leave the order to std::sort's own way with ties.
    auto at = [&](size_t k) -> const LightPointAngle& { return entries[keys_[k] & 0xFFFFFFFFu]; };
    for (size_t k = 1; k < n; ++k)
        if (at(k - 1).angle == at(k).angle && !Same(at(k - 1), at(k))) return fallback();
    Room(sorted_, n);
    for (size_t k = 0; k < n; ++k) sorted_[k] = at(k);
    std::copy(sorted_.begin(), sorted_.end(), entries.begin());
}

}  // namespace glint
