/*
 * Collects line segments in one shared list until Take hands them over and leaves it empty.
 * Circles are split into lines, so the enabled test in Line covers them too.
 */
#include "platform/render/gizmos.h"

#include <cmath>

namespace glint {

namespace {
std::vector<GizmoLine>& Pending() {
    static std::vector<GizmoLine> lines;
    return lines;
}
}  // namespace

bool Gizmos::enabled = false;

void Gizmos::Line(Vec2 a, Vec2 b, Color color) {
    if (enabled) Pending().push_back({a, b, color});
}

void Gizmos::WireSphere(Vec2 c, float r, Color color) {
    constexpr int kSegments = 40;
    for (int i = 0; i < kSegments; ++i) {
        // Forty steps of 9 degrees, the last ending where the first began.
        float t0 = 6.2831853f * static_cast<float>(i) / kSegments, t1 = 6.2831853f * static_cast<float>(i + 1) / kSegments;
        Line(c + Vec2{r * std::cos(t0), r * std::sin(t0)}, c + Vec2{r * std::cos(t1), r * std::sin(t1)}, color);
    }
}

std::vector<GizmoLine> Gizmos::Take() {
    std::vector<GizmoLine> out;
    out.swap(Pending());
    return out;
}

}  // namespace glint
