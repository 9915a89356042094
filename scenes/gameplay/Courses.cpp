// The obstacle sets of modes 2 and 3 and the stunt courses of mode 4, one set per level,
// each switched on by its level block.

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "core/LevelProgress.h"
#include "gameplay/Checkpoint.h"
#include "gameplay/CheckpointController.h"
#include "gameplay/FanRotate.h"
#include "gameplay/LookAtTargetController.h"
#include "gameplay/PoliceGamePlay.h"
#include "gameplay/triggerscript.h"
#include "platform/Animation.h"
#include "platform/Audio.h"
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
// A ring is a hoop of short glowing bars standing across the way.
constexpr int kRingBars = 16;
constexpr float kRingRadius = 2.2f;  // m
constexpr float kRingRise = 1.f;     // m, hoop centre above the volume's, so it clears the road
constexpr Vector3 kRingBar{0.98f, 0.25f, 0.25f};
constexpr Color kRingColor{1.f, 0.85f, 0.1f, 1.f};
constexpr Vector3 kCoinTrigger{1.f, 1.f, 1.f};
constexpr Vector3 kCoinLook{0.8f, 0.1f, 0.8f};
constexpr Color kCoinColor{1.f, 0.8f, 0.f, 1.f};
constexpr Vector3 kArrowLook{1.5f, 0.8f, 4.f};
constexpr Color kArrowColor{1.f, 0.1f, 0.1f, 1.f};
constexpr Vector3 kCheckpointTrigger{12.f, 4.f, 2.f};
constexpr Vector3 kCheckpointLook{12.f, 4.f, 0.2f};
constexpr Color kCheckpointColor{0.2f, 0.6f, 1.f, 0.4f};
constexpr float kCoinTurn = 3.f;  // degrees a frame

// The sparkles a coin or ring leaves: they fly out, then sink out of sight.
constexpr int kSparkles = 6;
constexpr float kSparkleReach = 2.2f;  // m
constexpr float kSparkleSeconds = 0.6f, kSparkleGoneSeconds = 0.9f;
constexpr Vector3 kSparkleSize{0.25f, 0.25f, 0.25f};

// The low bridge, in its own frame (z along the way, origin at the foot of the entry ramp).
constexpr float kBridgeWidth = 5.f;
constexpr float kBridgeTop = 0.4f;  // m above the ground
constexpr float kBridgeDeckThickness = 0.2f;
constexpr float kBridgeRampLength = 4.f;
constexpr float kBridgeFixedLength = 6.f;     // the deck that stays
constexpr float kBridgeFallingLength = 8.f;   // the section that collapses
constexpr float kBridgeSectionMass = 2500.f;  // kg, heavy enough to carry a truck as it drops
constexpr Color kTimber{0.55f, 0.38f, 0.2f, 1.f};

// The planks: see-saws standing either side of the way, beyond their volume.
constexpr float kPlankSide = 5.5f;  // m from the way's centre
constexpr float kPlankAhead = 4.f;  // m beyond the volume
constexpr Vector3 kPlankSize{1.2f, 0.15f, 6.f};
constexpr float kPlankSwing = 18.f;  // degrees either way
constexpr float kPlankCycle = 2.4f;  // s

// The fire openers: burners either side of the way, lit together.
constexpr int kFirePairs = 3;
constexpr float kFireSide = 4.f, kFireFirst = 5.f, kFireSpacing = 5.f;  // m
constexpr Vector3 kBurnerSize{0.8f, 0.3f, 0.8f};
constexpr Vector3 kFlameSize{0.6f, 1.8f, 0.6f};
constexpr Color kBurnerColor{0.25f, 0.25f, 0.25f, 1.f};
constexpr Color kFlameColor{1.f, 0.45f, 0.05f, 0.85f};
constexpr float kFlameFlicker = 9.f;  // degrees a frame

constexpr Vector3 kVolumeAcrossTheWay{8.f, 4.f, 1.5f};

