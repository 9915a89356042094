#pragma once

#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Ref.h"

namespace patrol {

class SceneObject;

// Base of the 3D colliders. A trigger reports entry/stay/exit; a solid collider reports
// collision entry/exit and blocks. Reports go to the components of the collider's object and,
// when the collider belongs to a rigid body on an ancestor, to that body's object too.
// Disabling or destroying a collider (or its body) while it is inside a trigger reports the exit.
class Collider : public Component {
    PATROL_COMPONENT(Collider)
    bool isTrigger = false;  // trigger volume instead of a solid
    Vector3 center;          // m, offset in the object's local frame

    // The body this collider moves with (on this object or the nearest ancestor), or null for
    // a static collider.
    class Rigidbody* AttachedBody() const;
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
// writing the transform (or SetPosition) teleports the body.
class Rigidbody : public Component {
    PATROL_COMPONENT(Rigidbody)
    float mass = 1.f;           // kg
    float drag = 0.f;           // linear damping, 1/s
    float angularDrag = 0.05f;  // angular damping, 1/s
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

    Vector3 velocity() const;
    void SetVelocity(Vector3 v);
    Vector3 angularVelocity() const;  // rad/s
    void SetAngularVelocity(Vector3 w);

    void AddForce(Vector3 force, ForceMode mode = ForceMode::Force);          // world frame
    void AddRelativeForce(Vector3 force, ForceMode mode = ForceMode::Force);  // body frame
    void AddTorque(Vector3 torque, ForceMode mode = ForceMode::Force);
    void AddRelativeTorque(Vector3 torque, ForceMode mode = ForceMode::Force);

    // The physics module's state for this body; opaque to game code.
    struct Impl;
    Impl* impl = nullptr;

protected:
    bool kinematic_ = false;
    bool gravity_ = true;
};

// One solid contact as reported to OnCollisionEntered/OnCollisionExited; valid during the call.
struct Collision {
    Ref<SceneObject> other;     // the object of the other collider's body (or the collider)
    Ref<Collider> collider;     // the other collider
    Vector3 point;              // a contact point in world space (zero on exit)
    Vector3 relativeVelocity;   // m/s
};

// ---------------- 2D (reward wheels, touch areas) ----------------

class Collider2D : public Component {
    PATROL_COMPONENT(Collider2D)
    bool isTrigger = false;
    Vector2 offset;  // world units, in the object's local frame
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
    float rotation() const;  // degrees

    struct Impl;
    Impl* impl = nullptr;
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
    // The topmost enabled 2D collider under a screen point, or null.
    virtual Collider2D* HitTest(Vector2 /*point*/) { return nullptr; }
};

}  // namespace patrol
