/*
 * Finds the particle system once, then polls it every frame until it reports that it has stopped.
 */
#include "behaviours/particle_system_auto_destruct.h"

#include "behaviours/sibling.h"
#include "platform/render/particle_system.h"
#include "platform/scene/runtime.h"

namespace glint {

void ParticleSystemAutoDestruct::OnFirstFrame() {
    particles = RequireSibling<ParticleSystem>(this, "a ParticleSystem");
}

void ParticleSystemAutoDestruct::OnUpdate() {
    if (!particles || !particles->isStopped()) return;
    // Deactivating keeps the object and its components, so it can be shown again.
    if (disableOnly)
        gameObject()->SetActive(false);
    else
        runtime().Destroy(gameObject());
}

}  // namespace glint
