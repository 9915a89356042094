/*
 * Keeps the count of tries for a visit. OnSpin closes the once flag and schedules BoolTrue, which
 * reopens it and takes the try off; ResetTries refills the count.
 */
#include "rewards/TryManager.h"

#include "platform/Engine.h"
#include "platform/Ui.h"
#include "rewards/RewardedVideo.h"
#include "services/CustomAnalytics.h"

namespace patrol {

PATROL_DEFINE_COMPONENT(TryManager, Component) {
    b.Field("Tries", &TryManager::Tries);
    b.Field("IntialTries", &TryManager::IntialTries);
    b.Op("OnSpin", &TryManager::OnSpin);
    b.Op("BoolTrue", &TryManager::BoolTrue);
    b.Op("ResetTries", &TryManager::ResetTries);
}

void TryManager::OnFirstFrame() {
    once = true;
    Tries = IntialTries;
}

void TryManager::OnSpin() {
    // Spins at 0 s and 0.4 s cost one try together: the second returns here, and Tries goes from 3
    // to 2 at 1 s.
    if (!once) return;
    once = false;
    Invoke("BoolTrue", kCountDelaySeconds);
}

void TryManager::BoolTrue() {
    once = true;
    --Tries;
}

void TryManager::ResetTries() {
    Tries = IntialTries;
    // One watched video, one free turn: the button waits for the next video.
    if (RewardedVideo* video = Engine::Get().Scenes().FindFirst<RewardedVideo>())
        if (Button* button = video->FreeTurnButton.Get()) button->interactable = false;
    CustomAnalytics::logLevelStarted(std::string("Spin"), "GetFreeTurn");
}

}  // namespace patrol
