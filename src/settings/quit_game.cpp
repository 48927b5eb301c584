/*
 * Requests a quit on Go, and deactivates its own object on browser and Android builds.
 */
#include "settings/quit_game.h"

#include "platform/services/application.h"

namespace glint {

void QuitGame::OnFirstFrame() {
#if defined(__EMSCRIPTEN__) || defined(__ANDROID__)
    gameObject()->SetActive(false);
#endif
}

void QuitGame::Go() { Application::RequestQuit(); }

}  // namespace glint