// The route's heading, degrees, on its stretch nearest to `p` (seen from above).
float HeadingNear(const std::vector<Vector3>& route, Vector3 p) {
    float best = 1e30f, heading = 0.f;
    for (std::size_t i = 1; i < route.size(); ++i) {
        const Vector3 a{route[i - 1].x, 0.f, route[i - 1].z}, b{route[i].x, 0.f, route[i].z};
        const Vector3 ab = b - a, flat{p.x, 0.f, p.z};
        const float len2 = ab.Dot(ab);
        if (len2 <= 0.f) continue;
        const float t = std::clamp((flat - a).Dot(ab) / len2, 0.f, 1.f);
        const float d = Vector3::Distance(a + ab * t, flat);
        if (d < best) {
            best = d;
            heading = std::atan2(ab.x, ab.z) / Quaternion::kDegToRad;
        }
    }
    return heading;
}

// Coins, rings, sparkles and flames light themselves.
void Glow(MeshRenderer& r) {
    r.material->SetFloat("_Glow", 1.f);
}

Vector3 Along(const Pose& p, Vector3 local) {
    return p.position + Quaternion::Euler(0.f, p.yaw, 0.f).Rotate(local);
}

SceneObject& Posed(Scene& s, std::string name, SceneObject* parent, const Pose& p, Vector3 local) {
    SceneObject& o = s.CreateObject(std::move(name), parent);
    Place(o, Along(p, local), p.yaw);
    return o;
}

// A burst of sparkles, switched on by the volume it belongs to.
SceneObject& Burst(Scene& s, SceneObject& set, Vector3 at, Color color) {
    SceneObject& burst = Group(s, "Burst", &set);
    burst.transform().SetLocalPosition(at);
    auto& play = burst.AddComponent<Animator>();
    play.states = {"Burst"};
    AnimationClip clip{"Burst", kSparkleGoneSeconds, false, {}};
    for (int i = 0; i < kSparkles; ++i) {
        const std::string name = "Sparkle" + std::to_string(i);
        Glow(*DrawnBox(s, name, &burst, {}, kSparkleSize, color, false)
                  .GetComponent<MeshRenderer>());
        const float a = static_cast<float>(i) * 360.f / kSparkles;
        const Vector3 out =
            Quaternion::AngleAxis(a, Vector3::Up()).Rotate({kSparkleReach, 1.f, 0.f});
        clip.tracks.push_back(
            {name,
             {{0.f, {}, Quaternion::Identity()},
              {kSparkleSeconds, out, Quaternion::AngleAxis(a, Vector3::Forward())},
              {kSparkleGoneSeconds, out - Vector3{0.f, 20.f, 0.f}, {}}}});
    }
    play.clips = {clip};
    burst.SetActive(false);
    return burst;
}

std::shared_ptr<AudioClip> Chime(const char* name, float seconds, float hz) {
    return std::make_shared<AudioClip>(AudioClip{name, seconds, AudioClip::Voice::Chord, hz, 0.4f});
}

// The collapsing bridge: a ramp up, a deck that stays and a section that stands on nothing
// but its own stiffness until the vehicle is on it, then drops to the ground beneath. The
// ground holds it a plank's depth lower, so the way stays open.
void Bridge(Scene& s, SceneObject& set, const Pose& p) {
    SceneObject& bridge = Posed(s, "Bridge", &set, p, {});
    Incline(s, "BridgeRamp", &bridge, {}, kBridgeWidth, kBridgeRampLength, kBridgeTop);
    const float deckY = kBridgeTop - kBridgeDeckThickness * 0.5f;
    const float fixedZ = kBridgeRampLength + kBridgeFixedLength * 0.5f;
    DrawnBox(s, "BridgeDeck", &bridge, {0.f, deckY, fixedZ},
             {kBridgeWidth, kBridgeDeckThickness, kBridgeFixedLength}, kTimber);
    for (float x : {-kBridgeWidth * 0.5f, kBridgeWidth * 0.5f})
        DrawnBox(s, "Rail", &bridge, {x, kBridgeTop + 0.4f, fixedZ},
                 {0.1f, 0.8f, kBridgeFixedLength}, kTimber, false);

    SceneObject& section =
        DrawnBox(s, "BridgeSection", &bridge,
                 {0.f, deckY, kBridgeRampLength + kBridgeFixedLength + kBridgeFallingLength * 0.5f},
                 {kBridgeWidth, kBridgeDeckThickness, kBridgeFallingLength}, kTimber);
    auto& body = section.AddComponent<Rigidbody>();
    body.mass = kBridgeSectionMass;
    body.SetKinematic(true);
    body.SetUseGravity(false);
    SceneObject& volume = TriggerBox(s, "bridge_stick-triiger", &section, {0.f, 1.2f, 0.f},
                                     {kBridgeWidth, 2.f, kBridgeFallingLength * 0.6f}, "Untagged");
    volume.AddComponent<triggerscript>();
}

