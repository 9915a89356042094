// One frame of the gameplay scene during a mission (the truck run of mode 1, level 3, with
// the traffic driving its lanes) against the bare Bullet step of the same world, and the
// building of the scene for a mission. The frames are 0.02 s long, so every frame holds
// exactly one physics step and the two figures compare one to one.

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "app/Autopilot.h"
#include "core/LevelProgress.h"
#include "gameplay/PoliceGamePlay.h"
#include "platform/Engine.h"
#include "platform/Physics.h"
#include "platform/PhysicsModule.h"
#include "platform/ProcessState.h"
#include "platform/SceneObject.h"
#include "platform/Settings.h"
#include "platform/physics/BulletWorld.h"
#include "scenes/SceneCatalog.h"

namespace {

using namespace patrol;

constexpr float kStep = 0.02f;  // s, one physics step per frame
constexpr int kWarmFrames = 60;

std::unique_ptr<Engine> StartMission(int mode, int level) {
    ResetProcess();
    EngineOptions o;
    o.persistLog = false;
    auto engine = std::make_unique<Engine>(o);
    InstallPhysics();
    RegisterScenes(engine->Scenes());
    Settings::SetInt("Mode", mode);
    Settings::SetInt(LevelProgress::KeysFor(mode)->currentLevelKey, level);
    engine->Scenes().LoadScene("PoliceGamePlay");
    engine->Frame(kStep);
    return engine;
}

std::unique_ptr<Engine> RunningMission() {
    auto engine = StartMission(1, 3);
    PoliceGamePlay::gamePlayScript->StartLevel();
    for (int i = 0; i < kWarmFrames; ++i) engine->Frame(kStep);
    return engine;
}

void BM_GameplayFrame(benchmark::State& state) {
    auto engine = RunningMission();
    for (auto _ : state) engine->Frame(kStep);
    state.SetLabel("1 frame = 1 physics step + components + HUD");
}
BENCHMARK(BM_GameplayFrame)->Unit(benchmark::kMicrosecond);

void BM_GameplayPhysicsBare(benchmark::State& state) {
    auto engine = RunningMission();
    Scene& scene = *engine->Scenes().Active();
    auto* world = static_cast<BulletWorld*>(scene.Physics());
    btDiscreteDynamicsWorld& dynamics = world->Dynamics();
    // The traffic keeps moving as in the game: each kinematic car slides to and fro along
    // its heading, set on the Bullet body directly.
    struct Moving {
        btRigidBody* body;
        btTransform base;
        btVector3 heading;
    };
    std::vector<Moving> traffic;
    for (SceneObject* car : scene.FindAllWithTag("TrafficCar"))
        if (auto* rb = car->GetComponent<Rigidbody>(); rb && rb->impl && rb->impl->body) {
            btRigidBody* body = rb->impl->body.get();
            const btTransform base = body->getWorldTransform();
            traffic.push_back({body, base, base.getBasis().getColumn(2)});
        }
    float phase = 0.f;
    for (auto _ : state) {
        phase += kStep;
        const float offset = 5.f * std::sin(phase);
        for (Moving& m : traffic) {
            btTransform t = m.base;
            t.setOrigin(m.base.getOrigin() + m.heading * offset);
            if (btMotionState* ms = m.body->getMotionState()) ms->setWorldTransform(t);
            m.body->setWorldTransform(t);
        }
        dynamics.stepSimulation(kStep, 0, kStep);
    }
    state.SetLabel("baseline: stepSimulation of the same bodies");
}
BENCHMARK(BM_GameplayPhysicsBare)->Unit(benchmark::kMicrosecond);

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
