#pragma once

#include <array>
#include <optional>
#include <string_view>

namespace patrol {

// The mission content of the gameplay scene as data: one level block per (mode, level), read
// by the mission controller on its first frame and by the tests and tools that check it.
namespace LevelCatalogue {

// The controller's player candidates.
enum class Player { Car1, Car2, Limo, LifterTruck, Truck, BigTruck, Animal1, Animal2, Heli };

// The controller's marker arrays; `mode` 1 to 5 picks `starting_point_pos`,
// `starting_point_pos2`, ... (the helicopter markers are one array for all modes).
enum class MarkerArray { StartingPoint, Parking, DummyTruck, DummyHelicopter };
struct Marker {
    MarkerArray array = MarkerArray::StartingPoint;
    int mode = 1;   // which mode's array, 1 to 5
    int index = 0;  // entry of that array
    constexpr bool operator==(const Marker&) const = default;
};

enum class Carrier { None, Lifter, Truck, BigTruck, Heli };

// Scenery the level blocks switch on or off.
enum class Scenery {
    Incline,
    Incline2,
    InclineBig,
    InclineBig2,
    HeliIncline,
    TruckCars1,
    TruckCars2,
    UpperPart,
    CarSet,
    AnimalSet,
};
struct Switch {
    Scenery scenery = Scenery::Incline;
    bool on = false;
    constexpr bool operator==(const Switch&) const = default;
};

enum class Kind {
    Park,        // a passenger is parked onto a carrier, into the helicopter or the garage
    TruckRun,    // the loaded truck is driven (levels 3 and 9): no parked carrier, rain
    Helicopter,  // level 6: the flight to the other city's helipad
};

struct LevelBlock {
    Player player = Player::Car1;
    int limoBody = 0;  // 1 or 2 when the player is the limousine, else 0
    Marker start;
    Marker parking;
    Carrier carrier = Carrier::None;  // carrier placed at `carrierAt`
    Marker carrierAt;
    Carrier cargoOn = Carrier::None;  // carrier whose cargo child `cargo` is switched on
    std::string_view cargo;           // "Car1", "Car11", ...; empty = none
    std::array<Switch, 3> switches{};
    int switchCount = 0;
    Kind kind = Kind::Park;
    int heliMarker = -1;  // entry of the helicopter markers where the parked helicopter stands

    constexpr std::optional<Marker> HelicopterMarker() const {
        if (heliMarker < 0) return std::nullopt;
        return Marker{MarkerArray::DummyHelicopter, 1, heliMarker};
    }
};

// Level block of (mode 1 to 5, level 1 to 10); nullopt outside those ranges.
std::optional<LevelBlock> Block(int mode, int level);

// Countdown start in seconds for a level 1 to 10.
float CountdownSeconds(int level);

// Names as the controller's fields spell them, for logs, tests and tools.
std::string_view PlayerName(Player p);
std::string_view CarrierName(Carrier c);
std::string_view SceneryName(Scenery s);
std::string_view MarkerArrayName(MarkerArray array, int mode);

}  // namespace LevelCatalogue
}  // namespace patrol
