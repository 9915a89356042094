/*
 * Stands in for the physics classes without simulating anything. Components are registered with no
 * fields, a 3D body's position and rotation go straight to and from its object's transform, and
 * velocities read as zero whatever forces are applied. A vehicle keeps the kind and inputs it is
 * given, but its lifecycle and step hooks are empty, so it does not drive.
 */
#include "platform/Physics.h"
#include "platform/PhysicsModule.h"
#include "platform/Vehicle.h"
#include "platform/SceneObject.h"

namespace patrol {

PATROL_DEFINE_COMPONENT(Collider, Component) {}
PATROL_DEFINE_COMPONENT(BoxCollider, Collider) {}
PATROL_DEFINE_COMPONENT(SphereCollider, Collider) {}
PATROL_DEFINE_COMPONENT(CapsuleCollider, Collider) {}
PATROL_DEFINE_COMPONENT(MeshCollider, Collider) {}
PATROL_DEFINE_COMPONENT(Rigidbody, Component) {}
PATROL_DEFINE_COMPONENT(Collider2D, Component) {}
PATROL_DEFINE_COMPONENT(BoxCollider2D, Collider2D) {}
PATROL_DEFINE_COMPONENT(CircleCollider2D, Collider2D) {}
PATROL_DEFINE_COMPONENT(PolygonCollider2D, Collider2D) {}
PATROL_DEFINE_COMPONENT(Rigidbody2D, Component) {}
PATROL_DEFINE_COMPONENT(VehicleController, Component) {}

// Null even when the object carries a Rigidbody, so callers must cope with a collider that has no
// body.
Rigidbody* Collider::AttachedBody() const { return nullptr; }
void Rigidbody::SetKinematic(bool k) { kinematic_ = k; }
void Rigidbody::SetUseGravity(bool g) { gravity_ = g; }
Vector3 Rigidbody::position() const { return GetTransform().position(); }
Quaternion Rigidbody::rotation() const { return GetTransform().rotation(); }
void Rigidbody::SetPosition(Vector3 p) { GetTransform().SetPosition(p); }
void Rigidbody::SetRotation(Quaternion q) { GetTransform().SetRotation(q); }
// Same as SetPosition: the transform jumps to the target at once, with no sweep or contact on the
// way.
void Rigidbody::MovePosition(Vector3 p) { GetTransform().SetPosition(p); }
void Rigidbody::MoveRotation(Quaternion q) { GetTransform().SetRotation(q); }
Vector3 Rigidbody::velocity() const { return {}; }
void Rigidbody::SetVelocity(Vector3) {}
Vector3 Rigidbody::angularVelocity() const { return {}; }
void Rigidbody::SetAngularVelocity(Vector3) {}
void Rigidbody::AddForce(Vector3, ForceMode) {}
void Rigidbody::AddRelativeForce(Vector3, ForceMode) {}
void Rigidbody::AddTorque(Vector3, ForceMode) {}
void Rigidbody::AddRelativeTorque(Vector3, ForceMode) {}

float Rigidbody2D::angularVelocity() const { return 0.f; }
void Rigidbody2D::SetAngularVelocity(float) {}
void Rigidbody2D::AddTorque(float) {}
float Rigidbody2D::rotation() const { return 0.f; }

// Records the kind only; mass, engine force and sizes keep their values.
void VehicleController::ApplyKind(Kind k) { kind = k; }
void VehicleController::SetPlayerControl(bool on) { playerControl_ = on; }
float VehicleController::SpeedKmh() const { return 0.f; }
// The three values are stored as given, without clamping.
void VehicleController::SetDriveInput(float t, float s, float b) {
    manualThrottle_ = t;
    manualSteer_ = s;
    manualBrake_ = b;
}
namespace {
// One flag shared by all vehicles, on until SetSkidMarks(false).
bool gSkid = true;
}
bool VehicleController::SkidMarksEnabled() { return gSkid; }
void VehicleController::SetSkidMarks(bool draw) { gSkid = draw; }
void VehicleController::OnCreated() {}
void VehicleController::OnPhysicsStep() {}
void VehicleController::OnDisabled() {}
void VehicleController::OnDestroyed() {}
void VehicleController::ReadInput() {}

void InstallPhysics() {}

}  // namespace patrol
