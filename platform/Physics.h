#pragma once

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Ref.h"

namespace patrol {

class SceneObject;

// Base of the 3D colliders. A trigger reports entry/stay/exit; a solid collider reports
// collision entry/exit and blocks. Reports go to the components of the collider's object and,
// when the collider belongs to a rigid body on an ancestor, to that body's object too.
class Collider : public Component {
    PATROL_COMPONENT(Collider)
    bool isTrigger = false;  // trigger volume instead of a solid
};

// One solid contact as reported to OnCollisionEntered/OnCollisionExited; valid during the call.
struct Collision {
    Ref<SceneObject> other;     // the object of the other collider
    Ref<Collider> collider;     // the other collider
    Vector3 point;              // a contact point in world space (zero on exit)
    Vector3 relativeVelocity;   // m/s
};

class Collider2D : public Component {
    PATROL_COMPONENT(Collider2D)
    bool isTrigger = false;
};

struct Collision2D {
    Ref<SceneObject> other;
    Ref<Collider2D> collider;
    Vector2 point;
};

// The 3D world of one scene. The frame loop calls Step once per fixed step, after the
// physics-step hooks; Step moves the bodies and delivers this step's reports.
class PhysicsWorld {
public:
    virtual ~PhysicsWorld() = default;
    virtual void Step(float dt) = 0;
};

// The 2D world of one scene (reward wheels, touch areas).
class PhysicsWorld2D {
public:
    virtual ~PhysicsWorld2D() = default;
    virtual void Step(float dt) = 0;
    // The topmost enabled 2D collider under a point in world units, or null.
    virtual Collider2D* HitTest(Vector2 /*point*/) { return nullptr; }
};

}  // namespace patrol
