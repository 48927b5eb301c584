#include "app/editor.h"

#include <cstdio>

#include "app/session.h"
#include "platform/scene/registry.h"

namespace glint {

int RunEdit(const EditOptions& o) {
    SessionOptions so;
    so.assets = o.assets;
    so.editMode = true;
    if (!o.screenshot.empty()) so.render = RenderOptions::Offscreen(720, 1280);
    Session session(so);
    if (!session.Start(o.scene)) return 2;
    Runtime& rt = session.runtime();
    int tracks = 0, lights = 0;
    const MessageId setup = InternMessage("Setup");
    for (GameObject* go : std::vector<GameObject*>(rt.objects()))
        for (auto& c : go->components()) {
            if (c->type().name() == "Light2D") ++lights;
            if (!o.setupTracks || c->type().name() != "TranslateTrackSetup") continue;
            if (const MethodInfo* m = c->type().FindMethod(setup); m && m->operation) {
                rt.Guard(c.get(), "Setup", [&] { m->invoke(*c, {}); });
                ++tracks;
            }
        }
    session.Frame();
    std::printf("scene %d \"%s\" in edit mode: %d objects, %d lights, %d tracks laid out\n", o.scene,
                rt.scenes().activeName().c_str(), rt.liveObjectCount(), lights, tracks);
    if (!o.screenshot.empty() && !session.platform().render->WritePNG(o.screenshot)) return 1;
    return 0;
}

}  // namespace glint
