/*
 * Runs the level editor: a game session held in edit mode, an editable scene over it, and Dear
 * ImGui panels drawn on top. RunEdit either drives frames in a window or renders two frames
 * without one, and EditorApp::Frame does the work of a frame in both cases. Play swaps the
 * runtime's scene builder so that the game loads the edited document, and Stop puts back what Play
 * changed. Solve hands a copy of the project to a child process, whose end PollSolve notices from
 * within Frame. Operations on the level list finish through Switched, which brings the runtime's
 * scene list and level_ back in step with it.
 */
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

#include "app/loop.h"
#include "app/session.h"
#include "core/launcher_behavior.h"
#include "level/collectible_behavior.h"
#include "level/end_behavior.h"
#include "editor/editor_scene.h"
#include "editor/editor_view.h"
#include "platform/data/atomic_file.h"
#include "platform/data/canonical_json.h"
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

namespace {
const char* const kSolveReport = ".solve-report.json";  // in the solver's scratch copy of the project
}

// The solver runs as `glint solve` in a child process over a scratch copy of the project in
// which the edited level replaces its file, so the window stays live and nothing is saved.
struct EditorApp::SolveJob {
    // The scratch folder, owned by the job: it is deleted with it, so the report must be read
    // before the job is dropped.
    fs::path project;
    // -1 until the child has been started, and again once the reader thread has waited for it.
    pid_t pid = -1;
    int out = -1;
    // What the child printed, filled by the reader thread. The editor reads it after joining that
    // thread.
    std::string text;
    std::thread reader;
    // Set as the reader's last step, and the one field that is polled while the thread may still
    // be running.
    std::atomic<bool> done{false};
    // The join comes first because destroying a joinable std::thread ends the program. It blocks
    // until the child has closed its output, so the editor's destructor stops the child
    // beforehand.
    ~SolveJob() {
        if (reader.joinable()) reader.join();
        std::error_code ec;
        if (!project.empty()) fs::remove_all(project, ec);
    }
};

// Failure is reported through error_: an early return leaves ok_ false, and callers must test ok()
// before they use the view or scene. A null window means rendering offscreen at the default size.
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
    if (!levels_.Load(o.assets, error_)) return;
    // The index must be on the list before it is used below: with 12 levels, 0 to 11 pass.
    if (o.scene < 0 || o.scene >= levels_.count()) {
        error_ = "no scene " + std::to_string(o.scene) + " (the project has " + std::to_string(levels_.count()) + ")";
        return;
    }
    level_ = o.scene;
    scene_ = std::make_unique<editor::EditorScene>(session_->runtime(), *session_->platform().data);
    if (!scene_->Open(levels_.levels()[static_cast<size_t>(o.scene)].path, error_)) return;
    if (!o.select.empty()) {
        scene_->selected = scene_->FindNode(o.select);
        if (scene_->selected < 0) {
            error_ = "no object with id '" + o.select + "' in scene " + std::to_string(o.scene);
            return;
        }
    }
    view_ = std::make_unique<editor::EditorView>(*scene_);
    view_->host = this;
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
    // Offscreen, the panels are drawn with the session's own renderer, so they land in the same
    // picture as the level.
    if (!renderer_) renderer_ = session_->platform().render->device()->renderer();
    ImGui_ImplSDLRenderer_Init(renderer_);
    // Last on purpose: it is true only when the session, level, view and panel context all exist.
    ok_ = true;
}

