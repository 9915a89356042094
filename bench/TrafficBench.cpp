// The traffic's look ahead at 100 and 1,000 cars: each car asks the physics world what stands
// in its lane ahead, against the baseline of each car testing every other car. Both run the
// same lane test on the same cars in the same places, and both must find the same cars
// blocked, so the difference is the scan alone. The per-car time is the figure to compare.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "gameplay/TrafficDriver.h"
#include "platform/Engine.h"
#include "platform/Physics.h"
#include "platform/PhysicsModule.h"
#include "platform/ProcessState.h"
#include "platform/SceneObject.h"

namespace {

using namespace patrol;

constexpr float kStep = 0.02f;  // s, one physics step per frame
constexpr int kCarsPerLane = 40;
constexpr float kLaneGap = 12.f;    // m between parallel lanes
constexpr float kPairGap = 40.f;    // m between pairs of cars in a lane
constexpr float kFollowGap = 10.f;  // m from a car to the one behind it: inside braking reach
constexpr float kLaneLength = 4000.f;

struct Traffic {
    std::unique_ptr<Engine> engine;
    std::vector<TrafficDriver*> cars;
};

// `count` cars in pairs on long parallel lanes over one ground, driven for a second, so that
// the second of each pair stands behind the first and the pairs leave each other alone.
Traffic StartTraffic(int count) {
    ResetProcess();
    EngineOptions o;
    o.persistLog = false;
    Traffic t;
    t.engine = std::make_unique<Engine>(o);
    InstallPhysics();
    t.engine->Scenes().Register(0, "Traffic", [count](Scene& s) {
        SceneObject& ground = s.CreateObject("Ground");
        ground.transform().SetPosition({kLaneLength * 0.5f, -0.5f, 0.f});
        ground.AddComponent<BoxCollider>().size = {2.f * kLaneLength, 1.f, 2.f * kLaneLength};
        for (int i = 0; i < count; ++i) {
            const int place = i % kCarsPerLane;
            const int pair = place / 2;
            const int lane = i / kCarsPerLane;
            const float z = static_cast<float>(lane) * kLaneGap;
            const float x =
                static_cast<float>(pair) * kPairGap + (place % 2 == 0 ? kFollowGap : 0.f);
            SceneObject& car = s.CreateObject("TrafficCar" + std::to_string(i));
            car.SetTag("TrafficCar");
            car.transform().SetPosition({x, 0.f, z});
            car.AddComponent<Rigidbody>().SetKinematic(true);
            auto& box = car.AddComponent<BoxCollider>();
            box.size = {1.8f, 1.4f, 4.4f};
            box.center = {0.f, 0.7f, 0.f};
            auto& d = car.AddComponent<TrafficDriver>();
            d.lane = {{x, 0.f, z},
                      {x + kLaneLength, 0.f, z},
                      {x + kLaneLength, 0.f, z + 4.f},
                      {x, 0.f, z + 4.f}};
            d.cruiseSpeed = place % 2 == 0 ? 8.f : 10.f;
            d.PlaceOnLane(0);
        }
    });
    t.engine->Scenes().LoadScene(0);
    for (int i = 0; i < 50; ++i) t.engine->Frame(kStep);
    t.cars = t.engine->Scenes().Active()->FindAll<TrafficDriver>();
    return t;
}

int BlockedByQuery(const Traffic& t) {
    int blocked = 0;
    for (const TrafficDriver* car : t.cars) blocked += car->BlockedAhead() ? 1 : 0;
    return blocked;
}

// The look ahead as it was: every car's lane test against every other car.
int BlockedByAllPairs(const Traffic& t) {
    int blocked = 0;
    for (const TrafficDriver* car : t.cars)
        for (const TrafficDriver* other : t.cars)
            if (car->InLaneAhead(*other)) {
                ++blocked;
                break;
            }
    return blocked;
}

template <int (*Look)(const Traffic&)>
void LookAhead(benchmark::State& state) {
    const Traffic t = StartTraffic(static_cast<int>(state.range(0)));
    const int blocked = Look(t);
    if (blocked != BlockedByAllPairs(t) || blocked != BlockedByQuery(t))
        state.SkipWithError("the two looks ahead disagree");
    for (auto _ : state) benchmark::DoNotOptimize(Look(t));
    const auto cars = static_cast<double>(t.cars.size());
    state.counters["blocked"] = blocked;
    state.counters["per_car"] = benchmark::Counter(
        cars, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_TrafficLookAheadQuery(benchmark::State& state) {
    LookAhead<BlockedByQuery>(state);
}
BENCHMARK(BM_TrafficLookAheadQuery)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

void BM_TrafficLookAheadAllPairs(benchmark::State& state) {
    LookAhead<BlockedByAllPairs>(state);
}
BENCHMARK(BM_TrafficLookAheadAllPairs)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace
