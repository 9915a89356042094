// An animal walked in circles on flat ground for 10,000 physics steps. The runtime steps the
// dog as the game builds it: its body, capsule, walking component fed by the stick's axes, its
// clips and sound, through the engine's frame (one step per frame). The baseline builds the same
// capsule on the same ground in Bullet directly and makes the same move each step: forward by
// the running speed along the heading, a turn at the turning rate, then the world step.

#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <cmath>
#include <cstdio>
#include <memory>

#include "gameplay/Human_Controller1.h"
#include "platform/Animation.h"
#include "platform/Audio.h"
#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/Physics.h"
#include "platform/PhysicsModule.h"
#include "platform/ProcessState.h"
#include "platform/SceneObject.h"

namespace {

using namespace patrol;

constexpr int kSteps = 10000;
constexpr float kStep = Clock::kFixedStep;
constexpr float kMoveSpeed = 3.2f;          // m/s walking; the stick's push runs at 1.8 times that
constexpr float kTurnSpeed = 110.f;         // degrees/s
constexpr float kRun = 0.9f, kTurn = 0.9f;  // the stick's axes: running, turning right
constexpr float kRadius = 0.4f, kHeight = 0.8f, kMass = 48.f;
constexpr float kGravity = -9.81f;
constexpr float kFriction = 0.6f;
constexpr Vector3 kStart{0.f, kHeight * 0.5f, 0.f};
constexpr float kGroundHalf = 200.f;  // m

void Report(benchmark::State& state, Vector3 end) {
    state.counters["end_x"] = end.x;
    state.counters["end_z"] = end.z;
}

// ---------------- through the runtime ----------------

void BM_AnimalRuntime(benchmark::State& state) {
    Vector3 end;
    for (auto _ : state) {
        state.PauseTiming();
        ResetProcess();
        InstallPhysics();
        EngineOptions options;
        options.persistLog = false;
        Engine engine(options);
        Human_Controller1* dog = nullptr;
        engine.Scenes().Register(0, "Bench", [&dog](Scene& s) {
            SceneObject& ground = s.CreateObject("Ground");
            ground.transform().SetPosition({0.f, -0.5f, 0.f});
            ground.AddComponent<BoxCollider>().size = {2.f * kGroundHalf, 1.f, 2.f * kGroundHalf};
            SceneObject& o = s.CreateObject("animal1");
            o.SetTag("Player");
            o.transform().SetPosition(kStart);
            auto& body = o.AddComponent<Rigidbody>();
            body.freezeRotation = true;
            body.mass = kMass;
            auto& capsule = o.AddComponent<CapsuleCollider>();
            capsule.radius = kRadius;
            capsule.height = kHeight;
            for (const char* part : {"Body", "Head", "Tail"}) s.CreateObject(part, &o);
            auto& clips = o.AddComponent<Animation>();
            for (const char* name : {"Walk", "Run", "Idle", "Kick", "Up"})
                clips.clips.push_back(
                    {name, 0.5f, true, {{"Body", {{0.f, {}, {}}, {0.5f, {0.f, 0.05f, 0.f}, {}}}}}});
            clips.Play("Idle");
            auto step = std::make_shared<AudioClip>(AudioClip{"step", 0.5f});
            auto& voice = o.AddComponent<AudioSource>();
            voice.clip = step;
            voice.playOnAwake = true;
            dog = &o.AddComponent<Human_Controller1>();
            dog->moveSpeed = kMoveSpeed;
            dog->turnSpeed = kTurnSpeed;
            dog->walk = step;
        });
        engine.Scenes().LoadScene(0);
        engine.Frame(kStep);
        engine.Input().SetAxis("Vertical", kRun);
        engine.Input().SetAxis("Horizontal", kTurn);
        state.ResumeTiming();
        for (int i = 0; i < kSteps; ++i) engine.Frame(kStep);
        state.PauseTiming();
        end = dog->GetTransform().position();
        state.ResumeTiming();
    }
    Report(state, end);
}
BENCHMARK(BM_AnimalRuntime)->Unit(benchmark::kMillisecond);

// ---------------- baseline: the same body in bare Bullet ----------------

btVector3 Bt(Vector3 v) {
    return {v.x, v.y, v.z};
}

void BM_AnimalBareBullet(benchmark::State& state) {
    Vector3 end;
    for (auto _ : state) {
        state.PauseTiming();
        btDefaultCollisionConfiguration config;
        btCollisionDispatcher dispatcher(&config);
        btDbvtBroadphase broadphase;
        btSequentialImpulseConstraintSolver solver;
        btDiscreteDynamicsWorld world(&dispatcher, &broadphase, &solver, &config);
        world.setGravity({0.f, kGravity, 0.f});
        btBoxShape groundShape({kGroundHalf, 0.5f, kGroundHalf});
        btCollisionObject ground;
        ground.setCollisionShape(&groundShape);
        ground.setWorldTransform(btTransform(btQuaternion::getIdentity(), {0.f, -0.5f, 0.f}));
        ground.setFriction(kFriction);
        world.addCollisionObject(&ground);
        btCapsuleShape capsule(kRadius, kHeight - 2.f * kRadius);
        btVector3 inertia;
        capsule.calculateLocalInertia(kMass, inertia);
        btRigidBody body(kMass, nullptr, &capsule, inertia);
        body.setWorldTransform(btTransform(btQuaternion::getIdentity(), Bt(kStart)));
        body.setAngularFactor({0.f, 0.f, 0.f});
        body.setFriction(kFriction);
        body.setActivationState(DISABLE_DEACTIVATION);
        world.addRigidBody(&body);
        world.stepSimulation(kStep, 0, kStep);  // the runtime's load frame steps once too
        state.ResumeTiming();
        for (int i = 0; i < kSteps; ++i) {
            // The walking step: forward at the running speed, then the turn, as one move.
            btTransform pose = body.getWorldTransform();
            const btVector3 forward = pose.getBasis() * btVector3(0.f, 0.f, 1.f);
            pose.setOrigin(pose.getOrigin() + forward * (kMoveSpeed * 1.8f * kStep));
            const btQuaternion turn({0.f, 1.f, 0.f}, kTurnSpeed * kStep * 3.14159265f / 180.f);
            pose.setRotation(turn * pose.getRotation());
            body.setWorldTransform(pose);
            body.setInterpolationWorldTransform(pose);
            world.updateSingleAabb(&body);
            world.stepSimulation(kStep, 0, kStep);
        }
        state.PauseTiming();
        const btVector3 p = body.getWorldTransform().getOrigin();
        end = {p.x(), p.y(), p.z()};
        world.removeRigidBody(&body);
        world.removeCollisionObject(&ground);
        state.ResumeTiming();
    }
    Report(state, end);
}
BENCHMARK(BM_AnimalBareBullet)->Unit(benchmark::kMillisecond);

}  // namespace
