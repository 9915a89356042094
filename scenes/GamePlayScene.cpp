/*
 * Builds the whole driving scene in code, from ground and roads to vehicles, cameras and screens.
 * BuildGamePlayScene creates one PoliceGamePlay controller and hands it to the builders, which
 * store in it references to the objects it will switch, move and show. Positions and sizes come
 * largely from the layout functions, so ramps, decks and markers fit together. Much of the scene
 * starts inactive, because many objects share a place or belong to certain missions only. The
 * cameras must be built before the players, whose camera assignment reads them.
 */
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "gameplay/AnimalsCheck.h"
#include "gameplay/AssignCamTarget.h"
#include "gameplay/CameraRotateEffect.h"
#include "gameplay/Checkpoint.h"
#include "gameplay/CheckpointController.h"
#include "gameplay/CollisionScript.h"
#include "gameplay/IndicationText.h"
#include "gameplay/Joystick.h"
#include "gameplay/LookAtTargetController.h"
#include "gameplay/ParkingBar.h"
#include "gameplay/PointerDownCheck.h"
#include "gameplay/PoliceGamePlay.h"
#include "gameplay/TextReading.h"
#include "gameplay/Timer.h"
#include "gameplay/TrafficDriver.h"
#include "platform/Audio.h"
#include "platform/Minimap.h"
#include "platform/Physics.h"
#include "platform/Render.h"
#include "platform/SmoothFollow.h"
#include "platform/Vehicle.h"
#include "scenes/GamePlayLayout.h"
#include "scenes/SceneCatalog.h"
#include "scenes/UiBuilder.h"
#include "services/AdPlacements.h"

