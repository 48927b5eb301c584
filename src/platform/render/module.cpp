/*
 * Makes the rendering components known to the global registry and gives the asset store its
 * loaders for sprites, materials and render textures. Camera is registered ahead of the check that
 * ends a repeated call.
 */
#include "platform/render/module.h"

#include <cstdio>

#include "platform/render/animator.h"
#include "platform/render/camera.h"
#include "platform/render/editor_marker.h"
#include "platform/render/field_renderer.h"
#include "platform/render/material.h"
#include "platform/render/mesh_filter.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_system.h"
#include "platform/render/render_texture.h"
#include "platform/render/sprite.h"
#include "platform/render/sprite_renderer.h"
#include "platform/scene/assets.h"
#include "platform/scene/registry.h"
#include "platform/scene/setting_codec.h"

namespace glint {

namespace {
// Level data names a render texture by its size, "WIDTHxHEIGHT"; one name is one shared image.
std::shared_ptr<RenderTexture> LoadRenderTexture(const std::string& name, std::string& error) {
    int w = 0, h = 0;
    char tail = 0;
    // The trailing character catches leftovers: "512x512" fills two fields and passes, "512x512a"
    // fills three and "512" one, so both are refused. Each side must lie from 1 to 8192.
    if (std::sscanf(name.c_str(), "%dx%d%c", &w, &h, &tail) != 2 || w <= 0 || h <= 0 || w > 8192 || h > 8192) {
        error = "render texture '" + name + "': expected a name like \"512x512\"";
        return nullptr;
    }
    return std::make_shared<RenderTexture>(w, h);
}
}  // namespace

void RegisterRenderModule() {
    auto& reg = ComponentRegistry::Global();
    reg.Register<Camera>();
    // SpriteRenderer stands for the whole group below, so once it is registered neither the
    // components nor the loaders are added again.
    if (reg.Has<SpriteRenderer>()) return;
    reg.Register<SpriteRenderer,
                 FieldRenderer,
                 MeshFilter,
                 MeshRenderer,
                 ParticleSystem,
                 Animator,
                 EditorMarker>();
    Assets::RegisterLoader<Sprite>("sprite", LoadSpriteAsset);
    Assets::RegisterLoader<Material>("material", LoadMaterialAsset);
    Assets::RegisterLoader<RenderTexture>("render texture", LoadRenderTexture);
}

}  // namespace glint
