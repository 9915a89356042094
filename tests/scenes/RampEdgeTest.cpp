#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "gameplay/PoliceGamePlay.h"
#include "platform/Engine.h"
#include "platform/Physics.h"
#include "platform/SceneObject.h"
#include "platform/Vehicle.h"
#include "tests/scenes/GamePlaySceneFixture.h"

namespace patrol {
namespace {

// The inclines of the loaded mission: every static triangle mesh that is switched on, but for
// the kerbs along the ramps and decks.
std::vector<SceneObject*> ActiveRamps(Scene& scene) {
    std::vector<SceneObject*> out;
    for (MeshCollider* mesh : scene.FindAll<MeshCollider>())
        if (mesh->IsActiveAndEnabled() && mesh->Owner().Name() != "Kerbs")
            out.push_back(&mesh->Owner());
    return out;
}

// The ramp's size from its mesh: width across, length along its rise and height.
struct RampSize {
    float width = 0.f, length = 0.f, height = 0.f;
};
RampSize Measure(const MeshCollider& mesh) {
    RampSize r;
    for (const Vector3& v : mesh.vertices) {
        r.width = std::max(r.width, 2.f * std::abs(v.x));
        r.height = std::max(r.height, v.y);
        r.length = std::max(r.length, v.z);
    }
    return r;
}

class RampEdgeTest : public test::GamePlaySceneFixture {};

// A police car at its top speed is aimed across every ramp of the scene so that it leaves the
// ramp over its side edge, or runs straight up it and over its top; it must come down on its
// wheels and stay there.
TEST_F(RampEdgeTest, ACarOverEveryRampEdgeAtTopSpeedStaysOnItsWheels) {
    // Missions that between them switch on every incline: the carriers of modes 1 to 3, the
    // helicopter's ramp and the stunt ramps of mode 4.
    const std::pair<int, int> missions[] = {{1, 1}, {2, 1}, {3, 1}, {4, 1}, {4, 4}, {2, 4}};
    std::set<std::pair<int, int>> seen;  // ramps already driven, by rounded foot position
    int driven = 0;
    for (auto [mode, level] : missions) {
        Load(mode, level);
        const std::size_t count = ActiveRamps(ActiveScene()).size();
        for (std::size_t r = 0; r < count; ++r) {
            Load(mode, level);
            const Vector3 at = ActiveRamps(ActiveScene())[r]->transform().position();
            if (!seen.insert(
                         {static_cast<int>(std::round(at.x)), static_cast<int>(std::round(at.z))})
                     .second)
                continue;
            for (int path = 0; path < 3; ++path) {
                PoliceGamePlay& mission = Load(mode, level);
                SceneObject& ramp = *ActiveRamps(ActiveScene())[r];
                SCOPED_TRACE(std::to_string(mode) + ":" + std::to_string(level) + " " +
                             ramp.Name() + " path " + std::to_string(path));
                const RampSize size = Measure(*ramp.GetComponent<MeshCollider>());
                const Transform& t = ramp.transform();
                // Path 0: up the middle and over the top; 1 and 2: off the right or left edge.
                const float side = path == 0 ? 0.f : (path == 1 ? 1.f : -1.f);
                const Vector3 entry = t.position() - t.Right() * (side * size.width * 0.25f);
                const Vector3 exit = t.position() + t.Right() * (side * (size.width * 0.5f + 1.f)) +
                                     t.Forward() * (size.length * (path == 0 ? 1.f : 0.6f));
                Vector3 dir = exit - entry;
                dir.y = 0.f;
                dir = dir.Normalized();

                SceneObject& car = *mission.car1;
                car.SetActive(true);
                auto& v = *car.GetComponent<VehicleController>();
                auto& body = *car.GetComponent<Rigidbody>();
                const Vector3 start = entry - dir * 12.f;
                body.SetKinematic(true);
                body.SetPosition({start.x, 1.2f, start.z});
                body.SetRotation(Quaternion::LookRotation(dir));
                body.SetKinematic(false);
                body.SetVelocity(dir * (v.maxSpeedKmh / 3.6f));
                v.SetPlayerControl(true);
                v.SetDriveInput(1.f, 0.f, 0.f);
                float lowestUp = 1.f;
                for (int frame = 0; frame < 90; ++frame) {  // 1.5 s across the ramp
                    engine->Frame(1.f / 60.f);
                    lowestUp = std::min(lowestUp, car.transform().Up().y);
                }
                v.SetDriveInput(0.f, 0.f, 1.f);
                Seconds(3);
                ++driven;
                EXPECT_GT(car.transform().Up().y, 0.9f) << "lowest up " << lowestUp;
                EXPECT_FALSE(v.NeedsRespawn());
            }
        }
    }
    EXPECT_GE(driven, 18) << "six ramps, three ways each";
}

}  // namespace
}  // namespace patrol
