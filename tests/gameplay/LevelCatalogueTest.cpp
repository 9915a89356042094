/*
 * Checks the mission catalogue against a hand-written table of expected missions. For each row the
 * first test sets up the fixture, starts the mission through Start, and compares the resulting
 * scene, sounds, sky, numbers, briefing and countdown with the row's cells. Small helpers turn
 * those text cells into marker positions and name pairs, so the table stays readable while the
 * checks work on scene objects. The remaining tests probe which mode and level pairs exist, feed
 * altered copies of the catalogue's own table to its fault finder, and wait for briefings to
 * appear in the on-screen label.
 */
#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "gameplay/LevelCatalogue.h"
#include "gameplay/PoliceGamePlay.h"
#include "gameplay/TextReading.h"
#include "gameplay/Timer.h"
#include "platform/Audio.h"
#include "platform/Render.h"
#include "platform/SceneObject.h"
#include "platform/Ui.h"
#include "platform/Vehicle.h"
#include "tests/gameplay/MissionFixture.h"

namespace patrol {
namespace {

// One mission as the design tables give it. Markers are "array[index]"; the carrier cell is
// "carrier@marker"; the cargo cell "child@carrier"; switches are "+name" / "-name" plus "run"
// for the truck-run block and "heli" for the helicopter block.
struct Row {
    // Runs from 1 to 5 and doubles as an index into carrierOfMode in the first test, so a row for
    // a further mode needs an entry there too.
    int mode;
    // Runs from 1 to 10 within each mode; level - 1 is the index of the level's hurdle or stunt
    // object.
    int level;
    // Either a plain object name or "parent/body". With "limo/limoBody2" the player must be limo,
    // with limoBody2 on and limoBody1 off.
    const char* player;
    // Checked twice: right after the mission is built and again after Respawn.
    const char* start;
    const char* zone;
    // Empty on levels 3, 6 and 9, where the player drives the truck or flies; no carrier position
    // is checked then.
    const char* carrier;
    // Empty means that no child on any of the four carriers may be active.
    const char* cargo;
    // Only switches that a row wants to pin are listed. The rest are still checked, against the
    // defaults in the first test's map.
    const char* switches;
    // Empty only on the level 6 rows, and that emptiness selects the flight checks in place of the
    // parked-helicopter checks.
    const char* heliMarker;
    const char* briefing;
};

// Shared by the level 6 row of all five modes, so a change here alters the expected briefing of
// five missions.
const char* const kFly = "Fly helicopter to other city and land safely at the helipad";

// Cells are taken literally, and the array name can't be derived from the mode: level 4 parks at
// parking_pos[3] in every mode, while level 1 of mode 2 uses parking_pos2[0]. When adding or
// changing a row, copy the exact array and index.
const Row kRows[] = {
    {1, 1, "car1", "starting_point_pos[0]", "parking_pos[0]", "dummyLifter@dummy_truck_position[0]",
     "", "", "Dummy_helicopter_position[0]",
     "Drive Your Favourite Car and Park It into the Trailer"},
    {1, 2, "car2", "starting_point_pos[1]", "parking_pos[1]", "dummyLifter@dummy_truck_position[0]",
     "Car1@dummyLifter", "", "Dummy_helicopter_position[0]",
     "Drive another Police Car and Park Carefully into the Transport Truck"},
    {1, 3, "lifterTruck", "dummy_truck_position[0]", "parking_pos[2]", "", "",
     "+truckCars1 -truckCars2 run", "Dummy_helicopter_position[0]",
     "Deliver Cars with Your Transportation Truck at the Helipad"},
    {1, 4, "car2", "starting_point_pos[2]", "parking_pos[3]", "dummyLifter@dummy_truck_position[1]",
     "Car1@dummyLifter", "", "Dummy_helicopter_position[0]",
     "Unload and Park first Fast car into the Helicopter"},
    {1, 5, "car1", "starting_point_pos[3]", "parking_pos[4]", "dummyLifter@dummy_truck_position[1]",
     "Car2@dummyHeli", "", "Dummy_helicopter_position[0]",
     "Offload Second car and Drive into the Helicopter"},
    {1, 6, "heli", "Dummy_helicopter_position[0]", "parking_pos[5]", "", "", "heli", "", kFly},
    {1, 7, "car1", "starting_point_pos[4]", "parking_pos[6]", "dummyLifter@dummy_truck_position[2]",
     "Car2@dummyHeli", "", "Dummy_helicopter_position[1]",
     "Park Sports car into the delivery trailer"},
    {1, 8, "car2", "starting_point_pos[5]", "parking_pos[7]", "dummyLifter@dummy_truck_position[2]",
     "Car1@dummyLifter", "", "Dummy_helicopter_position[1]",
     "Park second sports car into the transportation truck"},
    {1, 9, "lifterTruck", "dummy_truck_position[2]", "parking_pos[8]", "", "",
     "+truckCars1 -truckCars2 run", "Dummy_helicopter_position[1]",
     "Drive Truck to the Garage and Park carefully"},
    {1, 10, "car2", "starting_point_pos[6]", "parking_pos[9]",
     "dummyLifter@dummy_truck_position[3]", "Car1@dummyLifter", "", "Dummy_helicopter_position[0]",
     "Unload cars into the garage."},

    {2, 1, "limo/limoBody1", "starting_point_pos2[0]", "parking_pos2[0]",
     "dummyTruck@dummy_truck_position2[0]", "", "", "Dummy_helicopter_position[0]",
     "Drive Your Favourite Limo and Park It into the Trailer"},
    {2, 2, "limo/limoBody2", "starting_point_pos2[1]", "parking_pos2[1]",
     "dummyTruck@dummy_truck_position2[0]", "Car11@dummyTruck", "-incline +incline2",
     "Dummy_helicopter_position[0]",
     "Drive another Police Limo Car and Park Carefully into the Transport Truck"},
    {2, 3, "truck", "dummy_truck_position2[0]", "parking_pos2[2]", "", "",
     "-truckCars1 +truckCars2 run", "Dummy_helicopter_position[0]",
     "Deliver Limo with Your Transportation Truck at the Helipad"},
    {2, 4, "limo/limoBody2", "starting_point_pos2[2]", "parking_pos[3]",
     "dummyTruck@dummy_truck_position2[1]", "Car11@dummyTruck", "-incline +incline2",
     "Dummy_helicopter_position[0]", "Unload and Park first Fast Limo car into the Helicopter"},
    {2, 5, "limo/limoBody1", "starting_point_pos2[3]", "parking_pos[4]",
     "dummyTruck@dummy_truck_position2[1]", "Car22@dummyHeli", "", "Dummy_helicopter_position[0]",
     "Offload Second Limo car and Drive into the Helicopter"},
    {2, 6, "heli", "Dummy_helicopter_position[0]", "parking_pos[5]", "", "", "heli", "", kFly},
    {2, 7, "limo/limoBody1", "starting_point_pos2[4]", "parking_pos2[6]",
     "dummyTruck@dummy_truck_position2[2]", "Car22@dummyHeli", "", "Dummy_helicopter_position[1]",
     "Park Sports Limo car into the delivery trailer"},
    {2, 8, "limo/limoBody2", "starting_point_pos2[5]", "parking_pos2[7]",
     "dummyTruck@dummy_truck_position2[2]", "Car11@dummyTruck", "-incline +incline2",
     "Dummy_helicopter_position[1]", "Park second Limo car into the transportation truck"},
    {2, 9, "truck", "dummy_truck_position[2]", "parking_pos[8]", "", "",
     "-truckCars1 +truckCars2 run", "Dummy_helicopter_position[1]",
     "Drive Truck to the Garage and Park carefully"},
    {2, 10, "limo/limoBody2", "starting_point_pos2[6]", "parking_pos[9]",
     "dummyTruck@dummy_truck_position2[3]", "Car11@dummyTruck", "-incline +incline2",
     "Dummy_helicopter_position[0]", "Unload Limo cars into the garage."},

    {3, 1, "limo/limoBody1", "starting_point_pos3[0]", "parking_pos3[0]",
     "dummyBigTruck@dummy_truck_position3[0]", "", "", "Dummy_helicopter_position[0]",
     "Drive Your Favourite Limo and Park It into the Big Trailer"},
    {3, 2, "limo/limoBody2", "starting_point_pos3[1]", "parking_pos3[1]",
     "dummyBigTruck@dummy_truck_position3[0]", "Car11@dummyBigTruck", "-inclineBig +inclineBig2",
     "Dummy_helicopter_position[0]",
     "Drive another Police Limo and Park Carefully into the Big Transport Truck"},
    {3, 3, "bigTruck", "dummy_truck_position3[0]", "parking_pos3[2]", "", "", "run",
     "Dummy_helicopter_position[0]",
     "Deliver Police Limo with Your Transportation Big Truck at the Helipad"},
    {3, 4, "limo/limoBody2", "starting_point_pos3[2]", "parking_pos[3]",
     "dummyBigTruck@dummy_truck_position3[1]", "Car11@dummyBigTruck",
     "-inclineBig +inclineBig2 +carSet", "Dummy_helicopter_position[0]",
     "Unload and Park first Fast car into the Helicopter"},
    {3, 5, "limo/limoBody1", "starting_point_pos3[3]", "parking_pos[4]",
     "dummyBigTruck@dummy_truck_position3[1]", "Car22@dummyHeli", "+carSet",
     "Dummy_helicopter_position[0]", "Offload Second Limo and Drive into the Helicopter"},
    {3, 6, "heli", "Dummy_helicopter_position[0]", "parking_pos[5]", "", "", "heli", "", kFly},
    {3, 7, "limo/limoBody1", "starting_point_pos3[4]", "parking_pos3[6]",
     "dummyBigTruck@dummy_truck_position3[2]", "Car22@dummyHeli", "",
     "Dummy_helicopter_position[1]", "Park Sports Limo into the Big delivery trailer"},
    {3, 8, "limo/limoBody2", "starting_point_pos3[5]", "parking_pos3[7]",
     "dummyBigTruck@dummy_truck_position3[2]", "Car11@dummyBigTruck", "-inclineBig +inclineBig2",
     "Dummy_helicopter_position[1]",
     "Park second sports Limo car into the Big transportation truck"},
    {3, 9, "bigTruck", "dummy_truck_position3[2]", "parking_pos[8]", "", "", "run",
     "Dummy_helicopter_position[1]", "Drive Big Truck to the Garage and Park carefully"},
    {3, 10, "limo/limoBody2", "starting_point_pos3[6]", "parking_pos[9]",
     "dummyBigTruck@dummy_truck_position3[3]", "Car11@dummyBigTruck",
     "-inclineBig +inclineBig2 +carSet", "Dummy_helicopter_position[0]",
     "Unload Limo into the garage."},

    {4, 1, "car1", "starting_point_pos4[0]", "parking_pos4[0]",
     "dummyTruck@dummy_truck_position4[0]", "", "-upperPart -incline",
     "Dummy_helicopter_position[0]",
     "Drive Your Favourite Car through stunts and Park It into the Trailer"},
    {4, 2, "car2", "starting_point_pos4[1]", "parking_pos4[1]",
     "dummyTruck@dummy_truck_position4[0]", "Car1@dummyTruck", "-incline",
     "Dummy_helicopter_position[0]",
     "Drive another Police Car and Park Carefully into the Transport Truck "},
    {4, 3, "truck", "dummy_truck_position4[0]", "parking_pos4[2]", "", "",
     "+truckCars1 -truckCars2 run", "Dummy_helicopter_position[0]",
     "Deliver Cars with Your Transportation Truck at the Helipad through stunts"},
    {4, 4, "car2", "starting_point_pos4[2]", "parking_pos[3]",
     "dummyTruck@dummy_truck_position4[1]", "Car1@dummyTruck", "-incline +incline2 -heliIncline",
     "Dummy_helicopter_position[0]", "Unload and Park first Fast car into the Helicopter"},
    {4, 5, "car1", "starting_point_pos4[3]", "parking_pos[4]",
     "dummyTruck@dummy_truck_position4[1]", "Car2@dummyHeli", "-heliIncline",
     "Dummy_helicopter_position[0]", "Offload Second car and Drive into the Helicopter"},
    {4, 6, "heli", "Dummy_helicopter_position[0]", "parking_pos[5]", "", "", "heli", "", kFly},
    {4, 7, "car1", "starting_point_pos4[4]", "parking_pos4[6]",
     "dummyTruck@dummy_truck_position4[2]", "Car2@dummyHeli", "-incline -upperPart",
     "Dummy_helicopter_position[1]", "Park Sports car into the delivery trailer"},
    {4, 8, "car2", "starting_point_pos4[5]", "parking_pos4[7]",
     "dummyTruck@dummy_truck_position4[2]", "Car1@dummyTruck", "-incline",
     "Dummy_helicopter_position[1]", "Park second sports car into the transportation truck"},
    {4, 9, "truck", "dummy_truck_position4[2]", "parking_pos[8]", "", "",
     "+truckCars1 -truckCars2 run", "Dummy_helicopter_position[1]",
     "Drive Truck to the Garage and Park carefully"},
    {4, 10, "car2", "starting_point_pos4[6]", "parking_pos[9]",
     "dummyTruck@dummy_truck_position4[3]", "Car1@dummyTruck", "-incline +incline2",
     "Dummy_helicopter_position[0]", "Unload cars into the garage."},

    {5, 1, "animal1", "starting_point_pos5[0]", "parking_pos5[0]",
     "dummyBigTruck@dummy_truck_position5[0]", "", "", "Dummy_helicopter_position[0]",
     "Take Your Pet Dog into the Trailer"},
    {5, 2, "animal2", "starting_point_pos5[1]", "parking_pos5[1]",
     "dummyBigTruck@dummy_truck_position5[0]", "Animal1@dummyBigTruck", "-inclineBig +inclineBig2",
     "Dummy_helicopter_position[0]", "Take Horse into the Transport Truck Carefully"},
    {5, 3, "bigTruck", "dummy_truck_position5[0]", "parking_pos5[2]", "", "", "run",
     "Dummy_helicopter_position[0]",
     "Deliver police animals with Your Transportation Truck at the Helipad"},
    {5, 4, "animal2", "starting_point_pos5[2]", "parking_pos[3]",
     "dummyBigTruck@dummy_truck_position5[1]", "Animal1@dummyBigTruck",
     "-inclineBig +inclineBig2 +animalSet", "Dummy_helicopter_position[0]",
     "Unload Horse and take it into the Helicopter"},
    {5, 5, "animal1", "starting_point_pos5[3]", "parking_pos[4]",
     "dummyBigTruck@dummy_truck_position5[1]", "Animal2@dummyHeli", "+animalSet",
     "Dummy_helicopter_position[0]", "Now take Dog into the Helicopter"},
    {5, 6, "heli", "Dummy_helicopter_position[0]", "parking_pos[5]", "", "", "heli", "", kFly},
    {5, 7, "animal1", "starting_point_pos5[4]", "parking_pos5[6]",
     "dummyBigTruck@dummy_truck_position5[2]", "Animal2@dummyHeli", "",
     "Dummy_helicopter_position[1]", "Now Take Your Pet Dog into the Trailer"},
    {5, 8, "animal2", "starting_point_pos5[5]", "parking_pos5[7]",
     "dummyBigTruck@dummy_truck_position5[2]", "Animal1@dummyBigTruck", "-inclineBig +inclineBig2",
     "Dummy_helicopter_position[1]", "Load Horse into the Transport Truck Carefully"},
    {5, 9, "bigTruck", "dummy_truck_position5[2]", "parking_pos5[8]", "", "", "run",
     "Dummy_helicopter_position[1]", "Drive Truck to the Garage and Park carefully"},
    {5, 10, "animal2", "starting_point_pos5[6]", "parking_pos5[9]",
     "dummyBigTruck@dummy_truck_position5[3]", "Animal1@dummyBigTruck",
     "-inclineBig +inclineBig2 +animalSet", "Dummy_helicopter_position[0]",
     "Unload police animals into the garage."},
};

// "array[index]" -> the fixture's position of that marker.
Vector3 MarkerPosition(const std::string& cell) {
    // For "parking_pos2[6]" the name is "parking_pos2", and stoi reads "6]" as 6 because it stops
    // at the first character that isn't a digit. An empty cell would make stoi throw, so callers
    // test optional cells for emptiness first.
    const auto open = cell.find('[');
    return test::FixtureMarkerPosition(cell.substr(0, open), std::stoi(cell.substr(open + 1)));
}

// Cuts a cell at its first '@': "Car1@dummyLifter" gives "Car1" and "dummyLifter". The cell must
// contain an '@'; without one, both halves would be the whole cell, since npos + 1 wraps to 0.
std::pair<std::string, std::string> SplitAt(const std::string& cell) {
    const auto at = cell.find('@');
    return {cell.substr(0, at), cell.substr(at + 1)};
}

// Compares axis by axis with a tolerance of 0.001, which absorbs float rounding from transform
// arithmetic. The object's name goes into the message because one row checks several objects, and
// a mismatch doesn't stop the remaining checks.
void ExpectAt(const SceneObject& o, Vector3 p) {
    const Vector3 actual = o.transform().position();
    EXPECT_NEAR(actual.x, p.x, 1e-3f) << o.Name();
    EXPECT_NEAR(actual.y, p.y, 1e-3f) << o.Name();
    EXPECT_NEAR(actual.z, p.z, 1e-3f) << o.Name();
}

// Adds nothing to the shared mission fixture; it gives these tests their own suite name.
class LevelCatalogueTest : public test::MissionTest {};

// Walks all rows in one test body. EXPECT failures are collected and the walk goes on, while a
// failed ASSERT leaves the whole test, so later rows are then not run.
TEST_F(LevelCatalogueTest, EveryMissionBuildsAsTabled) {
    // The carriers none of the rows places stay off; cargo not named stays as the scene has it.
    const char* carriers[] = {"dummyLifter", "dummyTruck", "dummyBigTruck"};
    // Indexed directly by mode. Modes start at 1, so entry 0 is an unused empty string.
    const char* carrierOfMode[] = {"",           "dummyLifter",  "dummyTruck", "dummyBigTruck",
                                   "dummyTruck", "dummyBigTruck"};
    for (const Row& r : kRows) {
        // Labels each failure with the mission, such as "3:7"; without it a message wouldn't tell
        // which row failed.
        SCOPED_TRACE(std::to_string(r.mode) + ":" + std::to_string(r.level));
        // googletest has already called SetUp once before the body. Calling it again here puts
        // every row through the fixture's setup rather than continuing from the mission built for
        // the row before.
        SetUp();
        // Turned on before the mission starts so that the flight check further down, which expects
        // skid marks to be off, can only pass if building the mission turned them off.
        VehicleController::SetSkidMarks(true);
        PoliceGamePlay& c = Start(r.mode, r.level);
        const std::string switches = r.switches;
        // The flight is recognised by the whole cell being "heli", so a flight row can't carry
        // further switches. The run marker is searched for as a substring, so no switch name may
        // contain "run".
        const bool heliBlock = switches == "heli";
        const bool run = switches.find("run") != std::string::npos;

        // Player and its start.
        std::string player = r.player;
        std::string body;
        // "limo/limoBody1" becomes body "limoBody1" and player "limo". The body has to be taken
        // first, because the next assignment cuts it off the string.
        if (auto slash = player.find('/'); slash != std::string::npos) {
            body = player.substr(slash + 1);
            player = player.substr(0, slash);
        }
        // Fatal on purpose of the lines below: they dereference mainPlayer, so a null one has to
        // end the test here.
        ASSERT_TRUE(c.mainPlayer);
        EXPECT_EQ(c.mainPlayer->Name(), player);
        EXPECT_TRUE(c.mainPlayer->ActiveSelf());
        ExpectAt(*c.mainPlayer, MarkerPosition(r.start));
        // The two limo bodies exclude each other: the one the row names is on and the other is
        // off.
        if (!body.empty()) {
            EXPECT_TRUE(Object("limo/" + body).ActiveSelf());
            EXPECT_FALSE(
                Object(body == "limoBody1" ? "limo/limoBody2" : "limo/limoBody1").ActiveSelf());
        }
        // The start is what Respawn returns to.
        c.mainPlayer->transform().SetPosition({-50.f, 3.f, -50.f});
        // The player was just moved away, so finding it at the start marker again shows that
        // Respawn put it there and that it wasn't merely left in place.
        c.Respawn();
        ExpectAt(*c.mainPlayer, MarkerPosition(r.start));

        ExpectAt(*c.parkingPoint, MarkerPosition(r.zone));
        // Exactly one of the two children is on: Point2 for the flight, Point for every other
        // mission.
        EXPECT_EQ(Object("parkingPoint/Point").ActiveSelf(), !heliBlock);
        EXPECT_EQ(Object("parkingPoint/Point2").ActiveSelf(), heliBlock);

        // Carriers: the mode's carrier is on unless the level drives the truck or flies.
        const std::string carrierCell = r.carrier;
        for (const char* name : carriers) {
            SCOPED_TRACE(name);
            // A truck run expects all three carriers off. On a flight only dummyTruck is ruled
            // out, which affects modes 2 and 4; in modes 1, 3 and 5 the mode's own carrier is
            // still expected on. For example, 3:6 expects dummyBigTruck on, while 2:6 expects
            // nothing on.
            const bool expectedOn = !run && !(heliBlock && std::string(name) == "dummyTruck") &&
                                    std::string(name) == carrierOfMode[r.mode];
            EXPECT_EQ(Object(name).ActiveSelf(), expectedOn);
        }
        if (!carrierCell.empty()) {
            auto [carrier, marker] = SplitAt(carrierCell);
            // Ties the row to the carrierOfMode list above, so the two hand-written sources of
            // expectation can't drift apart.
            EXPECT_EQ(carrier, carrierOfMode[r.mode]);
            ExpectAt(Object(carrier), MarkerPosition(marker));
        }
        if (std::string cargo = r.cargo; !cargo.empty()) {
            auto [child, carrier] = SplitAt(cargo);
            EXPECT_TRUE(Object(std::string(carrier) + "/" + child).ActiveSelf()) << cargo;
        }
        // Goes through all 24 pairs of four carriers and six children and skips only the pair
        // named in the cargo cell. With an empty cell nothing matches, so all 24 must be off. The
        // pair is rebuilt in the cell's own "child@carrier" form to be comparable.
        for (const char* carrier : {"dummyLifter", "dummyTruck", "dummyBigTruck", "dummyHeli"})
            for (const char* child : {"Car1", "Car11", "Car2", "Car22", "Animal1", "Animal2"})
                if (std::string(child) + "@" + carrier != r.cargo) {
                    EXPECT_FALSE(Object(std::string(carrier) + "/" + child).ActiveSelf())
                        << carrier << "/" << child;
                }

        // Named switches; the others keep the fixture's state.
        std::istringstream words(switches);
        // Starts from the state each switch has in the fixture's scene; the row's words then
        // overwrite single entries. A new switch in the scene needs its default here before rows
        // can leave it out.
        std::map<std::string, bool> expected = {{"incline", true},     {"incline2", false},
                                                {"inclineBig", true},  {"inclineBig2", false},
                                                {"heliIncline", true}, {"truckCars1", false},
                                                {"truckCars2", false}, {"upperPart", true},
                                                {"carSet", false},     {"animalSet", false}};
        // The sign gives the expected state and the rest of the word the name. For 4:4, "-incline
        // +incline2 -heliIncline" changes three entries and leaves seven at their defaults. "run"
        // and "heli" carry no sign and are passed over. A name not in the map would be inserted
        // and then looked up as a top-level object.
        for (std::string w; words >> w;)
            if (w[0] == '+' || w[0] == '-') expected[w.substr(1)] = w[0] == '+';
        for (const auto& [name, on] : expected) {
            // Rows use short names, so the parent is added here; upperPart, carSet and animalSet
            // are looked up without one. The lookup has to include inactive objects, because many
            // switches are expected to be off.
            SceneObject* o = ActiveScene().FindIncludingInactive(
                name == "incline" || name == "incline2"         ? "dummyTruck/" + name
                : name == "inclineBig" || name == "inclineBig2" ? "dummyBigTruck/" + name
                : name == "heliIncline"                         ? "dummyHeli/" + name
                : name == "truckCars1" || name == "truckCars2"  ? "truck/" + name
                                                                : name);
            ASSERT_NE(o, nullptr) << name;
            EXPECT_EQ(o->ActiveSelf(), on) << name;
        }

        // Weather and sky: the truck runs and the flight are rainy.
        const bool rainy = run || heliBlock;
        EXPECT_EQ(Object("rain").ActiveSelf(), rainy);
        EXPECT_EQ(Object("normalLight").ActiveSelf(), !rainy);
        EXPECT_EQ(Object("rainLight").ActiveSelf(), rainy);
        // Rain takes precedence over the mode: 1:3 expects rainSky, not normal. Only dry missions
        // differ by mode, with normal for mode 1 and newSky for the others.
        EXPECT_EQ(RenderSettings::skybox()->name,
                  rainy ? "rainSky" : (r.mode == 1 ? "normal" : "newSky"));
        // Unlike the sky, the music depends on the mode alone and ignores the weather.
        EXPECT_EQ(c.bgSound->clip->name, r.mode == 1 ? "mode1" : "mode2");

        // The parked helicopter and the flight block.
        if (std::string heliCell = r.heliMarker; !heliCell.empty()) {
            ExpectAt(*c.dummyHeli, MarkerPosition(heliCell));
            EXPECT_TRUE(c.dummyHeli->ActiveSelf());
            EXPECT_TRUE(Object("guards").ActiveSelf());
        } else {
            // Only flights get here. The parked helicopter and its guards must be gone, and the
            // helicopter's sound must already be playing before StartLevel is called.
            EXPECT_FALSE(c.dummyHeli->ActiveSelf());
            EXPECT_FALSE(Object("guards").ActiveSelf());
            EXPECT_FALSE(VehicleController::SkidMarksEnabled());
            EXPECT_TRUE(
                Object("SoundsHeli/HelicopterSound").GetComponent<AudioSource>()->isPlaying());
        }

        // Mode scenery and numbers.
        EXPECT_EQ(c.currentLevel, r.level);
        // Numbers the missions across modes in steps of ten: 3:4 gives 4 + 10 * 2 = 24, and 5:10
        // gives 50.
        EXPECT_EQ(c.tempLevel, r.level + 10 * (r.mode - 1));
        for (int i = 0; i < 10; ++i) {
            // Modes 2 and 3 show the one hurdle at index level - 1; in the other modes all ten
            // must be off. So 2:7 expects only index 6 on.
            const bool hurdle = (r.mode == 2 || r.mode == 3) && i == r.level - 1;
            EXPECT_EQ(c.levelHurdles[static_cast<std::size_t>(i)]->ActiveSelf(), hurdle) << i;
            // Entries of mode4Levels may be null, and those are skipped. One that is set must be
            // on only for its own level in mode 4.
            if (const auto& stunt = c.mode4Levels[static_cast<std::size_t>(i)]) {
                EXPECT_EQ(stunt->ActiveSelf(), r.mode == 4 && i == r.level - 1) << i;
            }
        }
        EXPECT_EQ(c.indicationText->ActiveSelf(), r.mode == 1 && r.level <= 3);

        // Briefing and countdown.
        EXPECT_EQ(TextReading::Briefing(r.mode, r.level), r.briefing);
        // Called after the scene checks, so those see the mission as Start left it, and before the
        // timer is read.
        c.StartLevel();
        // The countdown depends on the level only and is the same in all modes. Exact comparison
        // works because these whole numbers are exactly representable as float.
        const float countdown = r.level == 3   ? 210.f
                                : r.level == 6 ? 180.f
                                : r.level == 9 ? 140.f
                                               : 120.f;
        EXPECT_EQ(c.timerScript->time, countdown);
    }
}

TEST_F(LevelCatalogueTest, CatalogueHasExactlyTheFiftyMissions) {
    // Reaches past both ends of each range, giving 7 * 13 = 91 pairs. The 50 with mode 1 to 5 and
    // level 1 to 10 must yield a block, and the other 41, including zero and negative levels, must
    // yield an empty optional.
    for (int mode = 0; mode <= 6; ++mode)
        for (int level = -1; level <= 11; ++level) {
            const bool valid = mode >= 1 && mode <= 5 && level >= 1 && level <= 10;
            EXPECT_EQ(LevelCatalogue::Block(mode, level).has_value(), valid)
                << mode << ":" << level;
        }
}

// Needs no scene, hence plain TEST: it works on copies of the catalogue's table. A copy must
// either be reported with the expected fault or, if it is fit, give the same carrier for each mode
// as the catalogue itself.
TEST(MissionTableTest, AnAlteredCopyOfTheTableIsCaughtOrKeepsItsFacts) {
    using namespace LevelCatalogue;
    using Rows = std::vector<Mission>;
    // Finds a row by its place, not by its mode and level fields. With ten levels per mode, 2:4 is
    // index 10 + 4 - 1 = 13. After a swap it therefore returns whichever row now sits in that
    // place.
    auto at = [](Rows& t, int mode, int level) -> Mission& {
        return t[static_cast<std::size_t>((mode - 1) * kLevelsPerMode + level - 1)];
    };
    // Levels 1 and 4 of mode 2 trade rows but keep their numbers: a reorder done right.
    auto swapRenumbered = [&at](Rows& t) {
        // Exchanges the whole rows, numbers included, which leaves level 4 in the place of level
        // 1.
        std::swap(at(t, 2, 1), at(t, 2, 4));
        // Gives the numbers back to their places, so the order reads 1 to 10 again while the
        // contents have changed places.
        std::swap(at(t, 2, 1).level, at(t, 2, 4).level);
    };
    struct Case {
        const char* name;
        // std::function is needed because some of the alterations capture the index helper and so
        // don't convert to a plain function pointer.
        std::function<void(Rows&)> alter;
        std::string_view fault;  // empty: the altered table is fit
    };
    // The fault texts are compared in full with what TableFault returns, so rewording a message in
    // the catalogue means changing it here as well. Each faulty case makes a single kind of
    // alteration, which keeps the expected message unambiguous.
    const Case cases[] = {
        {"as shipped", [](Rows&) {}, ""},
        {"two rows swapped as they stand", [&at](Rows& t) { std::swap(at(t, 2, 1), at(t, 2, 4)); },
         "rows do not run mode by mode, level 1 to kLevelsPerMode in each"},
        {"two rows swapped and renumbered", swapRenumbered, ""},
        {"a row lost", [](Rows& t) { t.pop_back(); }, "not one row per mission"},
        {"a second carrier in a mode",
         [&at](Rows& t) { at(t, 2, 7).block.carrier = Carrier::BigTruck; },
         "a mode places more than one carrier"},
        {"cargo on another mode's carrier",
         [&at](Rows& t) { at(t, 3, 2).block.cargoOn = Carrier::Lifter; },
         "cargo on a carrier its mode does not use"},
        {"the truck's camera in a mode without the truck",
         [&at](Rows& t) { at(t, 1, 1).camera = CompletionCamera::CarrierTruck; },
         "the carrier truck's camera in a mode without the transport truck"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // A new copy for each case keeps alterations from adding up and leaves the catalogue's own
        // table as it was.
        Rows copy(Table().begin(), Table().end());
        k.alter(copy);
        EXPECT_EQ(TableFault(copy), k.fault);
        // A table reported as unfit has nothing further to compare; only fit copies go on to the
        // carrier check.
        if (!k.fault.empty()) continue;
        for (int mode = 1; mode <= kModes; ++mode)
            EXPECT_EQ(CarrierOfMode(copy, mode), CarrierOfMode(mode)) << mode;
    }
}

// StartLevel isn't called here, so the briefing has to appear from Start and the passing of time
// alone.
TEST_F(LevelCatalogueTest, BriefingIsTypedIntoTheLabel) {
    struct Case {
        int mode;
        int level;
    };
    // Covers a sentence that ends in a space (4:2), the shared flight sentence (1:6) and the last
    // mission (5:10).
    for (Case k : {Case{4, 2}, Case{1, 6}, Case{5, 10}}) {
        SCOPED_TRACE(std::to_string(k.mode) + ":" + std::to_string(k.level));
        SetUp();
        Start(k.mode, k.level);
        const std::string sentence = TextReading::Briefing(k.mode, k.level);
        // The wait grows with the text: 0.07 for each character plus a fixed 0.6. The 59
        // characters of the flight sentence give 0.5 + 4.13 + 0.1 = 4.73 seconds. Slower typing in
        // the game would leave the label incomplete at this point and fail the comparison.
        Seconds(0.5 + 0.07 * static_cast<double>(sentence.size()) + 0.1);
        EXPECT_EQ(Object("Canvas/StoryPanel/StoryText").GetComponent<Text>()->text, sentence);
    }
}

}  // namespace
}  // namespace patrol
