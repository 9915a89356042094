#pragma once

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/MissionIdentity.h"
#include "gameplay/LevelCatalogue.h"
#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Ref.h"

namespace patrol {

class Graphic;
class SceneObject;
class AudioSource;
struct AudioClip;
struct Material;
class Timer;
class VehicleController;

// The mission controller of the gameplay scene. The scene holds the objects of every mission;
// on its first frame the controller turns it into the mission `mission` names, then runs it from
// the briefing to a win, a loss or a time-out. It has no phase variable: the phase is
// `levelStarted`, the Manager flags and which panels are shown.
class PoliceGamePlay : public Component {
    PATROL_COMPONENT(PoliceGamePlay)

    // The controller of the loaded gameplay scene; set when created, empty once that scene is
    // gone (a reload replaces it).
    static Ref<PoliceGamePlay> gamePlayScript;

    // The stored mode and current level as the scene builder read them, once; the mission
    // built, and the mode and level a win or "Next" is credited to.
    MissionIdentity mission;

    Ref<SceneObject> mCam;       // follow camera of the driven vehicles
    Ref<SceneObject> heliCam;    // camera of the helicopter flight
    Ref<SceneObject> animalCam;  // camera of the animal missions
    Ref<SceneObject> map;        // HUD minimap (hidden by scaling its rectangle to zero)
    Ref<SceneObject> respawnBt;
    Ref<SceneObject> camBt;
    Ref<SceneObject> controlBt;  // driving controls with children "Gas", "Brake", "Right", "Left"
    Ref<SceneObject> heliUI;
    Ref<SceneObject> animalUI;
    Ref<SceneObject> mainPlayer;  // what the player controls in this mission
    Ref<SceneObject> car1;
    Ref<SceneObject> car2;
    Ref<SceneObject> limo;
    Ref<SceneObject> limoBody1;
    Ref<SceneObject> limoBody2;
    Ref<SceneObject> lifterTruck;
    Ref<SceneObject> truck;
    Ref<SceneObject> bigTruck;
    Ref<SceneObject> animal1;
    Ref<SceneObject> animal2;
    Ref<SceneObject> incline;
    Ref<SceneObject> incline2;
    Ref<SceneObject> inclineBig;
    Ref<SceneObject> inclineBig2;
    Ref<SceneObject> heliIncline;
    Ref<SceneObject> truckCars1;
    Ref<SceneObject> truckCars2;
    Ref<SceneObject> heli;
    Ref<SceneObject> guards;
    Ref<SceneObject> dummyLifter;
    Ref<SceneObject> dummyTruck;
    Ref<SceneObject> dummyBigTruck;
    Ref<SceneObject> dummyHeli;
    Ref<SceneObject> upperPart;
    Ref<SceneObject> carSet;
    Ref<SceneObject> animalSet;
    Ref<SceneObject> parkingPoint;  // zone marker with children "Point" and "Point2"
    Ref<SceneObject> water;         // held for the scene; nothing reads it
    Ref<SceneObject> rain;
    Ref<SceneObject> normalLight;
    Ref<SceneObject> rainLight;
    Ref<SceneObject> parkingBar;
    Ref<SceneObject> indicationText;
    Ref<SceneObject> storyPanel;
    Ref<SceneObject> pausePanel;
    Ref<SceneObject> gameOverPanel;
    Ref<SceneObject> timeOverPanel;
    Ref<SceneObject> levelCompletePanel;
    Ref<SceneObject> gameCompletePanel;          // held for the scene; nothing reads it
    std::vector<Ref<SceneObject>> levelHurdles;  // obstacle sets of modes 2 and 3, by level - 1
    std::vector<Ref<SceneObject>> mode4Levels;   // stunt courses of mode 4; an entry may be empty
    std::shared_ptr<Material> normal;            // sky of mode 1
    std::shared_ptr<Material> rainSky;
    std::shared_ptr<Material> newSky;  // sky of modes 2 to 5
    Ref<AudioSource> bgSound;
    std::shared_ptr<AudioClip> mode1Sound;
    std::shared_ptr<AudioClip> mode2Sound;
    int currentLevel = 0;       // 1 to kLevelsPerMode, from the mode's current-level key
    int tempLevel = 0;          // overall level number, sent with the analytics events
    bool levelStarted = false;  // the briefing is over; the countdown runs
    // Why the mission was lost ("Into the water", "Hit traffic"), written by the collision rules
    // before GameOver; GameOver shows it on the fail panel's "Reason" text.
    std::string failReason;
    int hits = 0;  // bumps into something solid since the start (fewer stars), not traffic
    Ref<Timer> timerScript;
    std::vector<Ref<SceneObject>> starting_point_pos;
    std::vector<Ref<SceneObject>> starting_point_pos2;
    std::vector<Ref<SceneObject>> starting_point_pos3;
    std::vector<Ref<SceneObject>> starting_point_pos4;
    std::vector<Ref<SceneObject>> starting_point_pos5;
    std::vector<Ref<SceneObject>> parking_pos;
    std::vector<Ref<SceneObject>> parking_pos2;
    std::vector<Ref<SceneObject>> parking_pos3;
    std::vector<Ref<SceneObject>> parking_pos4;
    std::vector<Ref<SceneObject>> parking_pos5;
    std::vector<Ref<SceneObject>> dummy_truck_position;
    std::vector<Ref<SceneObject>> dummy_truck_position2;
    std::vector<Ref<SceneObject>> dummy_truck_position3;
    std::vector<Ref<SceneObject>> dummy_truck_position4;
    std::vector<Ref<SceneObject>> dummy_truck_position5;
    std::vector<Ref<SceneObject>> Dummy_helicopter_position;

