#pragma once

// Internal to the physics module.

namespace patrol {

class Transform;

// Sum of the pose versions from `t` up to (not including) `stop`: it changes whenever the
// object or any ancestor below `stop` is moved or re-parented, so a write by game code is
// noticed without comparing poses.
unsigned long long ChainVersion(const Transform& t, const Transform* stop = nullptr);

}  // namespace patrol
