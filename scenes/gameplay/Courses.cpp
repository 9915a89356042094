// The obstacle sets of modes 2 and 3 and the stunt courses of mode 4, one set per level,
// each switched on by its level block.

#include <string>

#include "core/LevelProgress.h"
#include "gameplay/Checkpoint.h"
#include "gameplay/CheckpointController.h"
#include "gameplay/LookAtTargetController.h"
#include "gameplay/PoliceGamePlay.h"
#include "platform/Physics.h"
#include "scenes/gameplay/GamePlayLayout.h"
#include "scenes/gameplay/ScenePieces.h"

namespace patrol::gameplay_scene {

namespace {

using layout::Pose;

constexpr Vector3 kConeSize{0.4f, 0.8f, 0.4f};
constexpr Color kConeColor{1.f, 0.45f, 0.f, 1.f};

constexpr float kStuntRunUp = 6.f;      // m longer than the carrier's own ramp
constexpr float kHeliStuntRunUp = 3.f;  // m longer than the helicopter's own ramp
constexpr Vector3 kRingTrigger{6.f, 4.f, 1.f};
constexpr Vector3 kRingLook{6.f, 0.3f, 6.f};
constexpr Color kRingColor{1.f, 0.85f, 0.1f, 1.f};
constexpr Vector3 kCoinTrigger{1.f, 1.f, 1.f};
constexpr Vector3 kCoinLook{0.8f, 0.1f, 0.8f};
constexpr Color kCoinColor{1.f, 0.8f, 0.f, 1.f};
constexpr Vector3 kArrowLook{1.5f, 0.8f, 4.f};
constexpr Color kArrowColor{1.f, 0.1f, 0.1f, 1.f};
constexpr Vector3 kCheckpointTrigger{12.f, 4.f, 2.f};
constexpr Vector3 kCheckpointLook{12.f, 4.f, 0.2f};
constexpr Color kCheckpointColor{0.2f, 0.6f, 1.f, 0.4f};

}  // namespace

void BuildHurdles(Scene& s, PoliceGamePlay& c) {
    SceneObject& root = Group(s, "LevelHurdles");
    for (int level = 1; level <= LevelProgress::kLevelsPerMode; ++level) {
        SceneObject& set = Group(s, "Hurdles" + std::to_string(level), &root, false);
        for (const Vector3& p : layout::HurdleCones(level)) {
            SceneObject& cone = s.CreateObject("Cone", &set);
            cone.transform().SetLocalPosition(p + Vector3{0.f, kConeSize.y * 0.5f, 0.f});
            Draw(cone, MeshRenderer::Shape::Cylinder, kConeSize, kConeColor);
            cone.AddComponent<BoxCollider>().size = kConeSize;
        }
        c.levelHurdles.push_back(set);
    }
}

void BuildStunts(Scene& s, PoliceGamePlay& c) {
    SceneObject& root = Group(s, "Mode4Levels");
    const auto carrierSpots = layout::CarrierSpots(4);
    const auto& truckShape = layout::CarrierOfMode(4);
    const auto& bay = layout::HelicopterBay();
    const Pose heli = layout::HelicopterSpots()[0];
    for (int level = 1; level <= LevelProgress::kLevelsPerMode; ++level) {
        const layout::StuntCourse course = layout::StuntCourseOf(level);
        if (!course.present) {
            c.mode4Levels.emplace_back();
            continue;
        }
        SceneObject& set = Group(s, "Stunts" + std::to_string(level), &root, false);
        if (course.carrierRamp) {
            const Pose& spot = carrierSpots[level <= 2 ? 0 : 2];
            const Vector3 foot =
                spot.position +
                Quaternion::Euler(0.f, spot.yaw, 0.f)
                    .Rotate({0.f, -layout::kCarrierOrigin,
                             -(truckShape.length * 0.5f + truckShape.rampLength + kStuntRunUp)});
            // A longer, gentler run-up than the carrier's own ramp, with a hump to jump.
            SceneObject& ramp = Incline(s, "StuntRamp", &set, foot, truckShape.width,
                                        truckShape.rampLength + kStuntRunUp, truckShape.deckHeight);
            ramp.transform().SetLocalRotation(Quaternion::Euler(0.f, spot.yaw, 0.f));
        }
        if (course.helicopterRamp) {
            Incline(s, "StuntRamp", &set,
                    heli.position +
                        Vector3{0.f, 0.f,
                                -(bay.length * 0.5f + 1.f + bay.rampLength + kHeliStuntRunUp)},
                    bay.width - 0.2f, bay.rampLength + kHeliStuntRunUp, bay.deckHeight);
        }
        for (const Vector3& p : course.rings) {
            SceneObject& ring = TriggerBox(s, "Circle", &set, p, kRingTrigger, "Untagged");
            Draw(ring, MeshRenderer::Shape::Cylinder, kRingLook, kRingColor);
        }
        for (const Vector3& p : course.coins) {
            SceneObject& coin = TriggerBox(s, "default", &set, p, kCoinTrigger, "Untagged");
            Draw(coin, MeshRenderer::Shape::Cylinder, kCoinLook, kCoinColor);
        }
        if (course.checkpoints) {
            SceneObject& chain = Group(s, "CheckpointChain", &set);
            auto& controller = chain.AddComponent<CheckpointController>();
            SceneObject& arrow = Group(s, "GuideArrow", &chain);
            arrow.transform().SetLocalPosition(layout::GuideArrowPosition());
            Draw(arrow, MeshRenderer::Shape::Ramp, kArrowLook, kArrowColor);
            controller.Arrow = &arrow.AddComponent<LookAtTargetController>();
            int i = 0;
            for (const Vector3& p : layout::CheckpointChain()) {
                SceneObject& cp = TriggerBox(s, "Checkpoint" + std::to_string(++i), &chain, p,
                                             kCheckpointTrigger, "Untagged");
                Draw(cp, MeshRenderer::Shape::Box, kCheckpointLook, kCheckpointColor);
                controller.CheckpointsList.push_back(&cp.AddComponent<Checkpoint>());
            }
        }
        c.mode4Levels.push_back(set);
    }
}

}  // namespace patrol::gameplay_scene
