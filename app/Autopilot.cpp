#include "app/Autopilot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <optional>
#include <utility>

#include "app/Game.h"
#include "core/LevelProgress.h"
#include "core/Manager.h"
#include "core/RunFile.h"
#include "core/StoredKeys.h"
#include "gameplay/PoliceGamePlay.h"
#include "gameplay/Timer.h"
#include "platform/Engine.h"
#include "platform/Scene.h"
#include "platform/SceneObject.h"
#include "platform/Settings.h"
#include "platform/Ui.h"
#include "platform/Vehicle.h"
#include "scenes/gameplay/GamePlayLayout.h"

namespace patrol {

namespace {

// Length of one frame in seconds. The loops below turn seconds into frames with a literal 60, so
// both have to change together.
constexpr float kFrame = 1.f / 60.f;
constexpr float kSettleSeconds = 8.f;  // the win panel's delay after the bar completes, and more

using Action = UiSystem::PointerAction;

float Flat(Vector3 a, Vector3 b) {
    return std::hypot(a.x - b.x, a.z - b.z);
}

// Brings an angle into -180 to 180, so that a difference goes the short way round: 350 becomes -10
// and 190 becomes -170.
float Wrap(float degrees) {
    return std::remainder(degrees, 360.f);
}

Vector2 Centre(const SceneObject& o) {
    const auto* rect = o.GetComponent<UiRect>();
    if (!rect) return {};
    const UiRect::Box box = rect->ScreenBox();
    return (box.min + box.max) * 0.5f;
}

// Degrees the way to `target` lies to the right of the heading.
float Bearing(const Transform& t, Vector3 target) {
    // Both directions are flattened so that a height difference doesn't bend the angle. With the
    // sideways part first, atan2 gives 0 straight ahead, 90 to the right, -90 to the left and
    // about 180 behind.
    Vector3 to = target - t.position();
    to.y = 0.f;
    Vector3 forward = t.Forward();
    forward.y = 0.f;
    const Vector3 dir = to.Normalized();
    return std::atan2(dir.Dot(t.Right()), dir.Dot(forward.Normalized())) / Quaternion::kDegToRad;
}

}  // namespace

std::string MissionResult::Line() const {
    return MissionLine(mode, level, outcome, seconds, countdown);
}

Autopilot::Autopilot(Engine& engine, std::function<void()> frame)
    : engine_(engine), frame_(std::move(frame)) {
    // The default lambda captures this, so the pilot has to stay at the address where it was built
    // for as long as it plays.
    if (!frame_) frame_ = [this] { engine_.Frame(kFrame); };
}

void Autopilot::Step() {
    // Once play is exhausted, a Step runs no frame and moves no counter. A loop that waits for
    // frames_ to grow would then spin for ever, so it has to test Exhausted or Deciding as well.
    if (Exhausted()) return;
    frame_();
    ++frames_;
    // PlayLoaded sets frames_ back for each mission but leaves spent_ alone: the budget covers all
    // the missions together.
    ++spent_;
}

bool Autopilot::RunUntil(const std::function<bool()>& done, float seconds) {
    // The condition is tested before each frame and once more after the last, so what the final
    // frame changed still counts, and 0 seconds makes a plain test.
    for (int i = 0; i < static_cast<int>(seconds * 60.f) && !Exhausted(); ++i) {
        if (done()) return true;
        Step();
    }
    return done();
}

SceneObject* Autopilot::Control(std::string_view name) const {
    Scene* scene = engine_.Scenes().Active();
    SceneObject* o = scene ? scene->Find(name) : nullptr;
    return o && o->ActiveInHierarchy() && o->GetComponent<UiRect>() ? o : nullptr;
}

bool Autopilot::HoldAt(std::string_view name, Vector2 pressAt, Vector2 at) {
    // The first call for a name puts a finger down at pressAt; later calls skip the hit test and
    // just move that finger. Events are only queued here, and the callers run the frame that
    // follows.
    auto it = fingers_.find(name);
    if (it == fingers_.end()) {
        SceneObject* o = Control(name);
        // A finger lands only where the screen shows that control on top.
        if (!o || UiSystem::Receiver(engine_.Ui().HitTest(pressAt)) != UiSystem::Receiver(o))
            return false;
        it = fingers_.emplace(std::string(name), Finger{nextFinger_++, pressAt, pressAt}).first;
        engine_.Ui().QueuePointer(Action::Down, pressAt, it->second.id);
    }
    if (at.x != it->second.at.x || at.y != it->second.at.y) {
        it->second.at = at;
        engine_.Ui().QueuePointer(Action::Move, at, it->second.id);
    }
    return true;
}

bool Autopilot::Hold(std::string_view name, bool down) {
    if (!down) {
        Lift(name);
        return true;
    }
    // A finger that is already down stays down without a new hit test, even if something has
    // covered the control since; only a lift ends it.
    if (fingers_.contains(name)) return true;
    SceneObject* o = Control(name);
    return o && HoldAt(name, Centre(*o), Centre(*o));
}

void Autopilot::Lift(std::string_view name) {
    auto it = fingers_.find(name);
    if (it == fingers_.end()) return;
    engine_.Ui().QueuePointer(Action::Up, it->second.at, it->second.id);
    fingers_.erase(it);
}

void Autopilot::LiftAll() {
    for (auto& [name, finger] : fingers_)
        engine_.Ui().QueuePointer(Action::Up, finger.at, finger.id);
    fingers_.clear();
}

bool Autopilot::Tap(std::string_view name) {
    // Down and Up are both queued ahead of a single frame. A failed tap runs no frame, so a caller
    // that retries has to call Step itself.
    if (!Hold(name, true)) return false;
    Lift(name);
    Step();
    return true;
}

bool Autopilot::Deciding(const PoliceGamePlay& c) const {
    // Also true when the budget is spent, so a true result from Drive, Fly or Walk doesn't by
    // itself mean that the mission ended.
    return Exhausted() || c.Phase() != "playing";
}

// Follows the route with the pedals and the two steering buttons: aims at the next route point,
// full speed between points, slow on the last stretch (ramps and decks), waits while traffic is
// near the stretch ahead, and stands still in the zone until the bar completes.
bool Autopilot::Drive(PoliceGamePlay& c, float limit) {
    const std::vector<Vector3> route = layout::Route(c.BuiltMode(), c.currentLevel);
    auto* vehicle = c.mainPlayer ? c.mainPlayer->GetComponent<VehicleController>() : nullptr;
    if (route.size() < 2 || !vehicle) return false;
    int stuckFrames = 0, backFrames = 0;
    std::size_t seg = 0;  // the route leg the vehicle is on: route[seg] to route[seg + 1]
    // The traffic is built with the scene and never added to, so its cars are gathered once a
    // mission: a look through every object of the scene each frame cost more than the rest of
    // the pilot's look. Each frame asks only whether a car is still out.
    std::vector<Ref<SceneObject>> traffic;
    for (const auto& o : c.Owner().GetScene().Objects())
        if (o->CompareTag("TrafficCar")) traffic.emplace_back(o.get());
    for (int i = 0; i < static_cast<int>(limit * 60.f) && !Deciding(c); ++i) {
        const Transform& t = c.mainPlayer->transform();
        const Vector3 p = t.position();
        // Where along its leg the vehicle is (0 at the leg's start, 1 at its end).
        auto along = [&](std::size_t k) {
            Vector3 d = route[k + 1] - route[k];
            d.y = 0.f;
            Vector3 rel = p - route[k];
            rel.y = 0.f;
            return rel.Dot(d) / std::max(d.Dot(d), 1e-4f);
        };
        while (seg + 2 < route.size() && along(seg) >= 1.f) ++seg;
        const bool last = seg + 2 == route.size();
        const float speed = vehicle->SpeedKmh();
        auto climbs = [&](std::size_t k) {
            return k + 1 < route.size() && std::fabs(route[k + 1].y - route[k].y) > 0.3f;
        };
        // A ramp just ahead is met slowly and square: a short look ahead lines the vehicle up
        // with it instead of cutting the corner onto its side.
        const float toCorner = Flat(route[seg + 1], p);
        const bool rampAhead = climbs(seg + 1) && toCorner < 12.f;
        const bool climbing = climbs(seg);
        float ahead = std::clamp(std::fabs(speed) * 0.25f, 4.f, 8.f);
        if (rampAhead || climbing) ahead = 3.f;
        Vector3 from =
            route[seg] + (route[seg + 1] - route[seg]) * std::clamp(along(seg), 0.f, 1.f);
        Vector3 aim = route.back();
        for (std::size_t k = seg; k + 1 < route.size(); ++k) {
            const float leg = Flat(from, route[k + 1]);
            if (leg >= ahead) {
                aim = from + (route[k + 1] - from) * (ahead / std::max(leg, 1e-4f));
                break;
            }
            ahead -= leg;
            from = route[k + 1];
        }
        const float distance = Flat(route.back(), p);
        const float angle = Bearing(t, aim);
        float want = 25.f;  // km/h
        if (rampAhead || climbing) want = 10.f;
        if (last) want = std::min(12.f, distance * 3.f);
        // Traffic keeps to the ground: up on a ramp or a deck there is nothing to wait for.
        const bool onGround = route[seg].y < 0.1f && route[seg + 1].y < 0.1f;
        Vector3 forward = t.Forward();
        forward.y = 0.f;
        const Vector3 lookAhead = p + forward.Normalized() * 12.f;
        bool yield = false;
        if (onGround)
            for (const Ref<SceneObject>& ref : traffic) {
                const SceneObject* car = ref.Get();
                if (car && car->ActiveInHierarchy() &&
                    Flat(car->transform().position(), lookAhead) < 30.f) {
                    yield = true;
                    break;
                }
            }
        if (yield || (last && distance < 0.6f)) want = 0.f;
        // The brake pedal reverses once the vehicle stands, so it is let go near a standstill;
        // a roll backwards is held with the gas.
        bool gas = speed < want || (want == 0.f && speed < -0.5f);
        bool brake = speed > want + 3.f || (want == 0.f && speed > 0.5f);
        bool right = angle > 2.f;
        bool left = angle < -2.f;
        // Caught on an edge: back off a few metres with the wheel the other way, then go on.
        stuckFrames = gas && std::fabs(speed) < 1.5f ? stuckFrames + 1 : 0;
        if (stuckFrames > 120) {
            stuckFrames = 0;
            backFrames = 90;
        }
        if (backFrames > 0) {
            --backFrames;
            gas = false;
            brake = true;
            std::swap(left, right);
        }
        Hold("Gas", gas);
        Hold("Brake", brake);
        Hold("Right", right);
        Hold("Left", left);
        Step();
    }
    LiftAll();
    return Deciding(c);
}

Vector2 HeliStickTowards(Vector3 at, Vector3 velocity, float yaw, float yawRate, Vector3 pad) {
    const Vector3 to{pad.x - at.x, 0.f, pad.z - at.z};
    const float distance = to.Length();
    const float error = Wrap(std::atan2(to.x, to.z) / Quaternion::kDegToRad - yaw);
    const float lead = error - yawRate * 1.2f;  // where the nose ends once the turn dies out
    Vector2 push;
    // An error of 20 degrees with the nose turning at 15 a second leaves a lead of 2, under the
    // 2.5 that calls for a push, so the turn runs out by itself. Within 6 m of the pad there is no
    // turning.
    if (distance > 6.f && std::abs(lead) > 2.5f) push.x = lead > 0.f ? 100.f : -100.f;
    const float closing = velocity.Dot(to) / std::max(distance, 1e-3f);
    // The approach slows with the distance left: 25 m/s from about 71 m outwards, 7 at 20 m.
    const float wanted = std::min(25.f, 0.35f * distance);
    if (std::abs(error) < 25.f || distance < 10.f) {
        if (closing < wanted - 1.5f && std::abs(error) < 25.f) push.y = 100.f;
        if (closing > wanted + 1.5f) push.y = -100.f;
    }
    return push;
}

// Climbs with the lever, turns the nose to the drop-off, flies there with the stick, slows
// over it and sets down: looking four times a second, as a pilot does.
bool Autopilot::Fly(PoliceGamePlay& c, float limit) {
    constexpr int kTickFrames = 15;
    constexpr float kTick = kTickFrames / 60.f;
    const std::vector<Vector3> route = layout::Route(c.BuiltMode(), c.currentLevel);
    if (route.empty() || !c.heli) return false;
    const Vector3 pad = route.back();
    SceneObject* stick = Control("HeliJoystick");
    auto* lever = Control("LiftSlider") ? Control("LiftSlider")->GetComponent<Slider>() : nullptr;
    if (!stick || !lever) return false;
    const Vector2 rest = Centre(*stick);
    // Counted on frames_, which PlayLoaded sets to 0 beforehand, so the frames spent on the lever
    // use up the limit too.
    const int end = frames_ + static_cast<int>(limit * 60.f);
    auto frames = [&](int n) {
        for (int i = 0; i < n && !Deciding(c) && frames_ < end; ++i) Step();
    };
    auto pushLever = [&](bool up, int n) {
        HoldAt("LiftSlider", lever->PointOf(lever->value), lever->PointOf(up ? 1.f : 0.f));
        frames(n);
        Lift("LiftSlider");  // it springs back to the middle
    };
    // 96 frames of lift and 120 of waiting gain height before any steering. Sampling begins after
    // that, so the first velocity and turn rate come out as 0.
    pushLever(true, 96);
    frames(120);
    const Transform& t = c.heli->transform();
    Vector3 lastAt = t.position();
    float lastYaw = t.rotation().EulerAngles().y;
    while (!Deciding(c) && frames_ < end) {
        const Vector3 at = t.position();
        const float yaw = t.rotation().EulerAngles().y;
        const Vector3 velocity = (at - lastAt) / kTick;
        // Wrapped because yaw jumps at the full circle: from 359 to 2 is 3 degrees in a quarter of
        // a second, so 12 a second and not -1428.
        const float rate = Wrap(yaw - lastYaw) / kTick;
        lastAt = at;
        lastYaw = yaw;
        const Vector2 push = HeliStickTowards(at, velocity, yaw, rate, pad);
        if (push.x == 0.f && push.y == 0.f)
            Lift("HeliJoystick");
        else
            HoldAt("HeliJoystick", rest, rest + push);
        const float altitude = Flat(pad, at) > 8.f ? 15.f : 0.f;
        // A nudge of 6 frames is given only when the height is more than 1.5 off and the
        // helicopter isn't already moving that way fast enough, so its vertical speed doesn't
        // build up.
        if (at.y < pad.y + altitude - 1.5f && velocity.y < 1.f) pushLever(true, 6);
        if (at.y > pad.y + altitude + 1.5f && velocity.y > -1.5f) pushLever(false, 6);
        frames(kTickFrames);
    }
    LiftAll();
    return Deciding(c);
}

// Walks the route with the stick: turns on the spot when the way lies well off to a side,
// runs on the long stretches and walks the last metres.
bool Autopilot::Walk(PoliceGamePlay& c, float limit) {
    const std::vector<Vector3> route = layout::Route(c.BuiltMode(), c.currentLevel);
    SceneObject* stick = Control("AnimalJoystick");
    if (route.size() < 2 || !stick || !c.mainPlayer) return false;
    const Vector2 rest = Centre(*stick);
    // Walking aims at point 1 first, as point 0 is the route's beginning. A point is passed once
    // it is within 1, except the last, which stays the goal.
    std::size_t next = 1;
    for (int i = 0; i < static_cast<int>(limit * 60.f) && !Deciding(c); ++i) {
        const Transform& t = c.mainPlayer->transform();
        const Vector3 p = t.position();
        while (next + 1 < route.size() && Flat(route[next], p) < 1.f) ++next;
        const float angle = Bearing(t, route[next]);
        const bool last = next + 1 == route.size();
        const float h = angle > 5.f ? 100.f : angle < -5.f ? -100.f : 0.f;
        float v = (last && Flat(route[next], p) < 4.f) ? 40.f : 100.f;
        if (std::fabs(angle) > 40.f) v = 0.f;
        HoldAt("AnimalJoystick", rest, rest + Vector2{h, v});
        Step();
    }
    LiftAll();
    return Deciding(c);
}

MissionResult Autopilot::PlayLoaded() {
    MissionResult r;
    PoliceGamePlay* c = PoliceGamePlay::gamePlayScript.Get();
    if (c && c->BuiltMode() == 0) Step();  // the first frame builds the mission
    c = PoliceGamePlay::gamePlayScript.Get();
    if (!c) {
        r.outcome = "lost";
        return r;
    }
    r.mode = c->BuiltMode();
    r.level = c->currentLevel;
    if (c->Phase() == "briefing") {
        // If the button doesn't show in time, Tap fails quietly: the phase is then not "playing",
        // the loop chosen below ends at once and the result becomes "timedout".
        RunUntil([&] { return Control("Play") != nullptr; }, 5.f);
        Tap("Play");
    }
    // Counting starts here, so the briefing and its tap are left out of the reported seconds.
    frames_ = 0;
    r.countdown = c->timerScript ? c->timerScript->time : 0.f;
    const float limit = r.countdown + 5.f;
    if (c->heliUI && c->heliUI->ActiveInHierarchy())
        Fly(*c, limit);
    else if (c->animalUI && c->animalUI->ActiveInHierarchy())
        Walk(*c, limit);
    else
        Drive(*c, limit);
    r.seconds = static_cast<float>(frames_) * kFrame;
    RunUntil([&] { return c->Phase() != "completing"; }, kSettleSeconds);
    const std::string phase = c->Phase();
    // A phase other than these three, such as "playing" after the budget ran out, is reported as
    // "timedout".
    r.outcome = phase == "won" || phase == "lost" || phase == "timedout" ? phase : "timedout";
    return r;
}

std::string Autopilot::SceneName() const {
    const Scene* scene = engine_.Scenes().Active();
    return scene ? scene->Name() : std::string();
}

bool Autopilot::WaitForScene(std::string_view scene, float seconds) {
    return RunUntil([&] { return SceneName() == scene; }, seconds);
}

bool Autopilot::TapWhenShown(std::string_view name, float seconds, std::string_view page) {
    const std::string scene = SceneName();
    // Gives up as soon as the scene changes, since the control was being looked for on the old
    // one.
    for (int i = 0; i < static_cast<int>(seconds * 60.f) && SceneName() == scene && !Exhausted();
         ++i) {
        if (Tap(name)) return true;
        // Once a second, a page further (a carousel's arrow, a list's next page).
        if (!page.empty() && i % 60 == 59) Tap(page);
        Step();
    }
    return false;
}

bool Autopilot::Journey(const std::function<void(const MissionResult&)>& each) {
    // The start screen: the consent page, ticked and confirmed, leads to the main menu.
    if (!TapWhenShown("TickButton", 20.f) || !TapWhenShown("OkButton", 5.f)) return false;
    if (!WaitForScene("PoliceMainMenu", 20.f)) return false;
    for (int mode = 1; mode <= LevelProgress::kModes; ++mode) {
        if (SceneName() == "PoliceMainMenu" && !TapWhenShown("Play", 10.f)) return false;
        if (!WaitForScene("PoliceModeSelection", 10.f)) return false;
        const std::string card = "Mode" + std::to_string(mode);
        if (!TapWhenShown(card, 10.f, "Next") || !WaitForScene("PoliceLevelSelection", 10.f))
            return false;
        for (int level = 1; level <= LevelProgress::kLevelsPerMode; ++level) {
            if (SceneName() != "PoliceLevelSelection") return false;
            if (!TapWhenShown("Level" + std::to_string(level), 10.f, "NextPage")) return false;
            // The loading bar runs for a few seconds before the mission's scene comes up.
            if (!WaitForScene("PoliceGamePlay", 20.f)) return false;
            const MissionResult r = PlayLoaded();
            each(r);
            if (!r.Won() || r.mode != mode || r.level != level) return false;
            if (mode == LevelProgress::kModes && level == LevelProgress::kLevelsPerMode)
                return true;
            if (!TapWhenShown("Next", 10.f)) return false;
            // Waits until the mission's scene is gone; otherwise the next pass would still read
            // its name and stop.
            if (!RunUntil([&] { return SceneName() != "PoliceGamePlay"; }, 10.f)) return false;
        }
    }
    return false;
}

MissionResult Autopilot::Play(int mode, int level) {
    LiftAll();
    Settings::SetInt(StoredKey::kMode, mode);
    if (auto keys = LevelProgress::KeysFor(mode)) Settings::SetInt(keys->currentLevelKey, level);
    engine_.Scenes().LoadScene("PoliceGamePlay");
    Step();
    MissionResult r = PlayLoaded();
    r.mode = mode;
    r.level = level;
    return r;
}

namespace {
std::optional<std::pair<int, int>> ParseMission(const std::string& what) {
    int mode = 0, level = 0;
    char tail = 0;
    // The extra %c catches trailing text: "2:3" converts two items, while "2:3x" converts three
    // and is refused.
    if (std::sscanf(what.c_str(), "%d:%d%c", &mode, &level, &tail) != 2 || mode < 1 ||
        mode > LevelProgress::kModes || level < 1 || level > LevelProgress::kLevelsPerMode)
        return std::nullopt;
    return std::pair{mode, level};
}
}  // namespace

bool ValidAutopilotTarget(const std::string& what) {
    return what == "all" || what == "journey" || ParseMission(what).has_value();
}

int BadAutopilotTarget() {
    std::cerr << "patrol-haul: --autopilot takes all, journey or <mode>:<level> (1-5:1-10)\n";
    return 2;
}

int PlayAutopilot(Autopilot& pilot, const std::string& what) {
    if (!ValidAutopilotTarget(what)) return BadAutopilotTarget();
    int passed = 0, failed = 0;
    auto report = [&](const MissionResult& r) {
        std::cout << r.Line() << '\n' << std::flush;
        (r.Won() ? passed : failed)++;
    };
    bool ok = true;
    if (what == "journey") {
        const bool done = pilot.Journey(report);
        // A lost mission was already counted by report, so a failure is added only when something
        // else stopped the journey.
        if (!done && failed == 0) {
            std::cerr << "patrol-haul: the journey stopped at the scene \"" << pilot.SceneName()
                      << "\"\n";
            ++failed;
        }
        std::string keys = "keys";
        for (int mode = 1; mode <= LevelProgress::kModes; ++mode) {
            const ModeKeys k = *LevelProgress::KeysFor(mode);
            const int lock = Settings::GetInt(k.lockKey, 0);
            ok = ok && lock == LevelProgress::kLevelsPerMode;
            keys += " " + k.lockKey + "=" + std::to_string(lock) + " " + k.currentLevelKey + "=" +
                    std::to_string(Settings::GetInt(k.currentLevelKey, 0));
        }
        std::cout << keys << '\n';
        ok = ok && done;
    } else {
        std::vector<std::pair<int, int>> missions;
        if (what == "all") {
            for (int mode = 1; mode <= LevelProgress::kModes; ++mode)
                for (int level = 1; level <= LevelProgress::kLevelsPerMode; ++level)
                    missions.emplace_back(mode, level);
        } else {
            // Read without a test, because ValidAutopilotTarget at the top has already parsed the
            // same text.
            missions.push_back(*ParseMission(what));
        }
        for (auto [mode, level] : missions) report(pilot.Play(mode, level));
    }
    std::cout << passed << " passed, " << failed << " failed\n" << std::flush;
    return ok && failed == 0 ? 0 : 1;
}

int RunAutopilot(const GameOptions& options, const std::string& what) {
    // Checked ahead of StartGame, so a mistyped target starts no engine.
    if (!ValidAutopilotTarget(what)) return BadAutopilotTarget();
    auto engine = StartGame(options);
    engine->Frame(kFrame);  // the start scene is up
    Autopilot pilot(*engine);
    return PlayAutopilot(pilot, what);
}

}  // namespace patrol
