/*
 * Counts tries through a delayed call: OnSpin closes the once gate and schedules BoolTrue by name,
 * which reopens the gate and takes off the try, so Tries still shows the old number in between.
 */
#include "rewards/TryManager.h"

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
    CustomAnalytics::logLevelStarted(std::string("Spin"), "GetFreeTurn");
}

}  // namespace patrol
