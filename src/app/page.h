#pragma once
// What the window needs from the page it runs in, when it runs in a browser (web/pre.js and
// web/glint-page.js set the page up); on desktop these do nothing.
#include <string>

namespace glint::page {

bool InBrowser();
// Drawing-buffer size for the canvas: its CSS size times the device pixel ratio, at most
// `maxRatio` (a phone's 3x by default; 1 for the software rasteriser, whose fill rate would not
// keep up). False when it is unknown (desktop).
constexpr double kMaxPixelRatio = 3.0;
bool CanvasPixels(int& width, int& height, double maxRatio = kMaxPixelRatio);
// Short vibrations where the browser has them (navigator.vibrate); nothing elsewhere.
void Vibrate(int milliseconds);
bool Hidden();  // the page is in the background: no frames, no sound
// The folder backed by the browser's persistent storage; empty when the browser refuses it.
std::string StorageFolder();
void SyncStorage();  // write the folder through to the browser's storage now
void Notice(const std::string& text);  // a line the page shows over the game
void FirstFrameShown();
// Tests of the page ask for the game's trace (the same events as a headless run's).
bool WantsTrace();
void SendTrace(const std::string& eventsJson, const std::string& prefsJson, int frame, double workMs);
// The scene the page asks to start from (?scene=N), or -1.
int StartScene();

}  // namespace glint::page