    void StartLevel();
    void HideControlles();
    void ShowControlles();
    void ChangeControlles();
    void Respawn();
    void PlayIdle();
    void Pause();
    void Resume();
    void LevelComplete();
    void GameOver();
    void TimeOver();
    void Replay();
    void NextLevel();
    void GotoMenu();

    void OnCreated() override;
    void OnFirstFrame() override;

    // The marker array a catalogue entry names; empty for a mode outside 1 to 5.
    const std::vector<Ref<SceneObject>>& Markers(LevelCatalogue::MarkerArray array, int mode) const;
    // The object behind a catalogue name (null when the scene left it empty).
    SceneObject* PlayerObject(LevelCatalogue::Player p) const;
    SceneObject* CarrierObject(LevelCatalogue::Carrier c) const;
    SceneObject* SceneryObject(LevelCatalogue::Scenery s) const;

    // The mission's mode once the first frame has built it (0 before), and the phase the mission is
    // in, for the console: briefing, playing, paused, completing, won, lost or timedout.
    int BuiltMode() const { return built_ ? mission.mode : 0; }
    std::string Phase() const;
    // "mission <mode>:<level> <phase>" for the loaded gameplay scene; nullopt without one.
    static std::optional<std::string> MissionLine();

    // The controller of `mainPlayer`, null for the helicopter and the animals. The HUD asks
    // every frame: it is looked up again only once the player or the controller changes.
    VehicleController* PlayerVehicle() const;

private:
    void FalsePausePanel();
    void PauseAd() {}
    void FailAndCompleteAd() {}

    void ApplyModeBlock(int mode);
    void ApplyLevelBlock(const LevelCatalogue::LevelBlock& block);
    void RainWeather();
    void HelicopterBlock(const LevelCatalogue::LevelBlock& block);
    void PlaceAt(SceneObject* object, const LevelCatalogue::Marker& marker) const;
    void SetPlayerKinematic(bool kinematic) const;
    void GrowPanel(SceneObject* panel, Vector3 scale, float delay, bool easeIn,
                   const char* onComplete);
    // The overall level number as the analytics events carry it.
    std::string ReportedLevel() const { return std::to_string(tempLevel); }

    Vector3 startPoint;
    Quaternion startrotation;
    bool pausedKinematic_ = false;  // the player's freeze before Pause, restored by Resume
    // The pause panel's graphics and whether each took pointer hits, while it shrinks away.
    std::vector<std::pair<Ref<Graphic>, bool>> shrinkingPanel_;
    bool built_ = false;                  // the first frame has turned the scene into `mission`
    mutable Ref<SceneObject> vehicleOf_;  // the player `vehicle_` was found on
    mutable Ref<VehicleController> vehicle_;
};

}  // namespace patrol
