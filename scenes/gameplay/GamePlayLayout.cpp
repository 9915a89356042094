/*
 * Fixed markers for carriers, helicopters and zones are combined with the shape of a mode's
 * carrier to give start and parking poses, which Route strings into a polyline for a mission.
 * HurdleCones and StuntCourseOf then walk that polyline by distance to place their pieces, so
 * moving a marker or resizing a carrier moves everything derived from it. The table entries are
 * tied together by index, and Route picks starts, zones and carrier spots by number. Nothing here
 * changes after it is built, so calls may come in any order.
 */
#include "scenes/gameplay/GamePlayLayout.h"

#include <cmath>

#include "gameplay/LevelCatalogue.h"

namespace patrol::layout {

namespace {

// Deck places, ramps and lengths of the carriers; slots leave a metre between passengers.
constexpr CarrierShape kLifter{"lifter", 14.f, 2.6f, 1.2f, 6.f, 3.2f, -2.8f};
constexpr CarrierShape kTruck{"truck", 16.f, 2.8f, 1.3f, 7.f, 4.f, -3.5f};
constexpr CarrierShape kBigTruck{"bigTruck", 18.f, 3.f, 1.5f, 8.f, 4.5f, -4.f};
constexpr CarrierShape kHeliBay{"helicopter", 12.f, 3.f, 0.8f, 5.f, 2.f, -4.2f};

// Where the carriers stand: the depot of the first city, beside the first helipad, in the
// second city, and in the garage's truck bay.
constexpr Pose kCarrierSpots[] = {
    {{0.f, kCarrierOrigin, 40.f}, 0.f},
    {{30.f, kCarrierOrigin, 280.f}, 0.f},
    {{380.f, kCarrierOrigin, 260.f}, 180.f},
    {{410.f, kCarrierOrigin, 8.f}, 180.f},
};
// Flights and cargo loading use the first entry. The second lies directly under kLandingZone, so
// the two must move together.
constexpr Pose kHelicopterSpots[] = {{{0.f, 0.f, 320.f}, 0.f}, {{400.f, 0.f, 320.f}, 0.f}};
// Shares x, z and yaw with kCarrierSpots[1], as kGarageTruckBay does with kCarrierSpots[3]. A
// carrier standing on that marker is therefore centred in the zone.
constexpr Pose kHelipadTruckBay{{30.f, 2.f, 280.f}, 0.f};
constexpr Pose kLandingZone{{400.f, kLandingZoneRise, 320.f}, 0.f};
constexpr Pose kGarageTruckBay{{410.f, 2.f, 8.f}, 180.f};
constexpr Pose kGarageCarBay{{395.f, 1.2f, 4.f}, 180.f};
constexpr float kStartBehindRamp = 25.f;  // m of run-up before a carrier's ramp
constexpr float kHighwayZ = 150.f;

// Height of the player's centre at its start: cars and the limousine, or the animals.
float RideHeight(int mode) {
    return mode == 5 ? 1.f : 1.2f;
}

// Turns the offset by the pose's yaw, then adds the position. At yaw 180 an offset of (0, 0, -40)
// becomes +40 in z. The pose's own y is included, so results for a carrier start from
// kCarrierOrigin, not from the ground.
Vector3 Local(const Pose& p, Vector3 offset) {
    return p.position + Quaternion::Euler(0.f, p.yaw, 0.f).Rotate(offset);
}
Vector3 Ground(Vector3 v) {
    return {v.x, 0.f, v.z};
}
Vector3 Surface(Vector3 v, float height) {
    return {v.x, height, v.z};
}

// `distance` counts from the foot of the ramp, not from the carrier's centre. For kTruck at the
// first spot, 8 + 7 + 25 puts the pose 40 m behind z = 40, at z = 0. The height is overwritten
// afterwards because Local carries the marker's 2.2 m.
Pose Behind(const Pose& carrier, const CarrierShape& c, float distance, float side, float height) {
    Vector3 p = Local(carrier, {side, 0.f, -(c.length * 0.5f + c.rampLength + distance)});
    p.y = height;
    return {p, carrier.yaw};
}

// The marker already stands kCarrierOrigin up, so that is subtracted to measure from the ground.
// For kTruck the centre comes out at 2.2 + (1.3 + 1 - 2.2) = 2.3 m, one metre above the deck.
Pose Slot(const Pose& carrier, const CarrierShape& c, float z) {
    return {Local(carrier, {0.f, c.deckHeight + kZoneAboveDeck - kCarrierOrigin, z}), carrier.yaw};
}

// Unlike Slot, nothing is subtracted, because the helicopter's origin is on the ground: 0.8 + 1
// gives a centre at 1.8 m.
Pose HeliSlot(float z) {
    const Pose& h = kHelicopterSpots[0];
    return {Local(h, {0.f, kHeliBay.deckHeight + kZoneAboveDeck, z}), h.yaw};
}

// Lines up with the carrier 10 m before the ramp, then climbs from 1 m before it to half a metre
// onto the deck. For kTruck at the first spot the z values run 0, 15, 24, 32.5 and, for the front
// slot, 44. The last two points are at deck height, which is how GroundPart knows where to stop.
std::vector<Vector3> ParkOnto(const Pose& start, const Pose& carrier, const CarrierShape& c,
                              float slot) {
    std::vector<Vector3> r{Ground(start.position)};
    r.push_back(Ground(Local(carrier, {0.f, 0.f, -(c.length * 0.5f + c.rampLength + 10.f)})));
    r.push_back(Ground(Local(carrier, {0.f, 0.f, -(c.length * 0.5f + c.rampLength + 1.f)})));
    const float deck = c.deckHeight;
    r.push_back(Surface(Local(carrier, {0.f, 0.f, -c.length * 0.5f + 0.5f}), deck));
    r.push_back(Surface(Local(carrier, {0.f, 0.f, slot}), deck));
    return r;
}

// Point at distance `s` along a polyline, and the unit direction there.
void AlongPolyline(const std::vector<Vector3>& line, float s, Vector3& at, Vector3& dir) {
    for (std::size_t i = 1; i < line.size(); ++i) {
        const float len = Vector3::Distance(line[i - 1], line[i]);
        // The last segment takes whatever distance is left, and the min below clamps it, so an
        // overlong `s` yields the end point. A negative `s` is not clamped and would land before
        // the start; callers pass zero or more.
        if (s <= len || i + 1 == line.size()) {
            dir = (line[i] - line[i - 1]).Normalized();
            at = line[i - 1] + dir * std::min(s, len);
            return;
        }
        s -= len;
    }
    // Reached only with fewer than two points, where no segment gives a direction.
    at = line.empty() ? Vector3{} : line.back();
    dir = Vector3::Forward();
}

float Length(const std::vector<Vector3>& line) {
    float total = 0.f;
    for (std::size_t i = 1; i < line.size(); ++i) total += Vector3::Distance(line[i - 1], line[i]);
    return total;
}

// The part of a route that runs on the ground, up to the first ramp.
std::vector<Vector3> GroundPart(const std::vector<Vector3>& route) {
    std::vector<Vector3> out;
    for (const Vector3& p : route) {
        // The tolerance separates ground points at y = 0 from decks, the lowest being 0.8 m.
        // Stopping, rather than filtering, keeps the result one unbroken stretch from the start.
        if (p.y > 0.1f) break;
        out.push_back(p);
    }
    return out;
}

}  // namespace

const CarrierShape& CarrierOfMode(int mode) {
    // The qualifier selects the catalogue's function of the same name, which returns an enum, not
    // this one.
    switch (LevelCatalogue::CarrierOfMode(mode)) {
        case LevelCatalogue::Carrier::Lifter:
            return kLifter;
        case LevelCatalogue::Carrier::BigTruck:
            return kBigTruck;
        default:
            return kTruck;
    }
}

const CarrierShape& HelicopterBay() {
    return kHeliBay;
}

std::vector<Pose> CarrierSpots(int) {
    return {std::begin(kCarrierSpots), std::end(kCarrierSpots)};
}

std::vector<Pose> HelicopterSpots() {
    return {std::begin(kHelicopterSpots), std::end(kHelicopterSpots)};
}

// Route relies on this order: 0 and 1 for the first carrier, 2 and 3 for the helicopter, 4 and 5
// for the second carrier, 6 for the garage. Paired carrier entries are identical, since only the
// slot to park in differs. Entry 2 faces Route's next point: from (24, 262) to (6, 292) the
// bearing is atan2(-18, 30), about -31 degrees.
std::vector<Pose> StartingPoints(int mode) {
    const CarrierShape& c = CarrierOfMode(mode);
    const float h = RideHeight(mode);
    return {
        Behind(kCarrierSpots[0], c, kStartBehindRamp, 0.f, h),
        Behind(kCarrierSpots[0], c, kStartBehindRamp, 0.f, h),
        {{24.f, h, 262.f}, -31.f},
        {{20.f, h, 256.f}, -31.f},
        Behind(kCarrierSpots[2], c, kStartBehindRamp, 0.f, h),
        Behind(kCarrierSpots[2], c, kStartBehindRamp, 0.f, h),
        {{402.f, h, 34.f}, 180.f},
    };
}

// Zone centres in a fixed order. Route takes its end points from entries 2, 8 and 9, so inserting
// an entry before them would send trucks and cars to the wrong place.
std::vector<Pose> ParkingSpots(int mode) {
    const CarrierShape& c = CarrierOfMode(mode);
    return {
        Slot(kCarrierSpots[0], c, c.frontSlot),
        Slot(kCarrierSpots[0], c, c.rearSlot),
        kHelipadTruckBay,
        HeliSlot(kHeliBay.frontSlot),
        HeliSlot(kHeliBay.rearSlot),
        kLandingZone,
        Slot(kCarrierSpots[2], c, c.frontSlot),
        Slot(kCarrierSpots[2], c, c.rearSlot),
        kGarageTruckBay,
        kGarageCarBay,
    };
}

// A null result from the catalogue becomes an empty route, so callers need not look the mission up
// first.
std::vector<Vector3> Route(int mode, int level) {
    const LevelCatalogue::Mission* mission = LevelCatalogue::Find(mode, level);
    return mission ? Route(*mission) : std::vector<Vector3>{};
}

std::vector<Vector3> Route(const LevelCatalogue::Mission& mission) {
    const int mode = mission.mode;
    const CarrierShape& c = CarrierOfMode(mode);
    const auto starts = StartingPoints(mode);
    const auto zones = ParkingSpots(mode);
    const Pose& heli = kHelicopterSpots[0];
    // Joins the helicopter's centreline before the ramp: via (6, 292) to z = 308, one metre short
    // of the ramp's foot at 309. It then climbs to z = 314.5 at 0.8 m and ends at the slot, z =
    // 322 in front or 315.8 at the rear.
    auto intoHelicopter = [&](const Pose& start, float slot) {
        return std::vector<Vector3>{
            Ground(start.position),
            {6.f, 0.f, 292.f},
            Ground(Local(heli, {0.f, 0.f, -(kHeliBay.length * 0.5f + kHeliBay.rampLength + 1.f)})),
            Surface(Local(heli, {0.f, 0.f, -kHeliBay.length * 0.5f + 0.5f}), kHeliBay.deckHeight),
            Surface(Local(heli, {0.f, 0.f, slot}), kHeliBay.deckHeight)};
    };
    using LevelCatalogue::Route;
    switch (mission.route) {
        case Route::OntoFirstCarrierFront:
            return ParkOnto(starts[0], kCarrierSpots[0], c, c.frontSlot);
        case Route::OntoFirstCarrierRear:
            return ParkOnto(starts[1], kCarrierSpots[0], c, c.rearSlot);
        case Route::ToHelipad:
            // The truck starts from the carrier's own marker, not from StartingPoints, and ends at
            // the ground below the zone.
            return {Ground(kCarrierSpots[0].position),
                    {0.f, 0.f, 120.f},
                    {0.f, 0.f, 200.f},
                    {30.f, 0.f, 240.f},
                    Ground(zones[2].position)};
        case Route::IntoHelicopterFront:
            return intoHelicopter(starts[2], kHeliBay.frontSlot);
        case Route::IntoHelicopterRear:
            return intoHelicopter(starts[3], kHeliBay.rearSlot);
        case Route::Flight:
            // Climbs straight up, crosses level and comes straight down: the landing zone's centre
            // is at 2 m, so adding 28 matches the 30 m reached over the first pad.
            return {heli.position, heli.position + Vector3{0.f, 30.f, 0.f},
                    kLandingZone.position + Vector3{0.f, 28.f, 0.f}, Ground(kLandingZone.position)};
        case Route::OntoSecondCarrierFront:
            return ParkOnto(starts[4], kCarrierSpots[2], c, c.frontSlot);
        case Route::OntoSecondCarrierRear:
            return ParkOnto(starts[5], kCarrierSpots[2], c, c.rearSlot);
        case Route::ToGarage:
            return {Ground(kCarrierSpots[2].position),
                    {380.f, 0.f, 120.f},
                    {410.f, 0.f, 60.f},
                    {410.f, 0.f, 30.f},
                    Ground(zones[8].position)};
        case Route::IntoGarage:
            return {Ground(starts[6].position),
                    {396.f, 0.f, 24.f},
                    {395.f, 0.f, 12.f},
                    Ground(zones[9].position)};
    }
    // A route value without a case gives an empty polyline; Length then returns 0 and HurdleCones
    // places nothing.
    return {};
}

// Each loop closes from its last point back to its first. The highway's is 630 + 8 + 630 + 8 =
// 1276 m round, so five cars run about 255 m apart.
const std::vector<Lane>& TrafficLanes() {
    static const std::vector<Lane> lanes = {
        // The highway between the cities: eastbound on the south side, back on the north.
        {{{-150.f, 0.f, kHighwayZ - 4.f},
          {480.f, 0.f, kHighwayZ - 4.f},
          {480.f, 0.f, kHighwayZ + 4.f},
          {-150.f, 0.f, kHighwayZ + 4.f}},
         5,
         10.f},
        // Blocks of the first city, west of the depot.
        {{{-60.f, 0.f, 20.f}, {-20.f, 0.f, 20.f}, {-20.f, 0.f, 80.f}, {-60.f, 0.f, 80.f}}, 2, 7.f},
        // Blocks of the second city, east of its road.
        {{{440.f, 0.f, 200.f}, {470.f, 0.f, 200.f}, {470.f, 0.f, 280.f}, {440.f, 0.f, 280.f}},
         2,
         7.f},
    };
    return lanes;
}

const Box& GroundArea() {
    // Half a metre down with a height of one, so the top face is exactly y = 0, the level that
    // Ground and the route points assume.
    static const Box ground{{200.f, -0.5f, 150.f}, {1400.f, 1.f, 1400.f}};
    return ground;
}

const std::vector<Box>& WaterAreas() {
    // The boxes reach from -0.5 to 1.5 m, rising above the ground so that a vehicle driving in
    // overlaps them.
    static const std::vector<Box> water = {
        {{75.f, 0.5f, 95.f}, {70.f, 2.f, 70.f}},    // lake beside the first city's road
        {{325.f, 0.5f, 210.f}, {50.f, 2.f, 60.f}},  // canal of the second city
    };
    return water;
}

const std::vector<Box>& Roads() {
    // Each slab rests on y = 0 and is 2 cm thick. The highway covers z from 142 to 158, which
    // takes in both traffic lanes at 146 and 154; change its width and kHighwayZ with those in
    // mind.
    static const std::vector<Box> roads = {
        {{0.f, 0.01f, 145.f}, {10.f, 0.02f, 370.f}},        // depot to the first helipad
        {{165.f, 0.01f, kHighwayZ}, {640.f, 0.02f, 16.f}},  // highway
        {{395.f, 0.01f, 150.f}, {12.f, 0.02f, 340.f}},      // second city, garage to helipad
        {{15.f, 0.01f, 270.f}, {30.f, 0.02f, 30.f}},        // helipad apron
        {{-40.f, 0.01f, 50.f}, {48.f, 0.02f, 68.f}},        // first city's blocks
        {{455.f, 0.01f, 240.f}, {38.f, 0.02f, 88.f}},       // second city's blocks
    };
    return roads;
}

const Box& Garage() {
    // Spans x 386 to 424 and z -14 to 24, enclosing both garage bays. The last starting point, at
    // z = 34, is 10 m outside the north side.
    static const Box garage{{405.f, 3.f, 5.f}, {38.f, 6.f, 38.f}};
    return garage;
}

const std::vector<Vector3>& Helipads() {
    static const std::vector<Vector3> pads = {kHelicopterSpots[0].position,
                                              kHelicopterSpots[1].position};
    return pads;
}

const std::vector<Vector3>& GuardPosts() {
    // The pad reaches 10 m either side of its centre, so each post stands 4 m beyond its edge.
    static const std::vector<Vector3> guards = {{-14.f, 0.f, 320.f}, {14.f, 0.f, 320.f}};
    return guards;
}

const std::vector<Vector3>& DecorRowFirstCity() {
    static const std::vector<Vector3> row = {
        {45.f, 0.f, 300.f}, {49.f, 0.f, 300.f}, {53.f, 0.f, 300.f}, {57.f, 0.f, 300.f}};
    return row;
}

const std::vector<Vector3>& DecorRowSecondCity() {
    static const std::vector<Vector3> row = {
        {372.f, 0.f, 40.f}, {368.f, 0.f, 40.f}, {364.f, 0.f, 40.f}, {360.f, 0.f, 40.f}};
    return row;
}

// Walks the ground stretch in 10 m steps and sets a pair of cones at each spot that is clear of
// traffic and route points. On the run to the helipad, s = 6 gives a pair at z = 46, while s = 106
// falls at z = 146 and is skipped for the highway.
std::vector<Vector3> HurdleCones(const LevelCatalogue::Mission& mission) {
    if (mission.route == LevelCatalogue::Route::Flight) return {};
    const std::vector<Vector3> ground = GroundPart(Route(mission));
    // Trucks get a wider lane.
    const float side = mission.block.kind == LevelCatalogue::Kind::TruckRun ? 6.f : 3.5f;
    const float total = Length(ground);
    std::vector<Vector3> cones;
    // A stretch shorter than 18 m, or an empty one, never enters the loop.
    for (float s = 6.f; s <= total - 12.f; s += 10.f) {
        Vector3 at, dir;
        AlongPolyline(ground, s, at, dir);
        if (std::fabs(at.z - kHighwayZ) < 12.f) continue;  // traffic has the crossing
        // Turns stay clear: a long vehicle's tail swings wide there.
        bool nearTurn = false;
        // Starts at 1 so that the start marker does not count as a turn. All later points do,
        // including the end and those on a straight.
        for (std::size_t i = 1; i < ground.size(); ++i)
            if (Vector3::Distance(at, ground[i]) < 14.f) nearTurn = true;
        if (nearTurn) continue;
        // The direction turned a quarter to the right: heading +z gives +x. It keeps unit length
        // because ground points share one height, so `side` is in metres.
        const Vector3 normal{dir.z, 0.f, -dir.x};
        cones.push_back(at + normal * side);
        cones.push_back(at - normal * side);
    }
    return cones;
}

// The switch chooses flags and distances by route, then the pieces are placed on the polyline.
// Rings and coins are measured along the whole route, decks included, whereas bridge, planks and
// fires are measured along its ground part only.
StuntCourse StuntCourseOf(const LevelCatalogue::Mission& mission) {
    using LevelCatalogue::Route;
    // Metres along the route's ground stretch; the truck run to the helipad has room for a
    // bridge. Negative: none.
    struct Stretch {
        float bridge, planks, fires;
    };
    StuntCourse course;
    Stretch stretch{-1.f, -1.f, -1.f};
    switch (mission.route) {
        case Route::OntoFirstCarrierFront:
        case Route::OntoFirstCarrierRear:
        case Route::OntoSecondCarrierFront:
        case Route::OntoSecondCarrierRear:
            course.carrierRamp = true;
            // An index into CarrierSpots, matching the markers Route parks onto: 0 in the first
            // city, 2 in the second.
            course.carrierSpot = (mission.route == Route::OntoFirstCarrierFront ||
                                  mission.route == Route::OntoFirstCarrierRear)
                                     ? 0
                                     : 2;
            stretch = {-1.f, 4.f, 9.f};
            break;
        case Route::ToHelipad:
            course.checkpoints = true;
            stretch = {15.f, -1.f, 45.f};
            break;
        case Route::IntoHelicopterFront:
        case Route::IntoHelicopterRear:
            course.helicopterRamp = true;
            stretch = {-1.f, 6.f, 14.f};
            break;
        case Route::IntoGarage:
            stretch = {-1.f, -1.f, 5.f};
            break;
        case Route::Flight:
        case Route::ToGarage:
            // Leaves before `present` is set, so these routes return the default, empty course.
            return course;
    }
    course.present = true;
    // Needs the qualifier, because the using-declaration above makes plain Route mean the enum.
    const std::vector<Vector3> route = layout::Route(mission);
    const float total = Length(route);
    // On the 250 m run to the helipad the rings come at 62.5 and 125 m, with the coin below
    // halfway between them at 93.75 m.
    for (float share : {0.25f, 0.5f}) {
        Vector3 at, dir;
        AlongPolyline(route, total * share, at, dir);
        course.rings.push_back(at + Vector3{0.f, 1.5f, 0.f});
    }
    Vector3 at, dir;
    AlongPolyline(route, total * 0.375f, at, dir);
    course.coins.push_back(at + Vector3{0.f, 1.f, 0.f});

    const std::vector<Vector3> ground = GroundPart(route);
    // Distances beyond the ground stretch end up at its last point, because AlongPolyline clamps
    // them.
    auto poseAt = [&ground](float s) -> std::optional<Pose> {
        if (s < 0.f) return std::nullopt;
        Vector3 p, d;
        AlongPolyline(ground, s, p, d);
        // x comes before z because a yaw of 0 faces +z; a stretch running towards +x gives 90
        // degrees. Dividing by kDegToRad turns radians into the degrees Pose holds.
        return Pose{p, std::atan2(d.x, d.z) / Quaternion::kDegToRad};
    };
    course.bridge = poseAt(stretch.bridge);
    course.planks = poseAt(stretch.planks);
    course.fires = poseAt(stretch.fires);
    return course;
}

const std::vector<Vector3>& CheckpointChain() {
    // These lie on the ToHelipad polyline, raised 2 m; the last is the midpoint of its leg from
    // (0, 200) to (30, 240). Changing that route means moving them too.
    static const std::vector<Vector3> chain = {
        {0.f, 2.f, 100.f}, {0.f, 2.f, 180.f}, {15.f, 2.f, 220.f}};
    return chain;
}

Vector3 GuideArrowPosition() {
    // Above the same route, 20 m past its start at z = 40 and ahead of the first checkpoint.
    return {0.f, 9.f, 60.f};
}

}  // namespace patrol::layout
