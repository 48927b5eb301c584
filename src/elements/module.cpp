#include "elements/module.h"

#include "elements/rotation_transitioner.h"
#include "elements/transform_transitioner.h"
#include "elements/translation_transitioner.h"
#include "platform/scene/registry.h"

namespace glint {

void RegisterElementsModule() {
    auto& reg = ComponentRegistry::Global();
    if (reg.Has<TranslationTransitioner>()) return;

    // Transitioners
    reg.Add<TranslationTransitioner>("TranslationTransitioner")
        .receiver("TranslateBy", &TranslationTransitioner::TranslateBy);
    reg.Add<RotationTransitioner>("RotationTransitioner")
        .setting("duration", &RotationTransitioner::duration)
        .receiver("RotateBy", &RotationTransitioner::RotateBy);
    reg.Add<TransformTransitioner>("TransformTransitioner")
        .setting("duration", &TransformTransitioner::duration);
}

}  // namespace glint
