/*
 * Joins prefix and identifier without escaping and passes on the result.
 */
#include "settings/facebook_link.h"

#include "platform/services/application.h"

namespace glint {

void FacebookLink::Go() { Application::OpenURL(addressPrefix + pageId); }

}  // namespace glint
