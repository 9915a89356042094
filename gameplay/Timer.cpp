/*
 * Counts a mission's remaining seconds down on a HUD label and reports the timeout to the
 * controller. Frames before the level starts, or while it is paused, lost or complete, leave the
 * time untouched. Once ten seconds or less remain, an alarm starts and Indicate and White schedule
 * each other through Blink until the game-over flag is set.
 */
#include "gameplay/Timer.h"

#include <cmath>

#include "core/Manager.h"
#include "gameplay/PoliceGamePlay.h"
#include "platform/Audio.h"
#include "platform/Engine.h"
#include "platform/SceneObject.h"
#include "platform/Ui.h"

namespace patrol {

namespace {
AudioSource* Alarm() {
    Scene* scene = Engine::Get().Scenes().Active();
    SceneObject* alert = scene ? scene->Find("TimeAlert") : nullptr;
    return alert ? alert->GetComponent<AudioSource>() : nullptr;
}
}  // namespace

// The operation names match the strings that Blink hands to Invoke, so they have to change
// together.
PATROL_DEFINE_COMPONENT(Timer, Component) {
    b.Op("Indicate", &Timer::Indicate).Op("White", &Timer::White).Field("time", &Timer::time);
    b.Invokes("Indicate").Invokes("White");
}

std::string Timer::Label(float secondsLeft) {
    // Both parts come from one rounded total so that they never disagree (no "1:60").
    const long total = std::lround(static_cast<double>(secondsLeft));
    return std::to_string(total / 60) + ":" + std::to_string(total % 60);
}

void Timer::OnFirstFrame() {
    once = false;
}

void Timer::OnFrame() {
    PoliceGamePlay* controller = PoliceGamePlay::gamePlayScript.Get();
    const Manager& manager = Manager::Instance();
    if (!controller || !controller->levelStarted || manager.pause || manager.gameOver ||
        manager.levelComplete)
        return;

    // The label moves on once a second: it is built again only then.
    const long total = std::lround(static_cast<double>(time));
    // `labelled_` forces the first build even when the time rounds to 0, the initial
    // `labelTotal_`.
    if (!labelled_ || total != labelTotal_) {
        const std::string label = Label(time);
        const auto colon = label.find(':');
        minutes = label.substr(0, colon);
        seconds = label.substr(colon + 1);
        label_ = minutes + ":" + seconds;
        labelTotal_ = total;
        labelled_ = true;
    }
    if (timerText && timerText->text != label_) timerText->text = label_;

    time -= Time::deltaTime();
    if (time <= 0.f) {
        // With this flag set, later frames return early, so TimeOver isn't called again while it
        // stays set.
        Manager::Instance().gameOver = true;
        controller->TimeOver();
    }
    // `once` limits this to a single start; a countdown that begins at 10 s or less triggers it on
    // its first running frame.
    if (time <= 10.f && !once) {
        once = true;
        Indicate();
        if (AudioSource* alarm = Alarm()) alarm->Play();
    }
}

void Timer::Blink(bool red, const char* next) {
    if (timerText) timerText->color = red ? Color::Red() : Color::White();
    // Checked once per half-second phase, so the alarm can sound for up to about that long after
    // the game is over.
    if (Manager::Instance().gameOver) {
        if (AudioSource* alarm = Alarm()) alarm->Stop();
        return;
    }
    Invoke(next, 0.5f);
}

void Timer::Indicate() {
    Blink(true, "White");
}
void Timer::White() {
    Blink(false, "Indicate");
}

}  // namespace patrol
