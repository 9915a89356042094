// The 3D physics components: registration with their scene's world and the body's controls.

#include <cmath>

#include "platform/Physics.h"
#include "platform/SceneObject.h"
#include "platform/physics/BulletWorld.h"
#include "platform/physics/TransformSync.h"

namespace patrol {

// Enters colliders and bodies into their scene's Bullet world while they are enabled, and turns
// calls on a body into Bullet state. A null `impl` means no world holds the component: pose
// setters then write only the transform, velocities read zero and forces are dropped. For a live
// body, `impl->version` is the ChainVersion of the last transform pose handed to Bullet, so the
// setters write the transform first, pass the pose on, and then store the new version.
// MovePosition and MoveRotation leave a pending `moveTarget` instead, which SetPosition and
// SetRotation cancel.
PATROL_DEFINE_COMPONENT(Collider, Component) {
    b.Field("isTrigger", &Collider::isTrigger);
    b.Field("friction", &Collider::friction);
}
PATROL_DEFINE_COMPONENT(BoxCollider, Collider) {}
PATROL_DEFINE_COMPONENT(SphereCollider, Collider) {
    b.Field("radius", &SphereCollider::radius);
}
PATROL_DEFINE_COMPONENT(CapsuleCollider, Collider) {
    b.Field("radius", &CapsuleCollider::radius);
    b.Field("height", &CapsuleCollider::height);
}
PATROL_DEFINE_COMPONENT(MeshCollider, Collider) {}
PATROL_DEFINE_COMPONENT(Rigidbody, Component) {
    b.Field("mass", &Rigidbody::mass);
    b.Field("drag", &Rigidbody::drag);
    b.Field("angularDrag", &Rigidbody::angularDrag);
    b.Field("freezeRotation", &Rigidbody::freezeRotation);
}

// ---------------- Collider ----------------

Rigidbody* Collider::AttachedBody() const {
    // The body recorded at registration wins. Otherwise the search climbs from the owner to the
    // root and takes the nearest enabled body, so a disabled one is passed over for an enabled one
    // higher up; null means there is none.
    if (impl && impl->body) return impl->body;
    for (SceneObject* o = OwnerOrNull(); o; o = o->Parent())
        for (Rigidbody* rb : o->GetComponents<Rigidbody>())
            if (rb->Enabled()) return rb;
    return nullptr;
}

void Collider::OnEnabled() {
    if (BulletWorld* w = BulletWorld::Of(*this)) w->AddCollider(*this);
}

void Collider::OnDisabled() {
    // Removal uses the world held in `impl` rather than looking it up again through the scene.
    if (impl) impl->world->RemoveCollider(*this);
}

void Collider::OnDestroyed() {
    OnDisabled();
}

// ---------------- Rigidbody ----------------

namespace {
// Null when the component has no `impl` or its `impl` has no body, so callers test the result
// before using it.
btRigidBody* Live(const Rigidbody& rb) {
    return rb.impl ? rb.impl->body.get() : nullptr;
}
}  // namespace

void Rigidbody::OnEnabled() {
    if (BulletWorld* w = BulletWorld::Of(*this)) w->AddBody(*this);
}

void Rigidbody::OnDisabled() {
    if (impl) impl->world->RemoveBody(*this);
}

void Rigidbody::OnDestroyed() {
    OnDisabled();
}

void Rigidbody::SetKinematic(bool kinematic) {
    // Stored before ApplyBodySettings runs, because the new value is not passed to it as an
    // argument.
    kinematic_ = kinematic;
    if (impl) {
        // Catch up with a transform write first, so the freeze happens where the object is.
        if (ChainVersion(GetTransform()) != impl->version) {
            impl->world->Teleport(*this, btTransform(ToBt(GetTransform().rotation()),
                                                     ToBt(GetTransform().position())));
            impl->version = ChainVersion(GetTransform());
        }
        impl->world->ApplyBodySettings(*this, false);
    }
}

void Rigidbody::SetUseGravity(bool gravity) {
    gravity_ = gravity;
    if (impl) impl->world->ApplyBodySettings(*this, false);
}

// The transform is the body's pose after every step and takes every teleport at once, so it is
// the one place to read from.
Vector3 Rigidbody::position() const {
    return GetTransform().position();
}
Quaternion Rigidbody::rotation() const {
    return GetTransform().rotation();
}

void Rigidbody::SetPosition(Vector3 p) {
    GetTransform().SetPosition(p);
    if (impl) {
        // MoveBase would otherwise start the next move from this outdated target.
        impl->moveTarget.reset();
        // The rotation comes from the transform, not the body, so a rotation that game code wrote
        // and the body has not seen yet is carried along.
        impl->world->Teleport(*this, btTransform(ToBt(GetTransform().rotation()), ToBt(p)));
        impl->version = ChainVersion(GetTransform());
    }
}

void Rigidbody::SetRotation(Quaternion q) {
    GetTransform().SetRotation(q);
    if (impl) {
        impl->moveTarget.reset();
        impl->world->Teleport(*this, btTransform(ToBt(q), ToBt(GetTransform().position())));
        impl->version = ChainVersion(GetTransform());
    }
}

void Rigidbody::SetLocalRotationForStep(Quaternion local) {
    Transform& t = GetTransform();
    btRigidBody* b = Live(*this);
    // A pose the body has not seen yet (a write, a pending move) goes the ordinary way.
    if (!b || impl->moveTarget || ChainVersion(t) != impl->version) {
        // The version is left behind on purpose here: the mismatch is what marks the write as
        // still unseen by the body.
        t.SetLocalRotation(local);
        return;
    }
    // Must be read before the transform write, so that AbsorbOwnWrite can tell this method's own
    // write from earlier ones.
    const unsigned long long writesBefore = Transform::PoseWrites();
    t.SetLocalRotation(local);
    // The argument is relative to the parent, while Bullet needs the world pose, so it is read
    // back after the write.
    const btTransform pose(ToBt(t.rotation()), ToBt(t.position()));
    b->setWorldTransform(pose);
    // Bullet works out motion state poses from this second transform, so it has to match the
    // first.
    b->setInterpolationWorldTransform(pose);
    if (!kinematic_) Wake(*b);
    impl->version = ChainVersion(t);
    impl->world->AbsorbOwnWrite(writesBefore);
}

namespace {
// Where a move starts from: a pending move, else the object's own pose when game code wrote it
// since the last step (the body has not seen that write yet), else the body's pose.
btTransform MoveBase(const Rigidbody& rb) {
    // Lets two moves before a step combine: MovePosition followed by MoveRotation keeps the new
    // position and adds the new rotation. Needs a non-null `impl`.
    if (rb.impl->moveTarget) return *rb.impl->moveTarget;
    const Transform& t = rb.GetTransform();
    if (ChainVersion(t) != rb.impl->version)
        return btTransform(
            btQuaternion(t.rotation().x, t.rotation().y, t.rotation().z, t.rotation().w),
            btVector3(t.position().x, t.position().y, t.position().z));
    return rb.impl->body->getWorldTransform();
}
}  // namespace

void Rigidbody::MovePosition(Vector3 p) {
    // With no body to carry the move, the transform takes it at once.
    if (!impl) return GetTransform().SetPosition(p);
    btTransform target = MoveBase(*this);
    target.setOrigin(ToBt(p));
    impl->moveTarget = target;
}

void Rigidbody::MoveRotation(Quaternion q) {
    if (!impl) return GetTransform().SetRotation(q);
    btTransform target = MoveBase(*this);
    target.setRotation(ToBt(q));
    impl->moveTarget = target;
}

Vector3 Rigidbody::velocity() const {
    btRigidBody* b = Live(*this);
    return b ? FromBt(b->getLinearVelocity()) : Vector3{};
}

void Rigidbody::SetVelocity(Vector3 v) {
    btRigidBody* b = Live(*this);
    // On a kinematic body the request is dropped, not kept for later.
    if (!b || kinematic_) return;
    b->setLinearVelocity(ToBt(v));
    Wake(*b);
}

Vector3 Rigidbody::angularVelocity() const {
    btRigidBody* b = Live(*this);
    return b ? FromBt(b->getAngularVelocity()) : Vector3{};
}

void Rigidbody::SetAngularVelocity(Vector3 w) {
    btRigidBody* b = Live(*this);
    if (!b || kinematic_) return;
    // setAngularVelocity does not apply the angular factor itself, so locked axes are masked here:
    // a factor of (0, 1, 0) turns (2, 3, 1) into (0, 3, 0).
    b->setAngularVelocity(ToBt(w) * b->getAngularFactor());
    Wake(*b);
}

void Rigidbody::AddForce(Vector3 force, ForceMode mode) {
    btRigidBody* b = Live(*this);
    if (!b || kinematic_) return;
    const btVector3 f = ToBt(force);
    // Bullet adds forces to a total that acts over the step, while the impulse and velocity cases
    // change the velocity immediately.
    switch (mode) {
        case ForceMode::Force:
            b->applyCentralForce(f);
            break;
        case ForceMode::Acceleration:
            // Force is mass times acceleration: 2 m/s^2 on 1200 kg gives 2400 N. The floor keeps
            // the factor positive when `mass` is zero.
            b->applyCentralForce(f * std::max(mass, 1e-4f));
            break;
        case ForceMode::Impulse:
            b->applyCentralImpulse(f);
            break;
        case ForceMode::VelocityChange:
            b->setLinearVelocity(b->getLinearVelocity() + f);
            break;
    }
    Wake(*b);
}

void Rigidbody::AddRelativeForce(Vector3 force, ForceMode mode) {
    // The object's rotation turns the local vector into the world axes that AddForce expects.
    AddForce(rotation().Rotate(force), mode);
}

void Rigidbody::AddTorque(Vector3 torque, ForceMode mode) {
    btRigidBody* b = Live(*this);
    if (!b || kinematic_) return;
    const btVector3 t = ToBt(torque);
    // Accelerations scale by the world inertia; a body that cannot turn takes none.
    auto inertia = [b](const btVector3& alpha) {
        // Bullet keeps the inverse inertia, so it is inverted back to get a torque: an inverse of
        // 0.5 about an axis means an inertia of 2, and an acceleration of 3 then needs a torque of
        // 6.
        const btMatrix3x3& inv = b->getInvInertiaTensorWorld();
        return std::abs(inv.determinant()) > 1e-12f ? inv.inverse() * alpha : btVector3(0, 0, 0);
    };
    switch (mode) {
        case ForceMode::Force:
            b->applyTorque(t);
            break;
        case ForceMode::Acceleration:
            b->applyTorque(inertia(t));
            break;
        case ForceMode::Impulse:
            b->applyTorqueImpulse(t);
            break;
        case ForceMode::VelocityChange:
            // Bullet's torque calls apply the angular factor themselves; a direct velocity write
            // does not, so it is multiplied in here.
            b->setAngularVelocity(b->getAngularVelocity() + t * b->getAngularFactor());
            break;
    }
    Wake(*b);
}

void Rigidbody::AddRelativeTorque(Vector3 torque, ForceMode mode) {
    AddTorque(rotation().Rotate(torque), mode);
}

}  // namespace patrol