// A running solver is stopped first, because dropping its job joins the reader thread, which would
// otherwise wait for the whole search. The scene goes while session_ is still alive, since it was
// built on that session's runtime and data.
EditorApp::~EditorApp() {
    if (solve_ && solve_->pid > 0) {
        kill(solve_->pid, SIGTERM);
        waitpid(solve_->pid, nullptr, 0);
    }
    solve_.reset();
    // Null when the constructor gave up early; then there is no panel context to take down.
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
        // Without a window no SDL backend supplies the size and time, so they are set by hand.
        // ImGui wants a time step above zero, hence 1/60 in place of 0.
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

    // While the game plays, the edited scene is suspended, so reloading, applying the view and
    // autosaving wait until Stop.
    if (!view_->playing) {
        std::string error;
        if (scene_->ReloadIfChanged(error)) view_->status = "reloaded " + scene_->file() + " (changed on disk)";
        else if (!error.empty()) view_->status = error;
        view_->ApplyView();
        // Unsaved edits go to the autosave beside the level every few seconds.
        autosaveClock_ += dt;
        // With the question about an earlier autosave still open, nothing is written, as that
        // would replace the very edits it asks about. The clock runs on meanwhile, so a save can
        // follow as soon as the question is gone.
        if (autosaveClock_ >= kAutosaveSeconds && !view_->autosavePrompt) {
            autosaveClock_ = 0;
            if (!scene_->Autosave(error)) view_->status = error;
        }
    }
    Gizmos::enabled = view_->playing && view_->devView;
    // The level is drawn before the markers, and the panels come last, so each layer covers the
    // one before.
    session_->Frame(dt);
    view_->DrawMarkers(renderer_);
    PollSolve();

    // The panels draw in window pixels, over the letterboxed game view.
    int lw = 0, lh = 0;
    // A width of 0 means no logical size is set and there is nothing to switch off. Otherwise it
    // is cleared for the panels and put back below, because the next frame's level drawing and
    // SDL's mouse scaling depend on it.
    SDL_RenderGetLogicalSize(renderer_, &lw, &lh);
    if (lw) SDL_RenderSetLogicalSize(renderer_, 0, 0);
    SDL_RenderSetViewport(renderer_, nullptr);
    SDL_RenderSetScale(renderer_, 1, 1);
    ImGui_ImplSDLRenderer_RenderDrawData(ImGui::GetDrawData());
    if (lw) SDL_RenderSetLogicalSize(renderer_, lw, lh);
}

// Starts the game on the edited document without saving it. The scene is checked while still in
// edit mode, then suspended, and the runtime is switched over before the level is loaded. Stop
// undoes these steps.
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
    int index = level_;
    std::string file = scene_->file();
    // The runtime may call this long after Play has returned, so the document, index and old
    // builder are captured by value. With level 3 open, loading 3 builds the edited document,
    // while loading 4 goes to the old builder and so to the file.
    rt.sceneBuilder = [fileBuilder, data, edited, index, file](int i, std::string& error) {
        if (i != index) return fileBuilder(i, error);
        std::vector<LoadError> errs;
        bool ok = data->BuildSceneJson(edited, file, errs);
        for (auto& e : errs) Log::Error(e.ToString());
        if (!ok) error = errs.empty() ? "unknown problem" : errs.front().ToString();
        return ok;
    };
    // Kept for Stop. The move must follow the lambda above, which takes its own copy.
    playBuilder_ = std::move(fileBuilder);
    rt.editMode = false;
    if (window_) {
        auto source = std::make_shared<SdlInputSource>();
        // SDL reports mouse events in the renderer's logical size, so the source is given that
        // size and not the window's.
        source->SetWindowSize(Screen::width, Screen::height);
        session_->platform().input->SetSource(source);
        input_ = source;
    }
    view_->playing = true;
    // editMode, the builder and the input source must be in place by now, as the load uses the new
    // builder at once.
    rt.scenes().Load(index);
    // The active index shows whether the load took. If not, playing stays true and Stop is still
    // needed to return to the edit.
    view_->status = rt.scenes().activeIndex() == index ? "playing" : "the edited level cannot be played (see the log)";
}

// input_ exists only during a windowed play-test; at other times the event is dropped.
void EditorApp::Feed(const SDL_Event& e) {
    if (input_) input_->Feed(e);
}

