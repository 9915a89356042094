#pragma once

#include "platform/Component.h"
#include "platform/Ref.h"

namespace patrol {

// The reward scene's interstitial, behind a full-screen loading panel. Sits on an object that
// also carries a Canvas, which it raises over the scene while the panel shows.
class MiniGamesAds : public Component {
    PATROL_COMPONENT(MiniGamesAds)

    static constexpr int kHiddenOrder = -1;  // canvas sorting order while idle
    static constexpr int kShownOrder = 100;  // over the whole reward scene
    static constexpr float kBeforeAdSeconds = 2.5f;
    static constexpr float kAfterAdSeconds = 0.5f;

    Ref<SceneObject> loadingPanal;  // scene reference

    void ShowInterstitial();

    void OnFirstFrame() override;

private:
    Routine ShowBehindPanel();
};

// Shows the scene's reward interstitial, if the scene has one.
void ShowRewardInterstitial();

}  // namespace patrol
