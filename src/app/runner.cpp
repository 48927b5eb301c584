/*
 * Runs a Session without a window and gathers its trace and, on request, screenshots and the audio
 * mix. RunHeadless turns the options into session options, builds the session, loads the input
 * timeline, starts a scene and steps frames until the count is reached or the game asks to quit.
 * The recorder, the prepare hook and the audio capture are set up before the scene starts, so they
 * are in place for its first frame. Failures up to that start return exit code 2 without a trace;
 * later ones still return the trace.
 */
#include "app/runner.h"

#include <climits>
#include <cstdint>
#include <cstdio>
#include <fstream>

#include "app/loop.h"
#include "app/session.h"
#include "app/trace.h"
#include "level/progress_keys.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_system.h"
#include "platform/data/level_data.h"
#include "platform/input/input_system.h"
#include "platform/input/scripted_input.h"
#include "platform/scene/log.h"
#include "platform/scene/time.h"
#include "platform/services/application.h"

namespace glint {

namespace {
constexpr int kBootFrames = 600;  // the start scene has this long to load the level

// On a refused value `out` keeps the keys read before it, so the caller must drop the run on
// false.
bool ReadPrefs(const std::string& file, std::map<std::string, int>& out) {
    std::vector<LoadError> errors;
    nlohmann::json j;
    if (!ReadJsonFile(file, j, errors)) {
        for (auto& e : errors) std::fprintf(stderr, "glint: %s\n", e.ToString().c_str());
        return false;
    }
    if (!j.is_object()) {
        std::fprintf(stderr, "glint: %s: expected an object of key to integer\n", file.c_str());
        return false;
    }
    for (auto& [k, v] : j.items()) {
        // Stored values are 32-bit: a larger number would wrap into a different value.
        const bool fits = v.is_number_unsigned() ? v.get<uint64_t>() <= uint64_t(INT_MAX)
                          : v.is_number_integer() && v.get<int64_t>() >= INT_MIN && v.get<int64_t>() <= INT_MAX;
        // Unsigned values are tested first because is_number_integer holds for them too:
        // 18446744073709551615 read as int64 would be -1 and pass. 2147483647 fits; 2147483648,
        // 1.0 and true do not.
        if (!fits) {
            std::fprintf(stderr, "glint: %s: /%s: expected an integer from %d to %d\n", file.c_str(), k.c_str(),
                         INT_MIN, INT_MAX);
            return false;
        }
        out[k] = static_cast<int>(v.get<int64_t>());
    }
    return true;
}
}  // namespace

HeadlessResult RunHeadless(const HeadlessOptions& o) {
    HeadlessResult result;
    SessionOptions so;
    so.assets = o.assets;
    so.seed = o.seed;
    so.headless = true;
    so.analytics = o.analytics;
    if (!o.dataDir.empty()) {
        so.persistentPrefs = true;
        so.dataDir = o.dataDir;
    }
    if (!o.prefsIn.empty() && !o.dataDir.empty()) {
        // A stored file is the starting state there; seeding it would overwrite the player's.
        std::fprintf(stderr, "glint: --prefs-in and --data cannot be used together\n");
        result.exitCode = 2;
        return result;
    }
    if (!o.prefsIn.empty() && !ReadPrefs(o.prefsIn, so.initialPrefs)) {
        result.exitCode = 2;
        return result;
    }
    for (auto& [k, v] : o.prefs) so.initialPrefs[k] = v;
    // The start scene goes on to the last level played.
    if (o.fromStart && o.dataDir.empty()) so.initialPrefs[ProgressKeys::kLastLevelPlayed] = o.scene;
    auto shots = o.screenshots;
    if (!o.screenshot.empty()) shots.emplace_back(o.screenshotFrame, o.screenshot);
    // Without a screenshot the session gets no offscreen renderer. The height is width * 16 / 9
    // rounded up: 400 gives (6400 + 8) / 9 = 712.
    if (!shots.empty())
        so.render = RenderOptions::Offscreen(o.screenshotWidth, (o.screenshotWidth * 16 + 8) / 9);

    int printer = 0;
    if (o.verbose) {
        printer = Log::AddSink([](const LogLine& l) {
            std::fprintf(stderr, "[%d %s] %s%s\n", Time::frameCount, ToString(l.level), l.message.c_str(),
                         l.context.empty() ? "" : (" (" + l.context + ")").c_str());
        });
    }
    // Removes the sink on each return path; id 0 means none was added. It is declared before the
    // session, so it is destroyed after it and lines logged during the session's teardown are
    // still printed.
    struct SinkGuard {
        int id;
        ~SinkGuard() { if (id) Log::RemoveSink(id); }
    } guard{printer};

    Session session(so);
    if (!session.ok()) {
        std::fprintf(stderr, "glint: the project in '%s' cannot be loaded (see the errors above)\n", o.assets.c_str());
        result.exitCode = 2;
        return result;
    }
    auto script = std::make_shared<ScriptedInput>();
    if (!o.inputText.empty() && !script->LoadJson(o.inputText, "input timeline")) {
        result.exitCode = 2;
        return result;
    }
    if (!o.input.empty() && !script->LoadFile(o.input)) {
        std::fprintf(stderr, "glint: the input timeline '%s' cannot be used (see the errors above)\n", o.input.c_str());
        result.exitCode = 2;
        return result;
    }
    // Through the start scene the timeline waits for the level: its frame 1 is the level's first.
    if (!o.fromStart) session.platform().input->SetSource(script);
    TraceRecorder trace(session.runtime());
    for (auto& w : o.watch) trace.Watch(w);

    if (o.prepare) o.prepare(session.runtime());
    AudioSystem* audio = session.platform().audio;
    const bool keepAudio = o.captureAudio || !o.audioOut.empty();
    if (keepAudio) audio->StartCapture();  // before the scene, so its first sounds are in
    // With fromStart scene 0 starts here, and the frame loop waits for o.scene.
    if (!session.Start(o.fromStart ? 0 : o.scene)) {
        std::fprintf(stderr, "glint: scene %d cannot be started (the project has %d scenes)\n", o.scene,
                     session.runtime().scenes().sceneCount());
        result.exitCode = 2;
        return result;
    }
    int frames = o.frames;
    // A last event at frame 120 gives 420 frames; an empty timeline gives 300. Taking back()
    // relies on the events being in frame order.
    if (frames < 0) frames = (script->events().empty() ? 0 : script->events().back().frame) + 300;
    RenderSystem* render = session.platform().render;
    // The pointer aims into `shots`, which outlives the loop. The first matching entry is taken,
    // and -1 matches only frame number `frames`.
    auto shotAt = [&](int f) -> const std::string* {
        for (auto& [frame, file] : shots)
            if (frame == f || (frame == -1 && f == frames)) return &file;
        return nullptr;
    };
    int f = 0, boot = 0;
    // The lambda holds references to locals, so the mode must be Blocking: it returns only after
    // the last frame.
    DriveFrames(LoopMode::Blocking, [&] {
        // Boot frames leave f at 0, so they use up none of `frames`. Once f has moved on, a change
        // of scene by the game no longer leads back here.
        if (o.fromStart && f == 0 && session.runtime().scenes().activeIndex() != o.scene) {
            // 600 boot frames are stepped, 10 seconds at 1/60 s each; the 601st call gives up.
            if (++boot > kBootFrames) {
                std::fprintf(stderr, "glint: the start scene did not reach scene %d\n", o.scene);
                result.exitCode = 2;
                return false;
            }
            session.Frame();
            if (session.runtime().scenes().activeIndex() == o.scene) session.platform().input->SetSource(script);
            return true;
        }
        // Tested before stepping, so `frames` of 0 runs no counted frame.
        if (++f > frames) return false;
        const std::string* shot = shotAt(f);
        render->drawFrames = shot != nullptr;  // software drawing is slow: only what is kept
        session.Frame();
        if (o.afterFrame) o.afterFrame(session.runtime(), f);
        // A failed screenshot is reported but leaves the exit code as it is, unlike a trace or mix
        // that cannot be written.
        if (shot && !render->WritePNG(*shot))
            std::fprintf(stderr, "glint: cannot write the screenshot '%s'\n", shot->c_str());
        // A quit request ends the run only once a scene has loaded, and after this frame's hook
        // and screenshot are done.
        return !(session.runtime().scenes().loadCount() > 0 && Application::QuitRequested());
    });
    result.trace = trace.Finish();
    if (keepAudio) {
        result.audio = std::make_shared<MixCapture>(audio->TakeCapture());
        std::string error;
        if (!o.audioOut.empty() && !WriteStereoWav(o.audioOut, result.audio->master, MixEngine::kRate, error)) {
            std::fprintf(stderr, "glint: cannot write the mix: %s\n", error.c_str());
            result.exitCode = 2;
        }
    }
    if (!o.trace.empty()) {
        std::ofstream out(o.trace);
        out << result.trace.dump(2) << "\n";
        // A stream that failed to open stays failed through the write, so this one test covers
        // both cases.
        if (!out) {
            std::fprintf(stderr, "glint: cannot write the trace '%s'\n", o.trace.c_str());
            result.exitCode = 2;
        }
    }
    return result;
}

}  // namespace glint
