#include <BulletDynamics/Vehicle/btRaycastVehicle.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/Physics.h"
#include "platform/ProcessState.h"
#include "platform/SceneObject.h"
#include "platform/Ui.h"
#include "platform/Vehicle.h"
#include "platform/physics/BulletWorld.h"
#include "platform/physics/VehicleInternal.h"
#include "platform/physics/WheelRaycaster.h"

namespace patrol {

PATROL_DEFINE_COMPONENT(VehicleController, Component) {
    b.Field("maxEngineForce", &VehicleController::maxEngineForce);
    b.Field("maxBrakeForce", &VehicleController::maxBrakeForce);
    b.Field("maxSteerDegrees", &VehicleController::maxSteerDegrees);
    b.Field("maxSpeedKmh", &VehicleController::maxSpeedKmh);
    b.Field("maxReverseKmh", &VehicleController::maxReverseKmh);
    b.Field("wheelRadius", &VehicleController::wheelRadius);
    b.Field("halfTrack", &VehicleController::halfTrack);
    b.Field("wheelBase", &VehicleController::wheelBase);
    b.Field("chassisMass", &VehicleController::chassisMass);
}

namespace {

constexpr float kSuspensionRest = 0.3f;  // m
constexpr float kStiffness = 20.f;       // per unit mass: sags g / (4 k) = 0.12 m at rest
constexpr float kDampCompression = 4.4f;
constexpr float kDampRelaxation = 2.3f;
constexpr float kTyreGrip = 1.2f;       // friction coefficient of the tyres
constexpr float kRollInfluence = 0.1f;  // keeps the tall trucks on their wheels in turns
constexpr float kHandBrake = 0.3f;      // share of the full brake held with no input
constexpr float kStoppedKmh = 1.f;      // below this a pedal changes direction
// A pedal that has braked the vehicle to a stop holds it there this long before the same held
// pedal drives the other way, so a player who only wants to stop does not roll back; a fresh
// press at a standstill drives at once.
constexpr float kReverseHoldSeconds = 0.6f;
// With no pedal the hand brake drags lightly while rolling and holds fully below this speed,
// so a vehicle let go in the zone stands still rather than creeping out of it.
constexpr float kCreepKmh = 5.f;
constexpr float kStandKmh = 1.5f;        // fully braked below this, the vehicle stands
constexpr float kAntiPitch = 0.8f;       // share of the drive and brake pitching given back
constexpr float kMostPitchAccel = 15.f;  // m/s^2; a crash is no reason to spin the chassis

// The wheel eases towards the input: from full left to full right in kSteerLockSeconds, so a
// short tap gives a small correction and a hold a full turn. Manoeuvring speeds get the full
// lock; faster, full input asks for no more than the tyres can give (the wheel angle whose turn
// needs kSteerLateral of sideways grip), so a tap at speed is a nudge, not a spin.
constexpr float kSteerLockSeconds = 0.3f;
constexpr float kSteerRate = 2.f / kSteerLockSeconds;  // lock per second, full lock = 1
constexpr float kSteerLateral = 11.f;                  // m/s^2
constexpr float kSteerMinShare = 0.1f;                 // of the lock, at any speed
// Pedals ramp too: full throttle after kThrottleRiseSeconds, full brake after kBrakeRiseSeconds;
// letting go is quicker.
constexpr float kThrottleRiseSeconds = 0.35f;
constexpr float kBrakeRiseSeconds = 0.2f;
constexpr float kPedalFallSeconds = 0.1f;

// Staying on the wheels. The chassis behaves as if its centre of mass sat kLowCentre of its
// height below the origin: gravity then rights a tilted body, as it does a real car's low
// heavy floor. Anti-roll bars share the load between the wheels of an axle; in the air, roll and
// pitch are damped so a jump off a ramp edge lands on the wheels rather than the nose.
constexpr float kLowCentre = 0.45f;   // share of the chassis height
constexpr float kAntiRoll = 60.f;     // per unit mass, N per metre of travel difference
constexpr float kAirTurnDamp = 2.5f;  // 1/s, roll and pitch rates in the air
// Tipped: more than kTippedDegrees off upright (on its side, nose or roof) and nearly at rest.
constexpr float kTippedUp = 0.5f;    // cos 60 degrees
constexpr float kTippedSpeed = 2.f;  // m/s

struct KindTuning {
    float mass, engine, brake, steer, speed, radius, track, base;
    Vector3 chassis;
};

// Trucks weigh several times a car and top out lower; every kind can climb a 15 degree ramp.
constexpr KindTuning Tuning(VehicleController::Kind k) {
    using K = VehicleController::Kind;
    switch (k) {
        case K::Car:
            return {1200.f, 4000.f, 120.f, 32.f, 90.f, 0.38f, 0.85f, 2.6f, {1.8f, 1.1f, 4.4f}};
        case K::Limousine:
            return {1800.f, 5200.f, 180.f, 30.f, 80.f, 0.38f, 0.88f, 3.9f, {1.9f, 1.1f, 6.2f}};
        case K::LifterTruck:
            return {6000.f, 14000.f, 600.f, 28.f, 60.f, 0.5f, 1.05f, 5.f, {2.5f, 2.2f, 8.f}};
        case K::Truck:
            return {9000.f, 20000.f, 900.f, 26.f, 55.f, 0.52f, 1.1f, 6.5f, {2.5f, 2.6f, 10.f}};
        case K::BigTruck:
            return {14000.f, 30000.f, 1400.f, 24.f, 50.f, 0.55f, 1.15f, 8.5f, {2.6f, 3.f, 13.f}};
    }
    return {};
}

ProcessStatic<bool>& SkidMarks() {
    static ProcessStatic<bool> draw{true};
    return draw;
}

constexpr double kHudRetrySeconds = 0.5;  // how often missing HUD controls are looked for
constexpr std::array<const char*, 4> kHudNames{"Gas", "Brake", "Right", "Left"};
enum Hud { kGas, kBrakePedal, kRight, kLeft };

// What the driver presses: the HUD's hold buttons and the keys.
struct DriverInput {
    bool gas = false, brake = false, right = false, left = false;
    float steerAxis = 0.f;  // -1 to 1, a game controller's stick ("PadSteer")
};

// The HUD's hold buttons, found by name. The lookup walks the whole scene, so found buttons are
// kept (hidden and shown again as the HUD likes; they go with their scene) and missing ones are
// looked for twice a second. The input is read once per physics step for every vehicle.
struct HudButtons {
    std::array<Ref<HoldButton>, 4> buttons;
    double nextSearch = 0.0;  // s of fixed time
    double readAt = -1.0;     // fixed time of `input`
    DriverInput input;
    // The scene load the times above belong to: a replay winds the clock back to its
    // recording's start, which must not wait for a search due at the old scene's time.
    std::uint64_t sceneLoads = 0;
};

ProcessStatic<HudButtons>& HudCache() {
    static ProcessStatic<HudButtons> cache{HudButtons{}};
    return cache;
}

DriverInput ReadDriverInput() {
    HudButtons& hud = HudCache().value;
    Engine& engine = Engine::Get();
    if (hud.sceneLoads != engine.Scenes().Loads()) {
        hud = HudButtons{};
        hud.sceneLoads = engine.Scenes().Loads();
    }
    const double now = engine.Clock().fixedTime;
    if (hud.readAt == now) return hud.input;
    hud.readAt = now;
    const bool missing = std::any_of(hud.buttons.begin(), hud.buttons.end(),
                                     [](const Ref<HoldButton>& b) { return !b; });
    if (missing && now >= hud.nextSearch) {
        hud.nextSearch = now + kHudRetrySeconds;
        if (Scene* scene = engine.Scenes().Active())
            for (const auto& o : scene->Objects()) {
                if (o->DestroyQueued()) continue;
                for (std::size_t i = 0; i < kHudNames.size(); ++i)
                    if (!hud.buttons[i] && o->Name() == kHudNames[i])
                        if (auto* found = o->GetComponent<HoldButton>()) hud.buttons[i] = found;
            }
    }
    auto pressed = [&](Hud which) {
        HoldButton* b = hud.buttons[which].Get();
        return b && b->IsActiveAndEnabled() && b->pressed;
    };
    const Input& keys = engine.Input();
    // The game controller's triggers and stick arrive as the "Pad" keys.
    hud.input.gas = pressed(kGas) || keys.Key("W") || keys.Key("Up") || keys.Key("PadGas");
    hud.input.brake =
        pressed(kBrakePedal) || keys.Key("S") || keys.Key("Down") || keys.Key("PadBrake");
    hud.input.right = pressed(kRight) || keys.Key("D") || keys.Key("Right") || keys.Key("PadRight");
    hud.input.left = pressed(kLeft) || keys.Key("A") || keys.Key("Left") || keys.Key("PadLeft");
    hud.input.steerAxis = std::clamp(keys.Axis("PadSteer"), -1.f, 1.f);
    return hud.input;
}

}  // namespace

struct VehicleController::Impl {
    BulletWorld* world = nullptr;
    Rigidbody* chassis = nullptr;
    std::unique_ptr<WheelRaycaster> raycaster;
    std::unique_ptr<btRaycastVehicle> vehicle;
    std::array<float, 4> built{};  // radius, half track, wheel base, chassis height
    float steerValue = 0.f;        // -1 to 1, eased towards the input
    float throttleValue = 0.f;     // -1 to 1, ramped towards the pedal
    float brakeValue = 0.f;        // 0 to 1, ramped towards the pedal
    float lastSpeed = 0.f;         // m/s along the chassis' forward at the previous step
};

namespace {

// Moves `value` towards `target`: `riseSeconds` for a full 0-to-1 travel away from zero, and
// kPedalFallSeconds back towards it.
float Ramp(float value, float target, float riseSeconds, float dt) {
    const bool away = std::abs(target) > std::abs(value) && target * value >= 0.f;
    const float step = dt / (away ? riseSeconds : kPedalFallSeconds);
    return value + std::clamp(target - value, -step, step);
}

}  // namespace

btRaycastVehicle* BulletVehicle(VehicleController& controller) {
    return controller.impl ? controller.impl->vehicle.get() : nullptr;
}

void DropVehicle(VehicleController& controller) {
    VehicleController::Impl* vi = controller.impl;
    if (!vi || !vi->vehicle) return;
    vi->world->Dynamics().removeVehicle(vi->vehicle.get());
    vi->world->RemoveVehicle(controller);
    vi->vehicle.reset();
    vi->raycaster.reset();
    vi->world = nullptr;
    vi->chassis = nullptr;
}

void VehicleController::ApplyKind(Kind k) {
    kind = k;
    kindApplied_ = true;
    const KindTuning t = Tuning(k);
    chassisMass = t.mass;
    maxEngineForce = t.engine;
    maxBrakeForce = t.brake;
    maxSteerDegrees = t.steer;
    maxSpeedKmh = t.speed;
    wheelRadius = t.radius;
    halfTrack = t.track;
    wheelBase = t.base;
    chassisSize = t.chassis;
}

void VehicleController::SetPlayerControl(bool on) {
    playerControl_ = on;
}

float VehicleController::SpeedKmh() const {
    SceneObject* o = OwnerOrNull();
    if (!o) return 0.f;
    Rigidbody* rb = impl && impl->chassis ? impl->chassis : o->GetComponent<Rigidbody>();
    if (!rb) return 0.f;
    return rb->velocity().Dot(o->transform().Forward()) * 3.6f;
}

void VehicleController::SetDriveInput(float throttle, float steer, float brake) {
    manualThrottle_ = std::clamp(throttle, -1.f, 1.f);
    manualSteer_ = std::clamp(steer, -1.f, 1.f);
    manualBrake_ = std::clamp(brake, 0.f, 1.f);
}

bool VehicleController::SkidMarksEnabled() {
    return SkidMarks().value;
}
void VehicleController::SetSkidMarks(bool draw) {
    SkidMarks().value = draw;
}

void VehicleController::OnCreated() {
    if (!kindApplied_) ApplyKind(kind);
    if (!impl) impl = new Impl;
    SceneObject& o = Owner();
    Rigidbody* rb = o.GetComponent<Rigidbody>();
    if (!rb) rb = &o.AddComponent<Rigidbody>();
    bool hasSolid = false;
    for (Collider* c : o.GetComponentsInChildren<Collider>(true))
        if (!c->isTrigger && c->AttachedBody() == rb) hasSolid = true;
    if (!hasSolid) o.AddComponent<BoxCollider>().size = chassisSize;
    rb->mass = chassisMass;
    rb->angularDrag = std::max(rb->angularDrag, 0.1f);
}

void VehicleController::OnDisabled() {
    DropVehicle(*this);
    throttle_ = steer_ = 0.f;
    brake_ = 1.f;
}

void VehicleController::OnDestroyed() {
    DropVehicle(*this);
    delete impl;
    impl = nullptr;
}

void VehicleController::ReadInput(float speed) {
    if (!playerControl_) {
        throttle_ = 0.f;
        steer_ = 0.f;
        brake_ = 1.f;
        return;
    }
    const auto [gas, brake, right, left, steerAxis] = ReadDriverInput();
    float throttle = manualThrottle_, steer = manualSteer_, brakeAmount = manualBrake_;
    const int pedal = gas == brake ? 0 : (gas ? 1 : -1);
    if (pedal != heldPedal_) {
        heldPedal_ = pedal;
        pedalBraked_ = false;
        standingHeld_ = 0.f;
    }
    if (gas || brake || right || left || steerAxis != 0.f) {
        throttle = 0.f;
        brakeAmount = 0.f;
        // A held button or key steers fully; a stick as far as it is pushed.
        steer = right || left ? (right ? 1.f : 0.f) - (left ? 1.f : 0.f) : steerAxis;
        // A pedal against the motion brakes first; once stopped, and held a moment longer, it
        // drives that way.
        if (gas && brake) {
            brakeAmount = 1.f;
        } else if (pedal != 0) {
            const float along = speed * static_cast<float>(pedal);  // km/h the pedal's way
            if (along < -kStoppedKmh) {
                brakeAmount = 1.f;
                pedalBraked_ = true;
            } else if (pedalBraked_ && standingHeld_ < kReverseHoldSeconds) {
                brakeAmount = 1.f;
                standingHeld_ += Time::fixedDeltaTime();
            } else {
                throttle = static_cast<float>(pedal);
            }
        }
    }
    if (throttle == 0.f && brakeAmount == 0.f)
        brakeAmount = std::abs(speed) < kCreepKmh ? 1.f : kHandBrake;
    throttle_ = throttle;
    steer_ = steer;
    brake_ = brakeAmount;
}

void VehicleController::OnPhysicsStep() {
    if (!impl) return;
    // The chassis is kept while the vehicle stands; losing its body drops the vehicle.
    Rigidbody* rb = impl->chassis ? impl->chassis : Owner().GetComponent<Rigidbody>();
    if (!rb || !rb->impl) return;
    BulletWorld* world = rb->impl->world;
    world->ResolveStructure();
    const float chassisHeight = chassisSize.y;
    const std::array<float, 4> want{wheelRadius, halfTrack, wheelBase, chassisHeight};
    if (impl->vehicle && (impl->chassis != rb || impl->built != want)) DropVehicle(*this);
    if (!impl->vehicle) {
        impl->world = world;
        impl->chassis = rb;
        impl->built = want;
        rb->impl->vehicle = true;
        btRigidBody* body = rb->impl->body.get();
        if (!rb->isKinematic()) body->forceActivationState(DISABLE_DEACTIVATION);
        impl->raycaster = std::make_unique<WheelRaycaster>(world->Dynamics(), *body,
                                                           group::kDynamic, group::kSolidRayMask);
        btRaycastVehicle::btVehicleTuning tuning;
        tuning.m_suspensionStiffness = kStiffness;
        tuning.m_suspensionCompression = kDampCompression;
        tuning.m_suspensionDamping = kDampRelaxation;
        tuning.m_frictionSlip = kTyreGrip;
        tuning.m_maxSuspensionTravelCm = kSuspensionRest * 100.f;
        tuning.m_maxSuspensionForce = chassisMass * 9.81f * 2.f;
        impl->vehicle = std::make_unique<btRaycastVehicle>(tuning, body, impl->raycaster.get());
        impl->vehicle->setCoordinateSystem(0, 1, 2);  // right X, up Y, forward Z
        const float y = -chassisHeight * 0.5f + 0.1f;
        const float z = wheelBase * 0.5f;
        const std::array<btVector3, 4> points{
            btVector3(-halfTrack, y, z), btVector3(halfTrack, y, z), btVector3(-halfTrack, y, -z),
            btVector3(halfTrack, y, -z)};
        for (int i = 0; i < 4; ++i) {
            btWheelInfo& w = impl->vehicle->addWheel(points[static_cast<std::size_t>(i)],
                                                     btVector3(0, -1, 0), btVector3(-1, 0, 0),
                                                     kSuspensionRest, wheelRadius, tuning, i < 2);
            w.m_rollInfluence = kRollInfluence;
        }
        world->Dynamics().addVehicle(impl->vehicle.get());
        world->AddVehicle(*this, *rb);
    }

    const float speed = SpeedKmh();
    ReadInput(speed);
    const float dt = Time::fixedDeltaTime();
    if (rb->isKinematic() || !playerControl_) {
        impl->throttleValue = 0.f;
        impl->brakeValue = brake_;
    } else {
        impl->throttleValue = Ramp(impl->throttleValue, throttle_, kThrottleRiseSeconds, dt);
        impl->brakeValue = Ramp(impl->brakeValue, brake_, kBrakeRiseSeconds, dt);
    }
    float engine = impl->throttleValue * maxEngineForce;
    if ((engine > 0.f && speed >= maxSpeedKmh) || (engine < 0.f && speed <= -maxReverseKmh))
        engine = 0.f;
    float brake = impl->brakeValue * maxBrakeForce;
    if (rb->isKinematic()) {
        engine = 0.f;
        brake = maxBrakeForce;
    }
    // Bullet lets a driven wheel's engine override its brake: release the engine to brake.
    if (brake_ > kHandBrake) engine = 0.f;
    const float step = kSteerRate * dt;
    impl->steerValue += std::clamp(steer_ - impl->steerValue, -step, step);
    const float lock = maxSteerDegrees * Quaternion::kDegToRad;
    const float metresPerSecond = speed / 3.6f;
    const float gripLock =
        std::atan(kSteerLateral * wheelBase / std::max(metresPerSecond * metresPerSecond, 1e-3f));
    const float angle = impl->steerValue * std::clamp(gripLock, lock * kSteerMinShare, lock);
    // Held fully braked at a stop, the chassis stands as on locked tyres (HoldOnSlope): Bullet's
    // brake would turn the body's rocking on its springs into a walk along the ground.
    const bool standing =
        !rb->isKinematic() && engine == 0.f && brake_ >= 1.f && std::abs(speed) < kStandKmh;
    for (int i = 0; i < 4; ++i) {
        const bool front = i < 2;
        impl->vehicle->setSteeringValue(front ? angle : 0.f, i);
        impl->vehicle->applyEngineForce(front ? 0.f : engine, i);
        impl->vehicle->setBrake(standing || (engine != 0.f && !front) ? 0.f : brake, i);
    }
    if (standing || HoldsOnSlope(engine, brake, speed)) HoldOnSlope(*rb);
    if (!rb->isKinematic()) {
        KeepOnWheels(dt);
        CounterPitch(*rb, speed / 3.6f, dt);
    }
    impl->lastSpeed = speed / 3.6f;
}

void VehicleController::CounterPitch(Rigidbody& rb, float speed, float dt) {
    // Bullet pushes the tyres' drive and brake at the ground, a long lever below the chassis'
    // centre: a hard stop stands the car on its nose and pulling away lifts the front wheels off
    // the road, so it no longer steers. Real suspensions are built against that (anti-dive,
    // anti-squat); here the moment of the last step's change of speed is given back.
    btRaycastVehicle& vehicle = *impl->vehicle;
    btRigidBody& body = *rb.impl->body;
    const btMatrix3x3& basis = body.getWorldTransform().getBasis();
    const btVector3 up = basis.getColumn(1);
    float lever = 0.f;
    int grounded = 0;
    for (int i = 0; i < vehicle.getNumWheels(); ++i) {
        const btWheelInfo& w = vehicle.getWheelInfo(i);
        if (!w.m_raycastInfo.m_isInContact) continue;
        lever += (body.getCenterOfMassPosition() - w.m_raycastInfo.m_contactPointWS).dot(up);
        ++grounded;
    }
    if (grounded < 2 || dt <= 0.f) return;
    lever /= static_cast<float>(grounded);
    const float accel =
        std::clamp((speed - impl->lastSpeed) / dt, -kMostPitchAccel, kMostPitchAccel);
    body.applyTorque(basis.getColumn(0) * (chassisMass * accel * lever * kAntiPitch));
}

void VehicleController::KeepOnWheels(float dt) {
    const bool tipped = ApplyChassisSupport(*impl->vehicle, impl->world->Dynamics().getGravity(),
                                            chassisSize.y, chassisMass, dt);
    tippedSeconds_ = tipped ? tippedSeconds_ + dt : 0.f;
}

void VehicleController::HoldOnSlope(Rigidbody& rb) {
    if (rb.isKinematic() || !rb.impl || !rb.impl->body) return;
    ApplySlopeHold(*impl->vehicle, impl->world->Dynamics().getGravity(), rb.mass);
    // Fully braked at a stop, the tyres hold as static friction does: the chassis rocking back
    // on its springs after a hard stop must not walk the vehicle along the ground.
    if (brake_ < 1.f) return;
    btVector3 ground(0, 0, 0);
    for (int i = 0; i < impl->vehicle->getNumWheels(); ++i)
        if (const btWheelInfo& w = impl->vehicle->getWheelInfo(i); w.m_raycastInfo.m_isInContact)
            ground += w.m_raycastInfo.m_contactNormalWS;
    if (ground.fuzzyZero()) return;
    ground.normalize();
    btRigidBody& body = *rb.impl->body;
    const btVector3 v = body.getLinearVelocity();
    body.setLinearVelocity(ground * v.dot(ground));
}

bool ApplyChassisSupport(btRaycastVehicle& vehicle, const btVector3& gravity, float chassisHeight,
                         float mass, float dt) {
    btRigidBody& body = *vehicle.getRigidBody();
    const btMatrix3x3& basis = body.getWorldTransform().getBasis();
    const btVector3 up = basis.getColumn(1);

    int grounded = 0;
    std::array<float, 4> compression{};
    btVector3 ground(0, 0, 0);
    for (int i = 0; i < 4; ++i) {
        const btWheelInfo& w = vehicle.getWheelInfo(i);
        if (!w.m_raycastInfo.m_isInContact) continue;
        ++grounded;
        ground += w.m_raycastInfo.m_contactNormalWS;
        compression[static_cast<std::size_t>(i)] =
            w.getSuspensionRestLength() - w.m_raycastInfo.m_suspensionLength;
    }
    // The low centre of mass: the righting moment gravity would give, towards the surface under
    // the wheels (so a slope is no reason to turn) or, in the air, towards level.
    const btVector3 level =
        grounded > 0 && !ground.fuzzyZero() ? ground.normalized() : btVector3(0, 1, 0);
    // A body that already lies on its side or nose stays there, as a real one would.
    if (up.dot(level) > kTippedUp)
        body.applyTorque(up.cross(level) * (kLowCentre * chassisHeight * mass * gravity.length()));

    if (grounded == 0) {
        // In the air: damp roll and pitch, keep the yaw the driver gave it.
        const btVector3 w = body.getAngularVelocity();
        const btVector3 yaw = up * w.dot(up);
        const float keep = std::exp(-kAirTurnDamp * dt);
        body.setAngularVelocity(yaw + (w - yaw) * keep);
    } else {
        // Anti-roll bars, one per axle: the more compressed side is pushed up, the other down.
        for (int axle = 0; axle < 2; ++axle) {
            const std::size_t left = static_cast<std::size_t>(axle) * 2;
            const float diff = compression[left] - compression[left + 1];
            if (diff == 0.f) continue;
            const btVector3 push = up * (diff * kAntiRoll * mass);
            const btVector3 at = vehicle.getWheelInfo(axle * 2).m_chassisConnectionPointCS;
            const btVector3 atRight = vehicle.getWheelInfo(axle * 2 + 1).m_chassisConnectionPointCS;
            body.applyForce(push, basis * at);
            body.applyForce(-push, basis * atRight);
        }
    }
    return up.y() < kTippedUp && body.getLinearVelocity().length() < kTippedSpeed;
}

void ApplySlopeHold(btRaycastVehicle& vehicle, const btVector3& gravity, float mass) {
    // Wheel friction acts after the step has already moved the body, so on a slope gravity
    // would creep a braked vehicle downhill a little every step. Cancel gravity along the
    // ground for this step instead, as static tyre friction would, up to the tyres' grip.
    btVector3 normal(0, 0, 0);
    int grounded = 0;
    for (int i = 0; i < vehicle.getNumWheels(); ++i) {
        const btWheelInfo& w = vehicle.getWheelInfo(i);
        if (!w.m_raycastInfo.m_isInContact) continue;
        normal += w.m_raycastInfo.m_contactNormalWS;
        ++grounded;
    }
    if (grounded < 3 || normal.fuzzyZero()) return;
    normal.normalize();
    const btVector3 along = gravity - normal * gravity.dot(normal);
    const float limit = kTyreGrip * std::abs(gravity.dot(normal));
    btVector3 hold = -along;
    if (hold.length() > limit) hold *= limit / hold.length();
    vehicle.getRigidBody()->applyCentralForce(hold * std::max(mass, 1e-4f));
}

bool HoldsOnSlope(float engineForce, float brakeForce, float speedKmh) {
    return engineForce == 0.f && brakeForce > 0.f && std::abs(speedKmh) < kStoppedKmh;
}

std::vector<VehicleController::WheelPose> VehicleController::Wheels() const {
    std::vector<WheelPose> out;
    if (!impl || !impl->vehicle) return out;
    // Bullet's own updateWheelTransform would give the same pose, but it also clears the wheel's
    // contact flag, which the next step's righting and slope forces read: drawing the wheels
    // would change the driving. So the pose is worked out here from what the last step left,
    // hung from the object's current pose (which follows a chassis placed since that step).
    const Transform& t = Owner().transform();
    const btTransform chassis(ToBt(t.rotation()), ToBt(t.position()));
    const btMatrix3x3& basis = chassis.getBasis();
    out.reserve(static_cast<std::size_t>(impl->vehicle->getNumWheels()));
    for (int i = 0; i < impl->vehicle->getNumWheels(); ++i) {
        const btWheelInfo& w = impl->vehicle->getWheelInfo(i);
        const btVector3 down = basis * w.m_wheelDirectionCS;
        const btVector3 axle = basis * w.m_wheelAxleCS;  // points left: the axle turns the wheel
        const btVector3 up = -down;
        const btVector3 forward = up.cross(axle).normalized();
        // Columns right, up, forward: the chassis' own axes before steering and spin.
        const btMatrix3x3 upright(-axle.x(), up.x(), forward.x(), -axle.y(), up.y(), forward.y(),
                                  -axle.z(), up.z(), forward.z());
        const btMatrix3x3 steered(btQuaternion(up, w.m_steering));
        const btMatrix3x3 spun(btQuaternion(axle, -w.m_rotation));
        btQuaternion rotation;
        (steered * spun * upright).getRotation(rotation);
        const btVector3 centre =
            chassis * w.m_chassisConnectionPointCS + down * w.m_raycastInfo.m_suspensionLength;
        out.push_back({FromBt(centre), FromBt(rotation), w.m_raycastInfo.m_isInContact});
    }
    return out;
}

int VehicleController::LocalWheels(std::array<WheelPose, 4>& out) const {
    if (!impl || !impl->vehicle) return 0;
    const int count = std::min(impl->vehicle->getNumWheels(), static_cast<int>(out.size()));
    for (int i = 0; i < count; ++i) {
        const btWheelInfo& w = impl->vehicle->getWheelInfo(i);
        const btVector3& down = w.m_wheelDirectionCS;
        const btVector3& axle = w.m_wheelAxleCS;  // points left: the axle turns the wheel
        const btVector3 up = -down;
        // The chassis' own axes before steering and spin: the identity for the axes the
        // controller builds, so the matrix is only worked out for others.
        btQuaternion upright = btQuaternion::getIdentity();
        if (axle != btVector3(-1, 0, 0) || up != btVector3(0, 1, 0)) {
            const btVector3 forward = up.cross(axle).normalized();
            const btMatrix3x3 basis(-axle.x(), up.x(), forward.x(), -axle.y(), up.y(), forward.y(),
                                    -axle.z(), up.z(), forward.z());
            basis.getRotation(upright);
        }
        const btQuaternion rotation =
            btQuaternion(up, w.m_steering) * btQuaternion(axle, -w.m_rotation) * upright;
        const btVector3 centre =
            w.m_chassisConnectionPointCS + down * w.m_raycastInfo.m_suspensionLength;
        out[static_cast<std::size_t>(i)] = {FromBt(centre), FromBt(rotation),
                                            w.m_raycastInfo.m_isInContact};
    }
    return count;
}

}  // namespace patrol
