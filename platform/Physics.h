#pragma once

#include <optional>
#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Ref.h"

namespace patrol {

class SceneObject;

// Base of the 3D colliders. A trigger reports entry/stay/exit; a solid collider reports
// collision entry/exit and blocks. Reports go to the components of the collider's object and,
// when the collider belongs to a rigid body on an ancestor, to that body's object too.
// Disabling or destroying a collider (or its body) while it is inside a trigger reports the exit
// at once. Sizes take the transform's scale as it is when the collider is enabled.
// Triggers meet bodies (dynamic or kinematic) only: never static colliders, other triggers or the
// colliders of their own body. A contact begins when two shapes overlap and lasts until they are
// a couple of centimetres apart, so a body resting on something does not flicker. After each
// step the reports go out as exits, then entries, then stays, each in the order the colliders
// were enabled (the same order on every run).
class Collider : public Component {
    PATROL_COMPONENT(Collider)
    bool isTrigger = false;  // trigger volume instead of a solid
    Vector3 center;          // m, offset in the object's local frame
    float friction = 0.6f;   // a contact uses the product of both values (read when enabled)

    // The body this collider moves with (on this object or the nearest ancestor), or null for
    // a static collider.
    class Rigidbody* AttachedBody() const;

    void OnEnabled() override;
    void OnDisabled() override;
    void OnDestroyed() override;

    // The physics module's state for this collider; opaque to game code.
    struct Impl;
    Impl* impl = nullptr;
};

// A box of `size` metres (before the transform's scale).
class BoxCollider : public Collider {
    PATROL_COMPONENT(BoxCollider)
    Vector3 size = Vector3::One();
};

class SphereCollider : public Collider {
    PATROL_COMPONENT(SphereCollider)
    float radius = 0.5f;  // m
};

// A capsule along the local Y axis.
class CapsuleCollider : public Collider {
    PATROL_COMPONENT(CapsuleCollider)
    float radius = 0.5f;  // m
    float height = 2.f;   // m, end to end including the caps
};

// A static triangle mesh (ramps, decks, roads): vertices in the local frame, three indices per
// triangle. Only static (no body) meshes are supported.
class MeshCollider : public Collider {
    PATROL_COMPONENT(MeshCollider)
    std::vector<Vector3> vertices;
    std::vector<int> indices;
};

enum class ForceMode { Force, Impulse, VelocityChange, Acceleration };

// A rigid body moved by physics. Its object's transform follows the body after every step;
// writing the transform (or SetPosition) teleports the body, keeping its velocities. A kinematic
// body follows its transform. The centre of mass is the object's origin; the shape is made of
// the solid colliders on this object and on descendants that have no body of their own.
class Rigidbody : public Component {
    PATROL_COMPONENT(Rigidbody)
    float mass = 1.f;           // kg
    float drag = 0.f;           // linear damping, 1/s
    float angularDrag = 0.05f;  // angular damping, 1/s
    // Multiplies the inertia the colliders give: a light frame inside a large hull turns
    // faster than a solid block of the hull's size would.
    float inertiaScale = 1.f;
    bool freezeRotation = false;

    bool isKinematic() const { return kinematic_; }
    // Kinematic: frozen where it stands (velocities cleared), moved only by code.
    // Back to dynamic: physics moves it again from rest.
    void SetKinematic(bool kinematic);
    bool useGravity() const { return gravity_; }
    void SetUseGravity(bool gravity);

    Vector3 position() const;
    Quaternion rotation() const;
    void SetPosition(Vector3 p);
    void SetRotation(Quaternion q);
    // Moves there during the next step (kinematic bodies push what they meet).
    void MovePosition(Vector3 p);
    void MoveRotation(Quaternion q);
    // From a physics-step hook: the object turned to `local` and the body with it, where it
    // stands, for the step about to run. What SetRotation does, without re-placing the body in
    // the world ahead of the step (the step places it anyway), so a body turned every step
    // costs no more than its step.
    void SetLocalRotationForStep(Quaternion local);

    Vector3 velocity() const;
    void SetVelocity(Vector3 v);
    Vector3 angularVelocity() const;  // rad/s
    void SetAngularVelocity(Vector3 w);

    void AddForce(Vector3 force, ForceMode mode = ForceMode::Force);          // world frame
    void AddRelativeForce(Vector3 force, ForceMode mode = ForceMode::Force);  // body frame
    void AddTorque(Vector3 torque, ForceMode mode = ForceMode::Force);
    void AddRelativeTorque(Vector3 torque, ForceMode mode = ForceMode::Force);

    void OnEnabled() override;
    void OnDisabled() override;
    void OnDestroyed() override;

