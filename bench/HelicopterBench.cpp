// The helicopter flown for 10,000 physics steps (200 s): climb, cruise, turns, a brake and a
// descent, from one fixed program of lever and stick positions. The runtime flies it through
// its controller, rotors and frame loop; the baseline builds the same body in Bullet and applies
// the same lift, thrust, torques and tilt to it directly. Both print where the flight ended.

#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>

#include "gameplay/HeliRotorController.h"
#include "gameplay/HelicopterController.h"
#include "gameplay/Joystick.h"
#include "platform/Engine.h"
#include "platform/Physics.h"
#include "platform/PhysicsModule.h"
#include "platform/ProcessState.h"
#include "platform/SceneObject.h"
#include "platform/Ui.h"

namespace {

using namespace patrol;

constexpr int kSteps = 10000;
constexpr float kMass = 3000.f;  // kg, as the gameplay scene's helicopter
constexpr float kDrag = 0.5f;
constexpr float kAngularDrag = 0.6f;
constexpr Vector3 kHull{3.2f, 3.f, 14.f};
constexpr Vector3 kHullCentre{0.f, 1.6f, 0.f};
constexpr float kFriction = 0.6f;  // the colliders' own default, on both sides of a contact
constexpr float kGround = 3000.f;  // m, half the side of the plain it flies over

// The pilot's program: the lever and the stick at each step.
struct Controls {
    float lever = 0.5f;
    int h = 0, v = 0;  // px
};
Controls ProgramAt(int step) {
    Controls c;
    if (step < 130 || (step >= 5000 && step < 5040)) c.lever = 1.f;
    if ((step >= 2000 && step < 2030) || step >= 9000) c.lever = 0.f;
    if (step >= 300 && step < 1500) c.v = 100;
    if (step >= 1500 && step < 1800) c.h = 100;
    if (step >= 1800 && step < 3000) c.v = 100;
    if (step >= 3000 && step < 3300) c.h = -100;
    if (step >= 3300 && step < 6000) c.v = 100;
    if (step >= 6000 && step < 6500) c.v = -100;
    return c;
}

// ---------------- baseline: the body in Bullet, the same forces applied by hand ----------------

// The game's world holds pools of 256 contacts and pair algorithms, not Bullet's 4,096.
btDefaultCollisionConstructionInfo GamePools() {
    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = 256;
    info.m_defaultMaxCollisionAlgorithmPoolSize = 256;
    return info;
}

struct BareFlight {
    btDefaultCollisionConfiguration config{GamePools()};
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    btBoxShape groundShape{btVector3(kGround, 0.5f, kGround)};
    btCollisionObject ground;
    btBoxShape hullShape{btVector3(kHull.x, kHull.y, kHull.z) * 0.5f};
    btCompoundShape compound{false};
    std::unique_ptr<btRigidBody> body;

    // The controller's state, as the runtime keeps it.
    float engineForce = 0.f;
    Vector2 hMove, hTilt;
    float hTurn = 0.f;
    bool onGround = true;
    bool touching = false;
    int step = 0;

    BareFlight() {
        world.setGravity(btVector3(0.f, -9.81f, 0.f));
        // As the game's world: the box of a ground that never moves is not recomputed every
        // step.
        world.setForceUpdateAllAabbs(false);
        btTransform at;
        at.setIdentity();
        at.setOrigin(btVector3(0.f, -0.5f, 0.f));
        ground.setCollisionShape(&groundShape);
        ground.setWorldTransform(at);
        ground.setFriction(kFriction);
        world.addCollisionObject(&ground);
        ground.setActivationState(ISLAND_SLEEPING);
        btTransform offset;
        offset.setIdentity();
        offset.setOrigin(btVector3(kHullCentre.x, kHullCentre.y, kHullCentre.z));
        compound.addChildShape(offset, &hullShape);
        btVector3 inertia;
        compound.calculateLocalInertia(kMass, inertia);
        btRigidBody::btRigidBodyConstructionInfo info(kMass, nullptr, &compound, inertia);
        at.setOrigin(btVector3(0.f, 0.f, 0.f));
        info.m_startWorldTransform = at;
        body = std::make_unique<btRigidBody>(info);
        body->setDamping(1.f - std::exp(-kDrag), 1.f - std::exp(-kAngularDrag));
        body->setFriction(kFriction);
        world.addRigidBody(body.get());
    }
    ~BareFlight() {
        world.removeRigidBody(body.get());
        world.removeCollisionObject(&ground);
    }
    Quaternion Rotation() const {
        const btQuaternion q = body->getWorldTransform().getRotation();
        return {q.x(), q.y(), q.z(), q.w()};
    }
    void Force(Vector3 local) {
        const Vector3 f = Rotation().Rotate(local);
        body->applyCentralForce(btVector3(f.x, f.y, f.z));
    }
    void Torque(Vector3 local) {
        const Vector3 t = Rotation().Rotate(local);
        body->applyTorque(btVector3(t.x, t.y, t.z));
    }
    static float Lerp(float a, float b, float t) { return a + (b - a) * std::clamp(t, 0.f, 1.f); }

