#pragma once

#include <optional>
#include <string>
#include <vector>

#include "gameplay/LevelCatalogue.h"
#include "platform/Math.h"

namespace patrol::layout {

// The gameplay world as data. Metres, x east, z north, y up; a yaw of 0 faces +z (north).
// The scene builder, the tests and the autopilot read the same tables.

struct Pose {
    Vector3 position;
    float yaw = 0.f;  // degrees
};

// A box in the world: centre, full size and heading.
struct Box {
    Vector3 center;
    Vector3 size;
    float yaw = 0.f;  // degrees
};

// A carrier's deck, in its own frame: facing +z, origin at its marker, which stands
// kCarrierOrigin above the ground so that a driven truck can start on the same marker.
struct CarrierShape {
    const char* name;
    float length;      // m, deck front to back
    float width;       // m
    float deckHeight;  // m above the ground
    float rampLength;  // m, behind the deck
    float frontSlot;   // m, z of the first passenger's place
    float rearSlot;    // m, z of the second passenger's place
};

constexpr float kCarrierOrigin = 2.2f;  // m above the ground
constexpr float kZoneAboveDeck = 1.0f;  // m, zone centre over the floor it marks

// The shape of the carrier the mission table gives `mode` (the transport truck's outside the
// modes), and the parked helicopter's cargo bay (origin on the ground).
const CarrierShape& CarrierOfMode(int mode);
const CarrierShape& HelicopterBay();

// Marker tables, as the mission controller's arrays hold them.
std::vector<Pose> StartingPoints(int mode);  // starting_point_pos*, 7 entries
std::vector<Pose> ParkingSpots(int mode);    // parking_pos*, 10 entries
std::vector<Pose> CarrierSpots(int mode);    // dummy_truck_position*, 4 entries
std::vector<Pose> HelicopterSpots();         // Dummy_helicopter_position, 2 entries

// The parking zone's two volumes: "Point", moved onto every mission's parking marker, and
// "Point2", the landing zone the helicopter's missions switch on instead.
constexpr Vector3 kZoneSize{1.6f, 1.6f, 1.6f};  // m
// An animal is far narrower than a car: where one is walked, the zone finds it anywhere on the
// drawn mark, inside the narrowest deck.
constexpr Vector3 kAnimalZoneSize{2.4f, 1.6f, 5.f};   // m
constexpr Vector3 kLandingZoneSize{10.f, 6.f, 10.f};  // m
constexpr float kLandingZoneRise = 2.f;               // m, its centre above the pad

// The way from the mission's start to its zone, for the autopilot: surface points in order,
// the first at the start marker, the last at the zone. The row's route and mode pick the way,
// never its level number, so a row moved to another level keeps its way.
std::vector<Vector3> Route(const LevelCatalogue::Mission& mission);
// The same for the row of (mode, level); empty outside the missions.
std::vector<Vector3> Route(int mode, int level);

// Traffic drives these closed loops; `cars` spread evenly along each.
struct Lane {
    std::vector<Vector3> points;
    int cars = 1;
    float speed = 8.f;  // m/s
};
const std::vector<Lane>& TrafficLanes();

const Box& GroundArea();               // the solid ground under everything
const std::vector<Box>& WaterAreas();  // trigger volumes tagged "Water"
const std::vector<Box>& Roads();       // drawn only; the ground carries the vehicles
const Box& Garage();                   // the garage of levels 9 and 10 (open to the north)
const std::vector<Vector3>& Helipads();
constexpr Vector3 kHelipadSize{20.f, 0.03f, 20.f};  // m, drawn on the ground

// Ground points of the "guards" beside the first helipad.
const std::vector<Vector3>& GuardPosts();

// Ground points of the decor some missions of modes 3 and 5 switch on: police cars ("carSet")
// or horses and dogs ("animalSet"), one row in the first city, one in the second.
const std::vector<Vector3>& DecorRowFirstCity();   // the cars and the horses
const std::vector<Vector3>& DecorRowSecondCity();  // the cars and the dogs

// Cones of the obstacle set of a mission's row (modes 2 and 3 share mode 2's sets), flanking
// its route; none on a flight.
std::vector<Vector3> HurdleCones(const LevelCatalogue::Mission& mission);

// Mode 4's stunt courses: ramps replacing a carrier's or the helicopter's incline, and the
// rings and coins of the stunt triggers, by the row's route (the flight and the run to the
// garage have none).
struct StuntCourse {
    bool present = false;
    bool carrierRamp = false;     // a ramp onto the carrier at `carrierSpot`
    int carrierSpot = 0;          // entry of the carrier markers the route parks onto
    bool helicopterRamp = false;  // a ramp into the parked helicopter
    std::vector<Vector3> rings;   // trigger volumes named "Circle"
    std::vector<Vector3> coins;   // trigger volumes named "default"
    bool checkpoints = false;     // the checkpoint chain with its guide arrow
    // Pieces laid on the route's ground stretch, each at the point where the route reaches it
    // and facing the way the route runs there.
    std::optional<Pose> bridge;  // a low bridge whose last section collapses under the vehicle
    std::optional<Pose> planks;  // a volume that starts the two planks moving beside the way
    std::optional<Pose> fires;   // a volume that lights the fire openers lining the way ahead
};
StuntCourse StuntCourseOf(const LevelCatalogue::Mission& mission);

// The checkpoint chain of mode 4's run to the helipad, in passing order, and its guide arrow.
const std::vector<Vector3>& CheckpointChain();
Vector3 GuideArrowPosition();

}  // namespace patrol::layout
