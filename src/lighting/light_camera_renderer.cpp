#include "lighting/light_camera_renderer.h"

#include "platform/render/graphics.h"
#include "platform/render/material.h"
#include "platform/render/render_texture.h"
#include "platform/render/screen.h"

namespace glint {

void LightCameraRenderer::GenerateRenderTexture() {
    if (_texture) {
        _texture->Release();
        _texture.reset();
    }
    // Made once at the size of the moment; later screen size changes are not followed.
    _texture = std::make_shared<RenderTexture>(Screen::width, Screen::height);
    _texture->bilinear = true;
    _texture->antiAliasing = 2;
}

void LightCameraRenderer::OnPreRender(Camera& camera) { camera.targetTexture = _texture; }

void LightCameraRenderer::OnRenderImage(Camera& camera, RenderTexture* source, RenderTexture* destination) {
    camera.targetTexture = nullptr;
    if (!destination) {  // nothing to copy into: compose straight from the camera's image
        Graphics::Blit(source, nullptr, Material.get());
        return;
    }
    Graphics::Blit(source, destination);
    Graphics::Blit(destination, nullptr, Material.get());
}

}  // namespace glint