// Returns from the play-test to the edit. The game's objects are removed before Resume brings the
// edited scene back, so the two do not mix.
void EditorApp::Stop() {
    if (!view_->playing) return;
    Runtime& rt = session_->runtime();
    // Everything the game made goes, including what its components make while they are
    // switched off (an effect spawned on disable), which takes another pass.
    for (int pass = 0; pass < 8 && !rt.objects().empty(); ++pass)
        for (GameObject* go : std::vector<GameObject*>(rt.objects()))
            if (Object::Lookup(go->handle()) && !go->transform()->parent()) rt.DestroyImmediate(go);
    // From here the runtime is set back as Play found it: loads go through the old builder again
    // and edit mode is on before the scene resumes.
    rt.sceneBuilder = playBuilder_;
    rt.editMode = true;
    rt.clock().ReleaseAll();
    session_->platform().input->SetSource(nullptr);
    input_.reset();
    view_->playing = false;
    Gizmos::enabled = false;
    // Takes what the game had collected and drops it, so its gizmos do not show up over the edit.
    Gizmos::Take();
    std::string error;
    view_->status = scene_->Resume(error) ? "stopped: back to editing" : error;
}

// Starts a solver run and returns at once. One job at a time: solve_ stays set until PollSolve has
// handled the result, and calls made before then do nothing.
void EditorApp::Solve() {
    if (solve_) return;
    auto job = std::make_unique<SolveJob>();
    std::string pattern = (fs::temp_directory_path() / "glint-solve-XXXXXX").string();
    // mkdtemp replaces the X's in place with a unique ending, so it needs a writable buffer, and
    // pattern then holds the real path.
    if (!mkdtemp(pattern.data())) {
        view_->status = "cannot make a folder for the solver";
        return;
    }
    // From here the job owns the folder, and the early returns below delete it along with the job.
    job->project = pattern;
    fs::path root = fs::absolute(options_.assets);
    std::error_code ec;
    // Copied, not linked: the loader keeps every path inside its project folder.
    fs::copy(root, job->project, fs::copy_options::recursive | fs::copy_options::overwrite_existing, ec);
    if (ec) {
        view_->status = "cannot copy the project for the solver: " + ec.message();
        return;
    }
    // The edited level replaces the file the list names for its place.
    fs::path edited = job->project / levels_.levels()[static_cast<size_t>(level_)].path;
    // Removing the copied file first means a new one is created, so permissions copied from a
    // read-only original cannot block the write.
    fs::remove(edited, ec);
    // The temporary stream closes at the end of this statement, so the whole document is written
    // out before the child starts.
    std::ofstream(edited) << scene_->model().doc().dump(1);

    int pipeFd[2];
    if (pipe(pipeFd) != 0) {
        view_->status = "cannot start the solver";
        return;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Standard output and error share one pipe, so an error message ends up in the same text as
    // the normal output.
    posix_spawn_file_actions_adddup2(&actions, pipeFd[1], 1);
    posix_spawn_file_actions_adddup2(&actions, pipeFd[1], 2);
    posix_spawn_file_actions_addclose(&actions, pipeFd[0]);
    // Without a given program path the editor starts its own executable again, found through
    // Linux's /proc.
    std::string self = options_.program.empty() ? fs::read_symlink("/proc/self/exe", ec).string() : options_.program;
    std::string scene = std::to_string(level_), assets = job->project.string();
    std::string report = (job->project / kSolveReport).string();
    // These pointers lead into the strings above, which must live until posix_spawn returns.
    // --paths asks for the winning flights that PollSolve shows, and the null ends the list.
    std::vector<char*> argv = {self.data(), const_cast<char*>("--assets"), assets.data(), const_cast<char*>("solve"),
                               const_cast<char*>("--scene"), scene.data(), const_cast<char*>("--paths"),
                               const_cast<char*>("--report"), report.data(), nullptr};
    int rc = posix_spawn(&job->pid, self.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent must let go of the write end: while it is open, read never reports the end and
    // the reader thread would not finish.
    close(pipeFd[1]);
    // posix_spawn returns the error number instead of setting errno, which is why rc goes to
    // strerror.
    if (rc != 0) {
        close(pipeFd[0]);
        view_->status = "cannot start the solver: " + std::string(std::strerror(rc));
        return;
    }
    job->out = pipeFd[0];
    // The raw pointer stays valid when job is moved into solve_ below, since the move hands over
    // ownership and leaves the object where it is.
    SolveJob* j = job.get();
    // Reading all the time keeps the child from blocking on a full pipe. The loop ends when the
    // child's side is closed; then the child is waited for, and done is set after everything else
    // so that whoever sees it finds the text complete.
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
    view_->ClearSolve();
    // Editing can go on during the search, so the document the answer belongs to is kept as a
    // copy.
    view_->solvedDoc = scene_->model().doc();
    view_->status = "solving the edited level...";
}

// Turns the solver's findings into problems tied to nodes of the scene, with -1 where no object is
// to blame. Missing keys fall back to defaults, so a report without a finding simply adds nothing
// for it.
std::vector<editor::EditorScene::Problem> EditorApp::SolveProblems(const nlohmann::json& report) const {
    std::vector<editor::EditorScene::Problem> out;
    const editor::EditorScene& s = *scene_;
    if (report.value("defaultShotWins", false)) {
        int launcher = -1;
        if (auto* l = session_->runtime().FindFirst<LauncherBehavior>()) launcher = s.PlacedNodeOf(s.NodeOf(l->gameObject()));
        const int frames = report.value("defaultShotWinFrames", 0), cycle = report.value("cycleFrames", 0);
        // With frames 30 and cycle 120 the text ends in "(released at 30 of the 120 frames of its
        // cycle)". A cycle of 0 leaves the remark out.
        std::string when = cycle > 0 ? " (released at " + std::to_string(frames) + " of the " + std::to_string(cycle) + " frames of its cycle)" : "";
        out.push_back({"the default shot wins: straight up with no set-up completes the level" + when, launcher});
    }
    if (report.contains("unreachableItems") && report["unreachableItems"].is_array())
        for (const auto& item : report["unreachableItems"]) {
            // The item the solver names: the bonus of that name nearest to where it stood.
            std::string name = item.value("name", std::string("bonus item"));
            Vec2 at{0, 0};
            if (item.contains("position") && item["position"].is_array() && item["position"].size() == 2)
                at = {item["position"][0].get<float>(), item["position"][1].get<float>()};
            // Several items may share a name, so distance decides. For a report at (2.9, 2) and
            // two items of that name at (0, 2) and (3, 2), the distances are 2.9 and 0.1 and the
            // second is chosen. On a tie the first one found stays.
            int best = -1;
            float bestDistance = 1e30f;
            for (size_t i = 0; i < s.nodes().size(); ++i) {
                GameObject* go = s.object(static_cast<int>(i));
                if (!go || go->name() != name || !go->GetComponent<CollectibleBehavior>()) continue;
                float d = (go->transform()->position().xy() - at).magnitude();
                if (d < bestDistance) bestDistance = d, best = static_cast<int>(i);
            }
            out.push_back({"unreachable bonus item: no winning shot collects '" + name + "'", s.PlacedNodeOf(best)});
        }
    // A report with an error gives no verdict on the level, so the absence of wins is not listed
    // then. A missing count reads as 0.
    if (report.value("winning", 0) == 0 && report.value("error", std::string()).empty())
        out.push_back({"no winning shot: the solver found no way to complete the level", -1});
    return out;
}

// Called once a frame and returns at once while the search runs. True means that a job was
// finished off in this call, with or without a usable report.
bool EditorApp::PollSolve() {
    if (!solve_ || !solve_->done) return false;
    // done is the thread's last act, so this join does not hold up the frame, and afterwards text
    // can be read without sharing it.
    solve_->reader.join();
    // The solver's report file: the figures, the design rules' findings and the winning paths.
    std::vector<LoadError> errors;
    nlohmann::json report;
    // The report must be an object, because the lookups by key further down throw on other kinds
    // of JSON.
    bool read = ReadJsonFile((solve_->project / kSolveReport).string(), report, errors) && report.is_object();
    view_->solving = false;
    view_->ClearSolve();
    if (!read) {
        // No report: the solver stopped before writing one; its last words say why.
        std::string last;
        // The last line that is not empty is taken as the reason. For output "loading", "bad
        // scene" and a blank line, the status ends in "bad scene".
        std::istringstream lines(solve_->text);
        for (std::string l; std::getline(lines, l);)
            if (!l.empty()) last = l;
        view_->status = "the solver stopped without a report" + (last.empty() ? std::string() : ": " + last);
        solve_.reset();
        return true;
    }
    if (report.contains("winDirections") && report["winDirections"].is_array())
        for (auto& d : report["winDirections"])
            if (d.is_number()) view_->solveDirections.push_back(d.get<float>());
    view_->solvePaths = editor::SolvePathsFrom(report.value("winPaths", nlohmann::json::array()));
    view_->SetSolveProblems(SolveProblems(report));
    if (auto* launcher = session_->runtime().FindFirst<LauncherBehavior>()) view_->solveOrigin = launcher->transform()->position().xy();
    std::string problem = report.value("error", std::string());
    // An error from the solver outranks the rest, as the paths may then be incomplete. Otherwise
    // the count is shown: 1 gives "1 winning shot", 3 gives "3 winning shots".
    view_->status = !problem.empty() ? "the solver: " + problem
                    : view_->solvePaths.empty()
                        ? "the solver found no launch direction that completes the level"
                        : std::to_string(view_->solvePaths.size()) + " winning shot" + (view_->solvePaths.size() == 1 ? "" : "s") +
                              " with the fewest set-up moves (green: the flight, yellow: the set-up)";
    // Deletes the scratch folder and lets Solve start again. It has to come after the report has
    // been read.
    solve_.reset();
    return true;
}

// Resets what belongs to the level that was open before. The autosave clock starts at 0 so the new
// level gets a full interval. The result is always true, which lets OpenLevel return it directly.
bool EditorApp::Opened() {
    view_->LevelChanged();
    view_->autosavePrompt = scene_->HasAutosave();
    autosaveClock_ = 0;
    return true;
}

// Needed after a change to the level list. The open level is looked up by its file, because its
// number may have shifted: if level 5 is open and level 2 moves behind it, the open one becomes 4.
bool EditorApp::Switched(std::string& error) {
    auto& scenes = session_->runtime().project().scenes;
    scenes.clear();
    for (const auto& l : levels_.levels()) scenes.push_back({l.name, l.path});
    int at = levels_.IndexOf(scene_->relativeFile());
    if (at < 0) return error = scene_->relativeFile() + " is no longer in the level list", false;
    level_ = at;
    return true;
}

bool EditorApp::OpenLevel(int index, std::string& error) {
    // The assignment is done first and the comma then yields false, so one statement sets the
    // message and reports the failure. The same form is used in the methods below.
    if (view_->playing) return error = "stop playing first", false;
    if (index < 0 || index >= levels_.count())
        return error = "no level " + std::to_string(index) + " (the list has 0 to " + std::to_string(levels_.count() - 1) + ")", false;
    const std::string previous = scene_->relativeFile();
    if (!scene_->Open(levels_.levels()[static_cast<size_t>(index)].path, error)) {
        std::string again;
        // The second call gets its own string, so the caller still sees why the wanted level
        // failed. level_ has not been changed yet and still fits the reopened file.
        scene_->Open(previous, again);  // the level that was open stays open
        return false;
    }
    level_ = index;
    return Opened();
}

// Appends a level and opens it, starting from a copy of level `from`, or from a built-in layout
// when `from` is negative. Level 0 cannot serve as the source: with 5 levels, 1 to 4 are accepted.
bool EditorApp::NewLevel(int from, std::string& error) {
    if (view_->playing) return error = "stop playing first", false;
    const int index = levels_.count();
    editor::Doc doc;
    if (from >= 0) {
        if (from < 1 || from >= levels_.count()) return error = "no level " + std::to_string(from) + " to start from", false;
        std::vector<LoadError> errors;
        const std::string source = (fs::path(options_.assets) / levels_.levels()[static_cast<size_t>(from)].path).string();
        if (!ReadJsonFile(source, doc, errors)) return error = errors.empty() ? source + ": cannot be read" : errors.front().ToString(), false;
    } else {
        // What every level needs, and two walls to start shaping the shot's way.
        doc = editor::Doc::parse(R"({"objects": [
            {"id": "camera", "template": "camera"},
            {"id": "game_area", "template": "game_area"},
            {"id": "rig", "template": "launcher", "position": [0, -6]},
            {"id": "goal", "template": "goal", "position": [0, 4]},
            {"id": "menu", "template": "menu"},
            {"id": "wall_left", "template": "wall", "position": [-2.5, 0], "overrides": {"wall": {"BoxCollider2D": {"size": [0.5, 4]}, "SpriteRenderer": {"size": [0.5, 4]}}, "edge": {"SpriteRenderer": {"size": [0.58, 4.08]}}}},
            {"id": "wall_right", "template": "wall", "position": [2.5, 0], "overrides": {"wall": {"BoxCollider2D": {"size": [0.5, 4]}, "SpriteRenderer": {"size": [0.5, 4]}}, "edge": {"SpriteRenderer": {"size": [0.58, 4.08]}}}},
            {"id": "light_top", "template": "light", "position": [0, 6]}
        ]})");
    }
    const std::string name = "Level " + std::to_string(index);
    // A copied level must not keep its source's name. The old name is dropped and the document
    // rebuilt with the new one put in first, followed by the remaining keys.
    doc.erase("name");
    editor::Doc named = editor::Doc::object();
    named["name"] = name;
    for (auto& [k, v] : doc.items()) named[k] = v;
    const std::string path = levels_.FreshScenePath(index);
    const std::string file = (fs::path(options_.assets) / path).string();
    std::string why;
    // The file is written before the list names it, so the list does not point to a file that
    // failed to be written.
    if (!data::ReplaceFile(file, data::CanonicalText(named), why)) return error = "the new level cannot be written: " + why, false;
    if (!levels_.Add(name, path, index, error)) {
        std::error_code ec;
        fs::remove(file, ec);  // nothing half-done: no file that no list names
        return false;
    }
    // The runtime's scene list must contain the new index before the level is opened. Until
    // OpenLevel succeeds, the previous level is still the open one.
    if (!Switched(error) || !OpenLevel(index, error)) return false;
    return true;
}

