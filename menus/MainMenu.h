#pragma once

#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Ref.h"

namespace patrol {

class Image;
class SceneObject;

// The main menu: a background that changes every 5 s, play, exit with a yes/no panel, and the
// privacy, rating, more-apps and reward-scene buttons. Every button reports analytics.
class MainMenu : public Component {
    PATROL_COMPONENT(MainMenu)

    static constexpr float kBackgroundSeconds = 5.f;  // s of scaled time per picture
    static constexpr float kPanelSeconds = 1.f;       // s, exit panel grow and shrink

    Ref<SceneObject> exitPanel;       // inactive while not shown; scene reference
    std::vector<std::string> menuBg;  // background sprites, cycled in order; at least one
    Ref<Image> bg;                    // the full-screen image whose sprite changes
    int counter = 0;                  // index into menuBg of the picture to show next

    void Play();
    void Exit();
    void No();
    void FalseExitPanel();
    void Yes();
    void PrivacyButton();
    void RateUs();
    void MoreApps();
    void GotoSpin();

    // Time scale 1 and audio on (a mission may have frozen both), then the background cycle.
    void OnFirstFrame() override;

private:
    Routine ChangeBackgrounds();
};

}  // namespace patrol
