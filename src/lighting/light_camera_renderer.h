#pragma once
// On a camera: renders the camera into an off-screen texture, then draws that image over the
// screen in one full-screen pass through Material. Runs in edit mode too.
#include <memory>

#include "platform/render/camera.h"
#include "platform/scene/component.h"
#include "platform/scene/describe.h"

namespace glint {

class Material;
class RenderTexture;

class LightCameraRenderer : public Component, public CameraCallbacks {
public:
    GLINT_COMPONENT(LightCameraRenderer);
    GLINT_SETTINGS(Material, _texture)
    static constexpr bool kRunsInEditMode = true;

    // --- settings ---
    std::shared_ptr<glint::Material> Material;  // set per level

    // (Re)creates the off-screen target at the screen's current size; the old one is released.
    void GenerateRenderTexture();
    RenderTexture* texture() const { return _texture.get(); }

    void OnCreate() override { GenerateRenderTexture(); }
    void OnPreRender(Camera& camera) override;
    bool wantsRenderImage() const override { return true; }
    void OnRenderImage(Camera& camera, RenderTexture* source, RenderTexture* destination) override;

    std::shared_ptr<RenderTexture> _texture;  // saved with the scene, hidden in the editor
};

}  // namespace glint
