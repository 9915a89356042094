/*
 * Holds the game's missions as one compile-time table and answers lookups by mode and level. Small
 * constexpr helpers build the marker and scenery cells of each row, and the table is checked while
 * compiling, so a row that breaks its rules stops the build. Find turns a mode and level into a
 * row by arithmetic alone, which is why the rows must stay in order, and Block goes through Find.
 * The name functions turn the enums used in the rows into text, with an empty string for a value
 * that has no name. Nothing here changes at run time, so there is no state and no order of calls.
 */
#include "gameplay/LevelCatalogue.h"

namespace patrol::LevelCatalogue {

namespace {

// These helpers are constexpr because the table they fill is constexpr and is read inside a
// static_assert. Mode and index are both plain ints, so swapping them still compiles. Start(2, 3)
// means index 3 in the array that MarkerArrayName gives for mode 2, "starting_point_pos2".
constexpr Marker Start(int mode, int index) {
    return {MarkerArray::StartingPoint, mode, index};
}
// In each row the index is the level less one, but the mode can be another mode's: mission 2-4
// parks at Parking(1, 3), in mode 1's array. Code that resolves a marker must therefore use the
// marker's own mode, not the mission's.
constexpr Marker Parking(int mode, int index) {
    return {MarkerArray::Parking, mode, index};
}
// Serves two cells of a row: where the waiting carrier stands, and where the player starts when
// driving the truck. Missions 1-1 and 1-3 both use TruckAt(1, 0), so the truck run begins where
// the loaded carrier stood. Moving that marker affects both missions.
constexpr Marker TruckAt(int mode, int index) {
    return {MarkerArray::DummyTruck, mode, index};
}
// The mode is fixed at 1 because the helicopter array is shared: MarkerArrayName ignores the mode
// for it. The flights of all five modes start at HeliAt(0). The last cell of the block is a bare
// index and not a marker like this one.
constexpr Marker HeliAt(int index) {
    return {MarkerArray::DummyHelicopter, 1, index};
}
// Fills the carrier's marker cell in the rows whose carrier is Carrier::None, which are levels 3,
// 6 and 9 of each mode. Test the carrier before using the marker, since this value says nothing
// about a place.
constexpr Marker kNoMarker{};

// A row lists only the pieces it has an order for. Mission 4-1 turns UpperPart and Incline off and
// says nothing about Incline2, so a piece that is not listed must not be read as switched off.
constexpr Switch On(Scenery s) {
    return {s, true};
}
// Off pairs with On where one piece replaces another, as in {Off(Incline), On(Incline2)}. Leaving
// out either half would leave that piece without an order from the row.
constexpr Switch Off(Scenery s) {
    return {s, false};
}

using enum Player;
using enum Scenery;
using enum Kind;
using enum Route;
// Truck, BigTruck and Heli are enumerators of both Player and Carrier. Only Player is opened with
// using enum above; opening Carrier as well would make the names clash, so carriers stay qualified
// in the rows. The aliases from here on shorten other cells without opening their enums.
constexpr auto OwnCam = CompletionCamera::Player;
// Used for levels 1, 2, 7 and 8 of modes 2 and 4, where the player parks on a Carrier::Truck. The
// same levels of the other modes keep the player's own camera, so the choice cannot be derived
// from the route alone.
constexpr auto TruckCam = CompletionCamera::CarrierTruck;
// Goes with the two routes into the helicopter, levels 4 and 5 of every mode.
constexpr auto HeliCam = CompletionCamera::ParkedHelicopter;
// The course is the same for all ten rows of a mode: none in modes 1 and 5, hurdles in 2 and 3,
// stunts in 4. It is still written in each row, so changing a mode's course means editing ten
// cells.
constexpr auto NoCourse = Course::None;
constexpr auto Hurdles = Course::Hurdles;
constexpr auto Stunts = Course::Stunts;
// Names for a bool cell, so that a row reads as words where a bare true would not say what it
// switches. Only the first three missions of mode 1 use Hint.
constexpr bool Hint = true;
constexpr bool NoHint = false;

// One mission per line, in order of mode and level. The block's cells: player, limousine body,
// start, parking zone, carrier and its marker, cargo carrier and cargo child, scenery switches,
// kind, parked helicopter's marker. Then the countdown (s), the route, whose camera shows the
// win, the course switched on beside the carrier, whether the steering hint shows, and the
// briefing.
// Level 6 is the same flight in every mode.
// clang-format off
constexpr Mission kMissionTable[] = {
    {1,  1, {Car1,        0, Start(1, 0),   Parking(1, 0), Carrier::Lifter,   TruckAt(1, 0), Carrier::None,     "",        {},                                                Park,        0}, 120.f, OntoFirstCarrierFront,  OwnCam,   NoCourse, Hint,   "Drive Your Favourite Car and Park It into the Trailer"},
    {1,  2, {Car2,        0, Start(1, 1),   Parking(1, 1), Carrier::Lifter,   TruckAt(1, 0), Carrier::Lifter,   "Car1",    {},                                                Park,        0}, 120.f, OntoFirstCarrierRear,   OwnCam,   NoCourse, Hint,   "Drive another Police Car and Park Carefully into the Transport Truck"},
    {1,  3, {LifterTruck, 0, TruckAt(1, 0), Parking(1, 2), Carrier::None,     kNoMarker,     Carrier::None,     "",        {On(TruckCars1), Off(TruckCars2)},                 TruckRun,    0}, 210.f, ToHelipad,              OwnCam,   NoCourse, Hint,   "Deliver Cars with Your Transportation Truck at the Helipad"},
    {1,  4, {Car2,        0, Start(1, 2),   Parking(1, 3), Carrier::Lifter,   TruckAt(1, 1), Carrier::Lifter,   "Car1",    {},                                                Park,        0}, 120.f, IntoHelicopterFront,    HeliCam,  NoCourse, NoHint, "Unload and Park first Fast car into the Helicopter"},
    {1,  5, {Car1,        0, Start(1, 3),   Parking(1, 4), Carrier::Lifter,   TruckAt(1, 1), Carrier::Heli,     "Car2",    {},                                                Park,        0}, 120.f, IntoHelicopterRear,     HeliCam,  NoCourse, NoHint, "Offload Second car and Drive into the Helicopter"},
    {1,  6, {Heli,        0, HeliAt(0),     Parking(1, 5), Carrier::None,     kNoMarker,     Carrier::None,     "",        {},                                                Helicopter, -1}, 180.f, Flight,                 OwnCam,   NoCourse, NoHint, "Fly helicopter to other city and land safely at the helipad"},
    {1,  7, {Car1,        0, Start(1, 4),   Parking(1, 6), Carrier::Lifter,   TruckAt(1, 2), Carrier::Heli,     "Car2",    {},                                                Park,        1}, 120.f, OntoSecondCarrierFront, OwnCam,   NoCourse, NoHint, "Park Sports car into the delivery trailer"},
    {1,  8, {Car2,        0, Start(1, 5),   Parking(1, 7), Carrier::Lifter,   TruckAt(1, 2), Carrier::Lifter,   "Car1",    {},                                                Park,        1}, 120.f, OntoSecondCarrierRear,  OwnCam,   NoCourse, NoHint, "Park second sports car into the transportation truck"},
    {1,  9, {LifterTruck, 0, TruckAt(1, 2), Parking(1, 8), Carrier::None,     kNoMarker,     Carrier::None,     "",        {On(TruckCars1), Off(TruckCars2)},                 TruckRun,    1}, 140.f, ToGarage,               OwnCam,   NoCourse, NoHint, "Drive Truck to the Garage and Park carefully"},
    {1, 10, {Car2,        0, Start(1, 6),   Parking(1, 9), Carrier::Lifter,   TruckAt(1, 3), Carrier::Lifter,   "Car1",    {},                                                Park,        0}, 120.f, IntoGarage,             OwnCam,   NoCourse, NoHint, "Unload cars into the garage."},
    {2,  1, {Limo,        1, Start(2, 0),   Parking(2, 0), Carrier::Truck,    TruckAt(2, 0), Carrier::None,     "",        {},                                                Park,        0}, 120.f, OntoFirstCarrierFront,  TruckCam, Hurdles,  NoHint, "Drive Your Favourite Limo and Park It into the Trailer"},
    {2,  2, {Limo,        2, Start(2, 1),   Parking(2, 1), Carrier::Truck,    TruckAt(2, 0), Carrier::Truck,    "Car11",   {Off(Incline), On(Incline2)},                      Park,        0}, 120.f, OntoFirstCarrierRear,   TruckCam, Hurdles,  NoHint, "Drive another Police Limo Car and Park Carefully into the Transport Truck"},
    {2,  3, {Truck,       0, TruckAt(2, 0), Parking(2, 2), Carrier::None,     kNoMarker,     Carrier::None,     "",        {Off(TruckCars1), On(TruckCars2)},                 TruckRun,    0}, 210.f, ToHelipad,              OwnCam,   Hurdles,  NoHint, "Deliver Limo with Your Transportation Truck at the Helipad"},
    {2,  4, {Limo,        2, Start(2, 2),   Parking(1, 3), Carrier::Truck,    TruckAt(2, 1), Carrier::Truck,    "Car11",   {Off(Incline), On(Incline2)},                      Park,        0}, 120.f, IntoHelicopterFront,    HeliCam,  Hurdles,  NoHint, "Unload and Park first Fast Limo car into the Helicopter"},
    {2,  5, {Limo,        1, Start(2, 3),   Parking(1, 4), Carrier::Truck,    TruckAt(2, 1), Carrier::Heli,     "Car22",   {},                                                Park,        0}, 120.f, IntoHelicopterRear,     HeliCam,  Hurdles,  NoHint, "Offload Second Limo car and Drive into the Helicopter"},
    {2,  6, {Heli,        0, HeliAt(0),     Parking(1, 5), Carrier::None,     kNoMarker,     Carrier::None,     "",        {},                                                Helicopter, -1}, 180.f, Flight,                 OwnCam,   Hurdles,  NoHint, "Fly helicopter to other city and land safely at the helipad"},
    {2,  7, {Limo,        1, Start(2, 4),   Parking(2, 6), Carrier::Truck,    TruckAt(2, 2), Carrier::Heli,     "Car22",   {},                                                Park,        1}, 120.f, OntoSecondCarrierFront, TruckCam, Hurdles,  NoHint, "Park Sports Limo car into the delivery trailer"},
    {2,  8, {Limo,        2, Start(2, 5),   Parking(2, 7), Carrier::Truck,    TruckAt(2, 2), Carrier::Truck,    "Car11",   {Off(Incline), On(Incline2)},                      Park,        1}, 120.f, OntoSecondCarrierRear,  TruckCam, Hurdles,  NoHint, "Park second Limo car into the transportation truck"},
    {2,  9, {Truck,       0, TruckAt(1, 2), Parking(1, 8), Carrier::None,     kNoMarker,     Carrier::None,     "",        {Off(TruckCars1), On(TruckCars2)},                 TruckRun,    1}, 140.f, ToGarage,               OwnCam,   Hurdles,  NoHint, "Drive Truck to the Garage and Park carefully"},
    {2, 10, {Limo,        2, Start(2, 6),   Parking(1, 9), Carrier::Truck,    TruckAt(2, 3), Carrier::Truck,    "Car11",   {Off(Incline), On(Incline2)},                      Park,        0}, 120.f, IntoGarage,             OwnCam,   Hurdles,  NoHint, "Unload Limo cars into the garage."},
    {3,  1, {Limo,        1, Start(3, 0),   Parking(3, 0), Carrier::BigTruck, TruckAt(3, 0), Carrier::None,     "",        {},                                                Park,        0}, 120.f, OntoFirstCarrierFront,  OwnCam,   Hurdles,  NoHint, "Drive Your Favourite Limo and Park It into the Big Trailer"},
    {3,  2, {Limo,        2, Start(3, 1),   Parking(3, 1), Carrier::BigTruck, TruckAt(3, 0), Carrier::BigTruck, "Car11",   {Off(InclineBig), On(InclineBig2)},                Park,        0}, 120.f, OntoFirstCarrierRear,   OwnCam,   Hurdles,  NoHint, "Drive another Police Limo and Park Carefully into the Big Transport Truck"},
    {3,  3, {BigTruck,    0, TruckAt(3, 0), Parking(3, 2), Carrier::None,     kNoMarker,     Carrier::None,     "",        {},                                                TruckRun,    0}, 210.f, ToHelipad,              OwnCam,   Hurdles,  NoHint, "Deliver Police Limo with Your Transportation Big Truck at the Helipad"},
    {3,  4, {Limo,        2, Start(3, 2),   Parking(1, 3), Carrier::BigTruck, TruckAt(3, 1), Carrier::BigTruck, "Car11",   {Off(InclineBig), On(InclineBig2), On(CarSet)},    Park,        0}, 120.f, IntoHelicopterFront,    HeliCam,  Hurdles,  NoHint, "Unload and Park first Fast car into the Helicopter"},
    {3,  5, {Limo,        1, Start(3, 3),   Parking(1, 4), Carrier::BigTruck, TruckAt(3, 1), Carrier::Heli,     "Car22",   {On(CarSet)},                                      Park,        0}, 120.f, IntoHelicopterRear,     HeliCam,  Hurdles,  NoHint, "Offload Second Limo and Drive into the Helicopter"},
    {3,  6, {Heli,        0, HeliAt(0),     Parking(1, 5), Carrier::None,     kNoMarker,     Carrier::None,     "",        {},                                                Helicopter, -1}, 180.f, Flight,                 OwnCam,   Hurdles,  NoHint, "Fly helicopter to other city and land safely at the helipad"},
    {3,  7, {Limo,        1, Start(3, 4),   Parking(3, 6), Carrier::BigTruck, TruckAt(3, 2), Carrier::Heli,     "Car22",   {},                                                Park,        1}, 120.f, OntoSecondCarrierFront, OwnCam,   Hurdles,  NoHint, "Park Sports Limo into the Big delivery trailer"},
    {3,  8, {Limo,        2, Start(3, 5),   Parking(3, 7), Carrier::BigTruck, TruckAt(3, 2), Carrier::BigTruck, "Car11",   {Off(InclineBig), On(InclineBig2)},                Park,        1}, 120.f, OntoSecondCarrierRear,  OwnCam,   Hurdles,  NoHint, "Park second sports Limo car into the Big transportation truck"},
    {3,  9, {BigTruck,    0, TruckAt(3, 2), Parking(1, 8), Carrier::None,     kNoMarker,     Carrier::None,     "",        {},                                                TruckRun,    1}, 140.f, ToGarage,               OwnCam,   Hurdles,  NoHint, "Drive Big Truck to the Garage and Park carefully"},
    {3, 10, {Limo,        2, Start(3, 6),   Parking(1, 9), Carrier::BigTruck, TruckAt(3, 3), Carrier::BigTruck, "Car11",   {Off(InclineBig), On(InclineBig2), On(CarSet)},    Park,        0}, 120.f, IntoGarage,             OwnCam,   Hurdles,  NoHint, "Unload Limo into the garage."},
    {4,  1, {Car1,        0, Start(4, 0),   Parking(4, 0), Carrier::Truck,    TruckAt(4, 0), Carrier::None,     "",        {Off(UpperPart), Off(Incline)},                    Park,        0}, 120.f, OntoFirstCarrierFront,  TruckCam, Stunts,   NoHint, "Drive Your Favourite Car through stunts and Park It into the Trailer"},
    {4,  2, {Car2,        0, Start(4, 1),   Parking(4, 1), Carrier::Truck,    TruckAt(4, 0), Carrier::Truck,    "Car1",    {Off(Incline)},                                    Park,        0}, 120.f, OntoFirstCarrierRear,   TruckCam, Stunts,   NoHint, "Drive another Police Car and Park Carefully into the Transport Truck "},
    {4,  3, {Truck,       0, TruckAt(4, 0), Parking(4, 2), Carrier::None,     kNoMarker,     Carrier::None,     "",        {On(TruckCars1), Off(TruckCars2)},                 TruckRun,    0}, 210.f, ToHelipad,              OwnCam,   Stunts,   NoHint, "Deliver Cars with Your Transportation Truck at the Helipad through stunts"},
    {4,  4, {Car2,        0, Start(4, 2),   Parking(1, 3), Carrier::Truck,    TruckAt(4, 1), Carrier::Truck,    "Car1",    {Off(Incline), On(Incline2), Off(HeliIncline)},    Park,        0}, 120.f, IntoHelicopterFront,    HeliCam,  Stunts,   NoHint, "Unload and Park first Fast car into the Helicopter"},
    {4,  5, {Car1,        0, Start(4, 3),   Parking(1, 4), Carrier::Truck,    TruckAt(4, 1), Carrier::Heli,     "Car2",    {Off(HeliIncline)},                                Park,        0}, 120.f, IntoHelicopterRear,     HeliCam,  Stunts,   NoHint, "Offload Second car and Drive into the Helicopter"},
    {4,  6, {Heli,        0, HeliAt(0),     Parking(1, 5), Carrier::None,     kNoMarker,     Carrier::None,     "",        {},                                                Helicopter, -1}, 180.f, Flight,                 OwnCam,   Stunts,   NoHint, "Fly helicopter to other city and land safely at the helipad"},
    {4,  7, {Car1,        0, Start(4, 4),   Parking(4, 6), Carrier::Truck,    TruckAt(4, 2), Carrier::Heli,     "Car2",    {Off(Incline), Off(UpperPart)},                    Park,        1}, 120.f, OntoSecondCarrierFront, TruckCam, Stunts,   NoHint, "Park Sports car into the delivery trailer"},
    {4,  8, {Car2,        0, Start(4, 5),   Parking(4, 7), Carrier::Truck,    TruckAt(4, 2), Carrier::Truck,    "Car1",    {Off(Incline)},                                    Park,        1}, 120.f, OntoSecondCarrierRear,  TruckCam, Stunts,   NoHint, "Park second sports car into the transportation truck"},
    {4,  9, {Truck,       0, TruckAt(4, 2), Parking(1, 8), Carrier::None,     kNoMarker,     Carrier::None,     "",        {On(TruckCars1), Off(TruckCars2)},                 TruckRun,    1}, 140.f, ToGarage,               OwnCam,   Stunts,   NoHint, "Drive Truck to the Garage and Park carefully"},
    {4, 10, {Car2,        0, Start(4, 6),   Parking(1, 9), Carrier::Truck,    TruckAt(4, 3), Carrier::Truck,    "Car1",    {Off(Incline), On(Incline2)},                      Park,        0}, 120.f, IntoGarage,             OwnCam,   Stunts,   NoHint, "Unload cars into the garage."},
    {5,  1, {Animal1,     0, Start(5, 0),   Parking(5, 0), Carrier::BigTruck, TruckAt(5, 0), Carrier::None,     "",        {},                                                Park,        0}, 120.f, OntoFirstCarrierFront,  OwnCam,   NoCourse, NoHint, "Take Your Pet Dog into the Trailer"},
    {5,  2, {Animal2,     0, Start(5, 1),   Parking(5, 1), Carrier::BigTruck, TruckAt(5, 0), Carrier::BigTruck, "Animal1", {Off(InclineBig), On(InclineBig2)},                Park,        0}, 120.f, OntoFirstCarrierRear,   OwnCam,   NoCourse, NoHint, "Take Horse into the Transport Truck Carefully"},
    {5,  3, {BigTruck,    0, TruckAt(5, 0), Parking(5, 2), Carrier::None,     kNoMarker,     Carrier::None,     "",        {},                                                TruckRun,    0}, 210.f, ToHelipad,              OwnCam,   NoCourse, NoHint, "Deliver police animals with Your Transportation Truck at the Helipad"},
    {5,  4, {Animal2,     0, Start(5, 2),   Parking(1, 3), Carrier::BigTruck, TruckAt(5, 1), Carrier::BigTruck, "Animal1", {Off(InclineBig), On(InclineBig2), On(AnimalSet)}, Park,        0}, 120.f, IntoHelicopterFront,    HeliCam,  NoCourse, NoHint, "Unload Horse and take it into the Helicopter"},
    {5,  5, {Animal1,     0, Start(5, 3),   Parking(1, 4), Carrier::BigTruck, TruckAt(5, 1), Carrier::Heli,     "Animal2", {On(AnimalSet)},                                   Park,        0}, 120.f, IntoHelicopterRear,     HeliCam,  NoCourse, NoHint, "Now take Dog into the Helicopter"},
    {5,  6, {Heli,        0, HeliAt(0),     Parking(1, 5), Carrier::None,     kNoMarker,     Carrier::None,     "",        {},                                                Helicopter, -1}, 180.f, Flight,                 OwnCam,   NoCourse, NoHint, "Fly helicopter to other city and land safely at the helipad"},
    {5,  7, {Animal1,     0, Start(5, 4),   Parking(5, 6), Carrier::BigTruck, TruckAt(5, 2), Carrier::Heli,     "Animal2", {},                                                Park,        1}, 120.f, OntoSecondCarrierFront, OwnCam,   NoCourse, NoHint, "Now Take Your Pet Dog into the Trailer"},
    {5,  8, {Animal2,     0, Start(5, 5),   Parking(5, 7), Carrier::BigTruck, TruckAt(5, 2), Carrier::BigTruck, "Animal1", {Off(InclineBig), On(InclineBig2)},                Park,        1}, 120.f, OntoSecondCarrierRear,  OwnCam,   NoCourse, NoHint, "Load Horse into the Transport Truck Carefully"},
    {5,  9, {BigTruck,    0, TruckAt(5, 2), Parking(5, 8), Carrier::None,     kNoMarker,     Carrier::None,     "",        {},                                                TruckRun,    1}, 140.f, ToGarage,               OwnCam,   NoCourse, NoHint, "Drive Truck to the Garage and Park carefully"},
    {5, 10, {Animal2,     0, Start(5, 6),   Parking(5, 9), Carrier::BigTruck, TruckAt(5, 3), Carrier::BigTruck, "Animal1", {Off(InclineBig), On(InclineBig2), On(AnimalSet)}, Park,        0}, 120.f, IntoGarage,             OwnCam,   NoCourse, NoHint, "Unload police animals into the garage."},
};
// clang-format on

// The table's own check, at compile time; tests run it on altered copies.
static_assert(TableFault(kMissionTable).empty());

}  // namespace

// The span views the static array and copies nothing, so it stays valid for the whole run of the
// program. Its elements are const, and callers see the rows in order of mode and then level.
std::span<const Mission> Table() {
    return kMissionTable;
}

// Returns a pointer into the static table, which callers may keep but must first test for null,
// the answer to a mode or level out of range.
const Mission* Find(int mode, int level) {
    // Both numbers count from 1 and each needs its own check. Level 11 of mode 1 would otherwise
    // give index 10, a valid row but that of mission 2-1. Mode 0 would give a negative index,
    // which the cast below turns into a huge one.
    if (mode < 1 || mode > kModes || level < 1 || level > kLevelsPerMode) return nullptr;
    // With ten levels to a mode, mission 2-3 is at (2 - 1) * 10 + 3 - 1 = 12, the thirteenth row.
    // The mode and level written in the row are not compared here, so a row inserted or moved out
    // of order would shift the answers.
    return &kMissionTable[static_cast<std::size_t>((mode - 1) * kLevelsPerMode + level - 1)];
}

// Passes the table to the overload that takes one, so the rule can also run on another table; the
// second argument picks that overload and keeps this from calling itself. In the rows, the first
// carrier cell names one carrier throughout a mode wherever it is not None: Lifter in mode 1,
// Truck in 2 and 4, BigTruck in 3 and 5.
Carrier CarrierOfMode(int mode) {
    return CarrierOfMode(kMissionTable, mode);
}

// Hands out a copy of the block, so a caller can change its own without touching the table.
std::optional<LevelBlock> Block(int mode, int level) {
    // Find does the range check, so a bad mode or level comes back as nullopt here and no second
    // check is needed.
    if (const Mission* m = Find(mode, level)) return m->block;
    return std::nullopt;
}

// The views point at string literals and so never dangle. The spelling is not that of the cargo
// children in the table: Player::Car1 gives "car1" while a cargo cell says "Car1", so one cannot
// replace the other where case counts.
std::string_view PlayerName(Player p) {
    // There is no default case, which lets a compiler that warns about unhandled enumerators point
    // here when a player is added.
    switch (p) {
        case Player::Car1:
            return "car1";
        case Player::Car2:
            return "car2";
        case Player::Limo:
            return "limo";
        case Player::LifterTruck:
            return "lifterTruck";
        case Player::Truck:
            return "truck";
        case Player::BigTruck:
            return "bigTruck";
        case Player::Animal1:
            return "animal1";
        case Player::Animal2:
            return "animal2";
        case Player::Heli:
            return "heli";
    }
    // Reached only by a value outside the enumerators, such as a bad cast; without it such a call
    // would run off the end of the function, which is undefined.
    return "";
}

// Carrier and Player share some enumerator names but not their text: Carrier::Truck gives
// "dummyTruck", while Player::Truck gives "truck". Taking the name from the wrong function yields
// a different object's name.
std::string_view CarrierName(Carrier c) {
    switch (c) {
        // None is an ordinary value here, found in both carrier cells of levels 3, 6 and 9, so
        // callers must expect an empty name and look nothing up with it.
        case Carrier::None:
            return "";
        case Carrier::Lifter:
            return "dummyLifter";
        case Carrier::Truck:
            return "dummyTruck";
        case Carrier::BigTruck:
            return "dummyBigTruck";
        case Carrier::Heli:
            return "dummyHeli";
    }
    // The same empty text as for None, so a caller cannot tell an invalid value from no carrier by
    // the name alone.
    return "";
}

std::string_view SceneryName(Scenery s) {
    switch (s) {
        // Rows that switch Incline or Incline2 have Carrier::Truck. Incline2 is turned on only
        // where Incline is turned off, but not the other way round: mission 4-2 turns Incline off
        // alone.
        case Scenery::Incline:
            return "incline";
        case Scenery::Incline2:
            return "incline2";
        // The pair for rows with Carrier::BigTruck. These two are switched together, InclineBig
        // off and InclineBig2 on, at levels 2, 4, 8 and 10 of modes 3 and 5.
        case Scenery::InclineBig:
            return "inclineBig";
        case Scenery::InclineBig2:
            return "inclineBig2";
        case Scenery::HeliIncline:
            return "heliIncline";
        // The two car loads exclude each other in the truck runs: modes 1 and 4 turn TruckCars1 on
        // and TruckCars2 off, and mode 2 does the reverse. The big truck's runs in modes 3 and 5
        // switch neither.
        case Scenery::TruckCars1:
            return "truckCars1";
        case Scenery::TruckCars2:
            return "truckCars2";
        case Scenery::UpperPart:
            return "upperPart";
        // CarSet in mode 3 and AnimalSet in mode 5 are turned on at levels 4, 5 and 10. No row
        // turns either off.
        case Scenery::CarSet:
            return "carSet";
        case Scenery::AnimalSet:
            return "animalSet";
    }
    return "";
}

// For a marker, pass the marker's own mode. Parking(1, 3) in mission 2-4 must give "parking_pos";
// the mission's mode would give "parking_pos2" and so another place.
std::string_view MarkerArrayName(MarkerArray array, int mode) {
    // Entry 0 belongs to mode 1 and has no number in its name; later modes add theirs. The order
    // of the entries is what ties a name to its mode.
    static constexpr std::string_view kStart[] = {"starting_point_pos", "starting_point_pos2",
                                                  "starting_point_pos3", "starting_point_pos4",
                                                  "starting_point_pos5"};
    static constexpr std::string_view kParking[] = {"parking_pos", "parking_pos2", "parking_pos3",
                                                    "parking_pos4", "parking_pos5"};
    static constexpr std::string_view kTruck[] = {"dummy_truck_position", "dummy_truck_position2",
                                                  "dummy_truck_position3", "dummy_truck_position4",
                                                  "dummy_truck_position5"};
    // A changed number of modes fails to compile until all three lists match it, so the range
    // check below also keeps the index inside each list.
    static_assert(std::size(kStart) == kModes && std::size(kParking) == kModes &&
                  std::size(kTruck) == kModes);
    // Comes before the mode check because one helicopter array serves all modes; a mode out of
    // range still gets this name. The capital D sets it apart from the truck arrays' spelling.
    if (array == MarkerArray::DummyHelicopter) return "Dummy_helicopter_position";
    // An unknown mode gives an empty name; without this, mode 0 or 6 would read outside the lists.
    if (mode < 1 || mode > kModes) return "";
    // Modes count from 1 and the lists from 0: mode 3 becomes index 2, so its parking array is
    // "parking_pos3".
    const auto i = static_cast<std::size_t>(mode - 1);
    switch (array) {
        case MarkerArray::StartingPoint:
            return kStart[i];
        case MarkerArray::Parking:
            return kParking[i];
        case MarkerArray::DummyTruck:
            return kTruck[i];
        // Already answered above, so this case is never taken; it keeps the switch complete
        // without a default.
        case MarkerArray::DummyHelicopter:
            break;
    }
    return "";
}

}  // namespace patrol::LevelCatalogue
