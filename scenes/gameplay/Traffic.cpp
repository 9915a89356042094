// The traffic of the gameplay scene: cars tagged "TrafficCar" spread along the closed lanes.

#include <algorithm>
#include <string>

#include "gameplay/TrafficDriver.h"
#include "platform/Audio.h"
#include "platform/Physics.h"
#include "scenes/gameplay/GamePlayLayout.h"
#include "scenes/gameplay/ScenePieces.h"

namespace patrol::gameplay_scene {

namespace {

constexpr Vector3 kCarSize{1.8f, 1.4f, 4.4f};
constexpr Vector3 kCarCentre{0.f, 0.7f, 0.f};  // m above the car's ground point
constexpr Color kCarColours[] = {{0.8f, 0.1f, 0.1f, 1.f},
                                 {0.9f, 0.8f, 0.1f, 1.f},
                                 {0.9f, 0.9f, 0.9f, 1.f},
                                 {0.2f, 0.6f, 0.3f, 1.f}};

// Adds up the sides of the closed lane. The modulo pairs the last point with the first, so the
// closing side counts: the corners of a 10 by 20 rectangle give 60. An empty list or a single
// point gives 0.
float LoopLength(const std::vector<Vector3>& points) {
    float loop = 0.f;
    for (std::size_t p = 0; p < points.size(); ++p)
        loop += Vector3::Distance(points[p], points[(p + 1) % points.size()]);
    return loop;
}

}  // namespace

// Two counters run side by side: n goes on across lanes, which keeps the car names unique and
// cycles the colours, while i restarts in each lane and sets the spacing.
void BuildTraffic(Scene& s) {
    SceneObject& traffic = Group(s, "Traffic");
    int n = 0;
    for (const layout::Lane& lane : layout::TrafficLanes()) {
        for (int i = 0; i < lane.cars; ++i, ++n) {
            SceneObject& car = s.CreateObject("TrafficCar" + std::to_string(n), &traffic);
            car.SetTag("TrafficCar");
            car.AddComponent<Rigidbody>().SetKinematic(true);
            auto& box = car.AddComponent<BoxCollider>();
            box.size = kCarSize;
            box.center = kCarCentre;
            // The drawn body reuses the collider's size and centre, so what is seen matches what
            // is hit. The centre lies at half the height, which rests the underside on the car's
            // ground point.
            SceneObject& look = Group(s, "Body", &car);
            look.transform().SetLocalPosition(kCarCentre);
            Draw(look, MeshRenderer::Shape::Box, box.size,
                 kCarColours[static_cast<std::size_t>(n) % std::size(kCarColours)])
                .model = "car-whole";
            car.AddComponent<BlobShadow>().size = {kCarSize.x * 1.2f, kCarSize.z * 1.1f};
            auto& driver = car.AddComponent<TrafficDriver>();
            driver.lane = lane.points;
            driver.cruiseSpeed = lane.speed;
            // Car i starts at i/cars of the loop: four cars on a 200 m lane stand at 0, 50, 100
            // and 150 m.
            driver.PlaceAlongLane(LoopLength(lane.points) * static_cast<float>(i) /
                                  static_cast<float>(std::max(1, lane.cars)));
        }
    }
}

}  // namespace patrol::gameplay_scene
