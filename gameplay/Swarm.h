#pragma once

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Prefab.h"

namespace patrol {

// The pivot of a flock: starts at a random heading and turns about its own vertical axis.
class SwarmCenter : public Component {
    PATROL_COMPONENT(SwarmCenter)
    float speed = 0.f;  // degrees/s

    void OnFirstFrame() override;
    void OnFrame() override;
};

// A flock: copies `bird` into a box reaching `swarmRadius` along each positive axis from its own
// position, and bobs up and down. It moves itself only by the change of its bobbing offset, so
// the pivot's turn and each bird's own wobble add up without drift.
class Swarm : public Component {
    PATROL_COMPONENT(Swarm)
    Prefab bird;                // the bird that is copied
    int birdsCount = 0;         // birds created on the first frame
    float swarmRadius = 0.f;    // m, extent of the flock on each axis
    float birdsDistance = 1.f;  // m, spacing unit of the random placement
    float amplitude = 0.f;      // m, height of the bobbing
    float speed = 0.f;          // degrees/s of bobbing phase
    float angle = 0.f;          // degrees, current bobbing phase
    Vector3 lastPosition;       // the bobbing offset applied last

    Vector3 Offset() const;

    void OnFirstFrame() override;
    void OnPhysicsStep() override;
};

}  // namespace patrol
