#pragma once

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Ref.h"

namespace patrol {

class SceneObject;
class Rigidbody;

// A chase camera: stays `distance` behind the target's heading and `height` above it, easing
// its height and heading towards the target's, and always looks at the target. It moves after
// every other frame step, so it sees the pose the target ends the frame with. A new target is
// taken up at once (no swoop across the map when a mission starts); nothing moves while the
// target is empty or destroyed.
//
// A camera that follows the session's view (`followsSessionView`) can also be a far chase, a
// high top view or a driver's view; the views keep their size to the followed vehicle (its
// chassis box), and the player's choice holds until the game is closed. The chase views never
// end up inside geometry: a ray from the target pulls the camera in front of walls and roofs,
// and it eases back out once the way is clear. Bumps do not swing it: the heading it trails is
// the target's direction on the ground, whatever its pitch and roll. The driver's view looks
// out from the followed vehicle's child named kDriverEye (at its windscreen) when it has one.
class SmoothFollow : public Component {
    PATROL_COMPONENT(SmoothFollow)

    enum class View { CloseChase, FarChase, Top, Driver };
    static constexpr int kViews = 4;
    static constexpr const char* kDriverEye = "DriverEye";
    // A solid with this tag does not pull the chase views in: the scene draws it see-through
    // while the camera looks past it.
    static constexpr const char* kSeeThroughTag = "SeeThrough";

    Ref<SceneObject> target;          // what to follow
    float distance = 10.f;            // m behind the target, on the ground plane (close chase)
    float height = 5.f;               // m above the target (close chase)
    float heightDamping = 2.f;        // 1/s; larger catches up sooner
    float rotationDamping = 3.f;      // 1/s at speed; larger swings behind the target sooner
    bool followsSessionView = false;  // takes the player's chosen view (the driven vehicles')

    // The view this camera shows now.
    View CurrentView() const;
    // The player's choice for the session, and the next one in the cycle close chase, far chase,
    // top, driver.
    static View SessionView();
    static void SetSessionView(View view);
    static View NextView(View view);
    static const char* ViewName(View view);  // "close", "far", "top", "driver"

    void OnAfterFrame() override;
    // Takes the view's place behind `target` at once, as on the first frame that follows it:
    // for a camera switched on with its target inside a frame whose after-frame step it misses.
    void Settle();

    // Share of a gap closed in `seconds` by a damping rate: the same over one long frame as over
    // many short ones.
    static float DampFactor(float damping, float seconds);

private:
    void Move(bool settle);
    // How far the way from `aim` to `eye` is clear of solid geometry, m (the whole way when
    // nothing is hit); the followed vehicle's own body does not count.
    float ClearDistance(Vector3 aim, Vector3 eye) const;

    Ref<SceneObject> followed_;   // target of the last move
    Ref<Rigidbody> ownBody_;      // the followed vehicle's body, ignored by the clearance ray
    Ref<SceneObject> driverEye_;  // the followed vehicle's kDriverEye child, if any
    float reach_ = 1.f;           // views scaled to the followed vehicle's length
    float length_ = 0.f;          // m, the followed vehicle's chassis length (0 when unknown)
    float yaw_ = 0.f;             // degrees, eased heading the camera trails
    float y_ = 0.f;               // m, eased world height of the camera
    Vector3 lastAim_;             // the target's position at the previous frame
    float pull_ = -1.f;           // m, eased allowed distance from the target (-1: unlimited)
    View shown_ = View::CloseChase;
};

}  // namespace patrol
