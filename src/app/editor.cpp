#include "app/editor.h"

#include <SDL.h>
#include <backends/imgui_impl_sdl.h>
#include <backends/imgui_impl_sdlrenderer.h>
#include <imgui.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "app/session.h"
#include "core/launcher_behavior.h"
#include "level/end_behavior.h"
#include "editor/editor_scene.h"
#include "editor/editor_view.h"
#include "platform/data/level_data.h"
#include "platform/input/input_system.h"
#include "platform/input/sdl_input_source.h"
#include "platform/render/render_device.h"
#include "platform/render/screen.h"
#include "platform/scene/log.h"
#include "platform/scene/scene_manager.h"
#include "platform/scene/transform.h"

extern char** environ;

namespace glint {
namespace fs = std::filesystem;

// The solver runs as `glint solve` in a child process over a scratch copy of the project in
// which the edited level replaces its file, so the window stays live and nothing is saved.
struct EditorApp::SolveJob {
    fs::path project;
    pid_t pid = -1;
    int out = -1;
    std::string text;
    std::thread reader;
    std::atomic<bool> done{false};
    ~SolveJob() {
        if (reader.joinable()) reader.join();
        std::error_code ec;
        if (!project.empty()) fs::remove_all(project, ec);
    }
};

EditorApp::EditorApp(const EditOptions& o, SDL_Renderer* window) : options_(o), renderer_(window), window_(window != nullptr) {
    SessionOptions so;
    so.assets = o.assets;
    so.editMode = true;
    so.render = window ? RenderOptions::Window(window) : RenderOptions::Offscreen(Screen::kDefaultWidth, Screen::kDefaultHeight);
    // Play-tests keep the progress of that folder (cards seen, levels open); none: a fresh store.
    if (!o.dataDir.empty()) {
        so.persistentPrefs = true;
        so.dataDir = o.dataDir;
    }
    session_ = std::make_unique<Session>(so);
    if (!session_->ok()) {
        error_ = "the project in '" + o.assets + "' cannot be loaded";
        return;
    }
    auto& scenes = session_->runtime().project().scenes;
    if (o.scene < 0 || o.scene >= static_cast<int>(scenes.size())) {
        error_ = "no scene " + std::to_string(o.scene) + " (the project has " + std::to_string(scenes.size()) + ")";
        return;
    }
    scene_ = std::make_unique<editor::EditorScene>(session_->runtime(), *session_->platform().data);
    if (!scene_->Open(scenes[static_cast<size_t>(o.scene)].path, error_)) return;
    if (!o.select.empty()) {
        scene_->selected = scene_->FindNode(o.select);
        if (scene_->selected < 0) {
            error_ = "no object with id '" + o.select + "' in scene " + std::to_string(o.scene);
            return;
        }
    }
    view_ = std::make_unique<editor::EditorView>(*scene_);
    view_->autosavePrompt = scene_->HasAutosave();  // an earlier session ended with edits unsaved
    // The game's own rules for a level, beside the loader's problems.
    view_->gameRules = [this] {
        std::vector<editor::EditorScene::Problem> out;
        Runtime& rt = session_->runtime();
        if (!rt.FindFirst<LauncherBehavior>(true))
            out.push_back({"no launcher: nothing can be shot (place the launcher template)", -1});
        if (!rt.FindFirst<EndBehavior>(true)) out.push_back({"no goal: the level cannot be won (place the goal template)", -1});
        return out;
    };
    view_->onPlay = [this] { Play(); };
    view_->onStop = [this] { Stop(); };
    view_->onSolve = [this] { Solve(); };

    IMGUI_CHECKVERSION();
    imgui_ = ImGui::CreateContext();
    ImGui::StyleColorsDark();
    ImGui::GetIO().IniFilename = nullptr;  // the layout is fixed; nothing to remember
    if (!renderer_) renderer_ = session_->platform().render->device()->renderer();
    ImGui_ImplSDLRenderer_Init(renderer_);
    ok_ = true;
}

EditorApp::~EditorApp() {
    if (solve_ && solve_->pid > 0) {
        kill(solve_->pid, SIGTERM);
        waitpid(solve_->pid, nullptr, 0);
    }
    solve_.reset();
    if (imgui_) {
        ImGui_ImplSDLRenderer_Shutdown();
        ImGui::DestroyContext(imgui_);
    }
    scene_.reset();
}

void EditorApp::Frame(float dt, float width, float height, editor::PointerState* pointer) {
    // The panels first: then the pointer knows whether it is over one of them this frame.
    ImGui_ImplSDLRenderer_NewFrame();
    ImGuiIO& io = ImGui::GetIO();
    if (window_) {
        ImGui_ImplSDL2_NewFrame();
    } else {
        io.DisplaySize = {width, height};
        io.DeltaTime = dt > 0 ? dt : 1.0f / 60;
    }
    ImGui::NewFrame();
    view_->DrawPanels(io.DisplaySize.x, io.DisplaySize.y);
    ImGui::Render();
    if (pointer) {
        pointer->overPanels = io.WantCaptureMouse;
        view_->HandlePointer(*pointer);
    }

    if (!view_->playing) {
        std::string error;
        if (scene_->ReloadIfChanged(error)) view_->status = "reloaded " + scene_->file() + " (changed on disk)";
        else if (!error.empty()) view_->status = error;
        view_->ApplyView();
        // Unsaved edits go to the autosave beside the level every few seconds.
        autosaveClock_ += dt;
        if (autosaveClock_ >= kAutosaveSeconds && !view_->autosavePrompt) {
            autosaveClock_ = 0;
            if (!scene_->Autosave(error)) view_->status = error;
        }
    }
    Gizmos::enabled = view_->playing && view_->devView;
    session_->Frame(dt);
    view_->DrawMarkers(renderer_);
    PollSolve();

    // The panels draw in window pixels, over the letterboxed game view.
    int lw = 0, lh = 0;
    SDL_RenderGetLogicalSize(renderer_, &lw, &lh);
    if (lw) SDL_RenderSetLogicalSize(renderer_, 0, 0);
    SDL_RenderSetViewport(renderer_, nullptr);
    SDL_RenderSetScale(renderer_, 1, 1);
    ImGui_ImplSDLRenderer_RenderDrawData(ImGui::GetDrawData());
    if (lw) SDL_RenderSetLogicalSize(renderer_, lw, lh);
}

void EditorApp::Play() {
    Runtime& rt = session_->runtime();
    // A level the loader refuses would start as a black screen: say why, and stay in the edit.
    if (auto problems = scene_->Validate(); !problems.empty()) {
        view_->status = "cannot play the edited level: " + problems.front() +
                        (problems.size() > 1 ? " (and " + std::to_string(problems.size() - 1) + " more)" : "");
        return;
    }
    scene_->Suspend();
    // The edited level, not its file, each time the game loads it (restarts included).
    nlohmann::json edited = nlohmann::json::parse(scene_->model().doc().dump());
    LevelData* data = session_->platform().data;
    auto fileBuilder = rt.sceneBuilder;
    int index = options_.scene;
    std::string file = scene_->file();
    rt.sceneBuilder = [fileBuilder, data, edited, index, file](int i, std::string& error) {
        if (i != index) return fileBuilder(i, error);
        std::vector<LoadError> errs;
        bool ok = data->BuildSceneJson(edited, file, errs);
        for (auto& e : errs) Log::Error(e.ToString());
        if (!ok) error = errs.empty() ? "unknown problem" : errs.front().ToString();
        return ok;
    };
    playBuilder_ = std::move(fileBuilder);
    rt.editMode = false;
    if (window_) {
        auto source = std::make_shared<SdlInputSource>();
        source->SetWindowSize(Screen::width, Screen::height);
        session_->platform().input->SetSource(source);
        input_ = source;
    }
    view_->playing = true;
    rt.scenes().Load(index);
    view_->status = rt.scenes().activeIndex() == index ? "playing" : "the edited level cannot be played (see the log)";
}

void EditorApp::Feed(const SDL_Event& e) {
    if (input_) input_->Feed(e);
}

void EditorApp::Stop() {
    if (!view_->playing) return;
    Runtime& rt = session_->runtime();
    // Everything the game made goes, including what its components make while they are
    // switched off (an effect spawned on disable), which takes another pass.
    for (int pass = 0; pass < 8 && !rt.objects().empty(); ++pass)
        for (GameObject* go : std::vector<GameObject*>(rt.objects()))
            if (Object::Lookup(go->handle()) && !go->transform()->parent()) rt.DestroyImmediate(go);
    rt.sceneBuilder = playBuilder_;
    rt.editMode = true;
    rt.clock().ReleaseAll();
    session_->platform().input->SetSource(nullptr);
    input_.reset();
    view_->playing = false;
    Gizmos::enabled = false;
    Gizmos::Take();
    std::string error;
    view_->status = scene_->Resume(error) ? "stopped: back to editing" : error;
}

void EditorApp::Solve() {
    if (solve_) return;
    auto job = std::make_unique<SolveJob>();
    std::string pattern = (fs::temp_directory_path() / "glint-solve-XXXXXX").string();
    if (!mkdtemp(pattern.data())) {
        view_->status = "cannot make a folder for the solver";
        return;
    }
    job->project = pattern;
    fs::path root = fs::absolute(options_.assets);
    std::error_code ec;
    // Copied, not linked: the loader keeps every path inside its project folder.
    fs::copy(root, job->project, fs::copy_options::recursive | fs::copy_options::overwrite_existing, ec);
    if (ec) {
        view_->status = "cannot copy the project for the solver: " + ec.message();
        return;
    }
    fs::path edited = job->project / fs::relative(scene_->file(), root);
    fs::remove(edited, ec);
    std::ofstream(edited) << scene_->model().doc().dump(1);

    int pipeFd[2];
    if (pipe(pipeFd) != 0) {
        view_->status = "cannot start the solver";
        return;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFd[1], 1);
    posix_spawn_file_actions_adddup2(&actions, pipeFd[1], 2);
    posix_spawn_file_actions_addclose(&actions, pipeFd[0]);
    std::string self = fs::read_symlink("/proc/self/exe", ec).string();
    std::string scene = std::to_string(options_.scene), assets = job->project.string();
    std::vector<char*> argv = {self.data(), const_cast<char*>("--assets"), assets.data(), const_cast<char*>("solve"),
                               const_cast<char*>("--scene"), scene.data(), nullptr};
    int rc = posix_spawn(&job->pid, self.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(pipeFd[1]);
    if (rc != 0) {
        close(pipeFd[0]);
        view_->status = "cannot start the solver: " + std::string(std::strerror(rc));
        return;
    }
    job->out = pipeFd[0];
    SolveJob* j = job.get();
    job->reader = std::thread([j] {
        char buf[4096];
        ssize_t n;
        while ((n = read(j->out, buf, sizeof buf)) > 0) j->text.append(buf, static_cast<size_t>(n));
        close(j->out);
        waitpid(j->pid, nullptr, 0);
        j->pid = -1;
        j->done = true;
    });
    solve_ = std::move(job);
    view_->solving = true;
    view_->solveDirections.clear();
    view_->solvedDoc = scene_->model().doc();
    view_->status = "solving the edited level...";
}

bool EditorApp::PollSolve() {
    if (!solve_ || !solve_->done) return false;
    solve_->reader.join();
    // The solver's report: a JSON line per level with its winning directions.
    std::vector<float> dirs;
    std::istringstream lines(solve_->text);
    std::string problem;
    for (std::string l; std::getline(lines, l);) {
        if (!l.empty() && l[0] == '{') {
            auto j = nlohmann::json::parse(l, nullptr, false);
            if (j.is_object() && j.contains("winDirections") && j["winDirections"].is_array())
                for (auto& d : j["winDirections"])
                    if (d.is_number()) dirs.push_back(d.get<float>());
        } else if (l.find("error") != std::string::npos && problem.empty()) {
            problem = l;
        }
    }
    view_->solveDirections = dirs;
    if (auto* launcher = session_->runtime().FindFirst<LauncherBehavior>()) view_->solveOrigin = launcher->transform()->position().xy();
    view_->solving = false;
    view_->status = dirs.empty() ? (problem.empty() ? "the solver found no launch direction that completes the level" : problem)
                                 : std::to_string(dirs.size()) + " launch directions complete the level (green)";
    solve_.reset();
    return true;
}

namespace {

bool HaveDisplay() {
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) return false;
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return false;
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver || !std::strcmp(driver, "offscreen") || !std::strcmp(driver, "dummy")) {
        SDL_Quit();
        return false;
    }
    return true;
}

int RunHeadlessEdit(const EditOptions& o) {
    EditorApp app(o, nullptr);
    if (!app.ok()) {
        std::fprintf(stderr, "glint: %s\n", app.error().c_str());
        return 2;
    }
    app.Frame(1.0f / 60, Screen::kDefaultWidth, Screen::kDefaultHeight);
    app.Frame(1.0f / 60, Screen::kDefaultWidth, Screen::kDefaultHeight);
    std::printf("scene %d in the editor: %zu objects\n", o.scene, app.scene().nodes().size());
    if (!o.screenshot.empty() && !app.session().platform().render->WritePNG(o.screenshot)) return 1;
    return 0;
}

}  // namespace

