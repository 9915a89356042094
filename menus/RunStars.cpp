/*
 * Fills the star texts and watch buttons of the selection screens from the kept run records, once,
 * on each component's first frame, and starts the playback of a best run. A press reaches
 * WatchBest by its registered name; it adds the stored mode and hands over to WatchBestRun. That
 * loads the run, picks the mission, leaves the run as a request and loads the gameplay scene, in
 * that order.
 */
#include "menus/RunStars.h"

#include <string>

#include "core/LevelProgress.h"
#include "core/RunRecords.h"
#include "core/StoredKeys.h"
#include "platform/Application.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/SceneObject.h"
#include "platform/Settings.h"
#include "platform/Ui.h"

namespace patrol {

PATROL_DEFINE_COMPONENT(LevelStars, Component) {
    b.Op("WatchBest", &LevelStars::WatchBest);
}
PATROL_DEFINE_COMPONENT(ModeStars, Component) {}

namespace {
std::string StarText(int stars) {
    std::string s;
    for (int i = 1; i <= RunRecords::kMaxStars; ++i) s += i <= stars ? "\u2605" : "\u2606";
    return s;
}
}  // namespace

bool WatchBestRun(int mode, int level) {
    std::string error;
    std::optional<RunFile> run = RunRecords::LoadBestRun(mode, level, error);
    if (!run) {
        const std::string text = "The best run cannot be played: " + error;
        Log::Error(text);
        Engine::Get().App().ShowNotice(text);
        return false;
    }
    // Both steps that can fail come before the request, so a refused run or level leaves none
    // waiting for a later scene.
    if (!LevelProgress::PickLevel(mode, level)) return false;
    RunRecords::RequestWatch(std::move(*run));
    Engine::Get().Scenes().LoadScene("PoliceGamePlay");
    return true;
}

void LevelStars::OnFirstFrame() {
    const int mode = Settings::GetInt(StoredKey::kMode, 0);
    // The two lists may differ in length, hence the size test at each use; index 0 is level 1.
    for (std::size_t i = 0; i < stars.size() || i < watch.size(); ++i) {
        const int level = static_cast<int>(i) + 1;
        const RunRecords::Record r = RunRecords::Get(mode, level);
        // A level not yet won gets an empty text, not a row of hollow stars.
        if (i < stars.size() && stars[i]) stars[i]->text = r.Won() ? StarText(r.stars) : "";
        if (i < watch.size() && watch[i]) watch[i]->SetActive(RunRecords::HasBestRun(mode, level));
    }
}

void LevelStars::WatchBest(int level) {
    WatchBestRun(Settings::GetInt(StoredKey::kMode, 0), level);
}

void ModeStars::OnFirstFrame() {
    for (std::size_t i = 0; i < totals.size(); ++i) {
        const int mode = static_cast<int>(i) + 1;
        const int stars = RunRecords::ModeStars(mode);
        if (totals[i])
            totals[i]->text =
                stars > 0
                    ? "\u2605 " + std::to_string(stars) + "/" +
                          std::to_string(RunRecords::kMaxStars * LevelProgress::kLevelsPerMode)
                    : "";
    }
}

}  // namespace patrol
