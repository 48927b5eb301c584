// What level data may give a light: a range the ray casts can reach without overflowing, and a
// mesh of bounded size; and the same at run time, where the values reach the ray fan.
#include <cmath>
#include <string>

#include "lighting/light2d.h"
#include "platform/scene/limits.h"
#include "platform/scene/log.h"
#include "platform/scene/refusal.h"
#include "platform/scene/runtime.h"
#include "platform/scene/scene_manager.h"
#include "platform/scene/transform.h"

namespace glint {

void Light2D::CheckLoadedValues(std::vector<std::pair<std::string, std::string>>& out) const {
    if (!(std::isfinite(Range) && Range >= 0 && Range <= limits::kMaxLightRange))
        out.emplace_back("Range", "must lie from 0 to " + std::to_string(static_cast<int>(limits::kMaxLightRange)) + " m");
    if (!(Angle >= 0 && Angle <= 360)) out.emplace_back("Angle", "must lie from 0 to 360 degrees");
    if (MaxVertCount < 1 || MaxVertCount > limits::kMaxVertCount)
        out.emplace_back("MaxVertCount", "must lie from 1 to " + std::to_string(limits::kMaxVertCount));
}

bool Light2D::InputsFit() {
    if (_overBudget) return false;
    const Vec3 p = transform()->position();
    const bool centre = limits::Within(p.x, limits::kMaxCoordinate) && limits::Within(p.y, limits::kMaxCoordinate);
    const bool range = std::isfinite(Range) && Range >= 0 && Range <= limits::kMaxLightRange;
    if (centre && range) return true;
    TellRefused(_toldInputs,
                centre ? "Range " + RefusedNumber(Range) + " refused (it must lie from 0 to " +
                             RefusedNumber(limits::kMaxLightRange) + " m); the light keeps its last outline"
                       : "centre (" + RefusedNumber(p.x) + ", " + RefusedNumber(p.y) + ") refused (outside " +
                             RefusedNumber(limits::kMaxCoordinate) + " m); the light keeps its last outline",
                DescribeComponent(this));
    return false;
}

// The mesh this light may hold beside every other light of its runtime; none (dark, never
// updated) past the budget, with one error per level (at the first light it darkens).
size_t Light2D::MeshCapacityWithinBudget(size_t wanted) {
    size_t others = 0;
    for (const Light2D* l : _manager().lights())
        if (l != this && !l->_overBudget && &l->runtime() == &runtime()) others += l->_vertBuffer.size();
    const bool was = _overBudget;
    _overBudget = others + wanted > limits::kMaxLightVertsTotal;
    if (!_overBudget) return wanted;
    static const Runtime* toldRuntime = nullptr;
    static int toldLoad = -1;
    if (!was && (toldRuntime != &runtime() || toldLoad != runtime().scenes().loadCount())) {
        toldRuntime = &runtime();
        toldLoad = runtime().scenes().loadCount();
        Log::Error("Light2D \"" + gameObject()->name() + "\" (MaxVertCount " + std::to_string(wanted) +
                       ") stays dark: the lights together would hold more than " +
                       std::to_string(limits::kMaxLightVertsTotal) + " mesh vertices (" +
                       std::to_string(limits::kMaxLightVertsTotal * limits::kLightVertBytes >> 20) +
                       " MB); later lights past it stay dark too",
                   DescribeComponent(this));
    }
    return 0;
}

}  // namespace glint
