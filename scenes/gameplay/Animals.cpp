// The dog and the horse of the animal missions: a body the player walks with the on-screen
// stick, built of parts on their own child objects so that the clips move legs, head and tail.

#include <cmath>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "gameplay/CollisionScript.h"
#include "gameplay/Human_Controller1.h"
#include "gameplay/PoliceGamePlay.h"
#include "platform/Animation.h"
#include "platform/Audio.h"
#include "platform/Physics.h"
#include "scenes/gameplay/ScenePieces.h"

namespace patrol::gameplay_scene {

namespace {

// An animal's build and gait. Sizes in m; the body's origin is the centre of its capsule.
struct AnimalShape {
    const char* name;
    float height;     // m, ground to back of the head
    float length;     // m, nose to tail
    float width;      // m
    float moveSpeed;  // m/s walking (running is 1.8 times this)
    float turnSpeed;  // degrees/s
    float walkCycle;  // s per stride while walking
    float runCycle;   // s per stride while running
    Color coat;
    Color mane;      // head, tail and hooves or paws
    float barkHz;    // voice of the action sounds
    float headRise;  // head above the hips, of the height: a horse carries it high on its neck
};

// clang-format off
constexpr AnimalShape kDogShape{"animal1", 0.8f, 1.1f, 0.4f, 3.2f, 150.f, 0.5f, 0.34f,
                                kDog, {0.35f, 0.22f, 0.1f, 1.f}, 520.f, 0.36f};
constexpr AnimalShape kHorseShape{"animal2", 1.7f, 2.2f, 0.6f, 3.6f, 140.f, 0.9f, 0.55f,
                                  kHorse, {0.15f, 0.1f, 0.05f, 1.f}, 260.f, 0.55f};
// clang-format on

constexpr float kMassPerMetre = 60.f;   // kg per metre of height
constexpr float kCapsuleRadius = 0.4f;  // m
constexpr float kOrbitDistance = 6.f, kOrbitHeight = 3.f;

// Proportions of the parts, as shares of the height (y) and the length (z).
constexpr float kLegShare = 0.5f;        // leg length of the height
constexpr float kTorsoDepth = 0.32f;     // of the height
constexpr float kTorsoLength = 0.72f;    // of the length
constexpr float kHipFromCentre = 0.32f;  // of the length, front and back legs
constexpr float kHeadReach = 0.42f;      // head ahead of the centre, of the length
constexpr float kLegThickness = 0.12f;   // m
constexpr float kTailLength = 0.3f;      // of the length
constexpr float kNeckFromRise = 0.4f;    // a head carried higher than this has a neck

// How far each clip swings the parts, degrees about the part's own x axis (positive swings a
// hanging leg backwards and tips the body's nose down).
constexpr float kWalkLegSwing = 24.f;
constexpr float kRunLegSwing = 42.f;
constexpr float kRunBodyRock = 4.f;
constexpr float kIdleNod = 6.f, kIdleWag = 18.f;  // head pitch, tail yaw
constexpr float kKickLegs = 70.f, kKickLean = 8.f;
constexpr float kRearUp = -38.f, kRearFrontLegs = 60.f;

struct Parts {
    float hipY;   // m below the centre
    float front;  // z of the front hips
    float back;   // z of the back hips
};

Parts PartsOf(const AnimalShape& a) {
    return {-a.height * 0.5f + a.height * kLegShare, a.length * kHipFromCentre,
            -a.length * kHipFromCentre};
}

// Where each moving part hangs from: the body pivots at the back hips, so rearing lifts the
// front; the front legs, head and tail ride on the body.
struct Pivot {
    const char* path;
    Vector3 at;  // in the parent's frame
};
std::vector<Pivot> PivotsOf(const AnimalShape& a) {
    const Parts p = PartsOf(a);
    const float side = a.width * 0.3f;
    const float bodyToFront = p.front - p.back;
    return {
        {"Body", {0.f, p.hipY, p.back}},
        {"Body/Head", {0.f, a.height * a.headRise, a.length * kHeadReach - p.back}},
        {"Body/Tail", {0.f, a.height * kTorsoDepth * 0.8f, -a.length * 0.05f}},
        {"Body/FrontLeft", {-side, 0.f, bodyToFront}},
        {"Body/FrontRight", {side, 0.f, bodyToFront}},
        {"BackLeft", {-side, p.hipY, p.back}},
        {"BackRight", {side, p.hipY, p.back}},
    };
}

Vector3 RestOf(const AnimalShape& a, const char* path) {
    for (const Pivot& pv : PivotsOf(a))
        if (std::string(pv.path) == path) return pv.at;
    return {};
}

// A track swinging `path` about `axis` as amplitude × sin(phase + 2πt/cycle), eight keys a cycle.
AnimationTrack Sway(const AnimalShape& a, const char* path, Vector3 axis, float amplitude,
                    float cycle, float phase, float bob = 0.f) {
    AnimationTrack t{path, {}};
    const Vector3 rest = RestOf(a, path);
    constexpr int kKeys = 8;
    for (int k = 0; k <= kKeys; ++k) {
        const float share = static_cast<float>(k) / kKeys;
        const float wave = std::sin(phase + share * 6.2831853f);
        t.keys.push_back({share * cycle, rest + Vector3{0.f, bob * std::fabs(wave), 0.f},
                          Quaternion::AngleAxis(amplitude * wave, axis)});
    }
    return t;
}

// A track that moves `path` through poses given as (time, angle about x) and holds the last.
AnimationTrack Pose(const AnimalShape& a, const char* path,
                    std::initializer_list<std::pair<float, float>> angles) {
    AnimationTrack t{path, {}};
    const Vector3 rest = RestOf(a, path);
    for (const auto& [time, angle] : angles)
        t.keys.push_back({time, rest, Quaternion::AngleAxis(angle, Vector3::Right())});
    return t;
}

std::vector<AnimationClip> ClipsOf(const AnimalShape& a) {
    constexpr float kPi = 3.14159265f;
    const Vector3 x = Vector3::Right();
    const float w = a.walkCycle, r = a.runCycle;
    AnimationClip idle{"Idle",
                       2.f,
                       true,
                       {Sway(a, "Body/Head", x, kIdleNod, 2.f, 0.f),
                        Sway(a, "Body/Tail", Vector3::Up(), kIdleWag, 1.f, 0.f)}};
    // Walking: diagonal pairs step together.
    AnimationClip walk{"Walk",
                       w,
                       true,
                       {Sway(a, "Body/FrontLeft", x, kWalkLegSwing, w, 0.f),
                        Sway(a, "BackRight", x, kWalkLegSwing, w, 0.f),
                        Sway(a, "Body/FrontRight", x, kWalkLegSwing, w, kPi),
                        Sway(a, "BackLeft", x, kWalkLegSwing, w, kPi),
                        Sway(a, "Body/Head", x, kIdleNod * 0.5f, w * 0.5f, 0.f),
                        Sway(a, "Body", x, 0.f, w * 0.5f, 0.f, 0.02f * a.height)}};
    // Running: a gallop, front pair and back pair, the body rocking between them.
    AnimationClip run{"Run",
                      r,
                      true,
                      {Sway(a, "Body/FrontLeft", x, kRunLegSwing, r, 0.f),
                       Sway(a, "Body/FrontRight", x, kRunLegSwing, r, 0.3f),
                       Sway(a, "BackLeft", x, kRunLegSwing, r, kPi),
                       Sway(a, "BackRight", x, kRunLegSwing, r, kPi + 0.3f),
                       Sway(a, "Body", x, kRunBodyRock, r, kPi * 0.5f, 0.04f * a.height),
                       Sway(a, "Body/Tail", x, -20.f, r, 0.f)}};
    AnimationClip kick{"Kick",
                       1.f,
                       false,
                       {Pose(a, "BackLeft", {{0.f, 0.f}, {0.3f, kKickLegs}, {0.8f, 0.f}}),
                        Pose(a, "BackRight", {{0.f, 0.f}, {0.3f, kKickLegs}, {0.8f, 0.f}}),
                        Pose(a, "Body", {{0.f, 0.f}, {0.3f, kKickLean}, {0.8f, 0.f}})}};
    AnimationClip rear{
        "Up",
        2.7f,
        false,
        {Pose(a, "Body", {{0.f, 0.f}, {0.7f, kRearUp}, {2.f, kRearUp}, {2.6f, 0.f}}),
         Pose(a, "Body/FrontLeft",
              {{0.f, 0.f},
               {0.7f, kRearFrontLegs},
               {1.2f, kRearFrontLegs * 0.4f},
               {1.6f, kRearFrontLegs},
               {2.6f, 0.f}}),
         Pose(a, "Body/FrontRight",
              {{0.f, 0.f},
               {0.8f, kRearFrontLegs * 0.4f},
               {1.3f, kRearFrontLegs},
               {1.7f, kRearFrontLegs * 0.4f},
               {2.6f, 0.f}}),
         Pose(a, "Body/Head", {{0.f, 0.f}, {0.7f, 20.f}, {2.f, 20.f}, {2.6f, 0.f}})}};
    return {idle, walk, run, kick, rear};
}

// A part's look: a box hanging from its pivot.
SceneObject& Limb(Scene& s, SceneObject& pivot, Vector3 size, Vector3 at, Color color) {
    return Modelled(DrawnBox(s, "Shape", &pivot, at, size, color, false), "rounded");
}

SceneObject& BuildAnimal(Scene& s, const AnimalShape& a) {
    SceneObject& o = s.CreateObject(a.name);
    o.SetTag("Player");
    auto& body = o.AddComponent<Rigidbody>();
    body.freezeRotation = true;
    body.mass = a.height * kMassPerMetre;
    auto& capsule = o.AddComponent<CapsuleCollider>();
    capsule.radius = kCapsuleRadius;
    capsule.height = a.height;
    o.AddComponent<CollisionScript>();

    // The parts, each on its own pivot object so the clips can swing it.
    const Parts p = PartsOf(a);
    const float legLength = a.height * kLegShare;
    const Vector3 leg{kLegThickness * (a.height > 1.f ? 1.4f : 1.f), legLength, kLegThickness};
    const Vector3 hanging{0.f, -legLength * 0.5f, 0.f};
    for (const Pivot& pv : PivotsOf(a)) {
        const std::string path = pv.path;
        const auto slash = path.rfind('/');
        SceneObject* parent = slash == std::string::npos ? &o : o.FindChild(path.substr(0, slash));
        SceneObject& pivot = s.CreateObject(path.substr(slash + 1), parent);
        pivot.transform().SetLocalPosition(pv.at);
    }
    SceneObject& torso = *o.FindChild("Body");
    Limb(s, torso, {a.width, a.height * kTorsoDepth, a.length * kTorsoLength},
         {0.f, a.height * kTorsoDepth * 0.5f, p.front}, a.coat);
    Limb(s, *o.FindChild("Body/Head"), {a.width * 0.6f, a.height * 0.24f, a.length * 0.28f}, {},
         a.coat);
    Limb(s, *o.FindChild("Body/Head"), {a.width * 0.3f, a.height * 0.1f, a.length * 0.1f},
         {0.f, a.height * 0.1f, -a.length * 0.08f}, a.mane);  // ears or mane
    if (a.headRise > kNeckFromRise) {
        // The neck, from the top of the chest up to the head, nodding and rearing with it.
        SceneObject& head = *o.FindChild("Body/Head");
        const Vector3 chest{0.f, a.height * kTorsoDepth * 0.9f,
                            p.front + a.length * kTorsoLength * 0.5f - a.width * 0.4f};
        const Vector3 from = chest - head.transform().localPosition();  // in the head's frame
        const Vector3 mid = from * 0.5f;
        const float pitch = std::atan2(-from.z, -from.y) / Quaternion::kDegToRad;
        Limb(s, head, {a.width * 0.5f, from.Length() + a.width * 0.3f, a.width * 0.55f}, mid,
             a.coat)
            .transform()
            .SetLocalRotation(Quaternion::Euler(pitch, 0.f, 0.f));
    }
    Limb(s, *o.FindChild("Body/Tail"), {0.06f, 0.06f, a.length * kTailLength},
         {0.f, 0.f, -a.length * kTailLength * 0.5f}, a.mane);
    for (const char* path : {"Body/FrontLeft", "Body/FrontRight", "BackLeft", "BackRight"}) {
        SceneObject& pivot = *o.FindChild(path);
        Limb(s, pivot, leg, hanging, a.coat);
        Limb(s, pivot, {leg.x * 1.1f, 0.06f, leg.z * 1.3f}, {0.f, -legLength + 0.03f, 0.02f},
             a.mane);
    }

    o.AddComponent<BlobShadow>().size = {a.width * 1.6f, a.length * 1.1f};

    auto& clips = o.AddComponent<Animation>();
    clips.clips = ClipsOf(a);
    clips.Play("Idle");

    auto step = std::make_shared<AudioClip>(
        AudioClip{"Footsteps", a.walkCycle, AudioClip::Voice::Footstep, 90.f, 0.5f});
    auto& voice = o.AddComponent<AudioSource>();
    voice.clip = step;  // what the first footsteps play when the source comes on
    voice.playOnAwake = true;
    voice.SetEnabled(false);  // standing still and silent until the player moves it

    auto& walker = o.AddComponent<Human_Controller1>();
    walker.moveSpeed = a.moveSpeed;
    walker.turnSpeed = a.turnSpeed;
    walker.walk = step;
    walker.kick = std::make_shared<AudioClip>(
        AudioClip{"Kick", 0.35f, AudioClip::Voice::Noise, a.barkHz, 0.5f});
    walker._up = std::make_shared<AudioClip>(
        AudioClip{"Up", 1.2f, AudioClip::Voice::Chord, a.barkHz, 0.45f});

    OrbitCamera(s, o, kOrbitDistance, kOrbitHeight);
    CamTarget(s, o, a.height);
    o.SetActive(false);
    return o;
}

}  // namespace

void BuildAnimals(Scene& s, PoliceGamePlay& c) {
    c.animal1 = BuildAnimal(s, kDogShape);
    c.animal2 = BuildAnimal(s, kHorseShape);
    AimCamera(*c.animal1, c.animalCam);
    AimCamera(*c.animal2, c.animalCam);
}

}  // namespace patrol::gameplay_scene
