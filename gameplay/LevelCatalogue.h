#pragma once

#include <array>
#include <cstddef>
#include <initializer_list>
#include <optional>
#include <span>
#include <string_view>

#include "core/LevelProgress.h"

namespace patrol {

// The mission content of the gameplay scene as data: one row per (mode, level), read by the
// mission controller on its first frame, by the briefing, by the scene's route layout and by
// the tests and tools that check it.
namespace LevelCatalogue {

using LevelProgress::kLevelsPerMode;
using LevelProgress::kMissions;
using LevelProgress::kModes;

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

// Which way leads from a mission's start to its zone; the gameplay scene's layout turns it into
// the autopilot's route points.
enum class Route {
    OntoFirstCarrierFront,   // first city: onto the carrier's front place
    OntoFirstCarrierRear,    // first city: onto the carrier's rear place
    ToHelipad,               // the loaded truck from the first city to the helipad
    IntoHelicopterFront,     // up the helicopter's ramp to its front place
    IntoHelicopterRear,      // up the helicopter's ramp to its rear place
    Flight,                  // the helicopter to the second city's landing zone
    OntoSecondCarrierFront,  // second city: onto the carrier's front place
    OntoSecondCarrierRear,   // second city: onto the carrier's rear place
    ToGarage,                // the loaded truck to the garage's truck bay
    IntoGarage,              // a passenger into the garage's car bay
};

// Up to three scenery switches, written as a braced list in a mission row.
class Switches {
public:
    static constexpr std::size_t kCapacity = 3;
    constexpr Switches() = default;
    constexpr Switches(std::initializer_list<Switch> list) {
        for (const Switch& s : list) items_[count_++] = s;
    }
    constexpr const Switch* begin() const { return items_.data(); }
    constexpr const Switch* end() const { return items_.data() + count_; }
    constexpr std::size_t size() const { return count_; }

private:
    std::array<Switch, kCapacity> items_{};
    std::size_t count_ = 0;
};

// What the mission controller changes in the scene for one mission.
struct LevelBlock {
    Player player = Player::Car1;
    int limoBody = 0;  // 1 or 2 when the player is the limousine, else 0
    Marker start;
    Marker parking;
    Carrier carrier = Carrier::None;  // carrier placed at `carrierAt`
    Marker carrierAt;
    Carrier cargoOn = Carrier::None;  // carrier whose cargo child `cargo` is switched on
    std::string_view cargo;           // "Car1", "Car11", ...; empty = none
    Switches switches;
    Kind kind = Kind::Park;
    int heliMarker = -1;  // entry of the helicopter markers where the parked helicopter stands

    constexpr std::optional<Marker> HelicopterMarker() const {
        if (heliMarker < 0) return std::nullopt;
        return Marker{MarkerArray::DummyHelicopter, 1, heliMarker};
    }
};

// Whose orbiting "RotateCam" shows a won mission.
enum class CompletionCamera {
    Player,            // the vehicle, animal or helicopter driven
    CarrierTruck,      // the parked transport truck (`dummyTruck`)
    ParkedHelicopter,  // the parked helicopter (`dummyHeli`) the passenger was parked into
};

// What the mode block switches on for the mission's level beside the carrier.
enum class Course {
    None,
    Hurdles,  // the level's obstacle set (`levelHurdles`[level - 1])
    Stunts,   // the level's stunt course (`mode4Levels`[level - 1]; an entry may be empty)
};

// One mission: everything that differs from one (mode, level) to the next.
struct Mission {
    int mode = 1;   // 1 to kModes
    int level = 1;  // 1 to kLevelsPerMode
    LevelBlock block;
    float countdownSeconds = 120.f;
    Route route = Route::OntoFirstCarrierFront;
    CompletionCamera camera = CompletionCamera::Player;
    Course course = Course::None;
    bool hint = false;          // the steering hint (`indicationText`) is shown
    std::string_view briefing;  // typed into the briefing panel
};

// Every mission, mode by mode, level 1 to kLevelsPerMode in each.
std::span<const Mission> Table();

// The mission of (mode 1 to 5, level 1 to 10); null outside those ranges.
const Mission* Find(int mode, int level);

// The carrier the passengers of `mode` are parked onto, derived from the mode's rows: the one
// carrier its rows place (Carrier::None outside the modes, or for a mode that places none).
constexpr Carrier CarrierOfMode(std::span<const Mission> table, int mode) {
    for (const Mission& m : table)
        if (m.mode == mode && m.block.carrier != Carrier::None) return m.block.carrier;
    return Carrier::None;
}
Carrier CarrierOfMode(int mode);

// What makes `table` unfit to be the mission table, or empty when nothing does: a count other
// than kMissions, rows out of order, a mode placing more than one carrier, cargo on a carrier
// the mode does not use, or a truck's completion camera in a mode without the transport truck.
constexpr std::string_view TableFault(std::span<const Mission> table) {
    if (table.size() != static_cast<std::size_t>(kMissions)) return "not one row per mission";
    for (std::size_t i = 0; i < table.size(); ++i) {
        const Mission& m = table[i];
        const auto index = static_cast<int>(i);
        if (m.mode != index / kLevelsPerMode + 1 || m.level != index % kLevelsPerMode + 1)
            return "rows do not run mode by mode, level 1 to kLevelsPerMode in each";
        const Carrier carrier = CarrierOfMode(table, m.mode);
        if (m.block.carrier != Carrier::None && m.block.carrier != carrier)
            return "a mode places more than one carrier";
        if (m.block.cargoOn != Carrier::None && m.block.cargoOn != Carrier::Heli &&
            m.block.cargoOn != carrier)
            return "cargo on a carrier its mode does not use";
        if (m.camera == CompletionCamera::CarrierTruck && carrier != Carrier::Truck)
            return "the carrier truck's camera in a mode without the transport truck";
    }
    return {};
}

// Level block of (mode 1 to 5, level 1 to 10); nullopt outside those ranges.
std::optional<LevelBlock> Block(int mode, int level);

// Names as the controller's fields spell them, for logs, tests and tools.
std::string_view PlayerName(Player p);
std::string_view CarrierName(Carrier c);
std::string_view SceneryName(Scenery s);
std::string_view MarkerArrayName(MarkerArray array, int mode);

}  // namespace LevelCatalogue
}  // namespace patrol