namespace patrol {

namespace {

using layout::Pose;

// Colours of the world.
constexpr Color kGrass{0.33f, 0.52f, 0.27f, 1.f};
constexpr Color kAsphalt{0.22f, 0.22f, 0.24f, 1.f};
constexpr Color kWater{0.15f, 0.35f, 0.7f, 0.8f};
constexpr Color kSteel{0.55f, 0.57f, 0.6f, 1.f};
constexpr Color kRampColor{0.85f, 0.65f, 0.1f, 1.f};
constexpr Color kPolice{0.1f, 0.2f, 0.6f, 1.f};
// The low alpha keeps the ground visible through the parking zone.
constexpr Color kZone{0.1f, 0.9f, 0.2f, 0.35f};

// Each call makes a new material, so recolouring one object later leaves the others alone. Only
// the skies pass a name.
std::shared_ptr<Material> Paint(Color c, std::string name = {}) {
    auto m = std::make_shared<Material>();
    m->color = c;
    m->name = std::move(name);
    return m;
}

// Sets the pose relative to the parent. The yaw is in degrees, and any earlier pitch or roll is
// replaced.
void Place(SceneObject& o, Vector3 position, float yaw = 0.f) {
    o.transform().SetLocalPosition(position);
    o.transform().SetLocalRotation(Quaternion::Euler(0.f, yaw, 0.f));
}

SceneObject& Group(Scene& s, std::string name, SceneObject* parent = nullptr, bool active = true) {
    SceneObject& o = s.CreateObject(std::move(name), parent);
    o.SetActive(active);
    return o;
}

// Adds only the picture; whatever should be hit needs its own collider.
MeshRenderer& Draw(SceneObject& o, MeshRenderer::Shape shape, Vector3 size, Color color) {
    auto& r = o.AddComponent<MeshRenderer>();
    r.shape = shape;
    r.size = size;
    r.material = Paint(color);
    return r;
}

// A drawn box; solid unless asked otherwise.
SceneObject& Block(Scene& s, std::string name, SceneObject* parent, Vector3 at, Vector3 size,
                   Color color, bool solid = true) {
    SceneObject& o = s.CreateObject(std::move(name), parent);
    o.transform().SetLocalPosition(at);
    Draw(o, MeshRenderer::Shape::Box, size, color);
    // The collider takes the drawn size on the same object, so what is seen and what is hit agree.
    if (solid) o.AddComponent<BoxCollider>().size = size;
    return o;
}

// An invisible volume that reports overlaps without blocking. The tag tells the listener what was
// entered, such as "Water" or "Finish"; callers add a picture where one is needed.
SceneObject& TriggerBox(Scene& s, std::string name, SceneObject* parent, Vector3 at, Vector3 size,
                        std::string tag) {
    SceneObject& o = s.CreateObject(std::move(name), parent);
    o.transform().SetLocalPosition(at);
    o.SetTag(std::move(tag));
    auto& box = o.AddComponent<BoxCollider>();
    box.isTrigger = true;
    box.size = size;
    return o;
}

// A driveable incline: a static surface rising `height` over `length` towards local +z from
// its origin, `width` wide.
SceneObject& Incline(Scene& s, std::string name, SceneObject* parent, Vector3 foot, float width,
                     float length, float height, bool active = true) {
    SceneObject& o = s.CreateObject(std::move(name), parent);
    o.transform().SetLocalPosition(foot);
    auto& mesh = o.AddComponent<MeshCollider>();
    // Vertices 0 and 1 form the foot, 2 and 3 the upper edge, and 4 and 5 lie on the ground below
    // that edge. Half the width goes to each side, so the incline is centred on its origin.
    const float w = width * 0.5f;
    // Top surface overlapping the deck by half a metre, and the back face down to the ground.
    mesh.vertices = {{-w, 0.f, 0.f},
                     {w, 0.f, 0.f},
                     {w, height, length + 0.5f},
                     {-w, height, length + 0.5f},
                     {-w, 0.f, length + 0.5f},
                     {w, 0.f, length + 0.5f}};
    // The first two triangles make the driving surface and the last two the back face; the sides
    // stay open. The corner order gives both surface triangles a normal pointing up and both back
    // triangles one pointing away from the foot, so keep it when changing the vertices.
    mesh.indices = {0, 2, 1, 0, 3, 2, 4, 5, 2, 4, 2, 3};
    SceneObject& look = s.CreateObject("Shape", &o);
    // The drawn shape is centred on its object, hence the half height and half length. It is half
    // a metre shorter than the collision surface, so the overlap with the deck doesn't show.
    look.transform().SetLocalPosition({0.f, height * 0.5f, length * 0.5f});
    Draw(look, MeshRenderer::Shape::Ramp, {width, height, length}, kRampColor);
    o.SetActive(active);
    return o;
}

// Hung under the object it circles, so it follows that object. With the factor below, a distance
// of 14 gives speed 4.2 and a distance of 6 gives 1.8, the same ratio of 0.3.
SceneObject& OrbitCamera(Scene& s, SceneObject& parent, float distance, float height) {
    SceneObject& cam = Group(s, "RotateCam", &parent, false);
    cam.transform().SetLocalPosition({0.f, height, -distance});
    auto& c = cam.AddComponent<Camera>();
    c.depth = 10;  // over the follow and animal cameras while the win is shown
    // Sideways speed in step with the radius: every vehicle is circled at the same slow rate.
    cam.AddComponent<CameraRotateEffect>().speed = distance * 0.3f;
    return cam;
}

// The chase camera on `camera` takes up `player` when the mission switches it on.
void AimCamera(SceneObject& player, const Ref<SceneObject>& camera) {
    // The camera reference is used without a check, so BuildCameras must have filled it before any
    // player is made.
    player.AddComponent<AssignCamTarget>().cam = camera->GetComponent<SmoothFollow>();
}

// An empty point at the given height above the object's origin, for the chase camera to look at
// instead of the origin itself.
SceneObject& CamTarget(Scene& s, SceneObject& parent, float height) {
    SceneObject& t = Group(s, "CamTarget", &parent);
    t.transform().SetLocalPosition({0.f, height, 0.f});
    return t;
}

// The cars, limousines and animals parked on a carrier before the mission.
// They stand in the front place; the player brings the second passenger.
void Cargo(Scene& s, SceneObject& carrier, float floorY, float front) {
    struct Item {
        const char* name;
        float z;
        Vector3 size;
        Color color;
    };
    const Item items[] = {
        {"Car1", front, {1.8f, 1.4f, 4.4f}, kPolice},
        {"Car11", front, {1.9f, 1.5f, 6.2f}, Color::Black()},
        {"Car2", front, {1.8f, 1.4f, 4.4f}, kPolice},
        {"Car22", front, {1.9f, 1.5f, 6.2f}, Color::Black()},
        {"Animal1", front, {0.5f, 0.8f, 1.1f}, {0.6f, 0.4f, 0.2f, 1.f}},
        {"Animal2", front, {0.7f, 1.7f, 2.2f}, {0.4f, 0.25f, 0.1f, 1.f}},
    };
    // All six items stand at the same spot and would overlap, so each starts inactive. Half the
    // item's height is added to the floor height to stand it on the deck: a car 1.4 high has its
    // centre 0.7 above it. None is solid, so a vehicle driving aboard can't collide with the
    // cargo.
    for (const Item& i : items) {
        SceneObject& o = Block(s, i.name, &carrier, {0.f, floorY + i.size.y * 0.5f, i.z}, i.size,
                               i.color, false);
        o.SetActive(false);
    }
}

// Plain pointers that carry the results of BuildCarriers to the controller. The scene owns the
// objects; nothing here keeps them alive or frees them.
struct Carriers {
    SceneObject* lifter = nullptr;
    SceneObject* truck = nullptr;
    SceneObject* bigTruck = nullptr;
    SceneObject* heli = nullptr;
    SceneObject* incline = nullptr;
    SceneObject* incline2 = nullptr;
    SceneObject* inclineBig = nullptr;
    SceneObject* inclineBig2 = nullptr;
    SceneObject* heliIncline = nullptr;
    SceneObject* upperPart = nullptr;
};

// A parked carrier: deck, rails, cab, the cargo places and the completion camera. Its
// origin stands kCarrierOrigin above the ground, at the height of a driven truck's centre.
SceneObject& Carrier(Scene& s, const char* name, const layout::CarrierShape& c) {
    SceneObject& o = Group(s, name);
    // Because the origin floats above the ground, the ground lies at a negative local height, and
    // all parts are measured up from it.
    const float ground = -layout::kCarrierOrigin;
    const float deckTop = ground + c.deckHeight;
    // The deck is 0.3 thick and centred 0.15 below deckTop, so its upper face is exactly at the
    // height the ramp climbs to. A change to one without the other leaves a step at the ramp's
    // end.
    Block(s, "Deck", &o, {0.f, deckTop - 0.15f, 0.f}, {c.width, 0.3f, c.length}, kSteel);
    // A rail is 0.1 wide and centred 0.05 inside the edge, so its outer side is flush with the
    // deck. Its centre is 0.2 above the deck and its height 0.4, so it stands on the surface.
    for (float side : {-1.f, 1.f})
        Block(s, side < 0 ? "RailLeft" : "RailRight", &o,
              {side * (c.width * 0.5f - 0.05f), deckTop + 0.2f, 0.f}, {0.1f, 0.4f, c.length},
              kSteel);
    // The cab is 3 long and centred 1.8 beyond the deck's front end, which leaves a gap of 0.3. It
    // is 3.2 high with its centre at 1.6, so it reaches down to the ground.
    Block(s, "Cab", &o, {0.f, ground + 1.6f, c.length * 0.5f + 1.8f}, {c.width, 3.2f, 3.f},
          kPolice);
    Cargo(s, o, deckTop, c.frontSlot);
    OrbitCamera(s, o, 14.f, 6.f);
    o.SetActive(false);
    return o;
}

Carriers BuildCarriers(Scene& s) {
    Carriers out;
    const float ground = -layout::kCarrierOrigin;
    // Puts the foot far enough behind the deck for the ramp to end at its rear edge. With a deck
    // of 10 and a ramp of 5, the foot is at z -10 and the drawn ramp ends at -5; the collider runs
    // on to -4.5, over the deck.
    auto rampFoot = [ground](const layout::CarrierShape& c) {
        return Vector3{0.f, ground, -(c.length * 0.5f + c.rampLength)};
    };
    const auto& lifterShape = layout::CarrierOfMode(1);
    // The lifter has a single ramp, which isn't put into the result; it appears and disappears
    // with its parent.
    out.lifter = &Carrier(s, "dummyLifter", lifterShape);
    Incline(s, "LifterRamp", out.lifter, rampFoot(lifterShape), lifterShape.width,
            lifterShape.rampLength, lifterShape.deckHeight);

    const auto& truckShape = layout::CarrierOfMode(2);
    out.truck = &Carrier(s, "dummyTruck", truckShape);
    // This ramp and incline2 start from the same foot and cover almost the same space, so just
    // this one starts active. Whoever shows the second should hide the first.
    out.incline = &Incline(s, "incline", out.truck, rampFoot(truckShape), truckShape.width,
                           truckShape.rampLength, truckShape.deckHeight);
    // The second ramp is narrower, with kerbs, for the second passenger.
    out.incline2 = &Incline(s, "incline2", out.truck, rampFoot(truckShape), truckShape.width - 0.4f,
                            truckShape.rampLength, truckShape.deckHeight, false);
    SceneObject& upper = Group(s, "upperPart", out.truck);
    // The roof is 2.6 above the deck. The posts take the mean of deck and roof as their centre and
    // the difference as their height, so they fill the gap exactly and follow a change to this
    // number.
    const float roof = ground + truckShape.deckHeight + 2.6f;
    for (float x : {-1.f, 1.f})
        for (float z : {-1.f, 1.f})
            Block(s, "Post", &upper,
                  {x * (truckShape.width * 0.5f - 0.1f),
                   (ground + truckShape.deckHeight + roof) * 0.5f,
                   z * (truckShape.length * 0.5f - 0.2f)},
                  {0.15f, roof - ground - truckShape.deckHeight, 0.15f}, kSteel);
    Block(s, "Roof", &upper, {0.f, roof, 0.f}, {truckShape.width, 0.2f, truckShape.length}, kSteel);
    out.upperPart = &upper;

    const auto& bigShape = layout::CarrierOfMode(3);
    out.bigTruck = &Carrier(s, "dummyBigTruck", bigShape);
    // The same pair as on the truck: two ramps on one foot, with the narrower one inactive at
    // first.
    out.inclineBig = &Incline(s, "inclineBig", out.bigTruck, rampFoot(bigShape), bigShape.width,
                              bigShape.rampLength, bigShape.deckHeight);
    out.inclineBig2 =
        &Incline(s, "inclineBig2", out.bigTruck, rampFoot(bigShape), bigShape.width - 0.4f,
                 bigShape.rampLength, bigShape.deckHeight, false);
    // Animals ride behind a fence.
    SceneObject& fence = Group(s, "Fence", out.bigTruck, false);
    // Each fence panel covers 0.2 to 1.4 above the deck, so it overlaps the top of the rail and
    // leaves no opening between them.
    for (float side : {-1.f, 1.f})
        Block(s, "FenceSide", &fence,
              {side * (bigShape.width * 0.5f - 0.05f), ground + bigShape.deckHeight + 0.8f, 0.f},
              {0.08f, 1.2f, bigShape.length}, {0.5f, 0.35f, 0.2f, 1.f});
    out.bigTruck->AddComponent<OnFence>();

    // The parked helicopter: body, cargo bay, rotor; origin on the ground.
    const auto& bay = layout::HelicopterBay();
    // No ground offset is needed here, unlike on the trucks. This carrier is also left active,
    // while Carrier switches its own objects off.
    SceneObject& heli = Group(s, "dummyHeli");
    Block(s, "Bay", &heli, {0.f, bay.deckHeight - 0.15f, -1.f}, {bay.width, 0.3f, bay.length},
          kSteel);
    // The walls are 0.2 thick and centred 0.1 outside the bay's width, so the full width stays
    // free for loading. The bay sits 1 behind the origin, hence the -1 in the parts along it.
    for (float side : {-1.f, 1.f})
        Block(s, side < 0 ? "HullLeft" : "HullRight", &heli,
              {side * (bay.width * 0.5f + 0.1f), 2.f, -1.f}, {0.2f, 2.8f, bay.length},
              {0.2f, 0.3f, 0.2f, 1.f});
    Block(s, "Cockpit", &heli, {0.f, 2.f, 7.f}, {bay.width + 0.4f, 2.8f, 4.f},
          {0.2f, 0.3f, 0.2f, 1.f});
    // Not solid, so the 14 wide blade can't touch anything that passes near the helicopter.
    Block(s, "Rotor", &heli, {0.f, 4.f, 0.f}, {14.f, 0.1f, 0.4f}, Color::Black(), false);
    Cargo(s, heli, bay.deckHeight, bay.frontSlot);
    OrbitCamera(s, heli, 18.f, 7.f);
    // The extra 1 in the foot position makes up for the bay's shift to the rear; without it the
    // ramp would end inside the bay instead of at its edge.
    out.heliIncline =
        &Incline(s, "heliIncline", &heli, {0.f, 0.f, -(bay.length * 0.5f + 1.f + bay.rampLength)},
                 bay.width - 0.2f, bay.rampLength, bay.deckHeight);
    out.heli = &heli;
    return out;
}

// A road vehicle the player can drive: switched off, frozen and without player control until
// the mission starts.
SceneObject& Vehicle(Scene& s, const char* name, VehicleController::Kind kind, Color color) {
    SceneObject& o = s.CreateObject(name);
    o.SetTag("Player");
    // A kinematic body ignores gravity and collision forces, so the vehicle stays where it is put
    // until it is released.
    o.AddComponent<Rigidbody>().SetKinematic(true);
    auto& v = o.AddComponent<VehicleController>();
    v.ApplyKind(kind);
    o.AddComponent<CollisionScript>();
    SceneObject& body = s.CreateObject("Body", &o);
    // The last size serves BigTruck and would also serve any kind not named before it, so a new
    // kind needs its own case here.
    const Vector3 size = kind == VehicleController::Kind::Car           ? Vector3{1.8f, 1.1f, 4.4f}
                         : kind == VehicleController::Kind::Limousine   ? Vector3{1.9f, 1.1f, 6.2f}
                         : kind == VehicleController::Kind::LifterTruck ? Vector3{2.5f, 2.2f, 8.f}
                         : kind == VehicleController::Kind::Truck       ? Vector3{2.5f, 2.6f, 10.f}
                                                                        : Vector3{2.6f, 3.f, 13.f};
    Draw(body, MeshRenderer::Shape::Box, size, color);
    // The win camera scales with the body: a car 4.4 long is circled at 8.4 and height 4.1, a big
    // truck 13 long at 17 and height 6. This keeps the camera outside the longest body.
    OrbitCamera(s, o, size.z + 4.f, size.y + 3.f);
    CamTarget(s, o, size.y);
    return o;
}

// Unlike the road vehicles, an animal has a body that moves freely from the start; it is switched
// off at the end so that it doesn't fall or drift before it is chosen.
SceneObject& Animal(Scene& s, const char* name, float height, float length, Color color) {
    SceneObject& o = s.CreateObject(name);
    o.SetTag("Player");
    auto& body = o.AddComponent<Rigidbody>();
    // Contacts can't tip the capsule over; any turn has to come from code.
    body.freezeRotation = true;
    // The mass follows the height: 0.8 gives 48 and 1.7 gives 102.
    body.mass = height * 60.f;
    auto& capsule = o.AddComponent<CapsuleCollider>();
    // Twice this radius is 0.8, the height of the smaller animal, whose capsule is therefore a
    // plain sphere. A shorter animal would need a smaller radius.
    capsule.radius = 0.4f;
    capsule.height = height;
    o.AddComponent<CollisionScript>();
    Draw(Group(s, "Body", &o), MeshRenderer::Shape::Box, {0.6f, height, length}, color);
    OrbitCamera(s, o, 6.f, 3.f);
    CamTarget(s, o, height);
    o.SetActive(false);
    return o;
}

// Turns a list of poses into empty objects in the same order, so an index into the result is the
// index of the pose. The names carry that index too, as in "parking_pos2[0]".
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

void BuildWorld(Scene& s, PoliceGamePlay& c) {
    SceneObject& world = Group(s, "World");
    // The block is 1 thick and centred at -0.5, which puts its upper face at height 0, the level
    // other heights here are measured from.
    Block(s, "Ground", &world, {200.f, -0.5f, 150.f}, {1400.f, 1.f, 1400.f}, kGrass);
    // Roads are pictures only; vehicles roll on the ground block, so there is no edge to bump over
    // where a road begins.
    for (const layout::Box& r : layout::Roads())
        Block(s, "Road", &world, r.center, r.size, kAsphalt, false);
    // Raising the centre by half the 0.03 thickness lets the pad rest on its layout point.
    for (const Vector3& pad : layout::Helipads())
        Block(s, "Helipad", &world, pad + Vector3{0.f, 0.015f, 0.f}, {20.f, 0.03f, 20.f},
              {0.35f, 0.35f, 0.4f, 1.f}, false);
    SceneObject* firstWater = nullptr;
    for (const layout::Box& w : layout::WaterAreas()) {
        SceneObject& water = TriggerBox(s, "Water", &world, w.center, w.size, "Water");
        // The surface is a child of the water volume, so the volume's own height is taken off
        // again. With the volume centred at -1, the local height is 1.03 and the surface lies at
        // 0.03, just above the grass.
        Block(s, "Surface", &water, {0.f, -w.center.y + 0.03f, 0.f}, {w.size.x, 0.02f, w.size.z},
              kWater, false);
        // Only the first area is given to the controller; the others work through their "Water"
        // tag.
        if (!firstWater) firstWater = &water;
    }
    c.water = firstWater;

    // The garage: open to the north, a truck bay and a car bay.
    const layout::Box& g = layout::Garage();
    SceneObject& garage = Group(s, "Garage", &world);
    Place(garage, g.center);
    const Color wall{0.7f, 0.68f, 0.6f, 1.f};
    // Wall positions are relative to the garage's centre. No wall stands on the +z side, which is
    // the way in and out.
    Block(s, "BackWall", &garage, {0.f, 0.f, -g.size.z * 0.5f}, {g.size.x, g.size.y, 0.4f}, wall);
    Block(s, "WestWall", &garage, {-g.size.x * 0.5f, 0.f, 0.f}, {0.4f, g.size.y, g.size.z}, wall);
    Block(s, "EastWall", &garage, {g.size.x * 0.5f, 0.f, 0.f}, {0.4f, g.size.y, g.size.z}, wall);
    Block(s, "Roof", &garage, {0.f, g.size.y * 0.5f, 0.f}, {g.size.x, 0.3f, g.size.z}, wall);

    // Stored first and then used as the parent, so the controller can switch both guards with one
    // object.
    c.guards = &Group(s, "guards", &world);
    for (float x : {-14.f, 14.f})
        Block(s, "Guard", c.guards.Get(), {x, 0.9f, 320.f}, {0.6f, 1.8f, 0.6f}, kPolice);

    // Lights, weather, skies and music.
    SceneObject& normalLight = Group(s, "NormalLight");
    normalLight.AddComponent<Light>().intensity = 1.f;
    SceneObject& rainLight = Group(s, "RainLight");
    auto& dim = rainLight.AddComponent<Light>();
    dim.intensity = 0.55f;
    dim.color = {0.7f, 0.75f, 0.85f, 1.f};
    // The normal light starts on and this one off, so the scene isn't lit twice. The rain object
    // and its sound below start off as well.
    rainLight.SetActive(false);
    c.normalLight = normalLight;
    c.rainLight = rainLight;
    SceneObject& rain = Group(s, "Rain");
    // The sound sits on the rain object itself, so switching the rain on or off takes the sound
    // along.
    auto& rainSound = rain.AddComponent<AudioSource>();
    rainSound.clip =
        std::make_shared<AudioClip>(AudioClip{"rain", 4.f, AudioClip::Voice::Noise, 300.f, 0.25f});
    rainSound.loop = true;
    rainSound.playOnAwake = true;
    rain.SetActive(false);
    c.rain = rain;
    c.normal = Paint({0.55f, 0.75f, 0.95f, 1.f}, "normal");
    c.rainSky = Paint({0.45f, 0.48f, 0.52f, 1.f}, "rainSky");
    c.newSky = Paint({0.65f, 0.8f, 1.f, 1.f}, "newSky");
    c.mode1Sound =
        std::make_shared<AudioClip>(AudioClip{"mode1", 16.f, AudioClip::Voice::Chord, 220.f, 0.3f});
    c.mode2Sound =
        std::make_shared<AudioClip>(AudioClip{"mode2", 16.f, AudioClip::Voice::Chord, 196.f, 0.3f});
    SceneObject& music = Group(s, "BackgroundMusic");
    auto& bg = music.AddComponent<AudioSource>();
    bg.clip = c.mode2Sound;  // replaced by the mode's clip on the first frame
    bg.loop = true;
    bg.playOnAwake = true;
    c.bgSound = bg;

    // The three sounds made with this aren't stored in the controller. Their object names are the
    // only handle left here, so a rename has to be matched wherever they are looked up.
    auto sound = [&s](const char* name, SceneObject* parent, AudioClip clip,
                      bool loop) -> SceneObject& {
        SceneObject& o = Group(s, name, parent);
        auto& a = o.AddComponent<AudioSource>();
        a.clip = std::make_shared<AudioClip>(std::move(clip));
        a.loop = loop;
        return o;
    };
    sound("TypingSound", nullptr, {"typing", 0.5f, AudioClip::Voice::Click, 900.f, 0.4f}, true);
    sound("TimeAlert", nullptr, {"alarm", 1.f, AudioClip::Voice::Tone, 880.f, 0.5f}, true);
    sound("HelicopterSound", &Group(s, "SoundsHeli"),
          {"rotor", 2.f, AudioClip::Voice::Engine, 60.f, 0.5f}, true);

    // Decor switched on in some missions of modes 3 and 5.
    SceneObject& carSet = Group(s, "carSet", nullptr, false);
    SceneObject& animalSet = Group(s, "animalSet", nullptr, false);
    // Both sets use the same places: x 45, 49, 53 and 57 at z 300, and x 372, 368, 364 and 360 at
    // z 40. The blocks are solid, so showing both sets at once would push cars and animals into
    // each other.
    for (int i = 0; i < 4; ++i) {
        const float x = 45.f + 4.f * static_cast<float>(i);
        Block(s, "ParkedCar", &carSet, {x, 0.7f, 300.f}, {1.8f, 1.4f, 4.4f}, kPolice);
        Block(s, "ParkedCar", &carSet, {372.f - 4.f * static_cast<float>(i), 0.7f, 40.f},
              {1.8f, 1.4f, 4.4f}, kPolice);
        Block(s, "Horse", &animalSet, {x, 0.85f, 300.f}, {0.7f, 1.7f, 2.2f},
              {0.4f, 0.25f, 0.1f, 1.f});
        Block(s, "Dog", &animalSet, {372.f - 4.f * static_cast<float>(i), 0.4f, 40.f},
              {0.5f, 0.8f, 1.1f}, {0.6f, 0.4f, 0.2f, 1.f});
    }
    c.carSet = carSet;
    c.animalSet = animalSet;
}

void BuildTraffic(Scene& s) {
    SceneObject& traffic = Group(s, "Traffic");
    const Color colours[] = {{0.8f, 0.1f, 0.1f, 1.f},
                             {0.9f, 0.8f, 0.1f, 1.f},
                             {0.9f, 0.9f, 0.9f, 1.f},
                             {0.2f, 0.6f, 0.3f, 1.f}};
    int n = 0;
    for (const layout::Lane& lane : layout::TrafficLanes()) {
        // n keeps counting across the lanes, which makes the names unique and runs through the
        // four colours: car 5 takes colour 1. i starts again in each lane and sets the spacing.
        for (int i = 0; i < lane.cars; ++i, ++n) {
            SceneObject& car = s.CreateObject("TrafficCar" + std::to_string(n), &traffic);
            car.SetTag("TrafficCar");
            // The driver script moves the car, so physics forces must not.
            car.AddComponent<Rigidbody>().SetKinematic(true);
            auto& box = car.AddComponent<BoxCollider>();
            box.size = {1.8f, 1.4f, 4.4f};
            // The box is lifted by half its height, which puts the car's origin at road level,
            // where the lane points can be followed directly. The picture gets the same lift.
            box.center = {0.f, 0.7f, 0.f};
            SceneObject& look = Group(s, "Body", &car);
            look.transform().SetLocalPosition({0.f, 0.7f, 0.f});
            Draw(look, MeshRenderer::Shape::Box, box.size, colours[n % 4]);
            auto& driver = car.AddComponent<TrafficDriver>();
            driver.lane = lane.points;
            driver.cruiseSpeed = lane.speed;
            // Adds up the closed path, including the stretch from the last point back to the
            // first, which the modulo supplies. On a loop of 400 with four cars, they start at 0,
            // 100, 200 and 300. The lane has to be assigned before the car can be placed along it.
            float loop = 0.f;
            for (std::size_t p = 0; p < lane.points.size(); ++p)
                loop +=
                    Vector3::Distance(lane.points[p], lane.points[(p + 1) % lane.points.size()]);
            driver.PlaceAlongLane(loop * static_cast<float>(i) /
                                  static_cast<float>(std::max(1, lane.cars)));
        }
    }
}

// One set is stored for each of the ten levels, even if the layout returns no cones, so level n is
// always at index n - 1. The cones have no rigid body and therefore stand fixed.
void BuildHurdles(Scene& s, PoliceGamePlay& c) {
    SceneObject& root = Group(s, "LevelHurdles");
    for (int level = 1; level <= 10; ++level) {
        SceneObject& set = Group(s, "Hurdles" + std::to_string(level), &root, false);
        for (const Vector3& p : layout::HurdleCones(level)) {
            SceneObject& cone = s.CreateObject("Cone", &set);
            cone.transform().SetLocalPosition(p + Vector3{0.f, 0.4f, 0.f});
            Draw(cone, MeshRenderer::Shape::Cylinder, {0.4f, 0.8f, 0.4f}, {1.f, 0.45f, 0.f, 1.f});
            cone.AddComponent<BoxCollider>().size = {0.4f, 0.8f, 0.4f};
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
    for (int level = 1; level <= 10; ++level) {
        const layout::StuntCourse course = layout::StuntCourseOf(level);
        if (!course.present) {
            // An empty reference holds the place of a level without stunts; otherwise later levels
            // would move to a lower index.
            c.mode4Levels.emplace_back();
            continue;
        }
        SceneObject& set = Group(s, "Stunts" + std::to_string(level), &root, false);
        if (course.carrierRamp) {
            // Levels 1 and 2 use the first carrier spot and later levels the third, so the layout
            // must supply at least three spots when such a level has a carrier ramp.
            const Pose& spot = carrierSpots[level <= 2 ? 0 : 2];
            // The offset is turned by the carrier's yaw, so the foot lies behind the carrier
            // whichever way it faces, and lowered by kCarrierOrigin from the carrier's centre to
            // the ground. The 6 added here matches the 6 added to the ramp's length, so the upper
            // end still meets the deck's rear edge.
            const Vector3 foot =
                spot.position +
                Quaternion::Euler(0.f, spot.yaw, 0.f)
                    .Rotate({0.f, -layout::kCarrierOrigin,
                             -(truckShape.length * 0.5f + truckShape.rampLength + 6.f)});
            // A longer, gentler run-up than the carrier's own ramp, with a hump to jump.
            SceneObject& ramp = Incline(s, "StuntRamp", &set, foot, truckShape.width,
                                        truckShape.rampLength + 6.f, truckShape.deckHeight);
            // Incline sets only a position. The turn is about the foot, which is the ramp's
            // origin, so the foot stays in place.
            ramp.transform().SetLocalRotation(Quaternion::Euler(0.f, spot.yaw, 0.f));
        }
        // Rises to the same deck height over 3 more than the helicopter's own ramp. The foot moves
        // back by the same 3, so the upper end stays at the bay's edge.
        if (course.helicopterRamp) {
            Incline(s, "StuntRamp", &set,
                    heli.position +
                        Vector3{0.f, 0.f, -(bay.length * 0.5f + 1.f + bay.rampLength + 3.f)},
                    bay.width - 0.2f, bay.rampLength + 3.f, bay.deckHeight);
        }
        // Rings and coins can be driven through. They share the tag "Untagged" and differ by
        // object name, "Circle" and "default".
        for (const Vector3& p : course.rings) {
            SceneObject& ring = TriggerBox(s, "Circle", &set, p, {6.f, 4.f, 1.f}, "Untagged");
            Draw(ring, MeshRenderer::Shape::Cylinder, {6.f, 0.3f, 6.f}, {1.f, 0.85f, 0.1f, 1.f});
        }
        for (const Vector3& p : course.coins) {
            SceneObject& coin = TriggerBox(s, "default", &set, p, {1.f, 1.f, 1.f}, "Untagged");
            Draw(coin, MeshRenderer::Shape::Cylinder, {0.8f, 0.1f, 0.8f}, {1.f, 0.8f, 0.f, 1.f});
        }
        if (course.checkpoints) {
            SceneObject& chain = Group(s, "CheckpointChain", &set);
            auto& controller = chain.AddComponent<CheckpointController>();
            SceneObject& arrow = Group(s, "GuideArrow", &chain);
            arrow.transform().SetLocalPosition(layout::GuideArrowPosition());
            Draw(arrow, MeshRenderer::Shape::Ramp, {1.5f, 0.8f, 4.f}, {1.f, 0.1f, 0.1f, 1.f});
            controller.Arrow = &arrow.AddComponent<LookAtTargetController>();
            int i = 0;
            // The list keeps the layout's order, which is the order of the chain. Names count from
            // 1 while the list counts from 0, so "Checkpoint1" is entry 0.
            for (const Vector3& p : layout::CheckpointChain()) {
                SceneObject& cp = TriggerBox(s, "Checkpoint" + std::to_string(++i), &chain, p,
                                             {12.f, 4.f, 2.f}, "Untagged");
                Draw(cp, MeshRenderer::Shape::Box, {12.f, 4.f, 0.2f}, {0.2f, 0.6f, 1.f, 0.4f});
                controller.CheckpointsList.push_back(&cp.AddComponent<Checkpoint>());
            }
        }
        c.mode4Levels.push_back(set);
    }
}

void BuildPlayers(Scene& s, PoliceGamePlay& c) {
    using K = VehicleController::Kind;
    c.car1 = Vehicle(s, "car1", K::Car, kPolice);
    c.car2 = Vehicle(s, "car2", K::Car, {0.9f, 0.9f, 0.95f, 1.f});
    SceneObject& limo = Vehicle(s, "limo", K::Limousine, Color::Black());
    // Both body panels have the same size and place and start active, so one has to be hidden for
    // the other's colour to show clearly. Draw returns the renderer, so the chain goes through its
    // owner to reach the transform.
    SceneObject& body1 = Group(s, "limoBody1", &limo);
    Draw(body1, MeshRenderer::Shape::Box, {1.9f, 0.5f, 6.f}, kPolice)
        .Owner()
        .transform()
        .SetLocalPosition({0.f, 0.8f, 0.f});
    SceneObject& body2 = Group(s, "limoBody2", &limo);
    Draw(body2, MeshRenderer::Shape::Box, {1.9f, 0.5f, 6.f}, Color::White())
        .Owner()
        .transform()
        .SetLocalPosition({0.f, 0.8f, 0.f});
    c.limo = limo;
    c.limoBody1 = body1;
    c.limoBody2 = body2;

    SceneObject& lifterTruck = Vehicle(s, "lifterTruck", K::LifterTruck, kPolice);
    Block(s, "LoadedCars", &lifterTruck, {0.f, 1.8f, -1.f}, {1.8f, 1.4f, 4.4f}, kPolice, false);
    c.lifterTruck = lifterTruck;
    SceneObject& truck = Vehicle(s, "truck", K::Truck, kPolice);
    c.truckCars1 =
        Block(s, "truckCars1", &truck, {0.f, 2.f, -1.f}, {1.8f, 1.4f, 8.f}, kPolice, false);
    c.truckCars2 =
        Block(s, "truckCars2", &truck, {0.f, 2.f, -1.f}, {1.9f, 1.5f, 8.f}, Color::Black(), false);
    // The two loads occupy the same space on the bed, so both start hidden and the controller can
    // show the one a mission calls for.
    c.truckCars1->SetActive(false);
    c.truckCars2->SetActive(false);
    c.truck = truck;
    SceneObject& bigTruck = Vehicle(s, "bigTruck", K::BigTruck, kPolice);
    // Cars start visible and Animals hidden, again because both loads take the same space.
    Block(s, "Cars", &bigTruck, {0.f, 2.2f, -1.f}, {1.9f, 1.5f, 10.f}, Color::Black(), false);
    Block(s, "Animals", &bigTruck, {0.f, 2.3f, -1.f}, {1.f, 1.7f, 8.f}, {0.4f, 0.25f, 0.1f, 1.f},
          false)
        .SetActive(false);
    bigTruck.AddComponent<AnimalsCheck>();
    c.bigTruck = bigTruck;
    // All six road vehicles share one chase camera. They are switched off only after the camera
    // assignment is attached, so just the vehicle chosen later takes up the camera.
    for (SceneObject* v : {c.car1.Get(), c.car2.Get(), &limo, &lifterTruck, &truck, &bigTruck}) {
        AimCamera(*v, c.mCam);
        v->SetActive(false);
    }

    c.animal1 = Animal(s, "animal1", 0.8f, 1.1f, {0.6f, 0.4f, 0.2f, 1.f});
    c.animal2 = Animal(s, "animal2", 1.7f, 2.2f, {0.4f, 0.25f, 0.1f, 1.f});
    AimCamera(*c.animal1, c.animalCam);
    AimCamera(*c.animal2, c.animalCam);

    SceneObject& heli = s.CreateObject("heli");
    heli.SetTag("Player");
    heli.AddComponent<Rigidbody>().mass = 3000.f;
    auto& hull = heli.AddComponent<BoxCollider>();
    hull.size = {3.2f, 3.f, 14.f};
    // With a height of 3 and the centre at 1.6, the hull ends 0.1 above the origin. The picture
    // reuses the same size and centre, so a change to the collider moves both.
    hull.center = {0.f, 1.6f, 0.f};
    heli.AddComponent<CollisionScript>();
    Draw(Group(s, "Body", &heli), MeshRenderer::Shape::Box, hull.size, {0.2f, 0.3f, 0.2f, 1.f})
        .Owner()
        .transform()
        .SetLocalPosition(hull.center);
    Block(s, "Rotor", &heli, {0.f, 3.4f, 0.f}, {14.f, 0.1f, 0.4f}, Color::Black(), false);
    OrbitCamera(s, heli, 22.f, 9.f);
    CamTarget(s, heli, 3.f);
    AimCamera(heli, c.heliCam);
    heli.SetActive(false);
    c.heli = heli;
}

void BuildMarkers(Scene& s, PoliceGamePlay& c) {
    SceneObject& root = Group(s, "Markers");
    // The three tables pair each mode with its controller field: entry 0 is mode 1. A sixth mode
    // needs a new entry in all three as well as a higher loop limit.
    std::vector<Ref<SceneObject>>* starts[] = {&c.starting_point_pos, &c.starting_point_pos2,
                                               &c.starting_point_pos3, &c.starting_point_pos4,
                                               &c.starting_point_pos5};
    std::vector<Ref<SceneObject>>* parks[] = {&c.parking_pos, &c.parking_pos2, &c.parking_pos3,
                                              &c.parking_pos4, &c.parking_pos5};
    std::vector<Ref<SceneObject>>* trucks[] = {&c.dummy_truck_position, &c.dummy_truck_position2,
                                               &c.dummy_truck_position3, &c.dummy_truck_position4,
                                               &c.dummy_truck_position5};
    for (int mode = 1; mode <= 5; ++mode) {
        // Mode 1 has no number in its marker names, so they read "parking_pos[0]" there and
        // "parking_pos2[0]" in mode 2.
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
    // Both zones lie at the origin of the object that is moved, and both carry the "Finish" tag,
    // so just one is active at first. The trigger size comes from the layout, but the drawn size
    // is fixed here; a change to ZoneSize doesn't change the picture.
    SceneObject& point = TriggerBox(s, "Point", &zone, {}, layout::ZoneSize(0), "Finish");
    Draw(point, MeshRenderer::Shape::Box, {3.f, 0.05f, 5.f}, kZone);
    SceneObject& landing = TriggerBox(s, "Point2", &zone, {}, layout::ZoneSize(5), "Finish");
    Draw(landing, MeshRenderer::Shape::Box, {12.f, 0.05f, 12.f}, kZone);
    landing.SetActive(false);
    c.parkingPoint = zone;
}

// All three start inactive and without a target, so nothing is followed until a player is switched
// on. The distances fit what is followed: 6 for animals, 11 for road vehicles and 24 for the
// helicopter.
void BuildCameras(Scene& s, PoliceGamePlay& c) {
    // Chase cameras; each player candidate aims its own at its "CamTarget" once chosen.
    auto camera = [&s](const char* name, float distance, float height) -> SceneObject& {
        SceneObject& o = Group(s, name, nullptr, false);
        o.AddComponent<Camera>();
        auto& follow = o.AddComponent<SmoothFollow>();
        follow.distance = distance;
        follow.height = height;
        return o;
    };
    c.mCam = camera("MainCamera", 11.f, 4.5f);
    c.heliCam = camera("HeliCamera", 24.f, 9.f);
    c.animalCam = camera("AnimalCamera", 6.f, 2.5f);
}

// A half-transparent control meant to be held down. It returns the object so that a caller can add
// to it, as the two joysticks do.
SceneObject& Hold(Scene& s, SceneObject& parent, const char* name, const char* caption,
                  Vector2 at) {
    SceneObject& o = ui::Panel(s, parent, name, at, {120.f, 120.f}, {1.f, 1.f, 1.f, 0.35f});
    o.AddComponent<HoldButton>();
    o.AddComponent<PointerDownCheck>().pressState = true;
    ui::Label(s, o, "Text", caption, {}, {120.f, 120.f}, 24);
    return o;
}

SceneObject& Screen(Scene& s, SceneObject& canvas, const char* name, const char* title) {
    SceneObject& panel =
        ui::Panel(s, canvas, name, {}, {760.f, 460.f}, {0.05f, 0.1f, 0.25f, 0.92f});
    ui::Label(s, panel, "Title", title, {0.f, 160.f}, {700.f, 70.f}, 40);
    // At scale zero the panel can't be seen even when active, so showing it takes both activation
    // and scaling up.
    panel.transform().SetLocalScale(Vector3::Zero());
    return panel;
}

void BuildHud(Scene& s, SceneObject& controller, PoliceGamePlay& c) {
    // This canvas has order 1 and the panels' canvas order 10, so an open panel covers the driving
    // controls.
    SceneObject& hud = ui::Canvas(s, "HUD", 1);
    // Camera drag area, first so that every control lies over it.
    ui::Group(s, hud, "MobileDrag", {0.f, 0.f}, {1280.f, 720.f}).AddComponent<HoldButton>();
    SceneObject& timerLabel = ui::Label(s, hud, "TimerText", "", {0.f, 320.f}, {240.f, 60.f}, 40);
    auto& timer = timerLabel.AddComponent<Timer>();
    timer.timerText = timerLabel.GetComponent<Text>();
    // A starting value of two minutes, set before any mission has been chosen.
    timer.time = 120.f;
    c.timerScript = timer;

    SceneObject& map =
        ui::Panel(s, hud, "Map", {-520.f, 240.f}, {220.f, 220.f}, {0.f, 0.f, 0.f, 0.5f});
    map.AddComponent<Minimap>();
    c.map = map;

    SceneObject& respawn =
        ui::ButtonObject(s, hud, "RespawnButton", "Respawn", {540.f, 300.f}, {180.f, 70.f});
    // The button is tied to the operation by name. A rename in PoliceGamePlay isn't caught by the
    // compiler and has to be repeated in these strings.
    ui::Bind(respawn, controller, "PoliceGamePlay", "Respawn");
    c.respawnBt = respawn;
    c.camBt = ui::ButtonObject(s, hud, "CameraButton", "Camera", {540.f, 210.f}, {180.f, 70.f});
    SceneObject& pause =
        ui::ButtonObject(s, hud, "PauseButton", "II", {540.f, 120.f}, {90.f, 70.f});
    ui::Bind(pause, controller, "PoliceGamePlay", "Pause");

    // The four controls share one parent, so the controller can hide or show them together. This
    // set starts active, while the helicopter and animal sets below start hidden.
    SceneObject& controls = ui::Group(s, hud, "Controls");
    Hold(s, controls, "Gas", "Gas", {540.f, -250.f});
    Hold(s, controls, "Brake", "Brake", {400.f, -250.f});
    Hold(s, controls, "Left", "<", {-540.f, -250.f});
    Hold(s, controls, "Right", ">", {-400.f, -250.f});
    c.controlBt = controls;

    SceneObject& heliUI = ui::Group(s, hud, "HeliControls");
    SceneObject& lift =
        ui::Panel(s, heliUI, "LiftSlider", {540.f, -180.f}, {80.f, 260.f}, {1.f, 1.f, 1.f, 0.3f});
    auto& slider = lift.AddComponent<Slider>();
    slider.value = 0.5f;  // neutral; released anywhere it springs back here
    lift.AddComponent<PointerDownCheck>();
    Hold(s, heliUI, "HeliJoystick", "o", {-470.f, -220.f}).AddComponent<Joystick>();
    heliUI.SetActive(false);
    c.heliUI = heliUI;

    SceneObject& animalUI = ui::Group(s, hud, "AnimalControls");
    Hold(s, animalUI, "AnimalJoystick", "o", {-470.f, -220.f}).AddComponent<Joystick>();
    ui::ButtonObject(s, animalUI, "Kick", "Kick", {540.f, -250.f}, {140.f, 90.f});
    ui::ButtonObject(s, animalUI, "Up", "Up", {380.f, -250.f}, {140.f, 90.f});
    SceneObject& idle =
        ui::ButtonObject(s, animalUI, "Idle", "Stand", {540.f, -140.f}, {140.f, 70.f});
    ui::Bind(idle, controller, "PoliceGamePlay", "PlayIdle");
    animalUI.SetActive(false);
    c.animalUI = animalUI;

    SceneObject& bar =
        ui::Panel(s, hud, "ParkingBar", {0.f, 250.f}, {400.f, 30.f}, {0.f, 0.f, 0.f, 0.6f});
    // Inner sits at the bar's left end and the fill is centred 200 to its right, so scaling Inner
    // sideways makes the fill grow from the left. At scale 0.5 the fill is 200 wide and centred at
    // -100, covering -200 to 0.
    SceneObject& inner = ui::Group(s, bar, "Inner", {-200.f, 0.f}, {1.f, 1.f});
    ui::Panel(s, inner, "Fill", {200.f, 0.f}, {400.f, 24.f}, {0.1f, 0.9f, 0.2f, 1.f});
    auto& parking = bar.AddComponent<ParkingBar>();
    parking.speed = 0.5f;
    parking.inner = inner;
    bar.SetActive(false);
    c.parkingBar = bar;

    SceneObject& hint =
        ui::Label(s, hud, "IndicationText", "Park inside the green zone and hold still",
                  {0.f, 180.f}, {800.f, 60.f}, 30);
    hint.AddComponent<IndicationText>();
    hint.SetActive(false);
    c.indicationText = hint;

    // Panels over the HUD.
    SceneObject& panels = ui::Canvas(s, "Panels", 10);
    // Built without Screen, so it has full scale and is visible from the start; its button begins
    // the level.
    SceneObject& story =
        ui::Panel(s, panels, "StoryPanel", {}, {900.f, 420.f}, {0.05f, 0.1f, 0.25f, 0.92f});
    ui::Label(s, story, "Title", "Mission", {0.f, 150.f}, {800.f, 60.f}, 40);
    SceneObject& storyText = ui::Label(s, story, "StoryText", "", {0.f, 30.f}, {820.f, 160.f}, 32);
    story.AddComponent<TextReading>().thisText = storyText.GetComponent<Text>();
    SceneObject& go = ui::ButtonObject(s, story, "Play", "Start", {0.f, -140.f});
    ui::Bind(go, controller, "PoliceGamePlay", "StartLevel");
    c.storyPanel = story;

    struct Action {
        const char* name;
        const char* caption;
        const char* operation;
    };
    const Action replay{"Replay", "Replay", "Replay"}, home{"Home", "Home", "GotoMenu"},
        next{"Next", "Next", "NextLevel"}, resume{"Resume", "Resume", "Resume"};
    auto panel = [&](const char* name, const char* title,
                     std::vector<Action> actions) -> SceneObject& {
        SceneObject& p = Screen(s, panels, name, title);
        // Centres the row of buttons, which stand 260 apart: three start at -260 and end at 260,
        // two stand at -130 and 130. The list must not be empty, because the size is unsigned and
        // subtracting 1 from 0 would wrap round.
        float x = -260.f * static_cast<float>(actions.size() - 1) * 0.5f;
        for (const Action& a : actions) {
            SceneObject& b = ui::ButtonObject(s, p, a.name, a.caption, {x, -120.f});
            ui::Bind(b, controller, "PoliceGamePlay", a.operation);
            x += 260.f;
        }
        p.AddComponent<PanelAds>();
        p.SetActive(false);
        return p;
    };
    c.pausePanel = panel("PausePanel", "Paused", {resume, replay, home});
    c.gameOverPanel = panel("GameOverPanel", "Mission failed", {replay, home});
    c.timeOverPanel = panel("TimeOverPanel", "Time is up", {replay, home});
    c.levelCompletePanel = panel("LevelCompletePanel", "Mission complete", {next, replay, home});
    // Made directly from Screen, so it has no buttons and no PanelAds, unlike the four panels
    // above.
    SceneObject& complete = Screen(s, panels, "GameCompletePanel", "All missions complete");
    complete.SetActive(false);
    c.gameCompletePanel = complete;
}

}  // namespace

void BuildGamePlayScene(Scene& scene) {
    AddServiceObjects(scene);
    SceneObject& controllerObject = scene.CreateObject("GamePlay");
    // Created before everything it refers to; its fields stay empty until the builders below fill
    // them.
    auto& c = controllerObject.AddComponent<PoliceGamePlay>();

    BuildCameras(scene, c);
    BuildWorld(scene, c);
    const Carriers carriers = BuildCarriers(scene);
    // The carriers come back as plain pointers and are stored in the controller here, because
    // BuildCarriers doesn't receive it.
    c.dummyLifter = carriers.lifter;
    c.dummyTruck = carriers.truck;
    c.dummyBigTruck = carriers.bigTruck;
    c.dummyHeli = carriers.heli;
    c.incline = carriers.incline;
    c.incline2 = carriers.incline2;
    c.inclineBig = carriers.inclineBig;
    c.inclineBig2 = carriers.inclineBig2;
    c.heliIncline = carriers.heliIncline;
    c.upperPart = carriers.upperPart;
    BuildPlayers(scene, c);
    BuildMarkers(scene, c);
    BuildHurdles(scene, c);
    BuildStunts(scene, c);
    BuildTraffic(scene);
    // Needs the controller's object as well as the component, since the buttons are bound to the
    // object and then find the component by name.
    BuildHud(scene, controllerObject, c);
}

}  // namespace patrol