    void Step() {
        const float dt = Clock::kFixedStep;
        const Controls in = ProgramAt(step++);
        // Lift, move, tilt, then the controls, as the controller runs them.
        const float height = body->getWorldTransform().getOrigin().y();
        Force({0.f, engineForce * (1.f - std::clamp(height / 100.f, 0.f, 1.f)) * kMass, 0.f});
        const float turn =
            Lerp(hMove.x, hMove.x * (1.5f - std::abs(hMove.y)), std::max(0.f, hMove.y));
        hTurn = Lerp(hTurn, 3.f * turn, dt * 3.f);
        Torque({0.f, hTurn * kMass, 0.f});
        Force({0.f, 0.f, std::max(0.f, hMove.y * 10.f * kMass)});
        hTilt.x = Lerp(hTilt.x, hMove.x * 30.f, dt);
        hTilt.y = Lerp(hTilt.y, hMove.y * 20.f, dt);
        const Quaternion tilt = Quaternion::Euler(hTilt.y, Rotation().EulerAngles().y, -hTilt.x);
        btTransform pose = body->getWorldTransform();
        pose.setRotation(btQuaternion(tilt.x, tilt.y, tilt.z, tilt.w));
        body->setWorldTransform(pose);
        body->activate(true);

        float dy = hMove.y > 0.f ? -dt : (hMove.y < 0.f ? dt : 0.f);
        float dx = hMove.x > 0.f ? -dt : (hMove.x < 0.f ? dt : 0.f);
        if (in.lever > 0.6f) engineForce += 0.15f;
        if (in.lever < 0.4f) engineForce = std::max(0.f, engineForce - 0.2f);
        if (!onGround) {
            if (in.v >= 6) dy = dt;
            if (in.v <= -6) dy = -dt;
            const float torque = (1.3f - std::abs(hMove.y)) * kMass;
            if (in.h >= 13) {
                Torque({0.f, torque, 0.f});
                dx = 0.01f;
            } else if (in.h <= -13) {
                Torque({0.f, -torque, 0.f});
                dx = -0.01f;
            }
        }
        hMove.x = std::clamp(hMove.x + dx, -1.f, 1.f);
        hMove.y = std::clamp(hMove.y + dy, -1.f, 1.f);

        world.stepSimulation(dt, 0, dt);
        // The ground contact as the runtime reports it: it begins when the shapes overlap and
        // lasts while the pair keeps any point.
        bool anyPoint = false, overlapping = false;
        for (int i = 0; i < dispatcher.getNumManifolds(); ++i) {
            const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
            for (int j = 0; j < m->getNumContacts(); ++j) {
                anyPoint = true;
                overlapping = overlapping || m->getContactPoint(j).getDistance() < 0.f;
            }
        }
        if (!touching && overlapping) onGround = touching = true;
        if (touching && !anyPoint) onGround = touching = false;
    }
};

void BM_HelicopterBareBullet(benchmark::State& state) {
    BareFlight flight;
    for (auto _ : state) flight.Step();
    const btVector3 at = flight.body->getWorldTransform().getOrigin();
    state.counters["x"] = at.x();
    state.counters["y"] = at.y();
    state.counters["z"] = at.z();
    state.counters["engine"] = flight.engineForce;
}
BENCHMARK(BM_HelicopterBareBullet)->Unit(benchmark::kMicrosecond)->Iterations(kSteps);

// ---------------- the runtime: the helicopter as the scene builds it ----------------

void BuildFlight(Scene& s) {
    SceneObject& ground = s.CreateObject("Ground");
    ground.transform().SetLocalPosition({0.f, -0.5f, 0.f});
    ground.AddComponent<BoxCollider>().size = {2.f * kGround, 1.f, 2.f * kGround};
    SceneObject& heli = s.CreateObject("heli");
    auto& body = heli.AddComponent<Rigidbody>();
    body.mass = kMass;
    body.drag = kDrag;
    body.angularDrag = kAngularDrag;
    auto& hull = heli.AddComponent<BoxCollider>();
    hull.size = kHull;
    hull.center = kHullCentre;
    auto& flight = heli.AddComponent<HelicopterController>();
    flight.HelicopterModel = body;
    SceneObject& main = s.CreateObject("MainRotor", &heli);
    flight.MainRotorController = main.AddComponent<HeliRotorController>();
    SceneObject& tail = s.CreateObject("TailRotor", &heli);
    auto& tailSpin = tail.AddComponent<HeliRotorController>();
    tailSpin.RotateAxis = HeliRotorController::Axis::X;
    flight.SubRotorController = tailSpin;
    flight.upSlider = s.CreateObject("LiftSlider").AddComponent<Slider>();
    flight.joy = s.CreateObject("HeliJoystick").AddComponent<Joystick>();
}

void BM_HelicopterRuntime(benchmark::State& state) {
    ResetProcess();
    InstallPhysics();
    EngineOptions options;
    options.persistLog = false;
    {
        Engine engine(options);
        engine.Scenes().Register(0, "Bench", BuildFlight);
        engine.Scenes().LoadScene(0);
        // The load and the first frame, before the program starts (no step yet at 1/60 s).
        engine.Frame(1.f / 60.f);
        Scene& scene = *engine.Scenes().Active();
        auto* flight = scene.FindFirst<HelicopterController>();
        Slider& lever = *flight->upSlider;
        Joystick& stick = *flight->joy;
        int step = 0;
        for (auto _ : state) {
            const Controls in = ProgramAt(step++);
            lever.value = in.lever;
            stick.h = in.h;
            stick.v = in.v;
            engine.Frame(Clock::kFixedStep);
        }
        const Vector3 at = flight->Owner().transform().position();
        const Quaternion turn = flight->Owner().transform().rotation();
        // To the bit, so two builds can be compared for the same flight.
        char exact[160];
        std::snprintf(exact, sizeof exact, "end %a %a %a / %a %a %a %a", at.x, at.y, at.z, turn.x,
                      turn.y, turn.z, turn.w);
        state.SetLabel(exact);
        state.counters["x"] = at.x;
        state.counters["y"] = at.y;
        state.counters["z"] = at.z;
        state.counters["engine"] = flight->EngineForce();
    }
    ResetProcess();
}
BENCHMARK(BM_HelicopterRuntime)->Unit(benchmark::kMicrosecond)->Iterations(kSteps);

}  // namespace