// Two see-saw planks beside the way; the volume across the way sets both rocking.
void Planks(Scene& s, SceneObject& set, const Pose& p) {
    auto plank = [&](const char* name, float side, float phase) -> SceneObject& {
        SceneObject& root = Posed(s, name, &set, p, {side, 0.f, kPlankAhead + kPlankSize.z * 0.5f});
        DrawnBox(s, "Pivot", &root, {0.f, 0.4f, 0.f}, {0.6f, 0.8f, 0.6f}, kTimber);
        SceneObject& board = DrawnBox(s, "Plank", &root, {0.f, 0.9f, 0.f}, kPlankSize, kTimber);
        board.AddComponent<Rigidbody>().SetKinematic(true);
        auto& rock = root.AddComponent<Animator>();
        rock.states = {"Rock"};
        AnimationClip clip{"Rock", kPlankCycle, true, {{"Plank", {}}}};
        constexpr int kKeys = 8;
        for (int k = 0; k <= kKeys; ++k) {
            const float share = static_cast<float>(k) / kKeys;
            clip.tracks[0].keys.push_back(
                {share * kPlankCycle,
                 {0.f, 0.9f, 0.f},
                 Quaternion::AngleAxis(kPlankSwing * std::sin(phase + share * 6.2831853f),
                                       Vector3::Right())});
        }
        rock.clips = {clip};
        rock.SetEnabled(false);  // still until the volume starts it
        return board;
    };
    SceneObject& down = plank("DownPlank", -kPlankSide, 0.f);
    SceneObject& up = plank("UpPlank", kPlankSide, 3.14159265f);
    SceneObject& volume = Posed(s, "GoUpPlank", &set, p, {0.f, kVolumeAcrossTheWay.y * 0.5f, 0.f});
    auto& box = volume.AddComponent<BoxCollider>();
    box.isTrigger = true;
    box.size = kVolumeAcrossTheWay;
    auto& script = volume.AddComponent<triggerscript>();
    script.downPlank = down;
    script.upPlank = up;
}

// Burners either side of the way ahead; the volume lights them all at once.
void Fires(Scene& s, SceneObject& set, const Pose& p) {
    SceneObject& volume = Posed(s, "fireopener", &set, p, {0.f, kVolumeAcrossTheWay.y * 0.5f, 0.f});
    auto& box = volume.AddComponent<BoxCollider>();
    box.isTrigger = true;
    box.size = kVolumeAcrossTheWay;
    auto& script = volume.AddComponent<triggerscript>();
    for (int i = 0; i < kFirePairs; ++i)
        for (float side : {-kFireSide, kFireSide}) {
            const float ahead = kFireFirst + kFireSpacing * static_cast<float>(i);
            SceneObject& burner = Posed(s, "Burner", &set, p, {side, kBurnerSize.y * 0.5f, ahead});
            Draw(burner, MeshRenderer::Shape::Cylinder, kBurnerSize, kBurnerColor);
            SceneObject& flame = Group(s, "Flame", &burner, false);
            flame.transform().SetLocalPosition({0.f, kFlameSize.y * 0.5f, 0.f});
            Glow(Draw(flame, MeshRenderer::Shape::Cylinder, kFlameSize, kFlameColor));
            auto& flicker = flame.AddComponent<FanRotate>();
            flicker.speed = kFlameFlicker;
            flicker.RotateAxis = FanRotate::Axis::Y;
            script.fireOpeners.push_back(flame);
        }
}

}  // namespace

