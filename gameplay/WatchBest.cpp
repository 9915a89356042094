#include "gameplay/WatchBest.h"

#include <optional>
#include <string>

#include "core/RunRecords.h"
#include "gameplay/PoliceGamePlay.h"
#include "gameplay/RunRecorder.h"
#include "platform/Application.h"
#include "platform/Engine.h"
#include "platform/Log.h"

namespace patrol {

PATROL_DEFINE_COMPONENT(WatchBest, Component) {
    b.Op("Watch", &WatchBest::Watch);
}

void WatchBest::Watch() {
    const PoliceGamePlay* mission = PoliceGamePlay::gamePlayScript.Get();
    if (!mission) return;
    // The panel offers a new best before its file is on disk.
    if (RunRecorder* recorder = RunRecorder::Of(Engine::Get())) recorder->Flush();
    std::string error;
    std::optional<RunFile> run =
        RunRecords::LoadBestRun(mission->BuiltMode(), mission->currentLevel, error);
    if (!run) {
        const std::string text = "The best run cannot be played: " + error;
        Log::Error(text);
        Engine::Get().App().ShowNotice(text);
        return;
    }
    // The stored mission is this one already; the new scene plays the run.
    RunRecords::RequestWatch(std::move(*run));
    Engine::Get().Scenes().LoadScene("PoliceGamePlay");
}

}  // namespace patrol
