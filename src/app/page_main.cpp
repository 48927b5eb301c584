// The player's program in the browser: the game in the page's canvas and nothing else. The
// command line, the level editor (and ImGui with it), the solver and the demo stay out of the
// download; the node build and the native program keep them (main.cpp).
#include <cstdio>
#include <string>
#include <vector>

#include "app/asset_location.h"
#include "app/window.h"
#include "platform/scene/log.h"

int main() {
    glint::Log::InstallStderrSink();
    std::vector<std::string> tried;
    const auto assets = glint::FindAssets(&tried);
    if (!assets) {
        std::fprintf(stderr, "glint: the page's data holds no project (looked in %zu places)\n", tried.size());
        return 1;
    }
    const int code = glint::RunWindow(*assets, "", true);
    return code == -1 ? 1 : code;
}
