#include "gameplay/LevelCatalogue.h"

#include <initializer_list>

namespace patrol::LevelCatalogue {

namespace {

constexpr Marker S(int mode, int index) {
    return {MarkerArray::StartingPoint, mode, index};
}
constexpr Marker P(int mode, int index) {
    return {MarkerArray::Parking, mode, index};
}
constexpr Marker T(int mode, int index) {
    return {MarkerArray::DummyTruck, mode, index};
}
constexpr Marker H(int index) {
    return {MarkerArray::DummyHelicopter, 1, index};
}

constexpr Switch On(Scenery s) {
    return {s, true};
}
constexpr Switch Off(Scenery s) {
    return {s, false};
}

struct Row {
    Player player;
    int limoBody;
    Marker start;
    Marker parking;
    Carrier carrier;
    Marker carrierAt;
    Carrier cargoOn;
    std::string_view cargo;
    std::initializer_list<Switch> switches;
    Kind kind;
    int heliMarker;
};

LevelBlock Make(const Row& r) {
    LevelBlock b;
    b.player = r.player;
    b.limoBody = r.limoBody;
    b.start = r.start;
    b.parking = r.parking;
    b.carrier = r.carrier;
    b.carrierAt = r.carrierAt;
    b.cargoOn = r.cargoOn;
    b.cargo = r.cargo;
    for (const Switch& s : r.switches) b.switches[static_cast<std::size_t>(b.switchCount++)] = s;
    b.kind = r.kind;
    b.heliMarker = r.heliMarker;
    return b;
}

using P_ = Player;
using C_ = Carrier;
using Sc = Scenery;
constexpr Kind kPark = Kind::Park;
constexpr Kind kRun = Kind::TruckRun;
constexpr Marker kNone{};

// Level 6 is the same flight in every mode.
LevelBlock Flight() {
    return Make(
        {P_::Heli, 0, H(0), P(1, 5), C_::None, kNone, C_::None, "", {}, Kind::Helicopter, -1});
}

LevelBlock Mode1(int level) {
    switch (level) {
        case 1:
            return Make(
                {P_::Car1, 0, S(1, 0), P(1, 0), C_::Lifter, T(1, 0), C_::None, "", {}, kPark, 0});
        case 2:
            return Make({P_::Car2,
                         0,
                         S(1, 1),
                         P(1, 1),
                         C_::Lifter,
                         T(1, 0),
                         C_::Lifter,
                         "Car1",
                         {},
                         kPark,
                         0});
        case 3:
            return Make({P_::LifterTruck,
                         0,
                         T(1, 0),
                         P(1, 2),
                         C_::None,
                         kNone,
                         C_::None,
                         "",
                         {On(Sc::TruckCars1), Off(Sc::TruckCars2)},
                         kRun,
                         0});
        case 4:
            return Make({P_::Car2,
                         0,
                         S(1, 2),
                         P(1, 3),
                         C_::Lifter,
                         T(1, 1),
                         C_::Lifter,
                         "Car1",
                         {},
                         kPark,
                         0});
        case 5:
            return Make({P_::Car1,
                         0,
                         S(1, 3),
                         P(1, 4),
                         C_::Lifter,
                         T(1, 1),
                         C_::Heli,
                         "Car2",
                         {},
                         kPark,
                         0});
        case 6:
            return Flight();
        case 7:
            return Make({P_::Car1,
                         0,
                         S(1, 4),
                         P(1, 6),
                         C_::Lifter,
                         T(1, 2),
                         C_::Heli,
                         "Car2",
                         {},
                         kPark,
                         1});
        case 8:
            return Make({P_::Car2,
                         0,
                         S(1, 5),
                         P(1, 7),
                         C_::Lifter,
                         T(1, 2),
                         C_::Lifter,
                         "Car1",
                         {},
                         kPark,
                         1});
        case 9:
            return Make({P_::LifterTruck,
                         0,
                         T(1, 2),
                         P(1, 8),
                         C_::None,
                         kNone,
                         C_::None,
                         "",
                         {On(Sc::TruckCars1), Off(Sc::TruckCars2)},
                         kRun,
                         1});
        default:
            return Make({P_::Car2,
                         0,
                         S(1, 6),
                         P(1, 9),
                         C_::Lifter,
                         T(1, 3),
                         C_::Lifter,
                         "Car1",
                         {},
                         kPark,
                         0});
    }
}

LevelBlock Mode2(int level) {
    const Switch ramp2[] = {Off(Sc::Incline), On(Sc::Incline2)};
    switch (level) {
        case 1:
            return Make(
                {P_::Limo, 1, S(2, 0), P(2, 0), C_::Truck, T(2, 0), C_::None, "", {}, kPark, 0});
        case 2:
            return Make({P_::Limo,
                         2,
                         S(2, 1),
                         P(2, 1),
                         C_::Truck,
                         T(2, 0),
                         C_::Truck,
                         "Car11",
                         {ramp2[0], ramp2[1]},
                         kPark,
                         0});
        case 3:
            return Make({P_::Truck,
                         0,
                         T(2, 0),
                         P(2, 2),
                         C_::None,
                         kNone,
                         C_::None,
                         "",
                         {Off(Sc::TruckCars1), On(Sc::TruckCars2)},
                         kRun,
                         0});
        case 4:
            return Make({P_::Limo,
                         2,
                         S(2, 2),
                         P(1, 3),
                         C_::Truck,
                         T(2, 1),
                         C_::Truck,
                         "Car11",
                         {ramp2[0], ramp2[1]},
                         kPark,
                         0});
        case 5:
            return Make({P_::Limo,
                         1,
                         S(2, 3),
                         P(1, 4),
                         C_::Truck,
                         T(2, 1),
                         C_::Heli,
                         "Car22",
                         {},
                         kPark,
                         0});
        case 6:
            return Flight();
        case 7:
            return Make({P_::Limo,
                         1,
                         S(2, 4),
                         P(2, 6),
                         C_::Truck,
                         T(2, 2),
                         C_::Heli,
                         "Car22",
                         {},
                         kPark,
                         1});
        case 8:
            return Make({P_::Limo,
                         2,
                         S(2, 5),
                         P(2, 7),
                         C_::Truck,
                         T(2, 2),
                         C_::Truck,
                         "Car11",
                         {ramp2[0], ramp2[1]},
                         kPark,
                         1});
        // The truck of this level starts from mode 1's carrier marker and parks at mode 1's
        // garage marker; the content is built around that.
        case 9:
            return Make({P_::Truck,
                         0,
                         T(1, 2),
                         P(1, 8),
                         C_::None,
                         kNone,
                         C_::None,
                         "",
                         {Off(Sc::TruckCars1), On(Sc::TruckCars2)},
                         kRun,
                         1});
        default:
            return Make({P_::Limo,
                         2,
                         S(2, 6),
                         P(1, 9),
                         C_::Truck,
                         T(2, 3),
                         C_::Truck,
                         "Car11",
                         {ramp2[0], ramp2[1]},
                         kPark,
                         0});
    }
}

LevelBlock Mode3(int level) {
    const Switch big2[] = {Off(Sc::InclineBig), On(Sc::InclineBig2)};
    switch (level) {
        case 1:
            return Make(
                {P_::Limo, 1, S(3, 0), P(3, 0), C_::BigTruck, T(3, 0), C_::None, "", {}, kPark, 0});
        case 2:
            return Make({P_::Limo,
                         2,
                         S(3, 1),
                         P(3, 1),
                         C_::BigTruck,
                         T(3, 0),
                         C_::BigTruck,
                         "Car11",
                         {big2[0], big2[1]},
                         kPark,
                         0});
        case 3:
            return Make(
                {P_::BigTruck, 0, T(3, 0), P(3, 2), C_::None, kNone, C_::None, "", {}, kRun, 0});
        case 4:
            return Make({P_::Limo,
                         2,
                         S(3, 2),
                         P(1, 3),
                         C_::BigTruck,
                         T(3, 1),
                         C_::BigTruck,
                         "Car11",
                         {big2[0], big2[1], On(Sc::CarSet)},
                         kPark,
                         0});
        case 5:
            return Make({P_::Limo,
                         1,
                         S(3, 3),
                         P(1, 4),
                         C_::BigTruck,
                         T(3, 1),
                         C_::Heli,
                         "Car22",
                         {On(Sc::CarSet)},
                         kPark,
                         0});
        case 6:
            return Flight();
        case 7:
            return Make({P_::Limo,
                         1,
                         S(3, 4),
                         P(3, 6),
                         C_::BigTruck,
                         T(3, 2),
                         C_::Heli,
                         "Car22",
                         {},
                         kPark,
                         1});
        case 8:
            return Make({P_::Limo,
                         2,
                         S(3, 5),
                         P(3, 7),
                         C_::BigTruck,
                         T(3, 2),
                         C_::BigTruck,
                         "Car11",
                         {big2[0], big2[1]},
                         kPark,
                         1});
        case 9:
            return Make(
                {P_::BigTruck, 0, T(3, 2), P(1, 8), C_::None, kNone, C_::None, "", {}, kRun, 1});
        default:
            return Make({P_::Limo,
                         2,
                         S(3, 6),
                         P(1, 9),
                         C_::BigTruck,
                         T(3, 3),
                         C_::BigTruck,
                         "Car11",
                         {big2[0], big2[1], On(Sc::CarSet)},
                         kPark,
                         0});
    }
}

LevelBlock Mode4(int level) {
    switch (level) {
        case 1:
            return Make({P_::Car1,
                         0,
                         S(4, 0),
                         P(4, 0),
                         C_::Truck,
                         T(4, 0),
                         C_::None,
                         "",
                         {Off(Sc::UpperPart), Off(Sc::Incline)},
                         kPark,
                         0});
        case 2:
            return Make({P_::Car2,
                         0,
                         S(4, 1),
                         P(4, 1),
                         C_::Truck,
                         T(4, 0),
                         C_::Truck,
                         "Car1",
                         {Off(Sc::Incline)},
                         kPark,
                         0});
        case 3:
            return Make({P_::Truck,
                         0,
                         T(4, 0),
                         P(4, 2),
                         C_::None,
                         kNone,
                         C_::None,
                         "",
                         {On(Sc::TruckCars1), Off(Sc::TruckCars2)},
                         kRun,
                         0});
        case 4:
            return Make({P_::Car2,
                         0,
                         S(4, 2),
                         P(1, 3),
                         C_::Truck,
                         T(4, 1),
                         C_::Truck,
                         "Car1",
                         {Off(Sc::Incline), On(Sc::Incline2), Off(Sc::HeliIncline)},
                         kPark,
                         0});
        case 5:
            return Make({P_::Car1,
                         0,
                         S(4, 3),
                         P(1, 4),
                         C_::Truck,
                         T(4, 1),
                         C_::Heli,
                         "Car2",
                         {Off(Sc::HeliIncline)},
                         kPark,
                         0});
        case 6:
            return Flight();
        case 7:
            return Make({P_::Car1,
                         0,
                         S(4, 4),
                         P(4, 6),
                         C_::Truck,
                         T(4, 2),
                         C_::Heli,
                         "Car2",
                         {Off(Sc::Incline), Off(Sc::UpperPart)},
                         kPark,
                         1});
        case 8:
            return Make({P_::Car2,
                         0,
                         S(4, 5),
                         P(4, 7),
                         C_::Truck,
                         T(4, 2),
                         C_::Truck,
                         "Car1",
                         {Off(Sc::Incline)},
                         kPark,
                         1});
        case 9:
            return Make({P_::Truck,
                         0,
                         T(4, 2),
                         P(1, 8),
                         C_::None,
                         kNone,
                         C_::None,
                         "",
                         {On(Sc::TruckCars1), Off(Sc::TruckCars2)},
                         kRun,
                         1});
        default:
            return Make({P_::Car2,
                         0,
                         S(4, 6),
                         P(1, 9),
                         C_::Truck,
                         T(4, 3),
                         C_::Truck,
                         "Car1",
                         {Off(Sc::Incline), On(Sc::Incline2)},
                         kPark,
                         0});
    }
}

LevelBlock Mode5(int level) {
    const Switch big2[] = {Off(Sc::InclineBig), On(Sc::InclineBig2)};
    switch (level) {
        case 1:
            return Make({P_::Animal1,
                         0,
                         S(5, 0),
                         P(5, 0),
                         C_::BigTruck,
                         T(5, 0),
                         C_::None,
                         "",
                         {},
                         kPark,
                         0});
        case 2:
            return Make({P_::Animal2,
                         0,
                         S(5, 1),
                         P(5, 1),
                         C_::BigTruck,
                         T(5, 0),
                         C_::BigTruck,
                         "Animal1",
                         {big2[0], big2[1]},
                         kPark,
                         0});
        case 3:
            return Make(
                {P_::BigTruck, 0, T(5, 0), P(5, 2), C_::None, kNone, C_::None, "", {}, kRun, 0});
        case 4:
            return Make({P_::Animal2,
                         0,
                         S(5, 2),
                         P(1, 3),
                         C_::BigTruck,
                         T(5, 1),
                         C_::BigTruck,
                         "Animal1",
                         {big2[0], big2[1], On(Sc::AnimalSet)},
                         kPark,
                         0});
        case 5:
            return Make({P_::Animal1,
                         0,
                         S(5, 3),
                         P(1, 4),
                         C_::BigTruck,
                         T(5, 1),
                         C_::Heli,
                         "Animal2",
                         {On(Sc::AnimalSet)},
                         kPark,
                         0});
        case 6:
            return Flight();
        case 7:
            return Make({P_::Animal1,
                         0,
                         S(5, 4),
                         P(5, 6),
                         C_::BigTruck,
                         T(5, 2),
                         C_::Heli,
                         "Animal2",
                         {},
                         kPark,
                         1});
        case 8:
            return Make({P_::Animal2,
                         0,
                         S(5, 5),
                         P(5, 7),
                         C_::BigTruck,
                         T(5, 2),
                         C_::BigTruck,
                         "Animal1",
                         {big2[0], big2[1]},
                         kPark,
                         1});
        case 9:
            return Make(
                {P_::BigTruck, 0, T(5, 2), P(5, 8), C_::None, kNone, C_::None, "", {}, kRun, 1});
        default:
            return Make({P_::Animal2,
                         0,
                         S(5, 6),
                         P(5, 9),
                         C_::BigTruck,
                         T(5, 3),
                         C_::BigTruck,
                         "Animal1",
                         {big2[0], big2[1], On(Sc::AnimalSet)},
                         kPark,
                         0});
    }
}

}  // namespace

std::optional<LevelBlock> Block(int mode, int level) {
    if (level < 1 || level > 10) return std::nullopt;
    switch (mode) {
        case 1:
            return Mode1(level);
        case 2:
            return Mode2(level);
        case 3:
            return Mode3(level);
        case 4:
            return Mode4(level);
        case 5:
            return Mode5(level);
        default:
            return std::nullopt;
    }
}

float CountdownSeconds(int level) {
    switch (level) {
        case 3:
            return 210.f;
        case 6:
            return 180.f;
        case 9:
            return 140.f;
        default:
            return 120.f;
    }
}

std::string_view PlayerName(Player p) {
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
    return "";
}

std::string_view CarrierName(Carrier c) {
    switch (c) {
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
    return "";
}

std::string_view SceneryName(Scenery s) {
    switch (s) {
        case Scenery::Incline:
            return "incline";
        case Scenery::Incline2:
            return "incline2";
        case Scenery::InclineBig:
            return "inclineBig";
        case Scenery::InclineBig2:
            return "inclineBig2";
        case Scenery::HeliIncline:
            return "heliIncline";
        case Scenery::TruckCars1:
            return "truckCars1";
        case Scenery::TruckCars2:
            return "truckCars2";
        case Scenery::UpperPart:
            return "upperPart";
        case Scenery::CarSet:
            return "carSet";
        case Scenery::AnimalSet:
            return "animalSet";
    }
    return "";
}

std::string_view MarkerArrayName(MarkerArray array, int mode) {
    static constexpr std::string_view kStart[] = {"starting_point_pos", "starting_point_pos2",
                                                  "starting_point_pos3", "starting_point_pos4",
                                                  "starting_point_pos5"};
    static constexpr std::string_view kParking[] = {"parking_pos", "parking_pos2", "parking_pos3",
                                                    "parking_pos4", "parking_pos5"};
    static constexpr std::string_view kTruck[] = {"dummy_truck_position", "dummy_truck_position2",
                                                  "dummy_truck_position3", "dummy_truck_position4",
                                                  "dummy_truck_position5"};
    if (array == MarkerArray::DummyHelicopter) return "Dummy_helicopter_position";
    if (mode < 1 || mode > 5) return "";
    const auto i = static_cast<std::size_t>(mode - 1);
    switch (array) {
        case MarkerArray::StartingPoint:
            return kStart[i];
        case MarkerArray::Parking:
            return kParking[i];
        case MarkerArray::DummyTruck:
            return kTruck[i];
        case MarkerArray::DummyHelicopter:
            break;
    }
    return "";
}

}  // namespace patrol::LevelCatalogue