// Writes the edited level to a new file, adds it at the end of the list and goes on editing that
// file. The scene adopts the path only after the list has accepted it, so a failed Add leaves the
// editor on the old file.
bool EditorApp::SaveAs(const std::string& path, std::string& error) {
    if (view_->playing) return error = "stop playing first", false;
    if (!scene_->WriteCopy(path, error)) return false;
    const editor::Doc& doc = scene_->model().doc();
    const int index = levels_.count();
    std::string name = doc.contains("name") && doc["name"].is_string() ? doc["name"].get<std::string>() : "";
    // If the current file is already listed, the copy gets a fresh name instead of repeating one:
    // with 8 levels on the list it becomes "Level 8". A level without a name is treated the same
    // way.
    if (name.empty() || levels_.IndexOf(scene_->relativeFile()) >= 0) name = "Level " + std::to_string(index);
    if (!levels_.Add(name, path, index, error)) {
        std::error_code ec;
        fs::remove(fs::path(options_.assets) / path, ec);
        return false;
    }
    scene_->Adopt(path);
    view_->LevelChanged();
    // The scene now reports the new path, so the lookup in Switched moves level_ to the added
    // entry.
    return Switched(error);
}

bool EditorApp::AddLevel(const std::string& path, std::string& error) {
    // The name is the file name without folder and extension, so "scenes/maze.json" is listed as
    // "maze". Switched runs only if the list took the entry.
    return levels_.Add(fs::path(path).stem().string(), path, levels_.count(), error) && Switched(error);
}

