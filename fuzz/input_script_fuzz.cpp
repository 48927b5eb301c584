// An input timeline: any text is either read whole or rejected with nothing changed; a read
// one is played through the input system's source interface under a main camera.
#include <cstdlib>
#include <string_view>

#include "fuzz_support.h"
#include "platform/setup/platform_setup.h"
#include "platform/input/scripted_input.h"
#include "platform/render/camera.h"

using namespace glint;

namespace {
Runtime* rt = nullptr;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    rt = new Runtime;  // kept for the whole run: the timeline only reads the scene
    InstallPlatform(*rt, {});
    GameObject* cam = rt->CreateObject("Main Camera");
    cam->setTag("MainCamera");
    cam->AddComponent<Camera>();
    GameObject* canvas = rt->CreateObject("Canvas");
    rt->CreateObject("Play")->transform()->SetParent(canvas->transform());
    rt->Frame(1 / 60.f);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    ScriptedInput input;
    input.Down(1, 0, Vec2(1, 1));
    const size_t before = input.events().size();
    std::string_view text(reinterpret_cast<const char*>(data), size);
    if (!input.LoadJson(text, "fuzz")) {
        if (input.events().size() != before) std::abort();  // a rejected timeline changes nothing
        return 0;
    }
    std::vector<InputEvent> out;
    for (int frame = 0; frame < 64 && !input.finished(); ++frame) {
        out.clear();
        input.Poll(out);
    }
    return 0;
}
