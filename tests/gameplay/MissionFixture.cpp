/*
 * Builds the scene that the mission tests run in, and drives it. BuildMissionFixture creates the
 * objects the mission controller refers to and stores them in its fields, with small helpers that
 * each create one kind of object. MissionTest::Start writes mode and level to the settings, loads
 * that scene and hands back the controller, in that order, because the builder reads the mission
 * from the store while it runs. Marker positions come from one formula, which the tests call as
 * well to compute where something should stand.
 */
#include "tests/gameplay/MissionFixture.h"

#include <map>
#include <memory>

#include "core/LevelProgress.h"
#include "gameplay/CollisionScript.h"
#include "gameplay/IndicationText.h"
#include "gameplay/ParkingBar.h"
#include "gameplay/TextReading.h"
#include "gameplay/Timer.h"
#include "platform/AnalyticsSink.h"
#include "platform/Audio.h"
#include "platform/Minimap.h"
#include "platform/Physics.h"
#include "platform/Render.h"
#include "platform/Settings.h"
#include "platform/Ui.h"
#include "platform/Vehicle.h"
#include "services/TandrelAds.h"

namespace patrol::test {

namespace {
// One map, built on first use and shared by all lookups. The bases are at least 100 apart while
// the arrays built here hold at most 10 markers, so base plus index gives each marker its own x.
// The transparent std::less<> lets find take a string_view without building a string.
const std::map<std::string, float, std::less<>>& ArrayBase() {
    static const std::map<std::string, float, std::less<>> base = {
        {"starting_point_pos", 100.f},     {"starting_point_pos2", 200.f},
        {"starting_point_pos3", 300.f},    {"starting_point_pos4", 400.f},
        {"starting_point_pos5", 500.f},    {"parking_pos", 1100.f},
        {"parking_pos2", 1200.f},          {"parking_pos3", 1300.f},
        {"parking_pos4", 1400.f},          {"parking_pos5", 1500.f},
        {"dummy_truck_position", 2100.f},  {"dummy_truck_position2", 2200.f},
        {"dummy_truck_position3", 2300.f}, {"dummy_truck_position4", 2400.f},
        {"dummy_truck_position5", 2500.f}, {"Dummy_helicopter_position", 3100.f},
    };
    return base;
}

SceneObject& Plain(Scene& s, std::string name, bool active = true, SceneObject* parent = nullptr) {
    SceneObject& o = s.CreateObject(std::move(name), parent);
    o.SetActive(active);
    return o;
}

SceneObject& Sound(Scene& s, std::string name, SceneObject* parent = nullptr) {
    SceneObject& o = s.CreateObject(std::move(name), parent);
    auto& source = o.AddComponent<AudioSource>();
    source.clip = std::make_shared<AudioClip>();
    source.loop = true;
    return o;
}

SceneObject& Rect(Scene& s, std::string name, SceneObject& parent) {
    SceneObject& o = s.CreateObject(std::move(name), &parent);
    o.AddComponent<UiRect>();
    return o;
}

// A player candidate: switched off, with its completion camera and follow target.
SceneObject& Candidate(Scene& s, std::string name, bool road) {
    SceneObject& o = s.CreateObject(std::move(name));
    auto& body = o.AddComponent<Rigidbody>();
    // Road vehicles begin kinematic, so physics does not move them before the mission releases
    // them, and they carry a VehicleController. For the helicopter and the animals the body keeps
    // its default.
    if (road) {
        body.SetKinematic(true);
        o.AddComponent<VehicleController>();
    }
    o.AddComponent<CollisionScript>();
    Plain(s, "RotateCam", false, &o).AddComponent<Camera>();
    Plain(s, "CamTarget", true, &o);
    o.SetActive(false);
    return o;
}

// Unlike a candidate, a carrier stays active after creation, with its cargo hidden. Tests rely on
// this: for a mode without missions they expect the carriers switched off, which proves something
// only if they began switched on.
SceneObject& Carrier(Scene& s, std::string name) {
    SceneObject& o = s.CreateObject(std::move(name));
    for (const char* cargo : {"Car1", "Car11", "Car2", "Car22", "Animal1", "Animal2"})
        Plain(s, cargo, false, &o);
    Plain(s, "RotateCam", false, &o).AddComponent<Camera>();
    return o;
}

// The name holds the index, as in parking_pos3[4], which stands at x 1304 with its heading built
// from the same 1304 degrees. Headings beyond 360 wrap, so compare them through the same
// Quaternion::Euler call and not as raw degrees.
std::vector<Ref<SceneObject>> Markers(Scene& s, const std::string& array, int count) {
    std::vector<Ref<SceneObject>> out;
    for (int i = 0; i < count; ++i) {
        SceneObject& m = s.CreateObject(array + "[" + std::to_string(i) + "]");
        m.transform().SetPosition(FixtureMarkerPosition(array, i));
        m.transform().SetRotation(Quaternion::Euler(0.f, FixtureMarkerPosition(array, i).x, 0.f));
        out.push_back(m);
    }
    return out;
}

std::shared_ptr<Material> Sky(std::string name) {
    auto m = std::make_shared<Material>();
    m->name = std::move(name);
    return m;
}
}  // namespace

// parking_pos3 with index 4 gives (1304, 0.5, 4). A name that ArrayBase lacks does not fail; it
// takes base -1, so its markers lie at x -1, 0, 1 and so on, away from the known arrays.
Vector3 FixtureMarkerPosition(std::string_view array, int index) {
    auto it = ArrayBase().find(array);
    const float base = it == ArrayBase().end() ? -1.f : it->second;
    return {base + static_cast<float>(index), 0.5f, static_cast<float>(index)};
}

void BuildMissionFixture(Scene& s) {
    s.CreateObject("TandrelAds").AddComponent<TandrelAds>();
    SceneObject& root = s.CreateObject("GamePlay");
    auto& c = root.AddComponent<PoliceGamePlay>();
    // Reads mode and level from the settings at build time, so they must be stored before the
    // scene loads. Some tests change the store later and expect the running mission to keep what
    // was read here.
    c.mission = MissionIdentity::FromStore();

    c.mCam = Plain(s, "MainCamera", false);
    c.heliCam = Plain(s, "HeliCamera", false);
    c.animalCam = Plain(s, "AnimalCamera", false);

    SceneObject& canvas = s.CreateObject("Canvas");
    canvas.AddComponent<Canvas>();
    SceneObject& map = Rect(s, "Map", canvas);
    map.AddComponent<Minimap>();
    c.map = map;
    c.respawnBt = Rect(s, "RespawnButton", canvas);
    c.camBt = Rect(s, "CameraButton", canvas);
    SceneObject& controls = Rect(s, "Controls", canvas);
    for (const char* name : {"Gas", "Brake", "Right", "Left"})
        Rect(s, name, controls).AddComponent<HoldButton>();
    c.controlBt = controls;
    c.heliUI = Rect(s, "HeliControls", canvas);
    c.animalUI = Rect(s, "AnimalControls", canvas);

    SceneObject& bar = Rect(s, "ParkingBar", canvas);
    bar.AddComponent<Image>();
    SceneObject& inner = Rect(s, "Inner", bar);
    Rect(s, "Fill", inner).AddComponent<Image>();
    auto& parking = bar.AddComponent<ParkingBar>();
    // Fill per second: 0.5 takes the bar from empty to full in two seconds, the figure behind the
    // waits in the parking bar tests.
    parking.speed = 0.5f;
    parking.inner = inner;
    bar.SetActive(false);
    c.parkingBar = bar;

    SceneObject& hint = Rect(s, "IndicationText", canvas);
    hint.AddComponent<Text>();
    hint.AddComponent<IndicationText>();
    hint.SetActive(false);
    c.indicationText = hint;

    SceneObject& story = Rect(s, "StoryPanel", canvas);
    SceneObject& storyText = Rect(s, "StoryText", story);
    storyText.AddComponent<Text>().text = "scene text";
    auto& reading = story.AddComponent<TextReading>();
    reading.thisText = storyText.GetComponent<Text>();
    reading.mission = c.mission;
    c.storyPanel = story;
    for (auto [field, name] :
         {std::pair{&c.pausePanel, "PausePanel"}, std::pair{&c.gameOverPanel, "GameOverPanel"},
          std::pair{&c.timeOverPanel, "TimeOverPanel"},
          std::pair{&c.levelCompletePanel, "LevelCompletePanel"},
          std::pair{&c.gameCompletePanel, "GameCompletePanel"}}) {
        SceneObject& panel = Rect(s, name, canvas);
        // Scale zero as well as inactive: the panels grow to scale one when shown, and the tests
        // measure that growth from here.
        panel.transform().SetLocalScale(Vector3::Zero());
        panel.SetActive(false);
        *field = panel;
    }

    SceneObject& timer = Rect(s, "TimerText", canvas);
    auto& timerComponent = timer.AddComponent<Timer>();
    timerComponent.timerText = &timer.AddComponent<Text>();
    // Differs from the 210 s that the tests expect of a built mission, so a timer still at 55
    // shows that no mission wrote its limit.
    timerComponent.time = 55.f;
    c.timerScript = timerComponent;

    Sound(s, "TypingSound");
    Sound(s, "TimeAlert");
    Sound(s, "HelicopterSound", &s.CreateObject("SoundsHeli"));
    Rect(s, "MobileDrag", canvas);

    c.car1 = Candidate(s, "car1", true);
    c.car2 = Candidate(s, "car2", true);
    SceneObject& limo = Candidate(s, "limo", true);
    c.limo = limo;
    c.limoBody1 = Plain(s, "limoBody1", true, &limo);
    c.limoBody2 = Plain(s, "limoBody2", true, &limo);
    c.lifterTruck = Candidate(s, "lifterTruck", true);
    SceneObject& truck = Candidate(s, "truck", true);
    c.truck = truck;
    c.truckCars1 = Plain(s, "truckCars1", false, &truck);
    c.truckCars2 = Plain(s, "truckCars2", false, &truck);
    c.bigTruck = Candidate(s, "bigTruck", true);
    c.animal1 = Candidate(s, "animal1", false);
    c.animal2 = Candidate(s, "animal2", false);
    c.heli = Candidate(s, "heli", false);

    SceneObject& lifter = Carrier(s, "dummyLifter");
    SceneObject& dummyTruck = Carrier(s, "dummyTruck");
    SceneObject& bigCarrier = Carrier(s, "dummyBigTruck");
    SceneObject& dummyHeli = Carrier(s, "dummyHeli");
    c.dummyLifter = lifter;
    c.dummyTruck = dummyTruck;
    c.dummyBigTruck = bigCarrier;
    c.dummyHeli = dummyHeli;
    c.incline = Plain(s, "incline", true, &dummyTruck);
    c.incline2 = Plain(s, "incline2", false, &dummyTruck);
    c.inclineBig = Plain(s, "inclineBig", true, &bigCarrier);
    c.inclineBig2 = Plain(s, "inclineBig2", false, &bigCarrier);
    c.heliIncline = Plain(s, "heliIncline", true, &dummyHeli);
    c.guards = Plain(s, "guards");
    c.upperPart = Plain(s, "upperPart");
    c.carSet = Plain(s, "carSet", false);
    c.animalSet = Plain(s, "animalSet", false);
    SceneObject& zone = Plain(s, "parkingPoint");
    Plain(s, "Point", true, &zone);
    Plain(s, "Point2", false, &zone);
    c.parkingPoint = zone;
    c.water = Plain(s, "water");
    c.rain = Plain(s, "rain", false);
    c.normalLight = Plain(s, "normalLight");
    c.rainLight = Plain(s, "rainLight", false);

    // Both lists hold ten entries. In the second, level n sits at index n minus 1, and the empty
    // references at 5 and 8 keep the later levels at their own index, so level 10 is still entry
    // 9.
    for (int i = 0; i < 10; ++i)
        c.levelHurdles.push_back(Plain(s, "hurdles" + std::to_string(i), false));
    // Levels 6 and 9 have no stunt course.
    for (int i = 0; i < 10; ++i)
        c.mode4Levels.push_back(
            i == 5 || i == 8 ? Ref<SceneObject>{}
                             : Ref<SceneObject>{Plain(s, "stunts" + std::to_string(i), false)});
    c.normal = Sky("normal");
    c.rainSky = Sky("rainSky");
    c.newSky = Sky("newSky");
    c.bgSound = Sound(s, "Music").GetComponent<AudioSource>();
    c.mode1Sound = std::make_shared<AudioClip>(AudioClip{"mode1"});
    c.mode2Sound = std::make_shared<AudioClip>(AudioClip{"mode2"});

    const char* modes[] = {"", "2", "3", "4", "5"};
    // Builds one marker array per suffix, in the order of modes. Stem plus suffix must be a key of
    // ArrayBase, as parking_pos with 3 gives parking_pos3; otherwise the markers land at base -1.
    auto arrays = [&](const std::string& stem, int count) {
        std::vector<std::vector<Ref<SceneObject>>> out;
        for (const char* m : modes) out.push_back(Markers(s, stem + m, count));
        return out;
    };
    auto starts = arrays("starting_point_pos", 7);
    auto parks = arrays("parking_pos", 10);
    auto trucks = arrays("dummy_truck_position", 4);
    // The field tables list the arrays in the same order as modes, since the loop below pairs them
    // by index alone. A swapped entry would put one mode's markers into another mode's field.
    std::vector<Ref<SceneObject>>* startFields[] = {&c.starting_point_pos, &c.starting_point_pos2,
                                                    &c.starting_point_pos3, &c.starting_point_pos4,
                                                    &c.starting_point_pos5};
    std::vector<Ref<SceneObject>>* parkFields[] = {&c.parking_pos, &c.parking_pos2, &c.parking_pos3,
                                                   &c.parking_pos4, &c.parking_pos5};
    std::vector<Ref<SceneObject>>* truckFields[] = {
        &c.dummy_truck_position, &c.dummy_truck_position2, &c.dummy_truck_position3,
        &c.dummy_truck_position4, &c.dummy_truck_position5};
    for (std::size_t m = 0; m < 5; ++m) {
        *startFields[m] = starts[m];
        *parkFields[m] = parks[m];
        *truckFields[m] = trucks[m];
    }
    c.Dummy_helicopter_position = Markers(s, "Dummy_helicopter_position", 2);
}

void MissionTest::SetUp() {
    // The base goes first, because the registration below uses the engine. Tests with a table of
    // cases call SetUp again for each row.
    EngineFixture::SetUp();
    auto& scenes = engine->Scenes();
    scenes.Register(1, "PoliceMainMenu", [](Scene&) {});
    scenes.Register(2, "PoliceModeSelection", [](Scene&) {});
    scenes.Register(3, "PoliceLevelSelection", [](Scene&) {});
}

PoliceGamePlay& MissionTest::Start(int mode, int level) {
    Settings::SetInt("Mode", mode);
    // The level goes under the key of the given mode. When KeysFor returns nothing for a mode, no
    // level is stored at all.
    if (auto keys = LevelProgress::KeysFor(mode)) Settings::SetInt(keys->currentLevelKey, level);
    LoadScene(BuildMissionFixture, 4, "PoliceGamePlay");
    return Controller();
}

SceneObject& MissionTest::Object(std::string_view name) {
    // Takes a bare name or a path. Use a path where names repeat: each candidate and carrier has
    // its own RotateCam, so car1/RotateCam picks one of them.
    SceneObject* o = ActiveScene().FindIncludingInactive(name);
    EXPECT_NE(o, nullptr) << name;
    return *o;
}

std::vector<std::string> MissionTest::Events() {
    return engine->Analytics().TakeNew();
}

}  // namespace patrol::test