void BuildHurdles(Scene& s, PoliceGamePlay& c) {
    SceneObject& root = Group(s, "LevelHurdles");
    for (int level = 1; level <= LevelProgress::kLevelsPerMode; ++level) {
        SceneObject& set = Group(s, "Hurdles" + std::to_string(level), &root, false);
        for (const Vector3& p : layout::HurdleCones(*LevelCatalogue::Find(2, level))) {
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
        const LevelCatalogue::Mission& mission = *LevelCatalogue::Find(4, level);
        const layout::StuntCourse course = layout::StuntCourseOf(mission);
        if (!course.present) {
            c.mode4Levels.emplace_back();
            continue;
        }
        SceneObject& set = Group(s, "Stunts" + std::to_string(level), &root, false);
        if (course.carrierRamp) {
            const Pose& spot = carrierSpots[static_cast<std::size_t>(course.carrierSpot)];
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
        // One chime each for the rings and the coins of the course.
        auto& ringSound = Group(s, "RingSound", &set).AddComponent<AudioSource>();
        ringSound.clip = Chime("Ring", 0.6f, 660.f);
        auto& coinSound = Group(s, "CoinSound", &set).AddComponent<AudioSource>();
        coinSound.clip = Chime("Coin", 0.3f, 1320.f);
        for (const Vector3& p : course.rings) {
            SceneObject& ring = TriggerBox(s, "Circle", &set, p, kRingTrigger, "Untagged");
            // Across the way, whichever way the route runs there.
            ring.transform().SetLocalRotation(
                Quaternion::Euler(0.f, HeadingNear(layout::Route(mission), p), 0.f));
            for (int i = 0; i < kRingBars; ++i) {
                const float a = 360.f * static_cast<float>(i) / kRingBars;
                const Quaternion turn = Quaternion::AngleAxis(a, Vector3::Forward());
                SceneObject& bar =
                    DrawnBox(s, "Bar", &ring,
                             Vector3{0.f, kRingRise, 0.f} + turn.Rotate({0.f, kRingRadius, 0.f}),
                             kRingBar, kRingColor, false);
                bar.transform().SetLocalRotation(turn);
                Glow(*bar.GetComponent<MeshRenderer>());
            }
            auto& script = ring.AddComponent<triggerscript>();
            script.checkpointClip = ringSound;
            script.Hitparticle1 = Burst(s, set, p, kRingColor);
        }
        for (const Vector3& p : course.coins) {
            SceneObject& coin = TriggerBox(s, "default", &set, p, kCoinTrigger, "Untagged");
            // The coin stands on edge and spins; the volume itself keeps still.
            SceneObject& spinner = Group(s, "Spin", &coin);
            auto& spin = spinner.AddComponent<FanRotate>();
            spin.speed = kCoinTurn;
            spin.RotateAxis = FanRotate::Axis::Y;
            SceneObject& look = Group(s, "Coin", &spinner);
            look.transform().SetLocalRotation(Quaternion::AngleAxis(90.f, Vector3::Right()));
            Glow(Draw(look, MeshRenderer::Shape::Cylinder, kCoinLook, kCoinColor));
            auto& script = coin.AddComponent<triggerscript>();
            script.coinAudio = coinSound;
            script.Hitparticle = Burst(s, set, p, kCoinColor);
        }
        if (course.bridge) Bridge(s, set, *course.bridge);
        if (course.planks) Planks(s, set, *course.planks);
        if (course.fires) Fires(s, set, *course.fires);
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
