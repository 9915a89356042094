// The parked carriers of the gameplay scene: the lifter trailer, the transport truck, the big
// truck and the helicopter, each with its ramps, the cargo it shows and its completion camera.

#include <string_view>

#include "gameplay/AnimalsCheck.h"
#include "gameplay/PoliceGamePlay.h"
#include "gameplay/SeeThroughRoof.h"
#include "platform/SmoothFollow.h"
#include "scenes/gameplay/GamePlayLayout.h"
#include "scenes/gameplay/ScenePieces.h"

namespace patrol::gameplay_scene {

namespace {

constexpr Color kFenceColor{0.5f, 0.35f, 0.2f, 1.f};

// Parts every road carrier carries, in its own frame (see layout::CarrierShape).
constexpr float kDeckThickness = 0.3f;         // m
constexpr Vector3 kRailSize{0.1f, 0.4f, 0.f};  // m; z is the deck's length
constexpr float kRailAboveDeck = 0.2f;         // m, rail centre over the deck top
constexpr float kCabHeight = 3.2f;             // m
constexpr float kCabLength = 3.f;              // m
constexpr float kCabAhead = 1.8f;              // m from the deck's front to the cab's centre
constexpr float kOrbitDistance = 14.f;         // m of the completion camera behind the carrier
constexpr float kOrbitHeight = 6.f;            // m
constexpr float kTruckRoofAboveDeck = 2.6f;    // m, the transport truck's upper deck
constexpr float kFenceHeight = 1.2f;           // m
constexpr float kRoofOpensBehind = 12.f;       // m behind the ramp's foot where the roof opens
constexpr float kFenceAboveDeck = 0.8f;        // m, fence centre over the deck

// The helicopter, origin on the ground under its rotor mast.
constexpr float kBayOffset = -1.f;   // m, bay centre behind the origin
constexpr float kHullHeight = 2.8f;  // m
constexpr float kHullCentre = 2.f;   // m above the ground
constexpr float kBellyWider = 0.4f;  // m, the belly under the bay than the bay, out to the walls
constexpr float kCockpitZ = 7.f;     // m ahead of the origin
constexpr float kHullOpensAhead = 20.f;  // m beyond the ramp's foot where the bay's walls open
constexpr float kCockpitLength = 4.f;    // m
constexpr Vector3 kRotorSize{14.f, 0.1f, 0.4f};
constexpr float kRotorHeight = 4.f;  // m
constexpr float kHeliOrbitDistance = 18.f;
constexpr float kHeliOrbitHeight = 7.f;
constexpr float kRoofHeight = 0.6f;    // m from the walls' top to the rotor
constexpr float kTailLength = 7.f;     // m behind the bay
constexpr float kTailHeight = 2.6f;    // m, the boom's root to the fin's tip
constexpr float kTailBelowRoof = 1.f;  // m, the boom's root below the walls' top

// The cars, limousines and animals parked on a carrier before the mission.
// They stand in the front place; the player brings the second passenger. They are solid: a
// player who runs past the zone meets the parked car instead of driving through it.
void Cargo(Scene& s, SceneObject& carrier, float floorY, float front) {
    struct Item {
        const char* name;
        Vector3 size;
        Color color;
        const char* model;  // drawn as
    };
    const Item items[] = {
        {"Car1", {1.8f, 1.4f, 4.4f}, kPolice, "police-car-whole"},
        {"Car11", {1.9f, 1.5f, 6.2f}, Color::Black(), "limousine-whole"},
        {"Car2", {1.8f, 1.4f, 4.4f}, kPolice, "police-car-whole"},
        {"Car22", {1.9f, 1.5f, 6.2f}, Color::Black(), "limousine-whole"},
        {"Animal1", {0.5f, 0.8f, 1.1f}, kDog, "rounded"},
        {"Animal2", {0.7f, 1.7f, 2.2f}, kHorse, "rounded"},
    };
    for (const Item& i : items) {
        SceneObject& o = Modelled(
            DrawnBox(s, i.name, &carrier, {0.f, floorY + i.size.y * 0.5f, front}, i.size, i.color),
            i.model);
        o.SetActive(false);
    }
}

// A parked carrier: deck, rails, cab, the cargo places and the completion camera. Its
// origin stands kCarrierOrigin above the ground, at the height of a driven truck's centre.
SceneObject& Carrier(Scene& s, const char* name, const layout::CarrierShape& c) {
    SceneObject& o = Group(s, name);
    const float ground = -layout::kCarrierOrigin;
    const float deckTop = ground + c.deckHeight;
    Modelled(DrawnBox(s, "Deck", &o, {0.f, deckTop - kDeckThickness * 0.5f, 0.f},
                      {c.width, kDeckThickness, c.length}, kSteel),
             "deck");
    SceneObject& kerbs = Group(s, "DeckKerbs", &o);
    kerbs.transform().SetLocalPosition({0.f, deckTop, -c.length * 0.5f});
    Kerbs(s, kerbs, c.width, c.length, 0.f, false);
    for (float side : {-1.f, 1.f})
        Modelled(
            DrawnBox(s, side < 0 ? "RailLeft" : "RailRight", &o,
                     {side * (c.width * 0.5f - kRailSize.x * 0.5f), deckTop + kRailAboveDeck, 0.f},
                     {kRailSize.x, kRailSize.y, c.length}, kSteel),
            "rail");
    Modelled(DrawnBox(s, "Cab", &o, {0.f, ground + kCabHeight * 0.5f, c.length * 0.5f + kCabAhead},
                      {c.width, kCabHeight, kCabLength}, kPolice),
             "truck-cab");
    // What the deck stands on, only drawn: the deck's collider is what a car meets.
    const float under = c.deckHeight - kDeckThickness;
    Modelled(DrawnBox(s, "Chassis", &o, {0.f, ground + under * 0.5f, 0.f},
                      {c.width, under, c.length}, kSteel, false),
             std::string_view(c.name) == "lifter" ? "lifter-chassis" : "carrier-chassis");
    Cargo(s, o, deckTop, c.frontSlot);
    OrbitCamera(s, o, kOrbitDistance, kOrbitHeight);
    o.SetActive(false);
    return o;
}

Vector3 RampFoot(const layout::CarrierShape& c) {
    return {0.f, -layout::kCarrierOrigin, -(c.length * 0.5f + c.rampLength)};
}

void BuildLifter(Scene& s, PoliceGamePlay& c) {
    const auto& shape = layout::CarrierOfMode(1);
    SceneObject& lifter = Carrier(s, "dummyLifter", shape);
    SceneObject& ramp = Incline(s, "LifterRamp", &lifter, RampFoot(shape), shape.width,
                                shape.rampLength, shape.deckHeight);
    // The lifter's way up is its deck's tail, tilted down to the ground.
    if (SceneObject* look = ramp.FindChild("Shape")) Modelled(*look, "tilt-deck");
    c.dummyLifter = lifter;
}

void BuildTruck(Scene& s, PoliceGamePlay& c) {
    const auto& shape = layout::CarrierOfMode(2);
    SceneObject& truck = Carrier(s, "dummyTruck", shape);
    c.dummyTruck = truck;
    c.incline = Incline(s, "incline", &truck, RampFoot(shape), shape.width, shape.rampLength,
                        shape.deckHeight);
    // The second passenger's ramp is as wide as the deck too: a limousine driven half a metre off
    // the line already has its outer wheel over the kerb, and on anything narrower over the edge.
    c.incline2 = Incline(s, "incline2", &truck, RampFoot(shape), shape.width, shape.rampLength,
                         shape.deckHeight, false);
    SceneObject& upper = Group(s, "upperPart", &truck);
    const float ground = -layout::kCarrierOrigin;
    const float deckTop = ground + shape.deckHeight;
    const float roof = deckTop + kTruckRoofAboveDeck;
    for (float x : {-1.f, 1.f})
        for (float z : {-1.f, 1.f})
            Modelled(DrawnBox(s, "Post", &upper,
                              {x * (shape.width * 0.5f - 0.1f), (deckTop + roof) * 0.5f,
                               z * (shape.length * 0.5f - 0.2f)},
                              {0.15f, roof - ground - shape.deckHeight, 0.15f}, kSteel),
                     "post");
    // Solid for what flies off the ramp, but the chase cameras look through it rather than
    // being pulled in under it.
    SceneObject& top = Modelled(
        DrawnBox(s, "Roof", &upper, {0.f, roof, 0.f}, {shape.width, 0.2f, shape.length}, kSteel),
        "deck");
    top.SetTag(SmoothFollow::kSeeThroughTag);
    auto& cutaway = top.AddComponent<SeeThroughRoof>();
    cutaway.under = {shape.width, kTruckRoofAboveDeck + shape.deckHeight, shape.length};
    cutaway.reachBeyondEnds = shape.rampLength + kRoofOpensBehind;
    c.upperPart = upper;
}

void BuildBigTruck(Scene& s, PoliceGamePlay& c) {
    const auto& shape = layout::CarrierOfMode(3);
    SceneObject& bigTruck = Carrier(s, "dummyBigTruck", shape);
    c.dummyBigTruck = bigTruck;
    c.inclineBig = Incline(s, "inclineBig", &bigTruck, RampFoot(shape), shape.width,
                           shape.rampLength, shape.deckHeight);
    c.inclineBig2 = Incline(s, "inclineBig2", &bigTruck, RampFoot(shape), shape.width,
                            shape.rampLength, shape.deckHeight, false);
    // Animals ride behind a fence.
    SceneObject& fence = Group(s, "Fence", &bigTruck, false);
    const float deckTop = -layout::kCarrierOrigin + shape.deckHeight;
    for (float side : {-1.f, 1.f})
        Modelled(DrawnBox(s, "FenceSide", &fence,
                          {side * (shape.width * 0.5f - 0.05f), deckTop + kFenceAboveDeck, 0.f},
                          {0.08f, kFenceHeight, shape.length}, kFenceColor),
                 "fence");
    bigTruck.AddComponent<OnFence>().mission = c.mission;
}

// The parked helicopter: body, cargo bay, rotor.
void BuildParkedHelicopter(Scene& s, PoliceGamePlay& c) {
    const auto& bay = layout::HelicopterBay();
    SceneObject& heli = Group(s, "dummyHeli");
    Modelled(DrawnBox(s, "Bay", &heli, {0.f, bay.deckHeight - kDeckThickness * 0.5f, kBayOffset},
                      {bay.width, kDeckThickness, bay.length}, kSteel),
             "deck");
    // The belly under the bay, down to the ground: nothing walks or rolls in under the deck.
    const float bellyTop = bay.deckHeight - kDeckThickness;
    Modelled(DrawnBox(s, "Belly", &heli, {0.f, bellyTop * 0.5f, kBayOffset},
                      {bay.width + kBellyWider, bellyTop, bay.length}, kHelicopter),
             "heli-belly");
    SceneObject& kerbs = Group(s, "BayKerbs", &heli);
    kerbs.transform().SetLocalPosition({0.f, bay.deckHeight, kBayOffset - bay.length * 0.5f});
    Kerbs(s, kerbs, bay.width, bay.length, 0.f, false);
    // The bay's walls (and the rotor over them) open to the eye while a passenger drives up to and
    // into it, so that the chase camera, swinging round behind it on the way, keeps the zone in
    // sight.
    SceneObject& hull = Group(s, "Hull", &heli);
    hull.transform().SetLocalPosition({0.f, kHullCentre + kHullHeight * 0.5f, kBayOffset});
    auto& cutaway = hull.AddComponent<SeeThroughRoof>();
    cutaway.under = {bay.width, kHullHeight, bay.length};
    cutaway.reachBeyondEnds = bay.rampLength + kHullOpensAhead;
    cutaway.reachAside = kHullOpensAhead;
    for (float side : {-1.f, 1.f})
        Modelled(DrawnBox(s, side < 0 ? "HullLeft" : "HullRight", &hull,
                          {side * (bay.width * 0.5f + 0.1f), -kHullHeight * 0.5f, 0.f},
                          {0.2f, kHullHeight, bay.length}, kHelicopter),
                 "heli-hull");
    Modelled(DrawnBox(s, "Cockpit", &heli, {0.f, kHullCentre, kCockpitZ},
                      {bay.width + 0.4f, kHullHeight, kCockpitLength}, kHelicopter),
             "heli-nose");
    // The roof, with the rotor's mast, and the tail boom out of its back: only drawn, and opened
    // with the walls.
    Modelled(DrawnBox(s, "HullRoof", &hull, {0.f, kRoofHeight * 0.5f, -kBayOffset},
                      {bay.width + kBellyWider, kRoofHeight, bay.length + 2.f * -kBayOffset},
                      kHelicopter, false),
             "heli-roof");
    Modelled(DrawnBox(s, "TailBoom", &hull,
                      {0.f, kTailHeight * 0.5f - kTailBelowRoof,
                       -(bay.length * 0.5f + kTailLength * 0.5f)},
                      {bay.width, kTailHeight, kTailLength}, kHelicopter, false),
             "heli-tail");
    // The rotor opens with the walls: from the top view a blade would lie across the bay.
    DrawnBox(s, "Rotor", &hull,
             {0.f, kRotorHeight - hull.transform().localPosition().y, -kBayOffset}, kRotorSize,
             Color::Black(), false);
    Cargo(s, heli, bay.deckHeight, bay.frontSlot);
    OrbitCamera(s, heli, kHeliOrbitDistance, kHeliOrbitHeight);
    c.heliIncline = Incline(s, "heliIncline", &heli,
                            {0.f, 0.f, -(bay.length * 0.5f - kBayOffset + bay.rampLength)},
                            bay.width - 0.2f, bay.rampLength, bay.deckHeight);
    c.dummyHeli = heli;
}

}  // namespace

void BuildCarriers(Scene& s, PoliceGamePlay& c) {
    BuildLifter(s, c);
    BuildTruck(s, c);
    BuildBigTruck(s, c);
    BuildParkedHelicopter(s, c);
}

}  // namespace patrol::gameplay_scene
