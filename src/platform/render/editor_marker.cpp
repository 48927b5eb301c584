/*
 * Registers the marker component with its settings and edit-mode flag in the global registry; a
 * repeated call finds it there and returns.
 */
#include "platform/render/editor_marker.h"

#include "platform/scene/registry.h"

namespace glint {

void RegisterEditorMarker() {
    auto& r = ComponentRegistry::Global();
    if (r.Has<EditorMarker>()) return;
    r.Add<EditorMarker>("EditorMarker")
        .setting("label", &EditorMarker::label)
        .setting("color", &EditorMarker::color)
        .setting("size", &EditorMarker::size)
        .editMode();
}

}  // namespace glint
