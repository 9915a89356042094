#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Math.h"

namespace patrol {

class Engine;
class PoliceGamePlay;
class SceneObject;
struct GameOptions;

// How one mission ended, as the autopilot prints it.
struct MissionResult {
    int mode = 0;
    int level = 0;
    std::string outcome;    // won, lost or timedout
    float seconds = 0.f;    // game seconds from Start to the decision
    float countdown = 0.f;  // seconds the countdown gave
    bool Won() const { return outcome == "won"; }
    // "mission <mode>:<level> <outcome> <seconds> <countdown>"
    std::string Line() const;
};

// Where a pilot holds the helicopter's stick, in pixels from its rest, to fly to `pad`: the nose
// turned towards it (leading the turn by its rate), then closing on it at up to 25 m/s and
// slower as it nears. `yaw` in degrees, `yawRate` in degrees per second; zero: let go.
Vector2 HeliStickTowards(Vector3 at, Vector3 velocity, float yaw, float yawRate, Vector3 pad);

// A bot that plays the game the way a player does: it looks at the world (positions, the
// mission's route, the speedometer) and acts only through the on-screen controls, with fingers
// that go through the UI's hit test. It never moves a body or calls what no button calls.
class Autopilot {
public:
    // `frame` runs one frame of 1/60 s (the desktop draws it too); default: the engine's frame.
    explicit Autopilot(Engine& engine, std::function<void()> frame = {});

    // At most this many frames in all (0 = no limit); once spent, play stops where it is.
    void SetFrameBudget(int frames) { budget_ = frames; }
    // Play stops where it is (the window was closed).
    void Stop() { stopped_ = true; }
    // Stores the mission as the level selection does, loads the gameplay scene and plays it.
    MissionResult Play(int mode, int level);
    // Plays the loaded gameplay mission from its briefing (or wherever it is) to its end.
    MissionResult PlayLoaded();
    // From the start screen of a fresh install: consent, menus, every level of every mode in
    // turn, "Next" after each win. `each` gets every mission's result; the journey stops at the
    // first mission not won. True once level 10 of the last mode is won.
    bool Journey(const std::function<void(const MissionResult&)>& each);
    // The name of the active scene ("" while none).
    std::string SceneName() const;
    // Taps a control through the hit test; false when it is missing, hidden or covered.
    bool Tap(std::string_view name);
    // Runs frames until `done` or `seconds` of game time have passed; true when done.
    bool RunUntil(const std::function<bool()>& done, float seconds);

private:
    struct Finger {
        int id = 0;
        Vector2 pressedAt;
        Vector2 at;
    };
    // Keeps the named control pressed (or lifts the finger); false when it cannot be touched.
    bool Hold(std::string_view name, bool down);
    // Holds the named stick or slider with a finger moved to `at` (screen px).
    bool HoldAt(std::string_view name, Vector2 pressAt, Vector2 at);
    void Lift(std::string_view name);
    void LiftAll();
    void Step();
    SceneObject* Control(std::string_view name) const;

    bool Drive(PoliceGamePlay& c, float limit);
    bool Fly(PoliceGamePlay& c, float limit);
    bool Walk(PoliceGamePlay& c, float limit);
    bool Deciding(const PoliceGamePlay& c) const;
    // Waits for the control to show and taps it; `page` (if given) is tapped between tries, to
    // bring the control into view.
    bool TapWhenShown(std::string_view name, float seconds, std::string_view page = {});
    bool WaitForScene(std::string_view scene, float seconds);

    Engine& engine_;
    std::function<void()> frame_;
    std::map<std::string, Finger, std::less<>> fingers_;
    int nextFinger_ = 500;
    int frames_ = 0;  // frames run since the mission started
    int budget_ = 0;
    int spent_ = 0;
    bool stopped_ = false;
    bool Exhausted() const { return stopped_ || (budget_ > 0 && spent_ >= budget_); }
};

// --autopilot <what>: "all", "journey" or "<mode>:<level>". Prints the lines and returns the
// process exit code (0 only when every mission played was won; 2 for an unknown `what`).
int RunAutopilot(const GameOptions& options, const std::string& what);
// The same on a running game whose start scene is up; `pilot` plays it with its own frames.
int PlayAutopilot(Autopilot& pilot, const std::string& what);
// Whether `what` names something the autopilot plays; else the one-line error, returning 2.
bool ValidAutopilotTarget(const std::string& what);
int BadAutopilotTarget();

}  // namespace patrol
