#pragma once
// The rendering module: cameras, sprite and mesh renderers, materials, particles, animators,
// editor markers, and the sprite and material loaders.
//   RegisterRenderModule();
//   RenderSystem* rs = InstallRender(rt, RenderOptions::Offscreen(720, 1280));
#include "platform/render/render_system.h"

namespace glint {

void RegisterRenderModule();

}  // namespace glint
