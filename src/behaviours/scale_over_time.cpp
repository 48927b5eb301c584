#include "behaviours/scale_over_time.h"

#include <cmath>

#include "platform/scene/limits.h"
#include "platform/scene/refusal.h"
#include "platform/scene/runtime.h"

namespace glint {
namespace {

std::string ScaleText(Vec3 s) {
    return "(" + RefusedNumber(s.x) + ", " + RefusedNumber(s.y) + ", " + RefusedNumber(s.z) + ")";
}

bool ScaleFits(Vec3 s) {
    return limits::Within(s.x, limits::kMaxScale) && limits::Within(s.y, limits::kMaxScale) &&
           limits::Within(s.z, limits::kMaxScale);
}

}  // namespace

void ScaleOverTime::OnPhysicsStep() {
    if (stopped_) return;
    const Vec3 next = transform()->localScale() * factor;
    if (!ScaleFits(next) || !std::isfinite(factor)) {
        // Past the range the physics and the renderer handle: it stays at its last good scale.
        stopped_ = true;
        TellRefused(told_,
                    "scale " + ScaleText(next) + " refused (each part at most " + RefusedNumber(limits::kMaxScale) +
                        "); it stops growing at " + ScaleText(transform()->localScale()),
                    DescribeComponent(this));
        return;
    }
    transform()->setLocalScale(next);
    factor *= 1 - dampingFactor;
}

// The scale after n steps is s * f^n * (1 - d)^(n(n-1)/2): in logarithms a parabola in n, so
// its highest point over the first minute is at an end or at its vertex.
void ScaleOverTime::CheckLoadedValues(std::vector<std::pair<std::string, std::string>>& problems) const {
    const Vec3 s = transform()->localScale();
    const double start = std::fmax(std::fabs(s.x), std::fmax(std::fabs(s.y), std::fabs(s.z)));
    if (!(start > 0) || factor == 0) return;
    const double dt = runtime().project().fixedDeltaTime > 0 ? runtime().project().fixedDeltaTime : 0.02;
    const double steps = std::ceil(60.0 / dt);
    const double a = std::log(std::fabs(static_cast<double>(factor)));
    const double keep = std::fabs(1.0 - static_cast<double>(dampingFactor));
    const double b = keep > 0 ? std::log(keep) : -INFINITY;
    const double room = std::log(limits::kMaxScale / start);
    auto logGrowth = [&](double n) { return std::isinf(b) ? a : n * a + (b == 0 ? 0 : n * (n - 1) / 2 * b); };
    double worst = 1;
    std::vector<double> candidates{1, steps};
    if (b < 0 && !std::isinf(b)) {
        double vertex = 0.5 - a / b;
        if (vertex > 1 && vertex < steps) candidates.insert(candidates.end(), {std::floor(vertex), std::ceil(vertex)});
    }
    for (double n : candidates)
        if (logGrowth(n) > logGrowth(worst)) worst = n;
    if (logGrowth(worst) <= room) return;
    // The first step past the limit, for the message (the growth rises up to the worst step).
    double lo = 0, first = worst;
    while (first - lo > 1) {
        double mid = std::floor((lo + first) / 2);
        (logGrowth(mid) > room ? first : lo) = mid;
    }
    char when[32];
    std::snprintf(when, sizeof when, "%.2f", first * dt);
    problems.emplace_back("factor", "with dampingFactor " + RefusedNumber(dampingFactor) + " it takes the scale past " +
                                        RefusedNumber(limits::kMaxScale) + " within " + when +
                                        " s (the physics cannot follow)");
}

}  // namespace glint
