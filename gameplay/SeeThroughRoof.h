#pragma once

#include "platform/Component.h"
#include "platform/Math.h"

namespace patrol {

class Transform;

// A roof (or the walls) over a carrier's deck that the player sees through while their vehicle,
// or the camera the picture is drawn from, is under it or on its way in: the drawn parts on this
// object and its children are switched off, so the chase and top views show the vehicle, the
// zone and the way ahead instead of the roof's underside. `under` is the covered space, in this
// object's frame, from its origin down. The target's column stands aside the same way once the
// vehicle or the camera comes close.
class SeeThroughRoof : public Component {
    PATROL_COMPONENT(SeeThroughRoof)

    Vector3 under;                // m: width, height below the roof, length
    float reachBeyondEnds = 3.f;  // m before and after the roof where it already opens
    float reachAside = 0.f;       // m beside it where it already opens
    bool open = false;            // the roof is drawn see-through now

    void OnFrame() override;

private:
    // Where the roof stands this frame, worked out once for the points it is asked about.
    struct Pose {
        Vector3 origin;
        Vector3 right, up, forward;
    };
    Pose CurrentPose();
    // The transforms from this object up to the root with their pose versions and scales (a
    // scale is set without moving the version on) when `pose_` was worked out: a roof stands
    // still for most of a mission.
    static constexpr int kKeptLevels = 6;
    const Transform* chain_[kKeptLevels] = {};
    unsigned versions_[kKeptLevels] = {};
    Vector3 scales_[kKeptLevels];
    int levels_ = 0;  // 0: nothing kept
    Pose pose_;
    // Within the covered space and its reach.
    bool Covers(const Pose& roof, Vector3 point) const;
};

}  // namespace patrol
