#include "platform/setup/platform_setup.h"

#include "platform/audio/audio_system.h"
#include "platform/audio/module.h"
#include "platform/data/level_data.h"
#include "platform/input/input_system.h"
#include "platform/input/module.h"
#include "platform/physics/module.h"
#include "platform/physics/physics_world.h"
#include "platform/render/camera.h"
#include "platform/render/module.h"
#include "platform/ui/module.h"
#include "platform/ui/ui_system.h"

namespace glint {

void RegisterPlatformModules() {
    RegisterPhysicsModule();
    RegisterRenderModule();
    RegisterAudioModule();
    RegisterInputModule();
    RegisterUIModule();
}

Platform InstallPlatform(Runtime& rt, const PlatformOptions& options) {
    RegisterPlatformModules();
    Platform p;
    // The project comes first: it sets the layers, gravity and step the systems read.
    if (!options.project.empty()) p.data = InstallLevelData(rt, options.project);
    p.input = InstallInput(rt);
    p.ui = InstallUI(rt);
    p.physics = InstallPhysics(rt);
    p.audio = InstallAudio(rt, options.audioDevice);
    // A sound sits on the stereo field where its object is in the main camera's view.
    p.audio->panOf = [](float x, float y) {
        const Camera* cam = Camera::main();
        return cam ? cam->WorldToViewportPoint(Vec3{x, y, 0}).x * 2 - 1 : 0.0f;
    };
    p.render = InstallRender(rt, options.render);
    return p;
}

}  // namespace glint
