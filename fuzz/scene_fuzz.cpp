// A scene file loaded into a running platform (physics, UI, render, audio), then played for a
// few frames: a rejected scene must leave nothing behind, an accepted one must run, and the
// template instances built from compact forms are those read from the templates' JSON.
#include <cstdlib>

#include "fuzz_support.h"
#include "platform/data/level_data.h"
#include "platform/setup/platform_setup.h"

using namespace glint;

namespace {
std::string root;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    root = fuzz::PreparePlatformProject();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::WriteFile(std::filesystem::path(root) / "scenes/fuzz.json", data, size);
    // The reference: every template instance read from its JSON. The compact forms must build
    // the same objects and report the same errors.
    std::string reference;
    {
        Runtime rt;
        Platform platform = fuzz::InstallProject(rt, root);
        platform.data->SetTemplateForms(false);
        std::vector<LoadError> errors;
        platform.data->BuildSceneFile("scenes/fuzz.json", errors);
        reference = fuzz::Outcome(rt, errors);
    }
    Runtime rt;
    Platform platform = fuzz::InstallProject(rt, root);
    std::vector<LoadError> errors;
    bool ok = platform.data->BuildSceneFile("scenes/fuzz.json", errors);
    if (ok != errors.empty()) std::abort();
    if (fuzz::Outcome(rt, errors) != reference) std::abort();
    if (!ok) {
        for (auto& e : errors)
            if (e.file.find("fuzz.json") == std::string::npos && e.file.find("templates") == std::string::npos)
                std::abort();  // every problem names the file it is in
        if (!rt.objects().empty()) std::abort();
        return 0;
    }
    for (int i = 0; i < 3; ++i) rt.Frame(1 / 60.f);
    return 0;
}
