// A template file: its original is built outside the scene, then copied, played and destroyed.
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
    fuzz::WriteFile(std::filesystem::path(root) / "templates/fz.json", data, size);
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
