#pragma once
// Moved to platform/setup (the level data no longer links every platform module); this name
// stays until the branches that include it have merged.
#include "platform/setup/platform_setup.h"
