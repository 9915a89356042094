#pragma once

#include <string>

#include "platform/Component.h"
#include "platform/Ref.h"

namespace patrol {

class Text;

// The mission countdown on the HUD label: minutes and seconds, counted on the game clock while
// the mission runs, with an alarm and a red/white blink for the last 10 seconds. At zero it
// ends the mission as timed out.
class Timer : public Component {
    PATROL_COMPONENT(Timer)

    Ref<Text> timerText;  // the countdown label
    float time = 0.f;     // s remaining; written by the controller when the mission starts

    // The label for `seconds` left: whole minutes and seconds of the rounded time, unpadded
    // (65 -> "1:5", 119.6 -> "2:0").
    static std::string Label(float seconds);

    void OnFirstFrame() override;
    void OnFrame() override;

private:
    void Indicate();
    void White();
    void Blink(bool red, const char* next);

    bool once = false;  // the alarm has been started in this mission
    std::string minutes;
    std::string seconds;
    std::string label_;  // minutes:seconds of `labelTotal_` s
    long labelTotal_ = 0;
    bool labelled_ = false;
};

}  // namespace patrol
