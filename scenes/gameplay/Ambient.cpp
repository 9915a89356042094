// The scene's ambient life, which no mission reads: a flock circling over the two cities, wind
// wheels beside the roads and turning signs at the depots.

#include <cmath>
#include <string>

#include "gameplay/Bird.h"
#include "gameplay/FanRotate.h"
#include "gameplay/Swarm.h"
#include "platform/Animation.h"
#include "scenes/gameplay/ScenePieces.h"

namespace patrol::gameplay_scene {

namespace {

// The flock: its pivot, how far out and how high it circles, and its birds.
// Over the first city's depot and lake, where most missions start.
constexpr Vector3 kFlockPivot{20.f, 0.f, 90.f};
constexpr Vector3 kFlockFromPivot{45.f, 18.f, 0.f};  // m
constexpr float kFlockTurn = 6.f;                    // degrees/s about the pivot
constexpr int kBirds = 7;
constexpr float kFlockRadius = 14.f, kBirdSpacing = 3.f;  // m
constexpr float kFlockBob = 3.f, kFlockBobRate = 20.f;    // m, degrees/s

// One bird: its size, colours, wobble and wing clips.
// Big birds (gulls, kites), so a flock far off still reads against the sky.
constexpr Vector3 kBirdBody{0.4f, 0.35f, 1.2f};
constexpr Vector3 kWing{1.4f, 0.06f, 0.5f};
constexpr Color kFeathers{0.15f, 0.15f, 0.18f, 1.f};
constexpr float kWobble = 0.8f;                        // m per axis
constexpr float kWobbleRates[3] = {23.f, 31.f, 17.f};  // degrees/s, x, y, z
constexpr int kHighestWingClip = 2;                    // the animation numbers run 0 to this
constexpr float kChooseSeconds = 0.5f;                 // the "NewAnim" state
struct WingClip {
    const char* name;
    float seconds;
    float flaps;   // wing beats in the clip
    float raised;  // degrees, middle of the beat
    float swing;   // degrees either way of it
};
constexpr WingClip kWingClips[kHighestWingClip + 1] = {
    {"Flap", 3.f, 10.f, 0.f, 40.f},
    {"Glide", 5.f, 2.f, 4.f, 4.f},
    {"Soar", 5.f, 1.f, 25.f, 6.f},
};

// Wind wheels beside the roads: where they stand (ground) and which way they face.
struct Wheel {
    Vector3 at;
    float yaw;
    float turn;  // degrees a frame
};
constexpr Wheel kWindWheels[] = {
    {{12.f, 0.f, 100.f}, -90.f, 2.f},   {{12.f, 0.f, 200.f}, -90.f, 2.5f},
    {{150.f, 0.f, 165.f}, 180.f, 1.5f}, {{260.f, 0.f, 135.f}, 0.f, 2.f},
    {{408.f, 0.f, 120.f}, 90.f, 3.f},
};
constexpr float kWheelMast = 9.f;  // m
constexpr Vector3 kBlade{0.5f, 4.f, 0.1f};

// Signs turning on a pole at the depots and the helipads.
constexpr Vector3 kSigns[] = {
    {-8.f, 0.f, 30.f}, {-10.f, 0.f, 300.f}, {420.f, 0.f, 300.f}, {385.f, 0.f, 40.f}};
constexpr float kSignPole = 4.f;  // m
constexpr Vector3 kSignBoard{2.4f, 1.2f, 0.1f};
constexpr float kSignTurn = 1.f;  // degrees a frame
constexpr Color kSignColor{0.95f, 0.8f, 0.1f, 1.f};
constexpr Color kMast{0.85f, 0.85f, 0.85f, 1.f};

AnimationTrack WingTrack(const char* wing, float side, const WingClip& c) {
    AnimationTrack t{wing, {}};
    const int keys = static_cast<int>(c.flaps) * 4;
    for (int k = 0; k <= keys; ++k) {
        const float share = static_cast<float>(k) / static_cast<float>(keys);
        const float angle = c.raised + c.swing * std::sin(share * c.flaps * 6.2831853f);
        t.keys.push_back({share * c.seconds,
                          {side * 0.1f, 0.f, 0.f},
                          Quaternion::AngleAxis(side * angle, Vector3::Forward())});
    }
    return t;
}

void BuildBird(SceneObject& bird) {
    Scene& s = bird.GetScene();
    Draw(bird, MeshRenderer::Shape::Box, kBirdBody, kFeathers);
    for (float side : {-1.f, 1.f}) {
        SceneObject& wing = s.CreateObject(side < 0.f ? "LeftWing" : "RightWing", &bird);
        wing.transform().SetLocalPosition({side * 0.1f, 0.f, 0.f});
        DrawnBox(s, "Feathers", &wing, {side * kWing.x * 0.5f, 0.f, 0.f}, kWing, kFeathers, false);
    }
    // The animator first, so the bird reads this frame's state after the animator moved on.
    auto& anim = bird.AddComponent<Animator>();
    anim.states = {"NewAnim"};
    anim.clips.push_back({"NewAnim", kChooseSeconds, false, {}});
    for (int i = 0; i <= kHighestWingClip; ++i) {
        const WingClip& c = kWingClips[static_cast<std::size_t>(i)];
        anim.states.push_back(c.name);
        anim.clips.push_back({c.name,
                              c.seconds,
                              false,
                              {WingTrack("LeftWing", -1.f, c), WingTrack("RightWing", 1.f, c)}});
        anim.transitions.push_back({"NewAnim", c.name, "AnimNum", i, true});
    }
    // Every wing clip, once played through, goes back to choosing: one transition from any
    // state, not one per clip for the animator to look over every frame.
    anim.transitions.push_back({"", "NewAnim", "", 0, true});
    auto& b = bird.AddComponent<Bird>();
    b.animCount = kHighestWingClip;
    b.amplitudeX = b.amplitudeY = b.amplitudeZ = kWobble;
    b.speedX = kWobbleRates[0];
    b.speedY = kWobbleRates[1];
    b.speedZ = kWobbleRates[2];
}

void BuildFlock(Scene& s) {
    SceneObject& pivot = Group(s, "SwarmCenter");
    pivot.transform().SetLocalPosition(kFlockPivot);
    pivot.AddComponent<SwarmCenter>().speed = kFlockTurn;
    SceneObject& flock = Group(s, "Swarm", &pivot);
    // Facing along the circle: the pivot turns +x towards -z.
    Place(flock, kFlockFromPivot, 180.f);
    auto& swarm = flock.AddComponent<Swarm>();
    swarm.bird = {"Bird", BuildBird};
    swarm.birdsCount = kBirds;
    swarm.swarmRadius = kFlockRadius;
    swarm.birdsDistance = kBirdSpacing;
    swarm.amplitude = kFlockBob;
    swarm.speed = kFlockBobRate;
}

void BuildWheels(Scene& s, SceneObject& root) {
    for (const Wheel& w : kWindWheels) {
        SceneObject& mast = Group(s, "WindWheel", &root);
        Place(mast, w.at, w.yaw);
        Modelled(DrawnBox(s, "Mast", &mast, {0.f, kWheelMast * 0.5f, 0.f}, {0.4f, kWheelMast, 0.4f},
                          kMast),
                 "post");
        SceneObject& hub = Group(s, "Hub", &mast);
        hub.transform().SetLocalPosition({0.f, kWheelMast, 0.4f});
        auto& fan = hub.AddComponent<FanRotate>();
        fan.speed = w.turn;
        fan.RotateAxis = FanRotate::Axis::Z;
        for (int i = 0; i < 3; ++i) {
            SceneObject& blade = Group(s, "Blade", &hub);
            blade.transform().SetLocalRotation(
                Quaternion::AngleAxis(120.f * static_cast<float>(i), Vector3::Forward()));
            Modelled(
                DrawnBox(s, "Shape", &blade, {0.f, kBlade.y * 0.5f, 0.f}, kBlade, kMast, false),
                "blade");
        }
    }
}

void BuildSigns(Scene& s, SceneObject& root) {
    for (const Vector3& at : kSigns) {
        SceneObject& pole = Group(s, "Sign", &root);
        Place(pole, at);
        Modelled(DrawnBox(s, "Pole", &pole, {0.f, kSignPole * 0.5f, 0.f}, {0.15f, kSignPole, 0.15f},
                          kMast),
                 "post");
        SceneObject& board = Group(s, "Board", &pole);
        board.transform().SetLocalPosition({0.f, kSignPole + kSignBoard.y * 0.5f, 0.f});
        Draw(board, MeshRenderer::Shape::Box, kSignBoard, kSignColor).model = "sign-board";
        auto& turn = board.AddComponent<FanRotate>();
        turn.speed = kSignTurn;
        turn.RotateAxis = FanRotate::Axis::Y;
    }
}

}  // namespace

void BuildAmbient(Scene& s) {
    SceneObject& root = Group(s, "Ambient");
    BuildWheels(s, root);
    BuildSigns(s, root);
    BuildFlock(s);
}

}  // namespace patrol::gameplay_scene