bool EditorApp::MoveLevel(int from, int to, std::string& error) {
    if (view_->playing) return error = "stop playing first", false;
    return levels_.Move(from, to, error) && Switched(error);
}

bool EditorApp::RemoveLevel(int index, std::string& error) {
    if (view_->playing) return error = "stop playing first", false;
    // Switched looks up the open level's file in the list and would fail if that very entry were
    // gone.
    if (index == level_) return error = "level " + std::to_string(index) + " is open: open another level to remove it", false;
    return levels_.Remove(index, error) && Switched(error);
}

namespace {

// Exit code 2 means the project or level could not be opened, 1 that the picture could not be
// written.
int RunHeadlessEdit(const EditOptions& o) {
    EditorApp app(o, nullptr);
    if (!app.ok()) {
        std::fprintf(stderr, "glint: %s\n", app.error().c_str());
        return 2;
    }
    app.Frame(1.0f / 60, Screen::kDefaultWidth, Screen::kDefaultHeight);
    // Dear ImGui sizes auto-fitting windows from what it measured the frame before, so the second
    // frame is the one to keep.
    app.Frame(1.0f / 60, Screen::kDefaultWidth, Screen::kDefaultHeight);
    std::printf("scene %d in the editor: %zu objects\n", o.scene, app.scene().nodes().size());
    if (!o.screenshot.empty() && !app.session().platform().render->WritePNG(o.screenshot)) return 1;
    return 0;
}

}  // namespace

