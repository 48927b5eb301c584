/*
 * Forwards image copies, interface quads and texts to the render system of the current runtime.
 * Without a runtime or a render system, Blit returns false and the overlay calls drop their
 * argument.
 */
#include "platform/render/graphics.h"

#include "platform/render/overlay.h"
#include "platform/render/render_system.h"
#include "platform/scene/runtime.h"

namespace glint {

namespace {
RenderSystem* CurrentSystem() {
    Runtime* rt = Runtime::CurrentOrNull();
    return rt ? rt->GetSystem<RenderSystem>() : nullptr;
}
}  // namespace

bool Graphics::Blit(RenderTexture* src, RenderTexture* dst, const Material* material) {
    RenderSystem* rs = CurrentSystem();
    return rs && rs->Blit(src, dst, material);
}

void Overlay::Quad(const OverlayQuad& q) {
    if (RenderSystem* rs = CurrentSystem()) rs->QueueQuad(q);
}

void Overlay::Text(const OverlayText& t) {
    if (RenderSystem* rs = CurrentSystem()) rs->QueueText(t);
}

}  // namespace glint
