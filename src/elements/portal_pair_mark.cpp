/*
 * Numbers the sibling portal's pair once, on the first frame, and shows the number as pips. Each
 * end works it out alone from the scene's portals; the two agree because partners that name each
 * other share a key.
 */
#include "elements/portal_pair_mark.h"

#include <algorithm>
#include <cstdint>

#include "elements/portal_behavior.h"
#include "platform/scene/runtime.h"

namespace glint {

namespace {
// A pair's key: the smaller creation number of its two ends (an unpaired portal is its own pair).
uint64_t PairKey(PortalBehavior& p) {
    uint64_t key = p.gameObject()->instanceId();
    if (PortalBehavior* other = p.partner.get()) key = std::min(key, other->gameObject()->instanceId());
    return key;
}
}  // namespace

void PortalPairMark::OnFirstFrame() {
    auto* self = GetComponent<PortalBehavior>();
    if (!self) return;
    std::vector<PortalBehavior*> portals;
    runtime().FindAll(portals, true);
    std::vector<uint64_t> keys;
    for (PortalBehavior* p : portals) keys.push_back(PairKey(*p));
    std::sort(keys.begin(), keys.end());
    // Both ends put in the same key, so repeats go: pairs 4-9 and 6-7 leave 4, 6, and portal 7 is
    // in pair 2.
    keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
    const uint64_t mine = PairKey(*self);
    pairNumber_ = static_cast<int>(std::lower_bound(keys.begin(), keys.end(), mine) - keys.begin()) + 1;

    // Wraps past the pip count: with 3 pips, pair 4 shows 1.
    const int shown = pips.empty() ? 0 : (pairNumber_ - 1) % static_cast<int>(pips.size()) + 1;
    for (int i = 0; i < static_cast<int>(pips.size()); ++i) {
        Transform* pip = pips[static_cast<size_t>(i)].get();
        if (!pip) continue;
        pip->gameObject()->SetActive(i < shown);
        Vec3 at = pip->localPosition();
        // Three shown at spacing 0.2 sit at -0.2, 0 and 0.2.
        pip->setLocalPosition({(i - (shown - 1) * 0.5f) * spacing, 0, at.z});
    }
}

}  // namespace glint