    // The physics module's state for this body; opaque to game code.
    struct Impl;
    Impl* impl = nullptr;

protected:
    bool kinematic_ = false;
    bool gravity_ = true;
};

// One solid contact as reported to OnCollisionEntered/OnCollisionExited; valid during the call.
struct Collision {
    Ref<SceneObject> other;    // the object of the other collider's body (or the collider)
    Ref<Collider> collider;    // the other collider
    Vector3 point;             // a contact point in world space (zero on exit)
    Vector3 relativeVelocity;  // m/s
};

// The nearest solid hit along a ray (triggers are never hit).
struct RaycastHit {
    Ref<Collider> collider;
    Ref<SceneObject> object;  // the collider's body's object, or the collider's own
    Vector3 point;            // world space
    Vector3 normal;           // world space, unit
    float distance = 0.f;     // m from the ray's origin
};

// ---------------- 2D (reward wheels, touch areas) ----------------
//
// 2D world units are canvas pixels (1280x720 reference screen, origin bottom-left), so pointer
// positions hit-test directly. An object under a Canvas sits where its rectangle is drawn (the
// same composition as UiRect); any other object at its transform's world (x, y). Rotation is the
// transform's angle about Z. Gravity pulls 981 units/s^2 down (9.81 m/s^2 at 100 units a metre).

// A collider's enable flag is the component's: a disabled collider neither collides nor takes
// pointer hits.
class Collider2D : public Component {
    PATROL_COMPONENT(Collider2D)
    bool isTrigger = false;
    Vector2 offset;  // world units, in the object's local frame

    // The body this collider moves with (this object or the nearest ancestor), or null.
    class Rigidbody2D* AttachedBody() const;
    // Whether a point in world units lies inside the collider as placed now.
    bool OverlapPoint(Vector2 point) const;

    void OnEnabled() override;
    void OnDisabled() override;
    void OnDestroyed() override;

    struct Impl;
    Impl* impl = nullptr;
};

class BoxCollider2D : public Collider2D {
    PATROL_COMPONENT(BoxCollider2D)
    Vector2 size{1.f, 1.f};
};

class CircleCollider2D : public Collider2D {
    PATROL_COMPONENT(CircleCollider2D)
    float radius = 0.5f;
};

// A convex polygon of at most 8 vertices, counter-clockwise, local frame.
class PolygonCollider2D : public Collider2D {
    PATROL_COMPONENT(PolygonCollider2D)
    std::vector<Vector2> points;
};

class Rigidbody2D : public Component {
    PATROL_COMPONENT(Rigidbody2D)
    enum class BodyType { Dynamic, Kinematic, Static };
    BodyType bodyType = BodyType::Dynamic;
    float mass = 1.f;
    float angularDrag = 0.05f;
    float gravityScale = 1.f;

    float angularVelocity() const;  // degrees/s
    void SetAngularVelocity(float degreesPerSecond);
    void AddTorque(float torque);
    float rotation() const;  // degrees, counter-clockwise, not wrapped
    // Turns the body to `degrees` where it stands (its object follows at once).
    void SetRotation(float degrees);
    // Where the body comes to rest, in degrees (as rotation() counts them), if it is spun now at
    // `degreesPerSecond` and left to coast: a private copy of it is stepped in a world of its
    // own by `stepSeconds` until, checked before each step, it turns slower than
    // `restDegreesPerSecond`. The same stepping as the scene's world, so a lone body (nothing
    // solid touching it) stops there exactly; this body is left as it is.
    float CoastToRest(float degreesPerSecond, float restDegreesPerSecond, float stepSeconds) const;

    void OnEnabled() override;
    void OnDisabled() override;
    void OnDestroyed() override;

    struct Impl;
    Impl* impl = nullptr;
};

// A 2D contact as reported to OnCollisionEntered2D; valid during the call.
struct Collision2D {
    Ref<SceneObject> other;    // the other collider's object (its tag names a wheel's sector)
    Ref<Collider2D> collider;  // the other collider
    Vector2 point;             // world units
};

// The 3D world of one scene. The frame loop calls Step once per fixed step, after the
// physics-step hooks; Step moves the bodies and delivers this step's reports.
class PhysicsWorld {
public:
    virtual ~PhysicsWorld() = default;
    virtual void Step(float dt) = 0;
    // The nearest solid collider along the ray within `maxDistance` m, skipping the colliders of
    // `ignore` (e.g. the asking vehicle's own body).
    virtual std::optional<RaycastHit> Raycast(Vector3 /*origin*/, Vector3 /*direction*/,
                                              float /*maxDistance*/,
                                              const Rigidbody* /*ignore*/ = nullptr) {
        return std::nullopt;
    }
    // The rigid bodies whose bounds overlap the world box from `min` to `max`, into `out`
    // (cleared first, in no set order); static and trigger colliders are not bodies. The bounds
    // are those of the last step (or teleport), a little enlarged, so test what matters on what
    // comes back. Its cost follows what the box holds, not the number of bodies in the scene.
    virtual void OverlapBodies(Vector3 /*min*/, Vector3 /*max*/, std::vector<Rigidbody*>& out) {
        out.clear();
    }
};

// The 2D world of one scene (reward wheels, touch areas).
class PhysicsWorld2D {
public:
    virtual ~PhysicsWorld2D() = default;
    virtual void Step(float dt) = 0;
    // The topmost enabled 2D collider under a screen point (the one enabled last), or null.
    virtual Collider2D* HitTest(Vector2 /*point*/) { return nullptr; }
};

}  // namespace patrol
