// What level data may give a light: a range the ray casts can reach without overflowing, and a
// mesh of bounded size.
#include <cmath>
#include <string>

#include "lighting/light2d.h"
#include "platform/scene/limits.h"

namespace glint {

void Light2D::CheckLoadedValues(std::vector<std::pair<std::string, std::string>>& out) const {
    if (!(std::isfinite(Range) && Range >= 0 && Range <= limits::kMaxLightRange))
        out.emplace_back("Range", "must lie from 0 to " + std::to_string(static_cast<int>(limits::kMaxLightRange)) + " m");
    if (!(Angle >= 0 && Angle <= 360)) out.emplace_back("Angle", "must lie from 0 to 360 degrees");
    if (MaxVertCount < 1 || MaxVertCount > limits::kMaxVertCount)
        out.emplace_back("MaxVertCount", "must lie from 1 to " + std::to_string(limits::kMaxVertCount));
}

}  // namespace glint
