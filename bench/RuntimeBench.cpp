#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Engine.h"
#include "platform/ProcessState.h"
#include "platform/Scene.h"
#include "platform/SceneObject.h"
#include "platform/Settings.h"
#include "tests/support/SqliteFaults.h"

namespace patrol {
namespace {

constexpr int kObjects = 1000;

// Three small components of the kind a scene is full of: a spinner, a bobber and a counter.
// Each does a few dozen nanoseconds of arithmetic on its own state, so the measurement shows
// the cost of reaching the component, not of the work.
struct SpinWork {
    float angle = 0.f;
    float speed = 90.f;
    void Step(float dt) {
        angle += speed * dt;
        if (angle > 360.f) angle -= 360.f;
    }
};
struct BobWork {
    float phase = 0.f;
    float height = 0.f;
    void Step(float dt) {
        phase += dt * 2.f;
        height = 0.5f * phase - static_cast<float>(static_cast<int>(phase * 0.5f)) * 2.f;
    }
};
struct CountWork {
    int frames = 0;
    float elapsed = 0.f;
    void Step(float dt) {
        ++frames;
        elapsed += dt;
    }
};

class Spinner : public Component {
    PATROL_COMPONENT(Spinner)
    SpinWork work;
    void OnFrame() override { work.Step(Time::deltaTime()); }
};
PATROL_DEFINE_COMPONENT(Spinner, Component) {}
class Bobber : public Component {
    PATROL_COMPONENT(Bobber)
    BobWork work;
    void OnFrame() override { work.Step(Time::deltaTime()); }
};
PATROL_DEFINE_COMPONENT(Bobber, Component) {}
class Counter : public Component {
    PATROL_COMPONENT(Counter)
    CountWork work;
    void OnFrame() override { work.Step(Time::deltaTime()); }
};
PATROL_DEFINE_COMPONENT(Counter, Component) {}

class Delayed : public Component {
    PATROL_COMPONENT(Delayed)
    int fired = 0;
    void Fire() { ++fired; }
};
PATROL_DEFINE_COMPONENT(Delayed, Component) {
    b.Op("Fire", &Delayed::Fire);
}

std::unique_ptr<Engine> MakeEngine() {
    ResetProcess();
    EngineOptions o;
    o.persistLog = false;
    return std::make_unique<Engine>(o);
}

// 1,000 objects of three components each, loaded and past their first frame.
void LoadBenchScene(Engine& engine) {
    engine.Scenes().Register(0, "bench", [](Scene& s) {
        for (int i = 0; i < kObjects; ++i) {
            SceneObject& o = s.CreateObject("o" + std::to_string(i));
            o.AddComponent<Spinner>();
            o.AddComponent<Bobber>();
            o.AddComponent<Counter>();
        }
    });
    engine.Scenes().LoadScene(0);
    engine.Frame(1.f / 60.f);
}

void BM_RuntimeFrame1000(benchmark::State& state) {
    auto engine = MakeEngine();
    LoadBenchScene(*engine);
    for (auto _ : state) engine->Frame(1.f / 60.f);
    state.SetItemsProcessed(state.iterations() * kObjects * 3);
}
BENCHMARK(BM_RuntimeFrame1000);

// The same components' frame work called directly, in a hand-written loop over a prepared list:
// the baseline of the runtime's per-component overhead (scheduling, checks, the frame steps).
void BM_DirectCalls1000(benchmark::State& state) {
    auto engine = MakeEngine();
    LoadBenchScene(*engine);
    std::vector<Component*> components;
    for (const auto& o : engine->Scenes().Active()->Objects())
        for (const auto& c : o->Components()) components.push_back(c.get());
    for (auto _ : state) {
        for (Component* c : components) c->OnFrame();
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kObjects * 3);
}
BENCHMARK(BM_DirectCalls1000);

// A frame with 1,000 pending delayed calls, none due yet.
void BM_DelayedCalls(benchmark::State& state) {
    auto engine = MakeEngine();
    Delayed* target = nullptr;
    engine->Scenes().Register(
        0, "bench", [&](Scene& s) { target = &s.CreateObject("d").AddComponent<Delayed>(); });
    engine->Scenes().LoadScene(0);
    engine->Frame(1.f / 60.f);
    for (int i = 0; i < 1000; ++i) target->Invoke("Fire", 1.0e6f + static_cast<float>(i));
    for (auto _ : state) engine->Frame(1.f / 60.f);
    state.counters["pending"] = static_cast<double>(engine->PendingCallCount());
}
BENCHMARK(BM_DelayedCalls);

std::filesystem::path BenchDir(const char* name) {
    auto dir = std::filesystem::temp_directory_path() / name;
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

// One durable write through the settings store.
void BM_SettingsWrite(benchmark::State& state) {
    auto dir = BenchDir("patrol-bench-settings");
    {
        Settings settings(dir);
        int i = 0;
        for (auto _ : state) settings.SetIntValue("Coins", ++i);
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_SettingsWrite)->UseRealTime();

// The same row written with bare SQLite calls: same journal, same durability, one prepared
// statement.
void BM_SqliteInsertBare(benchmark::State& state) {
    auto dir = BenchDir("patrol-bench-sqlite");
    sqlite3* db = nullptr;
    sqlite3_open((dir / "bare.db").c_str(), &db);
    sqlite3_exec(db, "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL", nullptr, nullptr, nullptr);
    sqlite3_exec(db,
                 "CREATE TABLE settings (key TEXT PRIMARY KEY NOT NULL, int_value INTEGER, "
                 "text_value TEXT)",
                 nullptr, nullptr, nullptr);
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(db,
                       "INSERT INTO settings(key, int_value) VALUES(?1, ?2) "
                       "ON CONFLICT(key) DO UPDATE SET int_value = excluded.int_value",
                       -1, &stmt, nullptr);
    int i = 0;
    for (auto _ : state) {
        sqlite3_bind_text(stmt, 1, "Coins", 5, SQLITE_STATIC);
        sqlite3_bind_int(stmt, 2, ++i);
        sqlite3_step(stmt);
        sqlite3_reset(stmt);
    }
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_SqliteInsertBare)->UseRealTime();

// A frame of the 1,000-object scene with the settings store on disk and every data sync made
// 100 ms slow (a slow disk, a network home folder). The idle frame is the baseline; the other
// keeps one write pending all the time, made from the frame thread as the game makes them.
constexpr int kSlowSyncMs = 100;

std::unique_ptr<Engine> MakeEngineOnDisk(const std::filesystem::path& dir) {
    ResetProcess();
    EngineOptions o;
    o.dataDir = dir;
    o.persistLog = false;
    return std::make_unique<Engine>(o);
}

void FramesOverASlowDisk(benchmark::State& state, bool writing) {
    auto dir = BenchDir(writing ? "patrol-bench-slow-write" : "patrol-bench-slow-idle");
    test::SqliteFaults faults;
    {
        auto engine = MakeEngineOnDisk(dir);
        engine->Settings().SetIntValue("Coins", 0);  // behind the start-up copy: both done
        faults.SetSyncDelayMs(kSlowSyncMs);
        LoadBenchScene(*engine);
        int coins = 0;
        std::int64_t pendingFrames = 0;
        for (auto _ : state) {
            if (writing) {
                if (engine->Settings().PendingWrites() == 0)
                    Settings::SetInt("Coins", ++coins);
                else
                    ++pendingFrames;
            }
            engine->Frame(1.f / 60.f);
        }
        faults.SetSyncDelayMs(0);
        state.counters["writes"] = coins;
        state.counters["framesWithAWritePending"] =
            static_cast<double>(pendingFrames) / static_cast<double>(state.iterations());
    }
    std::filesystem::remove_all(dir);
}

void BM_FrameSlowDiskIdle(benchmark::State& state) {
    FramesOverASlowDisk(state, false);
}
BENCHMARK(BM_FrameSlowDiskIdle)->UseRealTime();

void BM_FrameSlowDiskWritePending(benchmark::State& state) {
    FramesOverASlowDisk(state, true);
}
BENCHMARK(BM_FrameSlowDiskWritePending)->UseRealTime();

}  // namespace
}  // namespace patrol
