/*
 * Runs the menu's buttons and its changing background picture. The first frame restores the clock
 * and the audio before it starts the background routine, which then loops on its own. The exit
 * panel closes in two steps: No only starts the shrink tween, and the tween's completion calls
 * FalseExitPanel, which deactivates the panel. The buttons that leave the menu report their
 * analytics event first and then change scene or quit.
 */
#include "menus/MainMenu.h"

#include "platform/Application.h"
#include "platform/Audio.h"
#include "platform/Engine.h"
#include "platform/SceneObject.h"
#include "platform/Tween.h"
#include "platform/Ui.h"
#include "services/CustomAnalytics.h"

namespace patrol {

PATROL_DEFINE_COMPONENT(MainMenu, Component) {
    b.Field("counter", &MainMenu::counter);
    b.Invokes("FalseExitPanel");  // the exit panel's shrink tween
    b.Op("Play", &MainMenu::Play);
    b.Op("Exit", &MainMenu::Exit);
    b.Op("No", &MainMenu::No);
    b.Op("FalseExitPanel", &MainMenu::FalseExitPanel);
    b.Op("Yes", &MainMenu::Yes);
    b.Op("PrivacyButton", &MainMenu::PrivacyButton);
    b.Op("RateUs", &MainMenu::RateUs);
    b.Op("MoreApps", &MainMenu::MoreApps);
    b.Op("GotoSpin", &MainMenu::GotoSpin);
}

void MainMenu::OnFirstFrame() {
    Time::SetTimeScale(1.f);
    AudioSystem::SetPaused(false);
    counter = 0;
    // Started after the time scale is back at 1: the routine waits in scaled time, so a scale of 0
    // would hold the first picture.
    StartRoutine(ChangeBackgrounds());
}

Routine MainMenu::ChangeBackgrounds() {
    while (true) {
        // An empty list is a scene fault; the background is then simply left alone.
        if (!menuBg.empty()) {
            // Checked on every pass because the index is kept across waits: with 3 pictures, a
            // counter of 3 or -1 goes back to 0.
            if (counter < 0 || counter >= static_cast<int>(menuBg.size())) counter = 0;
            if (bg) bg->sprite = menuBg[static_cast<std::size_t>(counter)];
            ++counter;
            if (counter >= static_cast<int>(menuBg.size())) counter = 0;
        }
        // The wait stands outside the check so that an empty list still suspends here; otherwise
        // the loop would spin without ever giving the frame back.
        co_await Wait(kBackgroundSeconds);
    }
}

void MainMenu::Play() {
    CustomAnalytics::logLevelStarted(std::string("Play"), "");
    Engine::Get().Scenes().LoadScene("PoliceModeSelection");
}

void MainMenu::Exit() {
    CustomAnalytics::logLevelStarted(std::string("Exit"), "");
    if (!exitPanel) return;
    exitPanel->SetActive(true);
    ScaleTweenArgs grow;
    grow.scale = Vector3::One();
    grow.time = kPanelSeconds;
    grow.isLocal = true;
    grow.easeType = EaseType::EaseOutBack;
    Tween::ScaleTo(*exitPanel, grow);
}

void MainMenu::No() {
    if (!exitPanel) return;
    ScaleTweenArgs shrink;
    shrink.scale = Vector3::Zero();
    shrink.time = kPanelSeconds;
    shrink.isLocal = true;
    shrink.easeType = EaseType::EaseInBack;
    // This text must match the operation name registered above, because the tween is given its
    // handler by name.
    shrink.onComplete = "FalseExitPanel";
    shrink.onCompleteTarget = OwnerOrNull();
    Tween::ScaleTo(*exitPanel, shrink);
}

// Runs when the shrink has finished, so "Exit_No" is reported about kPanelSeconds after the press
// on No.
void MainMenu::FalseExitPanel() {
    CustomAnalytics::logLevelStarted(std::string("Exit_No"), "");
    if (exitPanel) exitPanel->SetActive(false);
}

void MainMenu::Yes() {
    CustomAnalytics::logLevelStarted(std::string("Exit_Yes"), "");
    Application::Quit();
}

void MainMenu::PrivacyButton() {
    CustomAnalytics::logLevelStarted(std::string("Privacy"), "");
}

void MainMenu::RateUs() {
    CustomAnalytics::logLevelStarted(std::string("Rate"), "");
}

void MainMenu::MoreApps() {
    CustomAnalytics::logLevelStarted(std::string("More"), "");
}

void MainMenu::GotoSpin() {
    CustomAnalytics::logLevelStarted(std::string("MainMenu_Spin"), "");
    Engine::Get().Scenes().LoadScene("SpinWheel");
}

}  // namespace patrol
