#pragma once

namespace glint {

// Registers the usage-event components; safe to call more than once.
void RegisterAnalyticsModule();

}  // namespace glint
