/*
 * Hands the configured rate to the application at the first frame.
 */
#include "settings/set_target_framerate.h"

#include "platform/services/application.h"

namespace glint {

void SetTargetFramerate::OnFirstFrame() { Application::SetTargetFrameRate(targetFramerate); }

}  // namespace glint
