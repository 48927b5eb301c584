// A fuzzed level played as the game plays it: every game component registered, the shipped
// project's templates, the bytes as level 1, then a scripted shot and a few frames. A level
// that loads must play without a crash, a sanitizer report or an uncaught exception.
#include <cstdlib>

#include "app/session.h"
#include "fuzz_support.h"
#include "platform/input/input_system.h"
#include "platform/input/scripted_input.h"

using namespace glint;

namespace {
std::filesystem::path root;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    RegisterGameModules();
    // A copy of the shipped project with a two-scene list: the start scene and the fuzzed level.
    root = fuzz::ScratchDir() / "game";
    namespace fs = std::filesystem;
    fs::create_directories(root);
    fs::copy(fs::path(GLINT_ASSETS_DIR) / "templates", root / "templates", fs::copy_options::recursive);
    nlohmann::json project = nlohmann::json::parse(std::ifstream(fs::path(GLINT_ASSETS_DIR) / "project.json"));
    project["scenes"] = nlohmann::json::array({{{"name", "Start"}, {"path", "scenes/000_start.json"}},
                                               {{"name", "Fuzz"}, {"path", "scenes/fuzz.json"}}});
    fuzz::WriteFile(root / "project.json", project.dump());
    fs::create_directories(root / "scenes");
    fs::copy_file(fs::path(GLINT_ASSETS_DIR) / "scenes/000_start.json", root / "scenes/000_start.json");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::WriteFile(root / "scenes/fuzz.json", data, size);
    SessionOptions so;
    so.assets = root.string();
    so.introCards = false;
    so.analytics = false;
    Session session(so);
    if (!session.ok()) std::abort();  // the project itself is ours
    auto script = std::make_shared<ScriptedInput>();
    session.platform().input->SetSource(script);
    if (!session.Start(1)) return 0;  // rejected: reported, nothing of it built
    // A press below the middle of the view, pulled down and let go: a launcher's shot.
    script->Down(2, 0, {0, -2}, PointSpace::World).Move(4, 0, {0.3f, -4}, PointSpace::World).Up(6, 0);
    for (int i = 0; i < 20; ++i) session.Frame();
    return 0;
}
