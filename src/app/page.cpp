/*
 * Links the game to its page through Emscripten: the calls look up a property of Module by a name
 * from browser_names.h, then read it or call it, with strings passed as UTF-8 pointers the script
 * decodes. An event without a handler does nothing, except in SendTrace, which calls its handler
 * unchecked and so must follow a true WantsTrace. Without Emscripten the same functions are stubs,
 * so callers need no conditional code.
 */
#include "app/page.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "app/browser_names.h"
#endif

namespace glint::page {

#ifdef __EMSCRIPTEN__
namespace {
// Calls the page's handler of `event` (a name from browser_names.h) when it has one.
void RaiseEvent(const char* event) {
    EM_ASM({ var f = Module[UTF8ToString($0)]; if (f) f(); }, event);
}
}  // namespace

// An Emscripten build can also run under node, which has no document, so the compile-time switch
// alone does not tell.
bool InBrowser() { return EM_ASM_INT({ return typeof document !== 'undefined' ? 1 : 0; }) != 0; }

bool CanvasPixels(int& width, int& height, double maxRatio) {
    double w = 0, h = 0;
    const std::string canvas = std::string("#") + browser::elements::kCanvas;
    if (emscripten_get_element_css_size(canvas.c_str(), &w, &h) != EMSCRIPTEN_RESULT_SUCCESS || w < 1 || h < 1)
        return false;
    // The inner max keeps the upper bound from falling below 1, as clamp needs. A ratio of 3 with
    // maxRatio 1 gives 1; a page zoomed out to 0.5 also gives 1.
    double ratio = std::clamp(emscripten_get_device_pixel_ratio(), 1.0, std::max(1.0, maxRatio));
    width = static_cast<int>(std::lround(w * ratio));
    height = static_cast<int>(std::lround(h * ratio));
    return true;
}

void Vibrate(int milliseconds) {
    EM_ASM({ var f = Module[UTF8ToString($0)]; if (f) f($1); }, browser::events::kVibrate, milliseconds);
}

bool Hidden() { return EM_ASM_INT({ return document.hidden ? 1 : 0; }) != 0; }

std::string StorageFolder() {
    // The script allocates the copy, with one byte more for the terminator that lengthBytesUTF8
    // leaves out. The pointer returns as an int and is freed here once the string is copied.
    char* dir = reinterpret_cast<char*>(static_cast<intptr_t>(EM_ASM_INT({
        var d = Module[UTF8ToString($0)] || "";
        var n = lengthBytesUTF8(d) + 1;
        var p = _malloc(n);
        stringToUTF8(d, p, n);
        return p;
    }, browser::page::kStorageFolder)));
    std::string s(dir);
    free(dir);
    return s;
}

void SyncStorage() {
    RaiseEvent(browser::events::kSyncStorage);
}

void Notice(const std::string& text) {
    EM_ASM({ var f = Module[UTF8ToString($0)]; if (f) f(UTF8ToString($1)); }, browser::events::kNotice, text.c_str());
}

void FirstFrameShown() {
    RaiseEvent(browser::events::kFirstFrame);
}

void FetchFallbackFont() {
    RaiseEvent(browser::events::kFetchFallbackFont);
}

int StartScene() {
    // An unset property is undefined, which fails the comparison and gives -1.
    return EM_ASM_INT({ var n = Module[UTF8ToString($0)]; return n >= 0 ? n : -1; }, browser::page::kStartScene);
}

bool WantsTrace() { return EM_ASM_INT({ return Module[UTF8ToString($0)] ? 1 : 0; }, browser::events::kTrace) != 0; }

void SendTrace(const std::string& eventsJson, const std::string& prefsJson, int frame, double workMs) {
    EM_ASM({ Module[UTF8ToString($0)](UTF8ToString($1), UTF8ToString($2), $3, $4); }, browser::events::kTrace,
           eventsJson.c_str(), prefsJson.c_str(), frame, workMs);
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
void FetchFallbackFont() {}
bool WantsTrace() { return false; }
void SendTrace(const std::string&, const std::string&, int, double) {}
int StartScene() { return -1; }
#endif

}  // namespace glint::page
