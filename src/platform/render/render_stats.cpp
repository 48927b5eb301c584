/*
 * Hands out the single process-wide set of counters, created on first use.
 */
#include "platform/render/render_stats.h"

namespace glint {

RenderStats& RenderStats::Now() {
    static RenderStats stats;
    return stats;
}

}  // namespace glint
