#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "gameplay/PoliceGamePlay.h"
#include "platform/Engine.h"
#include "platform/Minimap.h"
#include "platform/Physics.h"
#include "platform/Render.h"
#include "platform/SceneObject.h"
#include "platform/TargetPointer.h"
#include "platform/Ui.h"
#include "tests/scenes/GamePlaySceneFixture.h"

namespace patrol {
namespace {

using Layer = Minimap::Layer;

class FindTargetTest : public test::GamePlaySceneFixture {
protected:
    Minimap& Map(PoliceGamePlay& c) { return *c.map->GetComponent<Minimap>(); }
    TargetPointer& Pointer(PoliceGamePlay& c) {
        return *c.map->FindChild("TargetArrow")->GetComponent<TargetPointer>();
    }
    // The zone of this mission: "Point", or "Point2" for the flight.
    SceneObject& Zone(PoliceGamePlay& c) {
        SceneObject* point = c.parkingPoint->FindChild("Point");
        return point->ActiveSelf() ? *point : *c.parkingPoint->FindChild("Point2");
    }
    static int Count(const std::vector<Minimap::Shape>& shapes, Layer layer) {
        return static_cast<int>(std::count_if(shapes.begin(), shapes.end(),
                                              [&](const auto& s) { return s.layer == layer; }));
    }
    // Puts the player `metres` from the zone, facing it or turned away from it.
    void PlaceNearZone(PoliceGamePlay& c, float metres, bool facing) {
        const Vector3 zone = Zone(c).transform().position();
        const Vector3 at = zone + Vector3{0.f, 0.f, -metres};
        auto* body = c.mainPlayer->GetComponent<Rigidbody>();
        body->SetKinematic(true);
        body->SetPosition({at.x, c.mainPlayer->transform().position().y, at.z});
        body->SetRotation(Quaternion::Euler(0.f, facing ? 0.f : 180.f, 0.f));
        Frames(3);
    }
};

struct Kind {
    const char* name;
    int mode, level;
    int carriers;  // least number of carriers on the map near the zone
};
// One mission of each kind: parking onto a carrier, a truck run, the flight, an animal.
const Kind kKinds[] = {
    {"parking", 1, 1, 1},
    {"truck run", 2, 3, 0},
    {"flight", 1, 6, 0},
    {"animal", 5, 1, 1},
};

// Near the zone, the map shows the roads, the zone and the player's arrow at its centre, and
// the carrier being loaded; from afar the zone is pulled onto the map's edge in its direction.
TEST_F(FindTargetTest, TheMinimapShowsTheWayToTheZoneOnEveryKindOfMission) {
    for (const Kind& k : kKinds) {
        SCOPED_TRACE(k.name);
        SetUp();
        PoliceGamePlay& c = Load(k.mode, k.level);
        c.StartLevel();
        Frames(2);
        Minimap& map = Map(c);
        ASSERT_EQ(map.target.Get(), c.mainPlayer.Get());

        PlaceNearZone(c, 30.f, true);
        const auto near = map.Content();
        EXPECT_GE(Count(near, Layer::Road), 1);
        EXPECT_EQ(Count(near, Layer::Zone), 1);
        EXPECT_GE(Count(near, Layer::Carrier), k.carriers);
        ASSERT_EQ(Count(near, Layer::Player), 1);
        EXPECT_EQ(near.back().layer, Layer::Player) << "drawn last, over everything";
        for (const auto& shape : near)
            for (Vector2 p : shape.points) {
                ASSERT_LE(std::abs(p.x), 1.f + 1e-4f);
                ASSERT_LE(std::abs(p.y), 1.f + 1e-4f);
            }
        auto zone = map.Zone();
        ASSERT_TRUE(zone);
        EXPECT_TRUE(zone->onMap);
        EXPECT_NEAR(zone->at.x, 0.f, 0.05f);
        EXPECT_NEAR(zone->at.y, 30.f * 2.f / map.viewMetres, 0.05f) << "straight ahead";

        PlaceNearZone(c, 400.f, false);
        EXPECT_EQ(Count(map.Content(), Layer::Zone), 0);
        zone = map.Zone();
        ASSERT_TRUE(zone);
        EXPECT_FALSE(zone->onMap);
        EXPECT_NEAR(zone->at.y, -1.f, 1e-3f) << "behind, on the map's lower edge";
    }
}

// The marker stands over the zone, far above the ground, on every kind of mission; the arrow at
// the screen's edge shows while the zone is out of sight and points the way to it.
TEST_F(FindTargetTest, AMarkerStandsOverTheZoneAndAnArrowPointsToItOffScreen) {
    for (const Kind& k : kKinds) {
        SCOPED_TRACE(k.name);
        SetUp();
        PoliceGamePlay& c = Load(k.mode, k.level);
        c.StartLevel();
        SceneObject& zone = Zone(c);
        bool marked = false;
        for (Transform* child : zone.transform().Children()) {
            const SceneObject& o = child->Owner();
            if (!o.ActiveInHierarchy() || !o.GetComponent<MeshRenderer>()) continue;
            const auto* mesh = o.GetComponent<MeshRenderer>();
            marked = marked || (mesh->size.y >= 20.f && mesh->material->GetFloat("_Glow") > 0.f &&
                                o.transform().position().y > zone.transform().position().y);
        }
        EXPECT_TRUE(marked) << "a tall glowing column over the zone";

        TargetPointer& pointer = Pointer(c);
        PlaceNearZone(c, 60.f, true);
        Frames(30);
        EXPECT_FALSE(pointer.shown) << "the zone is ahead, in sight";
        PlaceNearZone(c, 60.f, false);
        Frames(120);  // the chase camera swings round behind the turned vehicle
        EXPECT_TRUE(pointer.shown);
        EXPECT_NEAR(pointer.metres, 60.f, 1.f);
        // Behind the player: the arrow stands low on the screen and points down.
        EXPECT_LT(pointer.at.y, 720.f * 0.35f);
        EXPECT_LT(std::sin(pointer.angleDegrees * Quaternion::kDegToRad), -0.7f);
        // Wherever the zone lies, the arrow and its distance stay clear of the HUD's buttons.
        for (int turn = 0; turn < 360; turn += 30) {
            SCOPED_TRACE("turned " + std::to_string(turn));
            auto* body = c.mainPlayer->GetComponent<Rigidbody>();
            body->SetKinematic(true);
            body->SetRotation(Quaternion::Euler(0.f, static_cast<float>(turn), 0.f));
            Frames(120);
            if (!pointer.shown) continue;
            for (const char* name : {"RespawnButton", "CameraButton", "PauseButton", "Gas", "Brake",
                                     "Left", "Right", "Map", "TimerText"}) {
                const SceneObject* o = ActiveScene().Find(name);
                if (!o || !o->ActiveInHierarchy()) continue;
                auto box = o->GetComponent<UiRect>()->ScreenBox();
                constexpr float kArrowReach = 40.f;  // px, the arrow and its label around `at`
                const bool clear = pointer.at.x + kArrowReach < box.min.x ||
                                   pointer.at.x - kArrowReach > box.max.x ||
                                   pointer.at.y + kArrowReach < box.min.y ||
                                   pointer.at.y - kArrowReach > box.max.y;
                EXPECT_TRUE(clear)
                    << "under " << name << " at " << pointer.at.x << ", " << pointer.at.y;
            }
        }
    }
}

}  // namespace
}  // namespace patrol