int RunEdit(const EditOptions& o) {
    // With --screenshot the display is not even started, since the left side already decides.
    // Without a display the same headless path is taken.
    if (!o.screenshot.empty() || !StartDisplay()) return RunHeadlessEdit(o);
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
    SDL_Window* window = SDL_CreateWindow("Glint level editor", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 1400, 900,
                                          SDL_WINDOW_RESIZABLE);
    SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC) : nullptr;
    // A software renderer is the second try, so a machine without usable acceleration still gets a
    // window.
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
        // The inner block ends the editor's life before the renderer and window it draws with are
        // destroyed.
        EditorApp app(o, renderer);
        if (!app.ok()) {
            std::fprintf(stderr, "glint: %s\n", app.error().c_str());
            code = 2;
        } else {
            // ImGui's SDL backend needs the context that the constructor creates, so it starts
            // after ok() and is shut down before the block ends.
            ImGui_ImplSDL2_InitForSDLRenderer(window);
            Uint64 last = SDL_GetPerformanceCounter();
            bool running = true;
            // The frames on the loop every window of the program runs on.
            DriveFrames(LoopMode::Blocking, [&] {
                // Fresh for each frame: the wheel steps add up over the frame's events, and
                // pressed and released hold for one frame.
                editor::PointerState p;
                SDL_Event e;
                while (SDL_PollEvent(&e)) {
                    ImGui_ImplSDL2_ProcessEvent(&e);
                    // Closing over unsaved edits asks first (the question is a panel of the next frames).
                    if (e.type == SDL_QUIT && app.view().RequestClose()) running = false;
                    if (e.type == SDL_MOUSEWHEEL) p.wheel += static_cast<float>(e.wheel.y);
                    if (e.type == SDL_MOUSEBUTTONDOWN && e.button.button == SDL_BUTTON_LEFT) p.pressed = true;
                    if (e.type == SDL_MOUSEBUTTONUP && e.button.button == SDL_BUTTON_LEFT) p.released = true;
                    // Repeats from a held key are left out, so one press counts as one command.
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
                // The smaller ratio makes the whole game fit, and the rest becomes bars. Were the
                // game 500 by 300 in a window of 1000 by 900, scale would be min(2, 3) = 2 with
                // bars of 150 above and below, and a mouse at (500, 450) would give (250, 150),
                // the middle.
                float scale = std::min(ww / sw, wh / sh);
                p.x = (static_cast<float>(mx) - (ww - sw * scale) / 2) / scale;
                p.y = (static_cast<float>(my) - (wh - sh * scale) / 2) / scale;
                p.left = buttons & SDL_BUTTON(SDL_BUTTON_LEFT);
                // The middle button counts as the right one.
                p.right = buttons & (SDL_BUTTON(SDL_BUTTON_RIGHT) | SDL_BUTTON(SDL_BUTTON_MIDDLE));
                Uint64 now = SDL_GetPerformanceCounter();
                double dt = static_cast<double>(now - last) / static_cast<double>(SDL_GetPerformanceFrequency());
                last = now;
                // The step is capped at 0.1 s, so after a stall of 2 s the game moves on by a
                // tenth of a second instead of leaping ahead.
                app.Frame(static_cast<float>(dt > 0.1 ? 0.1 : dt), static_cast<float>(ww), static_cast<float>(wh), &p);
                app.session().platform().render->Present();
                // Checked after the frame, because the answer to the closing question is given in
                // a panel drawn by it.
                if (app.view().closeAllowed) running = false;
                return running;
            });
            // Closing in the middle of a play-test goes through Stop, so the editor is destroyed
            // from its edit state.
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
