#pragma once

#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Ref.h"

namespace patrol {

class SceneObject;

// The arrow at the screen's edge that points the way to the mission's target while the target
// is off screen (or behind the camera). Each frame, after the cameras have moved, it looks
// through the drawn camera at the first active object of `targets` and works out where the
// arrow stands (canvas px, inset from the edge) and which way it points; the front-end paints
// it. `from` is what the distance is measured from (the player); left empty, the target of a
// Minimap on the parent object.
class TargetPointer : public Component {
    PATROL_COMPONENT(TargetPointer)

    std::vector<Ref<SceneObject>> targets;  // the first active one is pointed at
    Ref<SceneObject> from;                  // the distance is measured from it

    bool shown = false;        // the target is off screen: the arrow is drawn
    Vector2 at;                // canvas px, the arrow's centre
    float angleDegrees = 0.f;  // the way it points: 0 right, 90 up (counter-clockwise)
    float metres = 0.f;        // on the ground from `from` to the target

    // Share of the half screen, from the centre, within which the target counts as seen.
    static constexpr float kOnScreen = 0.9f;
    static constexpr float kInset = 0.86f;  // where the arrow stands, same measure
    // The band the arrow keeps to, same measure (x right, y up): a HUD sets it to stay clear of
    // its buttons, map and timer along the edges.
    Vector2 bandMin{-kInset, -kInset};
    Vector2 bandMax{kInset, kInset};
    // Parts of the picture the HUD covers (map, stick), same measure: a target seen only
    // under one of them is pointed at as if off screen.
    struct Cover {
        Vector2 min;
        Vector2 max;
    };
    std::vector<Cover> covered;

    void OnAfterFrame() override;

private:
    // tan of half the camera's field of view, worked out again only when the view changes
    // (0 degrees: tan 0).
    float tanFov_ = 0.f;
    float tanHalfFov_ = 0.f;
};

}  // namespace patrol