int RunEdit(const EditOptions& o) {
    if (!o.screenshot.empty() || !HaveDisplay()) return RunHeadlessEdit(o);
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
    SDL_Window* window = SDL_CreateWindow("Glint level editor", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 1400, 900,
                                          SDL_WINDOW_RESIZABLE);
    SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC) : nullptr;
    if (window && !renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer) {
        std::fprintf(stderr, "glint: cannot open the editor's window: %s\n", SDL_GetError());
        if (window) SDL_DestroyWindow(window);
        SDL_Quit();
        return 1;
    }
    Screen::SetDefault();
    SDL_RenderSetLogicalSize(renderer, Screen::width, Screen::height);
    int code = 0;
    {
        EditorApp app(o, renderer);
        if (!app.ok()) {
            std::fprintf(stderr, "glint: %s\n", app.error().c_str());
            code = 2;
        } else {
            ImGui_ImplSDL2_InitForSDLRenderer(window);
            Uint64 last = SDL_GetPerformanceCounter();
            bool running = true;
            while (running) {
                editor::PointerState p;
                SDL_Event e;
                while (SDL_PollEvent(&e)) {
                    ImGui_ImplSDL2_ProcessEvent(&e);
                    // Closing over unsaved edits asks first (the question is a panel of the next frames).
                    if (e.type == SDL_QUIT && app.view().RequestClose()) running = false;
                    if (e.type == SDL_MOUSEWHEEL) p.wheel += static_cast<float>(e.wheel.y);
                    if (e.type == SDL_MOUSEBUTTONDOWN && e.button.button == SDL_BUTTON_LEFT) p.pressed = true;
                    if (e.type == SDL_MOUSEBUTTONUP && e.button.button == SDL_BUTTON_LEFT) p.released = true;
                    if (e.type == SDL_KEYDOWN && !e.key.repeat)
                        app.view().Key(e.key.keysym.scancode, e.key.keysym.mod & KMOD_CTRL, e.key.keysym.mod & KMOD_SHIFT,
                                       ImGui::GetIO().WantTextInput);
                    if (app.view().playing) app.Feed(e);
                }
                // The pointer in game pixels: the letterbox of the logical size undone.
                int ww, wh, mx, my;
                SDL_GetWindowSize(window, &ww, &wh);
                Uint32 buttons = SDL_GetMouseState(&mx, &my);
                const float sw = Screen::kDefaultWidth, sh = Screen::kDefaultHeight;
                float scale = std::min(ww / sw, wh / sh);
                p.x = (static_cast<float>(mx) - (ww - sw * scale) / 2) / scale;
                p.y = (static_cast<float>(my) - (wh - sh * scale) / 2) / scale;
                p.left = buttons & SDL_BUTTON(SDL_BUTTON_LEFT);
                p.right = buttons & (SDL_BUTTON(SDL_BUTTON_RIGHT) | SDL_BUTTON(SDL_BUTTON_MIDDLE));
                Uint64 now = SDL_GetPerformanceCounter();
                double dt = static_cast<double>(now - last) / static_cast<double>(SDL_GetPerformanceFrequency());
                last = now;
                app.Frame(static_cast<float>(dt > 0.1 ? 0.1 : dt), static_cast<float>(ww), static_cast<float>(wh), &p);
                app.session().platform().render->Present();
                if (app.view().closeAllowed) running = false;
            }
            if (app.view().playing) app.Stop();
            ImGui_ImplSDL2_Shutdown();
        }
    }
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return code;
}

}  // namespace glint
