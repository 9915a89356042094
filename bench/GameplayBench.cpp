// The gameplay frame while the autopilot plays a busy mission (the truck run of mode 1, level
// 3, with the traffic driving its lanes) against the bare Bullet step of the same world with
// the same wheel inputs, chassis forces and traffic poses, and the building of the scene for a
// mission. The frames are 0.02 s long, so every frame holds exactly one physics step. Both
// print where the truck ended.

#include <BulletDynamics/Vehicle/btRaycastVehicle.h>
#include <benchmark/benchmark.h>

#include <array>
#include <chrono>
#include <cmath>
#include <memory>
#include <vector>

#include "app/Autopilot.h"
#include "core/LevelProgress.h"
#include "core/StoredKeys.h"
#include "gameplay/PoliceGamePlay.h"
#include "platform/Engine.h"
#include "platform/Physics.h"
#include "platform/PhysicsModule.h"
#include "platform/ProcessState.h"
#include "platform/SceneObject.h"
#include "platform/Settings.h"
#include "platform/Vehicle.h"
#include "platform/physics/BulletWorld.h"
#include "platform/physics/VehicleInternal.h"
#include "scenes/SceneCatalogue.h"

namespace {

using namespace patrol;

constexpr float kStep = 0.02f;  // s, one physics step per frame

std::unique_ptr<Engine> StartMission(int mode, int level) {
    ResetProcess();
    EngineOptions o;
    o.persistLog = false;
    auto engine = std::make_unique<Engine>(o);
    InstallPhysics();
    RegisterScenes(engine->Scenes());
    Settings::SetInt(StoredKey::kMode, mode);
    Settings::SetInt(LevelProgress::KeysFor(mode)->currentLevelKey, level);
    engine->Scenes().LoadScene("PoliceGamePlay");
    engine->Frame(kStep);
    return engine;
}

// Out of line, so an instruction count can be taken of the frame alone
// (`valgrind --tool=callgrind --toggle-collect='*GameFrame*'`).
[[gnu::noinline]] void GameFrame(Engine& engine) {
    engine.Frame(kStep);
}

// One frame of the truck run as the autopilot plays it: the wheel inputs of the driven vehicle
// and the poses of the traffic after each frame.
struct Frame {
    std::array<btScalar, 12> wheels{};  // steering, engine force, brake of each wheel
    std::vector<btTransform> traffic;
    btTransform truck = btTransform::getIdentity();
    bool truckHeld = false;  // kinematic: in the briefing and after the win
};

std::vector<btRigidBody*> TrafficBodies(Scene& scene) {
    std::vector<btRigidBody*> bodies;
    for (SceneObject* car : scene.FindAllWithTag("TrafficCar"))
        if (auto* rb = car->GetComponent<Rigidbody>(); rb && rb->impl && rb->impl->body)
            bodies.push_back(rb->impl->body.get());
    return bodies;
}

VehicleController* PlayerController() {
    return PoliceGamePlay::gamePlayScript->mainPlayer->GetComponent<VehicleController>();
}

btRaycastVehicle* PlayerVehicle() {
    VehicleController* v = PlayerController();
    return v ? BulletVehicle(*v) : nullptr;
}

void CountEndState(benchmark::State& state, const btRaycastVehicle* vehicle) {
    if (!vehicle) return;
    const btVector3 at = vehicle->getRigidBody()->getWorldTransform().getOrigin();
    state.counters["x"] = at.x();
    state.counters["y"] = at.y();
    state.counters["z"] = at.z();
}

// Plays the busy truck run (mode 1, level 3: traffic, trucks, carriers) with the autopilot;
// `frame` runs each engine frame and returns its wall time; `recorded` gets every frame.
double PlayTruckRun(std::vector<Frame>* recorded, benchmark::State* state = nullptr) {
    auto engine = StartMission(1, 3);
    Scene& scene = *engine->Scenes().Active();
    const std::vector<btRigidBody*> traffic = TrafficBodies(scene);
    double seconds = 0.0;
    Autopilot pilot(*engine, [&] {
        const auto start = std::chrono::steady_clock::now();
        GameFrame(*engine);
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (!recorded) return;
        Frame f;
        if (btRaycastVehicle* v = PlayerVehicle())
            for (int i = 0; i < v->getNumWheels() && i < 4; ++i) {
                const btWheelInfo& w = v->getWheelInfo(i);
                const auto k = static_cast<std::size_t>(i) * 3;
                f.wheels[k] = w.m_steering;
                f.wheels[k + 1] = w.m_engineForce;
                f.wheels[k + 2] = w.m_brake;
            }
        for (btRigidBody* body : traffic) f.traffic.push_back(body->getWorldTransform());
        if (btRaycastVehicle* v = PlayerVehicle()) {
            f.truck = v->getRigidBody()->getWorldTransform();
            f.truckHeld = v->getRigidBody()->isKinematicObject();
        }
        recorded->push_back(std::move(f));
    });
    pilot.PlayLoaded();
    if (state) CountEndState(*state, PlayerVehicle());
    return seconds;
}

const std::vector<Frame>& Recorded() {
    static const std::vector<Frame> frames = [] {
        std::vector<Frame> out;
        PlayTruckRun(&out);
        return out;
    }();
    return frames;
}

// The frame of the game while the autopilot plays the truck run to its win, timed frame by frame
// (the autopilot's own look at the world is not counted). Per-frame time: time / frames.
void BM_GameplayFrame(benchmark::State& state) {
    const double frames = static_cast<double>(Recorded().size());
    for (auto _ : state) state.SetIterationTime(PlayTruckRun(nullptr, &state));
    state.counters["per_frame"] = benchmark::Counter(
        frames, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.SetLabel("the truck run played by the autopilot, one physics step a frame");
}
BENCHMARK(BM_GameplayFrame)->UseManualTime()->Unit(benchmark::kMillisecond);

// What the bare step of the truck run reaches, gathered once.
struct BareWorld {
    btDiscreteDynamicsWorld& dynamics;
    const std::vector<btRigidBody*>& traffic;
    btRaycastVehicle* vehicle;
    Rigidbody* truck;  // the vehicle's body component: frozen while the run holds it
    btVector3 gravity;
    float mass;      // the controller's chassis mass, for its support forces
    float bodyMass;  // the body's own, for the hold on a slope
    float height;
};

// One recorded frame in bare Bullet; out of line for the same count as `GameFrame`
// (`--toggle-collect='*BareStep*'`).
[[gnu::noinline]] void BareStep(const BareWorld& w, const Frame& f) {
    const std::vector<btRigidBody*>& traffic = w.traffic;
    btRaycastVehicle* vehicle = w.vehicle;
    for (std::size_t i = 0; i < traffic.size() && i < f.traffic.size(); ++i) {
        if (btMotionState* ms = traffic[i]->getMotionState()) ms->setWorldTransform(f.traffic[i]);
        traffic[i]->setWorldTransform(f.traffic[i]);
    }
    if (vehicle)
        for (int i = 0; i < vehicle->getNumWheels() && i < 4; ++i) {
            const auto k = static_cast<std::size_t>(i) * 3;
            vehicle->setSteeringValue(f.wheels[k], i);
            vehicle->applyEngineForce(f.wheels[k + 1], i);
            vehicle->setBrake(f.wheels[k + 2], i);
        }
    if (vehicle && f.truckHeld != w.truck->isKinematic()) {
        // Frozen and let go as the game does it (the same body flags); the pose below puts the
        // body back where the run held it.
        w.truck->SetKinematic(f.truckHeld);
    }
    if (vehicle && f.truckHeld) {
        // Held where the game holds it, from rest, as its kinematic body is.
        btRigidBody& body = *vehicle->getRigidBody();
        body.setWorldTransform(f.truck);
        body.setInterpolationWorldTransform(f.truck);
        body.setLinearVelocity(btVector3(0, 0, 0));
        body.setAngularVelocity(btVector3(0, 0, 0));
    } else if (vehicle) {
        const btRigidBody& body = *vehicle->getRigidBody();
        const btVector3 forward = body.getWorldTransform().getBasis().getColumn(2);
        const float speedKmh = body.getLinearVelocity().dot(forward) * 3.6f;
        // The rear wheels drive, the front ones always carry the brake.
        if (HoldsOnSlope(f.wheels[7], f.wheels[2], speedKmh))
            ApplySlopeHold(*vehicle, w.gravity, w.bodyMass);
        ApplyChassisSupport(*vehicle, w.gravity, w.height, w.mass, kStep);
    }
    w.dynamics.stepSimulation(kStep, 0, kStep);
}

// Baseline: the same world stepped in bare Bullet with the recorded wheel inputs and traffic
// poses of that run, frame for frame, and the chassis forces the controller adds (righting,
// anti-roll, the hold on a slope) applied straight to the body, which is frozen and let go on
// the frames the game does it. Both end with the truck in the same place.
void BM_GameplayPhysicsBare(benchmark::State& state) {
    const std::vector<Frame>& recorded = Recorded();
    for (auto _ : state) {
        auto engine = StartMission(1, 3);
        PoliceGamePlay::gamePlayScript->StartLevel();
        engine->Frame(kStep);  // the vehicle is built on its first step
        Scene& scene = *engine->Scenes().Active();
        auto* world = static_cast<BulletWorld*>(scene.Physics());
        btDiscreteDynamicsWorld& dynamics = world->Dynamics();
        const std::vector<btRigidBody*> traffic = TrafficBodies(scene);
        btRaycastVehicle* vehicle = PlayerVehicle();
        const VehicleController& controller = *PlayerController();
        Rigidbody* truck = controller.Owner().GetComponent<Rigidbody>();
        const float mass = controller.chassisMass;
        const float height = controller.chassisSize.y;
        const btVector3 gravity = dynamics.getGravity();
        const BareWorld bare{dynamics, traffic, vehicle, truck, gravity, mass, truck->mass, height};
        const auto start = std::chrono::steady_clock::now();
        for (const Frame& f : recorded) BareStep(bare, f);
        state.SetIterationTime(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        CountEndState(state, vehicle);
    }
    state.counters["per_frame"] = benchmark::Counter(
        static_cast<double>(recorded.size()),
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.SetLabel("baseline: bare stepSimulation, same inputs, chassis forces and poses");
}
BENCHMARK(BM_GameplayPhysicsBare)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_GameplaySceneBuild(benchmark::State& state) {
    auto engine = StartMission(2, 3);
    for (auto _ : state) {
        engine->Scenes().LoadScene("PoliceGamePlay");
        engine->Frame(kStep);  // the load, the mission set-up on the first frame, one step
    }
    state.SetLabel("target: under 16.7 ms");
}
BENCHMARK(BM_GameplaySceneBuild)->Unit(benchmark::kMillisecond);

// Item of the release checklist: the whole `--autopilot all` run, fifty missions played
// through the controls, as game seconds per wall second on one core.
void BM_AutopilotAll(benchmark::State& state) {
    double gameSeconds = 0.0;
    int won = 0;
    for (auto _ : state) {
        auto engine = StartMission(1, 1);
        Autopilot pilot(*engine, [&] {
            engine->Frame(1.f / 60.f);
            gameSeconds += 1.0 / 60.0;
        });
        for (int mode = 1; mode <= LevelProgress::kModes; ++mode)
            for (int level = 1; level <= LevelProgress::kLevelsPerMode; ++level)
                won += pilot.Play(mode, level).Won() ? 1 : 0;
    }
    state.counters["game_s_per_wall_s"] =
        benchmark::Counter(gameSeconds, benchmark::Counter::kIsRate);
    state.counters["won"] = benchmark::Counter(won, benchmark::Counter::kAvgIterations);
    state.SetLabel("fifty missions won through the controls");
}
BENCHMARK(BM_AutopilotAll)->Unit(benchmark::kMillisecond)->Iterations(3);

// Baseline: the same scene standing in its briefing, nobody at the controls.
void BM_GameplayIdleSeconds(benchmark::State& state) {
    auto engine = StartMission(1, 3);
    double gameSeconds = 0.0;
    for (auto _ : state) {
        engine->Frame(1.f / 60.f);
        gameSeconds += 1.0 / 60.0;
    }
    state.counters["game_s_per_wall_s"] =
        benchmark::Counter(gameSeconds, benchmark::Counter::kIsRate);
    state.SetLabel("baseline: the idle scene");
}
BENCHMARK(BM_GameplayIdleSeconds)->Unit(benchmark::kMicrosecond);

}  // namespace
