/*
 * Carries the player from the level buttons to the gameplay scene. The first frame reads the
 * stored mode and sets locks and page from its progress. An accepted press raises the overlay and
 * isOk, which lets OnFrame advance the bar while a delayed call waits to begin the background
 * load. The bar follows frame time, not the progress of the load.
 */
#include "menus/LevelController.h"

#include "core/LevelProgress.h"
#include "core/Manager.h"
#include "core/StoredKeys.h"
#include "platform/Audio.h"
#include "platform/Engine.h"
#include "platform/SceneObject.h"
#include "platform/Settings.h"
#include "platform/Ui.h"
#include "services/CustomAnalytics.h"

namespace patrol {

PATROL_DEFINE_COMPONENT(LevelController, Component) {
    b.Field("pressed", &LevelController::pressed);
    b.Invokes("LoadGamePlay");
    b.Field("isOk", &LevelController::isOk);
    b.Field("filling", &LevelController::filling);
    b.Field("counter", &LevelController::counter);
    b.Field("tempLevel", &LevelController::tempLevel);
    b.Op("OnClick", &LevelController::OnClick);
    b.Op("LoadGamePlay", &LevelController::LoadGamePlay);
    b.Op("GotoMenu", &LevelController::GotoMenu);
    b.Op("GotoSpin", &LevelController::GotoSpin);
}

std::string LevelController::PercentText(float fill) {
    // The fill keeps growing past 1: at 0.225 a second it reaches 1.125 after 5 s, which must
    // still read 100%. Below 1 the cast truncates, so 0.999 reads 99%.
    const int percent = fill >= 1.f ? 100 : static_cast<int>(fill * 100.f);
    return std::to_string(percent) + "%";
}

int LevelController::PageFor(int c, int unchanged) {
    if (c > LevelProgress::kLevelsPerMode) return unchanged;
    if (c < 1) return 0;
    // Levels count from 1, hence the subtraction: level 3 gives 2 / 3 = 0 and level 4 gives 3 / 3
    // = 1.
    return (c - 1) / kLevelsPerPage;
}

void LevelController::OnFirstFrame() {
    const int mode = Settings::GetInt(StoredKey::kMode, 0);
    if (auto keys = LevelProgress::KeysFor(mode)) {
        // Runs before the level and lock values are read, so a first level opened here already
        // counts below.
        LevelProgress::OpenMode(mode);
        counter = PageFor(Settings::GetInt(keys->currentLevelKey, 0), counter);
        // A lock above the number of icons (an edited store) must not run past the list.
        for (int b = 0;
             b < Settings::GetInt(keys->lockKey, 0) && b < static_cast<int>(locks.size()); ++b)
            if (SceneObject* lock = locks[static_cast<std::size_t>(b)].Get())
                lock->SetActive(false);
    }
    Time::SetTimeScale(1.f);
    AudioSystem::SetPaused(false);
    filling = 0.f;
    pressed = false;
    // A page without a scroll position leaves the strip where the scene put it.
    if (content && counter >= 0 && counter < static_cast<int>(pos.size()))
        content->transform().SetLocalPosition({pos[static_cast<std::size_t>(counter)].x, 0.f, 0.f});
}

void LevelController::OnFrame() {
    if (!isOk) return;
    filling += Time::deltaTime() * kFillPerSecond;
    if (inner) inner->SetFillAmount(filling);
    if (loadText) loadText->text = PercentText(filling);
}

void LevelController::OnClick(int n) {
    const int mode = Settings::GetInt(StoredKey::kMode, 0);
    if (!LevelProgress::KeysFor(mode) || pressed) return;
    // A refused level returns before pressed is set, so the player can still choose another.
    if (!LevelProgress::PickLevel(mode, n)) return;
    pressed = true;
    tempLevel = *LevelProgress::OverallLevel(mode, n);
    CustomAnalytics::logLevelStarted(std::string("Select_Level"), std::to_string(tempLevel));
    if (loading) loading->SetActive(true);
    isOk = true;
    Invoke("LoadGamePlay", kLoadDelaySeconds);
}

void LevelController::LoadGamePlay() {
    bar = Engine::Get().Scenes().LoadSceneAsync("PoliceGamePlay");
}

void LevelController::GotoMenu() {
    CustomAnalytics::logLevelStarted(std::string("Level_Back"), "");
    // Read by the mode selection on arrival, which then skips its interstitial.
    Manager::Instance().notShowAd = true;
    Engine::Get().Scenes().LoadScene("PoliceModeSelection");
}

void LevelController::GotoSpin() {
    CustomAnalytics::logLevelStarted(std::string("Level_Spin"), "");
    Engine::Get().Scenes().LoadScene("SpinWheel");
}

}  // namespace patrol
