#pragma once

// Internal to the physics module: Bullet types are fine here, game code never includes this.

#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "platform/Math.h"
#include "platform/Physics.h"
#include "platform/Ref.h"
#include "platform/physics/TransformSync.h"

namespace patrol {

class BulletWorld;
class Transform;
class VehicleController;

inline btVector3 ToBt(Vector3 v) {
    return {v.x, v.y, v.z};
}
inline btQuaternion ToBt(Quaternion q) {
    return {q.x, q.y, q.z, q.w};
}
inline Vector3 FromBt(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
inline Quaternion FromBt(const btQuaternion& q) {
    return {q.x(), q.y(), q.z(), q.w()};
}

// activate(true): a body already awake only has its sleep clock restarted, without the call
// (a flying body is woken by each of its forces, several times a step).
inline void Wake(btCollisionObject& o) {
    if (o.getActivationState() == ACTIVE_TAG)
        o.setDeactivationTime(0.f);
    else
        o.activate(true);
}

// Broadphase groups. Triggers meet bodies only; static solids meet dynamic bodies only.
namespace group {
constexpr int kDynamic = btBroadphaseProxy::DefaultFilter;
constexpr int kStatic = btBroadphaseProxy::StaticFilter;
constexpr int kKinematic = btBroadphaseProxy::KinematicFilter;
constexpr int kTrigger = btBroadphaseProxy::SensorTrigger;
constexpr int kDynamicMask = btBroadphaseProxy::AllFilter;
constexpr int kStaticMask = kDynamic;
constexpr int kKinematicMask = kDynamic | kTrigger;
constexpr int kTriggerMask = kDynamic | kKinematic;
constexpr int kSolidRayMask = kDynamic | kStatic | kKinematic;
}  // namespace group

// What a btCollisionObject's user pointer leads to.
enum class OwnerKind { Body = 1, Collider = 2 };

struct Collider::Impl {
    BulletWorld* world = nullptr;
    Collider* self = nullptr;
    std::uint64_t serial = 0;        // registration order: the report order
    Rigidbody* body = nullptr;       // bound body, or null when static / a free trigger
    bool bound = false;              // placed (or found unusable) since its last change
    bool trigger = false;            // isTrigger when bound
    int childIndex = -1;             // index in the body's compound, for solids on a body
    btTransform offset;              // pose relative to the body (or to the object when static)
    unsigned long long version = 0;  // ChainVersion when last placed
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btTriangleMesh> mesh;
    std::unique_ptr<btCollisionObject> object;  // own object: statics and triggers
};

struct Rigidbody::Impl {
    BulletWorld* world = nullptr;
    Rigidbody* self = nullptr;
    std::unique_ptr<btRigidBody> body;
    std::unique_ptr<btCompoundShape> compound;  // when more than one solid or an offset one
    btEmptyShape empty;                         // until a solid collider joins
    std::vector<Collider*> solids;              // in compound order
    std::vector<Collider::Impl*> solidImpls;    // the same, for the contact scan
    std::vector<Collider*> triggers;            // carried along with the body
    unsigned long long version = 0;             // ChainVersion when last synced
    bool inWorld = false;
    bool shaped = false;  // the shape has been built once
    bool moved = false;   // a kinematic move ran this step
    bool kinematic = false;
    bool vehicle = false;                   // driven: never deactivates
    std::optional<btTransform> moveTarget;  // MovePosition/MoveRotation for the next step
    // Last applied settings, so changes to the public fields take effect on the next step.
    float mass = -1.f, drag = -1.f, angularDrag = -1.f;
    bool freezeRotation = false, gravity = true;
};

// One solid contact or trigger overlap between two colliders, lower serial first.
// Raw pointers are safe: a collider or body leaves every pair before its memory can go (it
// unregisters from its disable/destroy hooks, which run first).
struct ContactPair {
    std::uint64_t a = 0, b = 0;
    Collider* colliderA = nullptr;
    Collider* colliderB = nullptr;
    Collider::Impl* implA = nullptr;  // the colliders' records, valid as long as the pair
    Collider::Impl* implB = nullptr;
    Rigidbody* bodyA = nullptr;  // the body each collider was bound to, or null
    Rigidbody* bodyB = nullptr;
    bool trigger = false;
    bool penetrating = false;
    Vector3 point;
    Vector3 relativeVelocity;  // of b relative to a
    bool operator<(const ContactPair& o) const { return a != o.a ? a < o.a : b < o.b; }
};

// The 3D world of one scene.
class BulletWorld final : public PhysicsWorld {
public:
    BulletWorld();
    ~BulletWorld() override;

    void Step(float dt) override;
    std::optional<RaycastHit> Raycast(Vector3 origin, Vector3 direction, float maxDistance,
                                      const Rigidbody* ignore) override;
    void OverlapBodies(Vector3 min, Vector3 max, std::vector<Rigidbody*>& out) override;

    void AddBody(Rigidbody& body);
    void RemoveBody(Rigidbody& body);
    void AddCollider(Collider& collider);
    void RemoveCollider(Collider& collider);
    // Rebuilds the bindings of bodies and colliders before the next use.
    void MarkStructureDirty() { dirty_ = true; }
    // Inline: every step asks, and the structure has rarely changed.
    void ResolveStructure() {
        if (dirty_) Rebind();
    }
    // Re-adds a body after a kinematic, gravity or mass switch.
    void ApplyBodySettings(Rigidbody& body, bool force);
    // Writes a body's pose, keeping transform and body in agreement.
    void Teleport(Rigidbody& body, const btTransform& pose);
    // A body's own pose written to its transform by the runtime since `writesBefore`: when that
    // is the only write since the last step, the next step need not look for others.
    void AbsorbOwnWrite(unsigned long long writesBefore);

    btDiscreteDynamicsWorld& Dynamics() { return *dynamics_; }
    float StepSeconds() const { return lastDt_; }

    // Vehicles ride on their chassis body; they are dropped when the body leaves the world.
    void AddVehicle(VehicleController& owner, Rigidbody& chassis);
    void RemoveVehicle(VehicleController& owner);

    static BulletWorld* Of(const Component& c);

private:
    void Rebind();
    [[gnu::noinline]] void StepWorld(float dt);
    void SyncBeforeStep();
    void SyncAfterStep();
    void GatherContacts(std::vector<ContactPair>& out);
    void Deliver(const ContactPair& pair, int event);  // 0 enter, 1 stay, 2 exit
    void RemovePairsOf(std::uint64_t serial, std::vector<ContactPair>& exits);
    void DeliverExits(std::vector<ContactPair>& exits);
    void BuildBodyShape(Rigidbody& body);
    void PlaceOwnObject(Collider& collider);
    Collider* ResolveCollider(const btCollisionObject* object, int childIndex) const;
    // Both sides asleep or static: Bullet left their contact alone, so it stands as it was.
    static bool Resting(const ContactPair& pair);
    static Collider::Impl* ResolveImpl(const btCollisionObject* object, int childIndex);

    std::unique_ptr<btDefaultCollisionConfiguration> config_;
    std::unique_ptr<btCollisionDispatcher> dispatcher_;
    std::unique_ptr<btDbvtBroadphase> broadphase_;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
    std::unique_ptr<btDiscreteDynamicsWorld> dynamics_;

    std::uint64_t nextSerial_ = 0;
    bool dirty_ = false;
    float lastDt_ = 0.02f;
    unsigned long long writesSeen_ = ~0ull;  // Transform::PoseWrites() after our own sync
    std::vector<Rigidbody*> bodies_;         // registration order
    std::vector<Collider*> colliders_;       // registration order
    struct VehicleEntry {
        VehicleController* owner;
        Rigidbody* chassis;
    };
    std::vector<VehicleEntry> vehicles_;
    std::vector<ContactPair> pairs_;  // touching now, sorted
    std::vector<ContactPair> scratch_, next_, enters_, stays_, exits_;
};

}  // namespace patrol
