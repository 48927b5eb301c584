// A template file: placed in a scene from its compact form and from its JSON (the same result),
// then its original is built outside the scene, copied, played and destroyed.
#include <cstdlib>

#include "fuzz_support.h"
#include "platform/scene/limits.h"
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

// Overrides for the ids of the template's root and its children: a name, activity, and each
// object's first component switched off.
nlohmann::json Overrides(const uint8_t* data, size_t size) {
    nlohmann::json out = nlohmann::json::object();
    std::string text(reinterpret_cast<const char*>(data), size), problem;
    if (!limits::CheckJsonDepth(text, limits::kMaxJsonDepth, problem)) return out;
    nlohmann::json t = nlohmann::json::parse(text, nullptr, false);
    if (!t.is_object()) return out;
    std::vector<const nlohmann::json*> objects{&t};
    if (auto c = t.find("children"); c != t.end() && c->is_array())
        for (auto& child : *c) objects.push_back(&child);
    for (size_t i = 0; i < objects.size(); ++i) {
        const nlohmann::json& o = *objects[i];
        if (!o.is_object() || !o.contains("id") || !o["id"].is_string()) continue;
        nlohmann::json ov = i == 0 ? nlohmann::json{{"name", "Renamed"}} : nlohmann::json{{"active", false}};
        if (auto c = o.find("components"); c != o.end() && c->is_array() && !c->empty() && (*c)[0].is_object() &&
                                              (*c)[0].contains("type") && (*c)[0]["type"].is_string())
            ov[(*c)[0]["type"].get<std::string>()] = {{"enabled", false}};
        out[o["id"].get<std::string>()] = ov;
    }
    return out;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::WriteFile(std::filesystem::path(root) / "templates/fz.json", data, size);
    // The template placed twice in a scene, once with overrides, from its compact form and
    // read from its JSON: the same objects and errors.
    fuzz::WriteFile(std::filesystem::path(root) / "scenes/fuzz.json",
                    nlohmann::json{{"objects", {{{"id", "a"}, {"template", "fz"}},
                                                {{"id", "b"}, {"template", "fz"}, {"position", {1, 0}}, {"overrides", Overrides(data, size)}}}}}
                        .dump());
    std::string outcome[2];
    for (int forms = 0; forms < 2; ++forms) {
        Runtime rt;
        Platform platform = fuzz::InstallProject(rt, root);
        platform.data->SetTemplateForms(forms == 1);
        std::vector<LoadError> errors;
        platform.data->BuildSceneFile("scenes/fuzz.json", errors);
        outcome[forms] = fuzz::Outcome(rt, errors);
    }
    if (outcome[0] != outcome[1]) std::abort();
    Runtime rt;
    Platform platform = fuzz::InstallProject(rt, root);
    std::vector<LoadError> errors;
    GameObject* original = platform.data->TemplateOriginal("fz", errors);
    if ((original == nullptr) == errors.empty()) std::abort();
    if (!original) return 0;
    GameObject* a = rt.Instantiate(original, Vec3(1, 2, 0), Quat());
    GameObject* b = rt.Instantiate(original, Vec3(-1, 0, 0), Quat(), a ? a->transform() : nullptr);
    if (!a || !b) std::abort();
    rt.Frame(1 / 60.f);
    rt.Destroy(a);  // takes its child copy along
    rt.Frame(1 / 60.f);
    if (GameObject* c = rt.Instantiate(original)) rt.Destroy(c);
    rt.Frame(1 / 60.f);
    return 0;
}
