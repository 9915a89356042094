#pragma once

// Internal to the physics module.

#include "platform/SceneObject.h"

namespace patrol {

// Sum of the pose versions from `t` up to (not including) `stop`: it changes whenever the
// object or any ancestor below `stop` is moved or re-parented, so a write by game code is
// noticed without comparing poses. Inline: every body asks once or twice a step.
inline unsigned long long ChainVersion(const Transform& t, const Transform* stop = nullptr) {
    unsigned long long v = 0;
    for (const Transform* p = &t; p && p != stop; p = p->Parent()) v += p->PoseVersion();
    return v;
}

}  // namespace patrol
