// Whatever the player drives, walks or flies in the gameplay scene, the chase cameras that
// follow it, and the start, parking and carrier markers of every mode.

#include <algorithm>
#include <string>
#include <vector>

#include "core/LevelProgress.h"
#include "gameplay/AnimalsCheck.h"
#include "gameplay/CollisionScript.h"
#include "gameplay/PoliceGamePlay.h"
#include "gameplay/SeeThroughRoof.h"
#include "menus/ParticlesOnOff.h"
#include "platform/Animation.h"
#include "platform/Audio.h"
#include "platform/Physics.h"
#include "platform/PlayerOptions.h"
#include "platform/SmoothFollow.h"
#include "platform/Vehicle.h"
#include "scenes/gameplay/GamePlayLayout.h"
#include "scenes/gameplay/ScenePieces.h"

namespace patrol::gameplay_scene {

namespace {

using Kind = VehicleController::Kind;
using layout::Pose;

constexpr Color kSilver{0.9f, 0.9f, 0.95f, 1.f};

// Body of each driven kind, m.
Vector3 BodySize(Kind kind) {
    switch (kind) {
        case Kind::Car:
            return {1.8f, 1.1f, 4.4f};
        case Kind::Limousine:
            return {1.9f, 1.1f, 6.2f};
        case Kind::LifterTruck:
            return {2.5f, 2.2f, 8.f};
        case Kind::Truck:
            return {2.5f, 2.6f, 10.f};
        case Kind::BigTruck:
            break;
    }
    return {2.6f, 3.f, 13.f};
}
// Where the driver's view looks out from: over a car's cabin (inside, the model would fill the
// view), above its roof and a share of its length ahead of its centre; just ahead of a truck's
// cab.
constexpr float kEyeOverRoof = 0.55f;  // m over a car's roof
constexpr float kCarEyeAhead = 0.2f;
constexpr float kTruckEyeAboveCentre = 0.25f;  // share of the body's height
constexpr float kTruckEyeAhead = 0.3f;         // m ahead of its front
// The completion camera circles a vehicle this far beyond its length and above its roof.
constexpr float kOrbitBeyondLength = 4.f;  // m
constexpr float kOrbitAboveRoof = 3.f;     // m

// The two painted bodies of the limousine, one shown per mission.
constexpr Vector3 kLimoBodySize{1.9f, 0.5f, 6.f};
constexpr Vector3 kLimoBodyAt{0.f, 0.8f, 0.f};

// Loads the driven trucks show: at, size, colour.
struct Load {
    const char* name;
    Vector3 at;
    Vector3 size;
    Color color;
    const char* model;  // drawn as
};
// clang-format off
constexpr Load kLifterLoad{"LoadedCars", {0.f, 1.8f, -1.f}, {1.8f, 1.4f, 4.4f}, kPolice, "load-cars"};
constexpr Load kTruckCars1{"truckCars1", {0.f, 2.f, -1.f}, {1.8f, 1.4f, 8.f}, kPolice, "load-cars"};
constexpr Load kTruckCars2{"truckCars2", {0.f, 2.f, -1.f}, {1.9f, 1.5f, 8.f}, Color::Black(), "load-limos"};
constexpr Load kBigTruckCars{"Cars", {0.f, 2.2f, -1.f}, {1.9f, 1.5f, 10.f}, Color::Black(), "load-limos"};
constexpr Load kBigTruckAnimals{"Animals", {0.f, 2.3f, -1.f}, {1.f, 1.7f, 8.f}, kHorse, "load-animals"};
// clang-format on

// The chase cameras: distance behind and height above the followed target, m.
struct ChaseCamera {
    const char* name;
    float distance;
    float height;
};
constexpr ChaseCamera kMainCamera{"MainCamera", 7.5f, 3.2f};  // the close chase of the views
constexpr ChaseCamera kAnimalCamera{"AnimalCamera", 6.f, 2.5f};

// The marker over the parking zone: a thin glowing column and a ball on top, m.
constexpr float kMarkerHeight = 24.f;
// Its foot stands over the roof of the tallest vehicle parked in the zone, so that a vehicle in
// place is not run through by a glowing bar.
constexpr float kMarkerAboveZone = 3.f;   // m over the zone's centre
constexpr float kMarkerClearance = 10.f;  // m around it within which it stands aside
constexpr Vector3 kMarkerSize{0.5f, kMarkerHeight, 0.5f};
constexpr Color kMarkerColor{0.2f, 1.f, 0.35f, 0.45f};
constexpr Vector3 kMarkerCapSize{2.2f, 2.2f, 2.2f};
constexpr Color kMarkerCapColor{0.3f, 1.f, 0.4f, 0.85f};

void Glow(MeshRenderer& r) {
    r.material->SetFloat("_Glow", 1.f);
}

// The target (zone, column) is told by its shape as well as its colour: a white frame with
// diagonal stripes on the ground, white bands up the column. "_Target" lets the desktop's
// colour-blind palette give it its own tone.
constexpr Color kPatternWhite{1.f, 1.f, 1.f, 0.8f};
constexpr float kFrameWidth = 0.18f;   // m
constexpr float kStripeWidth = 0.22f;  // m
constexpr float kBandEvery = 3.f;      // m up the column between white bands
constexpr float kBandHeight = 0.6f;    // m

void Target(MeshRenderer& r) {
    Glow(r);
    r.material->SetFloat("_Target", 1.f);
}

void PatternPiece(Scene& s, SceneObject& parent, const std::string& name, Vector3 at, float yaw,
                  Vector3 size) {
    SceneObject& o = Group(s, name, &parent);
    o.transform().SetLocalPosition(at);
    o.transform().SetLocalRotation(Quaternion::Euler(0.f, yaw, 0.f));
    Glow(Draw(o, MeshRenderer::Shape::Box, size, kPatternWhite));
}

void ZonePattern(Scene& s, SceneObject& zone, Vector3 mark) {
    const float y = mark.y * 0.5f + 0.01f;  // just over the mark
    const float hx = mark.x * 0.5f, hz = mark.z * 0.5f;
    PatternPiece(s, zone, "FrameLeft", {-hx, y, 0.f}, 0.f, {kFrameWidth, 0.02f, mark.z});
    PatternPiece(s, zone, "FrameRight", {hx, y, 0.f}, 0.f, {kFrameWidth, 0.02f, mark.z});
    PatternPiece(s, zone, "FrameFront", {0.f, y, hz}, 0.f, {mark.x, 0.02f, kFrameWidth});
    PatternPiece(s, zone, "FrameBack", {0.f, y, -hz}, 0.f, {mark.x, 0.02f, kFrameWidth});
    // Three stripes at 45 degrees across the middle, short enough to stay inside the frame.
    const float length = std::min(mark.x, mark.z) * 0.9f;
    for (int i = -1; i <= 1; ++i)
        PatternPiece(s, zone, "Stripe" + std::to_string(i + 1),
                     {0.f, y, static_cast<float>(i) * mark.z * 0.28f}, 45.f,
                     {length, 0.02f, kStripeWidth});
}

void ColumnBands(Scene& s, SceneObject& column, Vector3 size) {
    const int bands = static_cast<int>(size.y / kBandEvery);
    for (int i = 0; i < bands; ++i) {
        SceneObject& band = Group(s, "Band" + std::to_string(i), &column);
        band.transform().SetLocalPosition(
            {0.f, -size.y * 0.5f + kBandEvery * (static_cast<float>(i) + 0.5f), 0.f});
        Glow(Draw(band, MeshRenderer::Shape::Cylinder,
                  {size.x * 1.15f, kBandHeight, size.z * 1.15f}, kPatternWhite));
    }
}

// The drawn marks of the parking zone and the landing zone, m.
constexpr Vector3 kZoneMark{3.f, 0.05f, 5.f};
constexpr float kLandingMarkThickness = 0.05f;
constexpr float kLandingMarkAbovePad = 0.05f;  // clear of the pad's own paint
constexpr Vector3 kBeaconSize{2.5f, 80.f, 2.5f};
constexpr Color kBeacon{0.2f, 1.f, 0.35f, 0.45f};
constexpr float kBeaconClearance = 12.f;  // m around it within which it stands aside

constexpr Color kTyre{0.08f, 0.08f, 0.09f, 1.f};
constexpr float kTyreWidth = 0.28f;  // m

// Exhaust puffs behind a driven vehicle, shown while it moves: each rises and drifts back over
// one loop of the clip, the next a third of the way behind it.
constexpr int kPuffs = 3;
constexpr float kPuffSeconds = 0.9f;               // one loop
constexpr Vector3 kPuffSize{0.22f, 0.22f, 0.22f};  // m
constexpr Vector3 kPuffDrift{0.f, 0.7f, -1.4f};    // m over a loop, from the pipe
constexpr Color kPuffColor{0.55f, 0.55f, 0.58f, 0.5f};
constexpr float kPipeHeight = 0.35f;  // m above the vehicle's centre
constexpr float kPipeSide = 0.45f;    // m right of the centre line

// The drawn body of each driven kind: police cars with their livery and light bar, the
// limousine's body under its painted cabin, the lifter with its tilting deck, the trucks with cab
// and flatbed.
const char* BodyModel(Kind kind) {
    switch (kind) {
        case Kind::Car:
            return "police-car";
        case Kind::Limousine:
            return "limousine";
        case Kind::LifterTruck:
            return "lifter";
        case Kind::Truck:
        case Kind::BigTruck:
            break;
    }
    return "truck";
}

// What makes a vehicle sound like one, its shadow and its wheels; the body's model carries
// the cabin, glass and lights.
void DressVehicle(Scene& s, SceneObject& o, Kind kind, Vector3 size) {
    const bool truck = kind == Kind::LifterTruck || kind == Kind::Truck || kind == Kind::BigTruck;
    auto& engine = o.AddComponent<AudioSource>();
    engine.clip = std::make_shared<AudioClip>(AudioClip{"engine", 2.f, AudioClip::Voice::Engine,
                                                        truck ? 32.f : 45.f, truck ? 0.7f : 0.55f});
    engine.loop = true;
    auto& tyres = o.AddComponent<AudioSource>();
    tyres.clip =
        std::make_shared<AudioClip>(AudioClip{"tyres", 1.f, AudioClip::Voice::Skid, 900.f, 0.25f});
    tyres.loop = true;
    o.AddComponent<EngineSound>();
    // A crash into traffic ends the mission and pauses the game's sound: the crash itself is
    // still heard, on a source of its own that plays through the pause.
    auto& crashes = o.AddComponent<AudioSource>();
    crashes.ignoreListenerPause = true;
    auto& impact = o.AddComponent<ImpactSound>();
    impact.clip =
        std::make_shared<AudioClip>(AudioClip{"crash", 0.6f, AudioClip::Voice::Impact, 70.f, 0.9f});
    impact.source = crashes;
    o.AddComponent<BlobShadow>().size = {size.x * 1.2f, size.z * 1.1f};

    const auto* v = o.GetComponent<VehicleController>();
    const float r = v->wheelRadius;
    const char* names[] = {"WheelFL", "WheelFR", "WheelRL", "WheelRR"};
    // Once the vehicle stands on the ground, the controller's wheels place the drawn ones: they
    // roll, steer and ride the suspension.
    auto& posed = o.AddComponent<VehicleWheels>();
    for (std::size_t i = 0; i < 4; ++i) {
        const float x = (i % 2 == 0 ? -1.f : 1.f) * v->halfTrack;  // where the controller hangs it
        const float z = (i < 2 ? 0.5f : -0.5f) * v->wheelBase;
        SceneObject& wheel = Group(s, names[i], &o);
        wheel.transform().SetLocalPosition({x, -size.y * 0.5f, z});
        posed.wheels[i] = wheel;
        const Quaternion axle = Quaternion::Euler(0.f, 0.f, 90.f);
        // The tyres stand out of the body's sides, where the eye finds them.
        const float side = i % 2 == 0 ? -1.f : 1.f;
        const float proud =
            side * (std::max(size.x * 0.5f - v->halfTrack, 0.f) + kTyreWidth * 0.3f);
        auto& tyre =
            *Modelled(DrawnBox(s, "Tyre", &wheel, {proud, 0.f, 0.f}, {}, kTyre, false), "tyre")
                 .GetComponent<MeshRenderer>();
        tyre.shape = MeshRenderer::Shape::Cylinder;
        tyre.size = {r * 2.f, kTyreWidth, r * 2.f};
        tyre.Owner().transform().SetLocalRotation(axle);
    }
}

// A row of carried cars: polished, so the sun runs along their roofs.
SceneObject& Carry(Scene& s, SceneObject& vehicle, const Load& load) {
    SceneObject& o = Modelled(
        DrawnBox(s, load.name, &vehicle, load.at, load.size, load.color, false), load.model);
    o.GetComponent<MeshRenderer>()->material->SetFloat("_Shine", 0.9f);
    return o;
}

// A road vehicle the player can drive: switched off, frozen and without player control until
// the mission starts.
// The "Particles" child of a vehicle; ParticlesOnOff shows it while the vehicle moves.
void Exhaust(Scene& s, SceneObject& vehicle, Vector3 bodySize) {
    SceneObject& puffs = Group(s, "Particles", &vehicle, false);
    puffs.transform().SetLocalPosition({kPipeSide, kPipeHeight, -bodySize.z * 0.5f});
    auto& play = puffs.AddComponent<Animator>();
    play.states = {"Smoke"};
    AnimationClip clip{"Smoke", kPuffSeconds, true, {}};
    for (int i = 0; i < kPuffs; ++i) {
        const std::string name = "Puff" + std::to_string(i);
        DrawnBox(s, name, &puffs, {}, kPuffSize, kPuffColor, false);
        // Puff i starts i thirds along the way, so the three make one steady trail.
        const float share = static_cast<float>(i) / kPuffs;
        const float wrap = kPuffSeconds * (1.f - share);
        const Vector3 from = kPuffDrift * share;
        clip.tracks.push_back({name,
                               {{0.f, from, Quaternion::Identity()},
                                {wrap, kPuffDrift, Quaternion::Identity()},
                                {wrap, {}, Quaternion::Identity()},
                                {kPuffSeconds, from, Quaternion::Identity()}}});
    }
    play.clips = {clip};
    vehicle.AddComponent<ParticlesOnOff>();
}

SceneObject& Vehicle(Scene& s, const char* name, Kind kind, Color color) {
    SceneObject& o = s.CreateObject(name);
    o.SetTag("Player");
    o.AddComponent<Rigidbody>().SetKinematic(true);
    auto& v = o.AddComponent<VehicleController>();
    v.ApplyKind(kind);
    o.AddComponent<CollisionScript>();
    SceneObject& body = s.CreateObject("Body", &o);
    const Vector3 size = BodySize(kind);
    Draw(body, MeshRenderer::Shape::Box, size, color).model = BodyModel(kind);
    DressVehicle(s, o, kind, size);
    Exhaust(s, o, size);
    OrbitCamera(s, o, size.z + kOrbitBeyondLength, size.y + kOrbitAboveRoof);
    CamTarget(s, o, size.y);
    // The driver's view: from behind a car's windscreen; a truck's cab is drawn around the seat,
    // so its view starts just ahead of the cab, at the driver's height.
    const bool truck = kind == Kind::LifterTruck || kind == Kind::Truck || kind == Kind::BigTruck;
    Group(s, SmoothFollow::kDriverEye, &o)
        .transform()
        .SetLocalPosition(
            truck ? Vector3{0.f, size.y * kTruckEyeAboveCentre, size.z * 0.5f + kTruckEyeAhead}
                  : Vector3{0.f, size.y * 0.5f + kEyeOverRoof, size.z * kCarEyeAhead});
    return o;
}

SceneObject& LimoBody(Scene& s, SceneObject& limo, const char* name, Color color) {
    SceneObject& body = Group(s, name, &limo);
    Modelled(Draw(body, MeshRenderer::Shape::Box, kLimoBodySize, color).Owner(), "limo-cabin")
        .transform()
        .SetLocalPosition(kLimoBodyAt);
    return body;
}

std::vector<Ref<SceneObject>> Markers(Scene& s, SceneObject& root, const std::string& array,
                                      const std::vector<Pose>& poses) {
    std::vector<Ref<SceneObject>> out;
    for (std::size_t i = 0; i < poses.size(); ++i) {
        SceneObject& m = Group(s, array + "[" + std::to_string(i) + "]", &root);
        Place(m, poses[i].position, poses[i].yaw);
        out.push_back(m);
    }
    return out;
}

}  // namespace

void BuildCameras(Scene& s, PoliceGamePlay& c) {
    // Each player candidate aims its own at its "CamTarget" once chosen.
    auto camera = [&s](const ChaseCamera& rig) -> SceneObject& {
        SceneObject& o = Group(s, rig.name, nullptr, false);
        o.AddComponent<Camera>();
        auto& follow = o.AddComponent<SmoothFollow>();
        follow.distance = rig.distance;
        follow.height = rig.height;
        return o;
    };
    c.mCam = camera(kMainCamera);
    c.mCam->GetComponent<SmoothFollow>()->followsSessionView = true;
    // Every mission starts in the player's chosen view; the camera button changes it from there.
    SmoothFollow::SetSessionView(PlayerOptions::Current().startView);
    BuildHelicopterCamera(s, c);
    c.animalCam = camera(kAnimalCamera);
}

void BuildPlayers(Scene& s, PoliceGamePlay& c) {
    c.car1 = Vehicle(s, "car1", Kind::Car, kPolice);
    c.car2 = Vehicle(s, "car2", Kind::Car, kSilver);
    SceneObject& limo = Vehicle(s, "limo", Kind::Limousine, Color::Black());
    c.limoBody1 = LimoBody(s, limo, "limoBody1", kPolice);
    c.limoBody2 = LimoBody(s, limo, "limoBody2", Color::White());
    // The limousine's painted cabin stands above its body: the eye goes up with it, or its dark
    // roof and windscreen fill the lower half of the driver's view.
    Transform& eye = limo.FindChild(SmoothFollow::kDriverEye)->transform();
    eye.SetLocalPosition(
        {0.f, kLimoBodyAt.y + kLimoBodySize.y * 0.5f + kEyeOverRoof, eye.localPosition().z});
    c.limo = limo;

    SceneObject& lifterTruck = Vehicle(s, "lifterTruck", Kind::LifterTruck, kPolice);
    Carry(s, lifterTruck, kLifterLoad);
    c.lifterTruck = lifterTruck;
    SceneObject& truck = Vehicle(s, "truck", Kind::Truck, kPolice);
    c.truckCars1 = Carry(s, truck, kTruckCars1);
    c.truckCars2 = Carry(s, truck, kTruckCars2);
    c.truckCars1->SetActive(false);
    c.truckCars2->SetActive(false);
    c.truck = truck;
    SceneObject& bigTruck = Vehicle(s, "bigTruck", Kind::BigTruck, kPolice);
    Carry(s, bigTruck, kBigTruckCars);
    Carry(s, bigTruck, kBigTruckAnimals).SetActive(false);
    bigTruck.AddComponent<AnimalsCheck>().mission = c.mission;
    c.bigTruck = bigTruck;
    for (SceneObject* v : {c.car1.Get(), c.car2.Get(), &limo, &lifterTruck, &truck, &bigTruck}) {
        AimCamera(*v, c.mCam);
        v->SetActive(false);
    }

    BuildAnimals(s, c);

    BuildFlownHelicopter(s, c);
}

void BuildMarkers(Scene& s, PoliceGamePlay& c) {
    SceneObject& root = Group(s, "Markers");
    std::vector<Ref<SceneObject>>* starts[LevelProgress::kModes] = {
        &c.starting_point_pos, &c.starting_point_pos2, &c.starting_point_pos3,
        &c.starting_point_pos4, &c.starting_point_pos5};
    std::vector<Ref<SceneObject>>* parks[LevelProgress::kModes] = {
        &c.parking_pos, &c.parking_pos2, &c.parking_pos3, &c.parking_pos4, &c.parking_pos5};
    std::vector<Ref<SceneObject>>* trucks[LevelProgress::kModes] = {
        &c.dummy_truck_position, &c.dummy_truck_position2, &c.dummy_truck_position3,
        &c.dummy_truck_position4, &c.dummy_truck_position5};
    for (int mode = 1; mode <= LevelProgress::kModes; ++mode) {
        const std::string suffix = mode == 1 ? "" : std::to_string(mode);
        const auto m = static_cast<std::size_t>(mode - 1);
        *starts[m] = Markers(s, root, "starting_point_pos" + suffix, layout::StartingPoints(mode));
        *parks[m] = Markers(s, root, "parking_pos" + suffix, layout::ParkingSpots(mode));
        *trucks[m] = Markers(s, root, "dummy_truck_position" + suffix, layout::CarrierSpots(mode));
    }
    c.Dummy_helicopter_position =
        Markers(s, root, "Dummy_helicopter_position", layout::HelicopterSpots());

    // The zone the level block moves onto its parking marker.
    SceneObject& zone = Group(s, "parkingPoint");
    const auto block = LevelCatalogue::Block(c.mission.mode, c.mission.level);
    const bool walked = block && (block->player == LevelCatalogue::Player::Animal1 ||
                                  block->player == LevelCatalogue::Player::Animal2);
    SceneObject& point = TriggerBox(s, "Point", &zone, {},
                                    walked ? layout::kAnimalZoneSize : layout::kZoneSize, "Finish");
    Target(Draw(point, MeshRenderer::Shape::Box, kZoneMark, kZone));
    ZonePattern(s, point, kZoneMark);
    SceneObject& landing = TriggerBox(s, "Point2", &zone, {}, layout::kLandingZoneSize, "Finish");
    // The square that counts, drawn on the pad itself rather than at the volume's middle, and
    // the glowing column over it, seen from the other city through the rain.
    const Vector3 square{layout::kLandingZoneSize.x, kLandingMarkThickness,
                         layout::kLandingZoneSize.z};
    SceneObject& pad = Group(s, "Square", &landing);
    pad.transform().SetLocalPosition({0.f, kLandingMarkAbovePad - layout::kLandingZoneRise, 0.f});
    Target(Draw(pad, MeshRenderer::Shape::Box, square, kZone));
    ZonePattern(s, pad, square);
    SceneObject& beacon = Group(s, "Beacon", &landing);
    beacon.transform().SetLocalPosition(
        {0.f, kBeaconSize.y * 0.5f - layout::kLandingZoneRise, 0.f});
    Target(Draw(beacon, MeshRenderer::Shape::Cylinder, kBeaconSize, kBeacon));
    ColumnBands(s, beacon, kBeaconSize);
    // Over the pad the square and the landing aid's disc show the way down; the column would
    // wrap the helicopter in its glow.
    auto& beaconAside = beacon.AddComponent<SeeThroughRoof>();
    beaconAside.under = {0.f, kBeaconSize.y * 0.5f + layout::kLandingZoneRise, 0.f};
    beaconAside.reachAside = beaconAside.reachBeyondEnds = kBeaconClearance;
    landing.SetActive(false);
    // The same over the parking zone, seen from afar on the road, on a carrier or at the pad.
    SceneObject& marker = Group(s, "TargetMarker", &point);
    marker.transform().SetLocalPosition({0.f, kMarkerAboveZone + kMarkerHeight * 0.5f, 0.f});
    Target(Draw(marker, MeshRenderer::Shape::Cylinder, kMarkerSize, kMarkerColor));
    ColumnBands(s, marker, kMarkerSize);
    // Near the zone its mark shows the way; the column would only stand in the view (a chase
    // camera trailing a vehicle that ran past the zone sits right in it).
    auto& aside = marker.AddComponent<SeeThroughRoof>();
    aside.under = {0.f, kMarkerHeight * 0.5f + kMarkerAboveZone + layout::kZoneAboveDeck, 0.f};
    aside.reachAside = aside.reachBeyondEnds = kMarkerClearance;
    SceneObject& cap = Group(s, "Cap", &marker);
    cap.transform().SetLocalPosition({0.f, kMarkerHeight * 0.5f, 0.f});
    Target(Draw(cap, MeshRenderer::Shape::Sphere, kMarkerCapSize, kMarkerCapColor));
    c.parkingPoint = zone;
}

}  // namespace patrol::gameplay_scene
