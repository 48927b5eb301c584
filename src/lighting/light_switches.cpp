/*
 * Finds the runtime's own LightSwitches system, adding a default-constructed one when there is
 * none.
 */
#include "lighting/light_switches.h"

#include <memory>

namespace glint {

LightSwitches& LightSwitches::Of(Runtime& rt) {
    if (LightSwitches* s = rt.GetSystem<LightSwitches>()) return *s;
    return *rt.AddSystem(std::make_shared<LightSwitches>());
}

}  // namespace glint
