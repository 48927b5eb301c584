#include "app/page.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#endif

namespace glint::page {

#ifdef __EMSCRIPTEN__
bool InBrowser() { return EM_ASM_INT({ return typeof document !== 'undefined' ? 1 : 0; }) != 0; }

bool CanvasPixels(int& width, int& height, double maxRatio) {
    double w = 0, h = 0;
    if (emscripten_get_element_css_size("#canvas", &w, &h) != EMSCRIPTEN_RESULT_SUCCESS || w < 1 || h < 1)
        return false;
    double ratio = std::clamp(emscripten_get_device_pixel_ratio(), 1.0, std::max(1.0, maxRatio));
    width = static_cast<int>(std::lround(w * ratio));
    height = static_cast<int>(std::lround(h * ratio));
    return true;
}

void Vibrate(int milliseconds) {
    EM_ASM({ if (Module.glintVibrate) Module.glintVibrate($0); }, milliseconds);
}

bool Hidden() { return EM_ASM_INT({ return document.hidden ? 1 : 0; }) != 0; }

std::string StorageFolder() {
    char* dir = reinterpret_cast<char*>(static_cast<intptr_t>(EM_ASM_INT({
        var d = Module.glintStorageFolder || "";
        var n = lengthBytesUTF8(d) + 1;
        var p = _malloc(n);
        stringToUTF8(d, p, n);
        return p;
    })));
    std::string s(dir);
    free(dir);
    return s;
}

void SyncStorage() {
    EM_ASM({ if (Module.glintSyncStorage) Module.glintSyncStorage(); });
}

void Notice(const std::string& text) {
    EM_ASM({ if (Module.glintNotice) Module.glintNotice(UTF8ToString($0)); }, text.c_str());
}

void FirstFrameShown() {
    EM_ASM({ if (Module.glintFirstFrame) Module.glintFirstFrame(); });
}

int StartScene() { return EM_ASM_INT({ return Module.glintStartScene >= 0 ? Module.glintStartScene : -1; }); }

bool WantsTrace() { return EM_ASM_INT({ return Module.glintOnTrace ? 1 : 0; }) != 0; }

void SendTrace(const std::string& eventsJson, const std::string& prefsJson, int frame, double workMs) {
    EM_ASM({ Module.glintOnTrace(UTF8ToString($0), UTF8ToString($1), $2, $3); }, eventsJson.c_str(),
           prefsJson.c_str(), frame, workMs);
}
#else
bool InBrowser() { return false; }
bool CanvasPixels(int&, int&, double) { return false; }
void Vibrate(int) {}
bool Hidden() { return false; }
std::string StorageFolder() { return {}; }
void SyncStorage() {}
void Notice(const std::string&) {}
void FirstFrameShown() {}
bool WantsTrace() { return false; }
void SendTrace(const std::string&, const std::string&, int, double) {}
int StartScene() { return -1; }
#endif

}  // namespace glint::page
