#include "platform/input/module.h"

namespace glint {
void RegisterInputModule() {}
}  // namespace glint
