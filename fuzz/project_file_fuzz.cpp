// The project file: any bytes give either settings or errors that name the file.
#include <cstdlib>

#include "fuzz_support.h"
#include "platform/data/level_data.h"

using namespace glint;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto file = fuzz::ScratchDir() / "project.json";
    fuzz::WriteFile(file, data, size);
    ProjectSettings settings;
    std::vector<LoadError> errors;
    bool ok = LoadProjectFile(file.string(), settings, errors);
    if (ok != errors.empty()) std::abort();  // success and errors must agree
    for (auto& e : errors)
        if (e.file.empty() || e.message.empty()) std::abort();
    if (ok)
        for (int a = 0; a < 32; ++a)
            for (int b = 0; b < 32; ++b)
                if (settings.LayersCollide(a, b) != settings.LayersCollide(b, a)) std::abort();
    return 0;
}
