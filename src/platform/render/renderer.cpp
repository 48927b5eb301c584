/*
 * Keeps a renderer's sorting layer name and id in step, and lists it with the render system while
 * enabled. Sorting reads only the id; a non-empty name is turned into an id by its setter, on
 * enable and after edits, replacing an id written directly to the field.
 */
#include "platform/render/renderer.h"

#include "platform/render/render_system.h"
#include "platform/scene/game_object.h"
#include "platform/scene/log.h"
#include "platform/scene/runtime.h"

namespace glint {

void Renderer::setSortingLayerName(const std::string& name) {
    sortingLayerName = name;
    ResolveSortingLayer();
}

void Renderer::setSortingLayerID(int id) {
    sortingLayerID = id;
    // Cleared first so that an id no layer has leaves the name empty; an old name would overwrite
    // the id at the next resolve.
    sortingLayerName.clear();
    for (const SortingLayer& l : runtime().project().sortingLayers)
        if (l.id == id) sortingLayerName = l.name;
}

int Renderer::sortingLayerOrder() const { return runtime().project().SortingLayerOrderById(sortingLayerID); }

void Renderer::ResolveSortingLayer() {
    if (sortingLayerName.empty()) return;
    const auto& layers = runtime().project().sortingLayers;
    int i = runtime().project().SortingLayerIndex(sortingLayerName);
    if (i < 0) {
        Log::Error("unknown sorting layer '" + sortingLayerName + "'; drawing on layer id " +
                       std::to_string(sortingLayerID),
                   DescribeComponent(this));
        return;
    }
    sortingLayerID = layers[static_cast<size_t>(i)].id;
}

void Renderer::OnEnable() {
    ResolveSortingLayer();
    visible_ = false;  // a renderer shown again must be seen before it can be lost
    if (auto* rs = runtime().GetSystem<RenderSystem>()) rs->Add(this);
}

void Renderer::OnDisable() {
    visible_ = false;
    if (auto* rs = runtime().GetSystem<RenderSystem>()) rs->Remove(this);
}

}  // namespace glint
