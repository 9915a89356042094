/*
 * Builds one mission in the gameplay scene and runs it from briefing to result. OnFirstFrame
 * applies the mode block and then the level block, both read from LevelCatalogue, which settle the
 * player, its start pose, the parking zone, carriers, scenery and weather. StartLevel ends the
 * briefing, Pause and Resume interrupt the mission, and GameOver, TimeOver and LevelComplete
 * decide it. The flags in Manager, together with `levelStarted`, are the shared state that gates
 * these methods and that Phase turns into a word. Panel tweens and delayed calls come back by
 * method name.
 */
#include "gameplay/PoliceGamePlay.h"

#include "core/LevelProgress.h"
#include "core/Manager.h"
#include "gameplay/Timer.h"
#include "platform/Audio.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Minimap.h"
#include "platform/Physics.h"
#include "platform/ProcessState.h"
#include "platform/Render.h"
#include "platform/SceneObject.h"
#include "platform/Tween.h"
#include "platform/Ui.h"
#include "platform/Vehicle.h"
#include "services/CustomAnalytics.h"
#include "services/TandrelAds.h"

namespace patrol {

Ref<PoliceGamePlay> PoliceGamePlay::gamePlayScript;

namespace {
// The constant exists for its side effect: its initialiser registers a reset that empties the
// static reference, so no controller from before a process reset is reached through it.
const bool kGamePlayScriptReset = [] {
    RegisterProcessReset([] { PoliceGamePlay::gamePlayScript = nullptr; });
    return true;
}();

void ScaleRect(SceneObject* o, Vector3 scale) {
    if (o) o->transform().SetLocalScale(scale);
}
SceneObject* Named(std::string_view name) {
    Scene* scene = Engine::Get().Scenes().Active();
    return scene ? scene->Find(name) : nullptr;
}
void StopSoundOn(std::string_view objectName) {
    if (SceneObject* o = Named(objectName))
        if (auto* source = o->GetComponent<AudioSource>()) source->Stop();
}
// Pauses and results go through the same level-started call as real starts; the label tells the
// events apart.
void Report(const char* label, const std::string& number) {
    CustomAnalytics::logLevelStarted(std::string(label), number);
}
}  // namespace

// The names given to Invokes are the strings that GrowPanel and Invoke pass on, so renaming such a
// method means changing it here and at those calls.
PATROL_DEFINE_COMPONENT(PoliceGamePlay, Component) {
    // The pause panel's delayed close, and the panel tweens' completions.
    b.Invokes("FalsePausePanel").Invokes("PauseAd").Invokes("ShowControlles");
    b.Invokes("FailAndCompleteAd");
    b.Op("StartLevel", &PoliceGamePlay::StartLevel)
        .Op("HideControlles", &PoliceGamePlay::HideControlles)
        .Op("ShowControlles", &PoliceGamePlay::ShowControlles)
        .Op("ChangeControlles", &PoliceGamePlay::ChangeControlles)
        .Op("Respawn", &PoliceGamePlay::Respawn)
        .Op("PlayIdle", &PoliceGamePlay::PlayIdle)
        .Op("Pause", &PoliceGamePlay::Pause)
        .Op("Resume", &PoliceGamePlay::Resume)
        .Op("LevelComplete", &PoliceGamePlay::LevelComplete)
        .Op("GameOver", &PoliceGamePlay::GameOver)
        .Op("TimeOver", &PoliceGamePlay::TimeOver)
        .Op("Replay", &PoliceGamePlay::Replay)
        .Op("NextLevel", &PoliceGamePlay::NextLevel)
        .Op("GotoMenu", &PoliceGamePlay::GotoMenu)
        .Op("FalsePausePanel", &PoliceGamePlay::FalsePausePanel)
        .Op("PauseAd", &PoliceGamePlay::PauseAd)
        .Op("FailAndCompleteAd", &PoliceGamePlay::FailAndCompleteAd)
        .Field("currentLevel", &PoliceGamePlay::currentLevel)
        .Field("tempLevel", &PoliceGamePlay::tempLevel)
        .Field("levelStarted", &PoliceGamePlay::levelStarted);
}

void PoliceGamePlay::OnCreated() {
    // ParkingBar and MissionLine reach the mission through this reference and test it for null
    // first. The instance created last holds it.
    gamePlayScript = this;
}

void PoliceGamePlay::OnFirstFrame() {
    // Manager is a shared instance, so its flags may still hold the previous mission's outcome. A
    // leftover gameOver would make Pause, Respawn and ShowControlles refuse from the start.
    Manager& manager = Manager::Instance();
    manager.gameOver = false;
    manager.pause = false;
    manager.levelComplete = false;

    // All three go off before ApplyModeBlock switches the mode's own carrier on; in the other
    // order that carrier would be hidden.
    SetActive(dummyBigTruck, false);
    SetActive(dummyTruck, false);
    SetActive(dummyLifter, false);

    const int mode = mission.mode;
    built_ = true;
    // Has to precede the log line and the level block lookup below, because it copies
    // mission.level into currentLevel.
    ApplyModeBlock(mode);

    Report("Level", ReportedLevel());
    Time::SetTimeScale(1.f);
    AudioSystem::SetPaused(false);
    Log::Info(std::to_string(currentLevel));

    levelStarted = false;
    SetActive(storyPanel, true);
    HideControlles();

    if (auto block = LevelCatalogue::Block(mode, currentLevel)) ApplyLevelBlock(*block);

    SceneObject* player = mainPlayer.Get();
    // The level block has just chosen mainPlayer, so the camera can only be picked here. Vehicles
    // get mCam, as does a mission that ended up with no player.
    if (player && player == heli.Get()) {
        SetActive(heliCam, true);
        SetActive(respawnBt, false);
        SetActive(camBt, false);
    } else if (player && (player == animal1.Get() || player == animal2.Get())) {
        SetActive(animalCam, true);
        SetActive(respawnBt, false);
        SetActive(camBt, false);
    } else {
        SetActive(mCam, true);
    }
    if (player && player == bigTruck.Get()) SetActive(respawnBt, false);

    if (map && player)
        if (auto* minimap = map->GetComponent<Minimap>()) minimap->SetTarget(player->transform());
    // Switched on last, after the level block has placed it and the minimap has been given its
    // transform.
    SetActive(player, true);
}

// Applies what depends on the mode (skybox, music, carrier) and the row's hint and course. The
// keys serve only as a test of the mode: without them nothing changes, not even currentLevel.
void PoliceGamePlay::ApplyModeBlock(int mode) {
    auto keys = LevelProgress::KeysFor(mode);
    if (!keys) return;
    currentLevel = mission.level;
    tempLevel = *LevelProgress::OverallLevel(mode, currentLevel);
    RenderSettings::SetSkybox(mode == 1 ? normal : newSky);
    if (bgSound) bgSound->clip = mode == 1 ? mode1Sound : mode2Sound;

    // A current level outside the mode has no per-level entry to switch.
    auto entry = [this](const std::vector<Ref<SceneObject>>& list) -> SceneObject* {
        // Levels count from 1 and list entries from 0: level 4 reads entry 3, and in a list of
        // three entries it gets null.
        if (currentLevel < 1 || currentLevel > static_cast<int>(list.size())) return nullptr;
        return list[static_cast<std::size_t>(currentLevel - 1)].Get();
    };
    // Taken from all rows of the mode, not just this level's, so the carrier also appears on a
    // level whose own row places none. A TruckRun block hides the lifter and the trucks again
    // afterwards.
    SetActive(CarrierObject(LevelCatalogue::CarrierOfMode(mode)), true);
    const LevelCatalogue::Mission* row = LevelCatalogue::Find(mode, currentLevel);
    if (!row) return;
    if (row->hint) SetActive(indicationText, true);
    if (row->course == LevelCatalogue::Course::Hurdles) SetActive(entry(levelHurdles), true);
    if (row->course == LevelCatalogue::Course::Stunts) SetActive(entry(mode4Levels), true);
}

const std::vector<Ref<SceneObject>>& PoliceGamePlay::Markers(LevelCatalogue::MarkerArray array,
                                                             int mode) const {
    using LevelCatalogue::MarkerArray;
    static const std::vector<Ref<SceneObject>> kEmpty;
    // Answered before the table is used, since the table has rows for the other three arrays only
    // and this value would index past its end.
    if (array == MarkerArray::DummyHelicopter) return Dummy_helicopter_position;
    // Rows follow the order of the MarkerArray enumerators and columns follow the modes: Parking
    // in mode 3 is sets[1][2], which is parking_pos3. Reordering the enum means reordering these
    // rows.
    const std::vector<Ref<SceneObject>>* sets[3][LevelProgress::kModes] = {
        {&starting_point_pos, &starting_point_pos2, &starting_point_pos3, &starting_point_pos4,
         &starting_point_pos5},
        {&parking_pos, &parking_pos2, &parking_pos3, &parking_pos4, &parking_pos5},
        {&dummy_truck_position, &dummy_truck_position2, &dummy_truck_position3,
         &dummy_truck_position4, &dummy_truck_position5},
    };
    if (mode < 1 || mode > LevelProgress::kModes) return kEmpty;
    return *sets[static_cast<int>(array)][mode - 1];
}

SceneObject* PoliceGamePlay::PlayerObject(LevelCatalogue::Player p) const {
    using LevelCatalogue::Player;
    switch (p) {
        case Player::Car1:
            return car1.Get();
        case Player::Car2:
            return car2.Get();
        case Player::Limo:
            return limo.Get();
        case Player::LifterTruck:
            return lifterTruck.Get();
        case Player::Truck:
            return truck.Get();
        case Player::BigTruck:
            return bigTruck.Get();
        case Player::Animal1:
            return animal1.Get();
        case Player::Animal2:
            return animal2.Get();
        case Player::Heli:
            return heli.Get();
    }
    return nullptr;
}

// Carrier::None and an unassigned scene field both give null, which PlaceAt ignores and the cargo
// step tests for.
SceneObject* PoliceGamePlay::CarrierObject(LevelCatalogue::Carrier c) const {
    using LevelCatalogue::Carrier;
    switch (c) {
        case Carrier::None:
            return nullptr;
        case Carrier::Lifter:
            return dummyLifter.Get();
        case Carrier::Truck:
            return dummyTruck.Get();
        case Carrier::BigTruck:
            return dummyBigTruck.Get();
        case Carrier::Heli:
            return dummyHeli.Get();
    }
    return nullptr;
}

SceneObject* PoliceGamePlay::SceneryObject(LevelCatalogue::Scenery s) const {
    using LevelCatalogue::Scenery;
    switch (s) {
        case Scenery::Incline:
            return incline.Get();
        case Scenery::Incline2:
            return incline2.Get();
        case Scenery::InclineBig:
            return inclineBig.Get();
        case Scenery::InclineBig2:
            return inclineBig2.Get();
        case Scenery::HeliIncline:
            return heliIncline.Get();
        case Scenery::TruckCars1:
            return truckCars1.Get();
        case Scenery::TruckCars2:
            return truckCars2.Get();
        case Scenery::UpperPart:
            return upperPart.Get();
        case Scenery::CarSet:
            return carSet.Get();
        case Scenery::AnimalSet:
            return animalSet.Get();
    }
    return nullptr;
}

// Copies the marker's position and rotation but not its scale. With no object, an index outside
// the array or an empty entry, the object stays where it is.
void PoliceGamePlay::PlaceAt(SceneObject* object, const LevelCatalogue::Marker& marker) const {
    const auto& markers = Markers(marker.array, marker.mode);
    if (!object || marker.index < 0 || marker.index >= static_cast<int>(markers.size())) return;
    SceneObject* at = markers[static_cast<std::size_t>(marker.index)].Get();
    if (!at) return;
    object->transform().SetPositionAndRotation(at->transform().position(),
                                               at->transform().rotation());
}

void PoliceGamePlay::RainWeather() {
    SetActive(rain, true);
    SetActive(normalLight, false);
    SetActive(rainLight, true);
    // Replaces the skybox ApplyModeBlock chose, so the rain has to be applied after the mode
    // block.
    RenderSettings::SetSkybox(rainSky);
}

// Prepares the flight by itself and reads only `start` and `parking` from the block; carrier,
// cargo, scenery switches and helicopter marker have no effect on this path.
void PoliceGamePlay::HelicopterBlock(const LevelCatalogue::LevelBlock& block) {
    mainPlayer = heli;
    PlaceAt(heli.Get(), block.start);
    if (heli) {
        startPoint = heli->transform().position();
        startrotation = heli->transform().rotation();
    }
    PlaceAt(parkingPoint.Get(), block.parking);
    if (parkingPoint) {
        // Only the flight swaps these two children; the other kinds leave the parking point's
        // children as the scene has them.
        SetActive(parkingPoint->FindChild("Point"), false);
        SetActive(parkingPoint->FindChild("Point2"), true);
    }
    SetActive(guards, false);
    SetActive(dummyHeli, false);
    // ApplyModeBlock may have just shown this truck as the mode's carrier.
    SetActive(dummyTruck, false);
    VehicleController::SetSkidMarks(false);
    RainWeather();
    if (Scene* scene = Engine::Get().Scenes().Active())
        if (SceneObject* sounds = scene->Find("SoundsHeli"))
            if (SceneObject* heliSound = sounds->FindChild("HelicopterSound"))
                if (auto* source = heliSound->GetComponent<AudioSource>()) source->Play();
}

void PoliceGamePlay::ApplyLevelBlock(const LevelCatalogue::LevelBlock& block) {
    using namespace LevelCatalogue;
    if (block.kind == Kind::Helicopter) return HelicopterBlock(block);

    mainPlayer = PlayerObject(block.player);
    // 1 shows the first body and hides the second, 2 does the reverse, and 0 would hide both.
    if (block.player == Player::Limo) {
        SetActive(limoBody1, block.limoBody == 1);
        SetActive(limoBody2, block.limoBody == 2);
    }
    PlaceAt(mainPlayer.Get(), block.start);
    if (mainPlayer) {
        // Read back after the placing, so Respawn returns to the start marker, or to the object's
        // own scene position if the marker was missing.
        startPoint = mainPlayer->transform().position();
        startrotation = mainPlayer->transform().rotation();
    }
    PlaceAt(parkingPoint.Get(), block.parking);
    if (block.carrier != Carrier::None) PlaceAt(CarrierObject(block.carrier), block.carrierAt);
    // The cargo is a child of the carrier, found by name. `cargoOn` is separate from `carrier`
    // because cargo may also sit on the helicopter, which TableFault allows in any mode.
    if (!block.cargo.empty())
        if (SceneObject* carrier = CarrierObject(block.cargoOn))
            SetActive(carrier->FindChild(block.cargo), true);
    for (const Switch& s : block.switches) SetActive(SceneryObject(s.scenery), s.on);
    // Comes after the mode block, which switched the mode's carrier on; run earlier, the carrier
    // would reappear beside the driven truck.
    if (block.kind == Kind::TruckRun) {
        SetActive(dummyLifter, false);
        SetActive(dummyTruck, false);
        SetActive(dummyBigTruck, false);
        RainWeather();
    }
    // Only moves the parked helicopter and does not switch it on. The default heliMarker of -1
    // yields no marker, and the helicopter keeps its place.
    if (auto heliAt = block.HelicopterMarker()) PlaceAt(dummyHeli.Get(), *heliAt);
}

void PoliceGamePlay::SetPlayerKinematic(bool kinematic) const {
    if (!mainPlayer) return;
    if (auto* body = mainPlayer->GetComponent<Rigidbody>()) body->SetKinematic(kinematic);
}

// Tweens the panel to `scale` and then calls the method named by `onComplete` on this object.
// Resume passes an empty string when nothing is to follow. Opening panels use the ease-out curve,
// and the closing pause panel uses the ease-in one.
void PoliceGamePlay::GrowPanel(SceneObject* panel, Vector3 scale, float delay, bool easeIn,
                               const char* onComplete) {
    if (!panel) return;
    ScaleTweenArgs args;
    args.scale = scale;
    args.time = 1.f;
    args.delay = delay;
    args.isLocal = true;
    args.easeType = easeIn ? EaseType::EaseInBack : EaseType::EaseOutBack;
    args.onComplete = onComplete;
    args.onCompleteTarget = &Owner();
    Tween::ScaleTo(*panel, args);
}

void PoliceGamePlay::StartLevel() {
    // The briefing's Start lies under the pause panel while paused.
    if (Manager::Instance().pause) return;
    StopSoundOn("TypingSound");
    SetActive(storyPanel, false);
    SceneObject* player = mainPlayer.Get();
    // The helicopter and the animals are passed over: they get no vehicle control here and their
    // bodies are not released.
    if (player && player != heli.Get() && player != animal1.Get() && player != animal2.Get()) {
        if (auto* vehicle = player->GetComponent<VehicleController>())
            vehicle->SetPlayerControl(true);
        SetPlayerKinematic(false);
    }
    const LevelCatalogue::Mission* row = LevelCatalogue::Find(mission.mode, currentLevel);
    if (row && row->hint) SetActive(indicationText, true);
    ShowControlles();
    // Without a catalogue row the timer keeps the time it already has.
    if (row && timerScript) timerScript->time = row->countdownSeconds;
    // From here on Respawn leaves the body released, Resume brings the controls back and Phase no
    // longer answers with the briefing.
    levelStarted = true;
    TandrelAds::Instance()->ShowSmartBanner();
}

// The map and the buttons are scaled to zero and so stay active; ShowControlles scales them back
// to one. The helicopter and animal controls are really switched off, because ShowControlles has
// to choose which of them returns.
void PoliceGamePlay::HideControlles() {
    ScaleRect(map.Get(), Vector3::Zero());
    ScaleRect(controlBt.Get(), Vector3::Zero());
    SetActive(heliUI, false);
    SetActive(animalUI, false);
}

void PoliceGamePlay::ShowControlles() {
    // A resume's late tween completion brings nothing back over a decided mission.
    const Manager& manager = Manager::Instance();
    if (manager.levelComplete || manager.gameOver) return;
    ScaleRect(map.Get(), Vector3::One());
    ScaleRect(controlBt.Get(), Vector3::One());
    SceneObject* player = mainPlayer.Get();
    const bool flying = player && player == heli.Get();
    const bool walking = player && (player == animal1.Get() || player == animal2.Get());
    // The whole button group has just been scaled up, so the driving controls inside it are taken
    // away again for a player that flies or walks. Left and Right are only scaled to zero and
    // remain active objects.
    if (flying || walking) {
        if (controlBt) {
            SetActive(controlBt->FindChild("Gas"), false);
            SetActive(controlBt->FindChild("Brake"), false);
            ScaleRect(controlBt->FindChild("Right"), Vector3::Zero());
            ScaleRect(controlBt->FindChild("Left"), Vector3::Zero());
        }
        SetActive(Named("MobileDrag"), false);
        SetActive(flying ? heliUI : animalUI, true);
    }
    // Not reached for a decided mission because of the return above, so a late call cannot bring
    // the sound back under a result panel.
    AudioSystem::SetPaused(false);
}

void PoliceGamePlay::ChangeControlles() {}

void PoliceGamePlay::Respawn() {
    // The button lies under the pause and result panels; a finished or frozen mission stays so.
    const Manager& manager = Manager::Instance();
    if (!mainPlayer || manager.pause || manager.gameOver || manager.levelComplete) return;
    auto* body = mainPlayer->GetComponent<Rigidbody>();
    if (body) {
        // A vehicle still waiting for the briefing to end stays frozen.
        const bool frozen = body->isKinematic() && !levelStarted;
        // Held kinematic during the move, then given its final state. In the briefing a kinematic
        // body makes `frozen` true and stays held; once levelStarted is set, `frozen` is false and
        // the body is released whatever it was before.
        body->SetKinematic(true);
        body->SetPosition(startPoint);
        body->SetRotation(startrotation);
        body->SetKinematic(frozen);
    } else {
        mainPlayer->transform().SetPositionAndRotation(startPoint, startrotation);
    }
}

// Finds the component and its operation by name, so no header of it is needed here; a player
// without that component is left alone.
void PoliceGamePlay::PlayIdle() {
    if (!mainPlayer) return;
    if (Component* human = mainPlayer->GetComponentByTypeName("Human_Controller1"))
        human->CallOperation("up");
}

void PoliceGamePlay::Pause() {
    // Once the mission is decided (or already paused) the pause button does nothing: resuming
    // would bring the controls back over the result and could free a frozen vehicle.
    Manager& manager = Manager::Instance();
    if (manager.pause || manager.gameOver || manager.levelComplete) return;
    // Read before SetPlayerKinematic(true) below. Read afterwards it would be true every time, and
    // Resume would leave a driving vehicle frozen.
    if (mainPlayer)
        if (auto* body = mainPlayer->GetComponent<Rigidbody>())
            pausedKinematic_ = body->isKinematic();
    Report("GP_Pause", ReportedLevel());
    Manager::Instance().pause = true;
    HideControlles();
    SetPlayerKinematic(true);
    AudioSystem::SetPaused(true);
    // Paused again while the last resume's panel still shrinks: it must not be closed under the
    // new pause a moment later.
    CancelInvoke("FalsePausePanel");
    // Gives the graphics back the pointer flags the unfinished resume took from them; without this
    // the reopened panel would ignore presses.
    for (auto& [graphic, took] : shrinkingPanel_)
        if (graphic) graphic->raycastTarget = took;
    shrinkingPanel_.clear();
    SetActive(pausePanel, true);
    GrowPanel(pausePanel.Get(), Vector3::One(), 0.f, false, "PauseAd");
}

void PoliceGamePlay::Resume() {
    if (!Manager::Instance().pause) return;
    Report("GP_Resume", "");
    Manager::Instance().pause = false;
    // A mission decided while paused (the bar filled) keeps its frozen vehicle and its result.
    const Manager& manager = Manager::Instance();
    const bool decided = manager.levelComplete || manager.gameOver;
    // Back to the phase that was paused: the briefing keeps its frozen vehicle and no controls.
    if (!decided) {
        SetPlayerKinematic(pausedKinematic_);
        AudioSystem::SetPaused(false);
    }
    // The shrinking panel no longer takes the clicks meant for what lies under it.
    if (pausePanel && shrinkingPanel_.empty())
        for (Graphic* g : pausePanel->GetComponentsInChildren<Graphic>(true)) {
            // The old value is kept for each graphic because some may never have taken the
            // pointer. Recording only into an empty list keeps flags already cleared from being
            // stored as the originals. PanelBackdrop reads the same flag on a panel's image, so a
            // shade listing this panel goes as the shrinking begins.
            shrinkingPanel_.emplace_back(g, g->raycastTarget);
            g->raycastTarget = false;
        }
    // The controls return when the shrinking ends, and only for a mission under way: after a pause
    // in the briefing, or once the mission is decided, the callback is empty.
    GrowPanel(pausePanel.Get(), Vector3::Zero(), 0.f, true,
              levelStarted && !decided ? "ShowControlles" : "");
    // Slightly longer than the tween's time of 1, so the panel is switched off after it has shrunk
    // and not before.
    Invoke("FalsePausePanel", 1.1f);
}

void PoliceGamePlay::FalsePausePanel() {
    // Closed before the flags are restored, so the panel cannot take a press in between, and the
    // next pause finds its graphics as they were.
    SetActive(pausePanel, false);
    for (auto& [graphic, took] : shrinkingPanel_)
        if (graphic) graphic->raycastTarget = took;
    shrinkingPanel_.clear();
}

void PoliceGamePlay::GameOver() {
    Report("GP_Fail", ReportedLevel());
    Manager::Instance().gameOver = true;
    HideControlles();
    AudioSystem::SetPaused(true);
    SetActive(gameOverPanel, true);
    if (gameOverPanel)
        if (SceneObject* reason = gameOverPanel->FindChild("Reason"))
            if (auto* text = reason->GetComponent<Text>()) text->text = failReason;
    // The only panel with a delay before it grows; the others start at once.
    GrowPanel(gameOverPanel.Get(), Vector3::One(), 0.5f, false, "FailAndCompleteAd");
}

void PoliceGamePlay::TimeOver() {
    Report("GP_TimesUp", ReportedLevel());
    Manager::Instance().gameOver = true;
    HideControlles();
    StopSoundOn("TimeAlert");
    // Time can run out in the middle of a drive, so the vehicle is stopped here.
    SetPlayerKinematic(true);
    AudioSystem::SetPaused(true);
    SetActive(timeOverPanel, true);
    GrowPanel(timeOverPanel.Get(), Vector3::One(), 0.f, false, "FailAndCompleteAd");
}

void PoliceGamePlay::LevelComplete() {
    Report("GP_Success", ReportedLevel());
    // ParkingBar has set this already when its bar filled; setting it again covers a call that
    // comes straight to this operation.
    Manager::Instance().levelComplete = true;
    HideControlles();
    AudioSystem::SetPaused(true);
    SetActive(levelCompletePanel, true);
    GrowPanel(levelCompletePanel.Get(), Vector3::One(), 0.f, false, "FailAndCompleteAd");
    // Recorded when the win is shown and not in NextLevel, so the progress also counts when the
    // player replays or goes back to the menu.
    LevelProgress::CompleteLevel(mission.mode, currentLevel);
}

void PoliceGamePlay::Replay() {
    Report("GP_Restart", ReportedLevel());
    Time::SetTimeScale(1.f);
    // Loading the scene afresh runs OnFirstFrame again, which clears the Manager flags and
    // rebuilds the mission.
    Engine::Get().Scenes().LoadScene("PoliceGamePlay");
}

void PoliceGamePlay::NextLevel() {
    Report("GP_Next", ReportedLevel());
    Time::SetTimeScale(1.f);
    // With ten levels to a mode, finishing level 9 advances the mode's current level and opens the
    // level selection. Level 10 has no successor, so nothing is advanced and the mode selection
    // opens.
    const bool lastOfMode = currentLevel == LevelProgress::kLevelsPerMode;
    if (currentLevel < LevelProgress::kLevelsPerMode)
        LevelProgress::AdvanceCurrent(mission.mode, currentLevel);
    Engine::Get().Scenes().LoadScene(lastOfMode ? "PoliceModeSelection" : "PoliceLevelSelection");
}

void PoliceGamePlay::GotoMenu() {
    Report("GP_Home", ReportedLevel());
    Time::SetTimeScale(1.f);
    Engine::Get().Scenes().LoadScene("PoliceMainMenu");
}

// The order of the tests matters. A timeout sets gameOver too, so its panel is checked before that
// flag. A filled parking bar sets levelComplete 6 s before the panel opens, which reads
// "completing" and then "won". A pause during the briefing reads "paused", because levelStarted is
// tested last.
std::string PoliceGamePlay::Phase() const {
    const Manager& manager = Manager::Instance();
    auto shown = [](const Ref<SceneObject>& panel) { return panel && panel->ActiveInHierarchy(); };
    if (shown(timeOverPanel)) return "timedout";
    if (manager.gameOver) return "lost";
    if (shown(levelCompletePanel)) return "won";
    if (manager.levelComplete) return "completing";
    if (manager.pause) return "paused";
    if (!levelStarted) return "briefing";
    return "playing";
}

VehicleController* PoliceGamePlay::PlayerVehicle() const {
    SceneObject* player = mainPlayer.Get();
    if (!player) return nullptr;
    // The component is looked up again when the player has changed or the stored reference is
    // empty, so a player without a VehicleController costs a lookup on every call.
    if (vehicleOf_.Get() != player || !vehicle_) {
        vehicleOf_ = player;
        vehicle_ = player->GetComponent<VehicleController>();
    }
    return vehicle_.Get();
}

// Gives no line while no controller exists. Built mode 2 at level 4 during play reads "mission 2:4
// playing".
std::optional<std::string> PoliceGamePlay::MissionLine() {
    const PoliceGamePlay* c = gamePlayScript.Get();
    if (!c) return std::nullopt;
    return "mission " + std::to_string(c->BuiltMode()) + ":" + std::to_string(c->currentLevel) +
           " " + c->Phase();
}

}  // namespace patrol
