#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "app/Autopilot.h"
#include "gameplay/FlightAid.h"
#include "gameplay/HeliKeyboard.h"
#include "gameplay/HeliRotorController.h"
#include "gameplay/HelicopterController.h"
#include "gameplay/Joystick.h"
#include "gameplay/PoliceGamePlay.h"
#include "gameplay/Timer.h"
#include "platform/Audio.h"
#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/Physics.h"
#include "platform/SceneObject.h"
#include "platform/Ui.h"
#include "tests/scenes/GamePlaySceneFixture.h"

namespace patrol {
namespace {

constexpr int kTickFrames = 15;  // a pilot looks and moves the controls four times a second
constexpr float kTick = kTickFrames / 60.f;
constexpr Vector3 kPad{400.f, 2.f, 320.f};

float Wrap(float degrees) {
    return std::remainder(degrees, 360.f);
}

// The level 6 flight, flown the only way a player can: fingers on the lift lever and the stick
// of the HUD, through the screen's hit testing, never touching the helicopter itself.
class HelicopterFlightTest : public test::GamePlaySceneFixture {
protected:
    static constexpr int kLeverFinger = 1, kStickFinger = 2;

    PoliceGamePlay& Start(int mode) {
        PoliceGamePlay& c = Load(mode, 6);
        Press("Play");
        Frames(30);
        heli = c.heli->GetComponent<HelicopterController>();
        return c;
    }
    Vector2 Centre(const char* name) {
        const UiRect::Box box = ActiveScene().Find(name)->GetComponent<UiRect>()->ScreenBox();
        return (box.min + box.max) * 0.5f;
    }
    void Finger(UiSystem::PointerAction action, Vector2 at, int finger) {
        engine->Ui().QueuePointer(action, at, finger);
    }
    void Press(const char* name) {
        Finger(UiSystem::PointerAction::Down, Centre(name), 9);
        Finger(UiSystem::PointerAction::Up, Centre(name), 9);
        Frames(1);
    }
    // The lever pushed to one end for a moment, then let go (it springs back to the middle).
    void Lever(bool up, int frames) {
        auto* lever = ActiveScene().Find("LiftSlider")->GetComponent<Slider>();
        // Taken in the middle, where the finger finds a released lever (the keyboard's idle may
        // hold it at an end, where the track's edge takes no press).
        const Vector2 from = lever->PointOf(0.5f);
        Finger(UiSystem::PointerAction::Down, from, kLeverFinger);
        Finger(UiSystem::PointerAction::Move, lever->PointOf(up ? 1.f : 0.f), kLeverFinger);
        Frames(frames);
        Finger(UiSystem::PointerAction::Up, lever->PointOf(up ? 1.f : 0.f), kLeverFinger);
    }
    // The stick held over (dx, dy) pixels from its rest; (0, 0) lifts the finger.
    void Stick(int dx, int dy) {
        if (dx == stickX && dy == stickY) return;
        const Vector2 rest = stickRest;
        if (dx == 0 && dy == 0) {
            Finger(UiSystem::PointerAction::Up, rest, kStickFinger);
        } else {
            if (stickX == 0 && stickY == 0)
                Finger(UiSystem::PointerAction::Down, rest, kStickFinger);
            Finger(UiSystem::PointerAction::Move,
                   rest + Vector2{static_cast<float>(dx), static_cast<float>(dy)}, kStickFinger);
        }
        stickX = dx;
        stickY = dy;
    }

    // Climbs, turns to the pad, flies there, slows and sets down: what a player watches for is
    // where the helicopter is, where its nose points and how it moves.
    void Fly(PoliceGamePlay& c, float seconds) {
        stickRest = Centre("HeliJoystick");
        Lever(true, 96);  // 1.6 s: the engine well past the weight
        Frames(120);
        const Transform& t = c.heli->transform();
        Vector3 last = t.position();
        float lastYaw = t.rotation().EulerAngles().y;
        for (float flown = 0.f; flown < seconds && c.Phase() == "playing"; flown += kTick) {
            const Vector3 at = t.position();
            const float yaw = t.rotation().EulerAngles().y;
            const Vector3 velocity = (at - last) / kTick;
            const float rate = Wrap(yaw - lastYaw) / kTick;
            last = at;
            lastYaw = yaw;
            const Vector2 push = HeliStickTowards(at, velocity, yaw, rate, kPad);
            Stick(static_cast<int>(push.x), static_cast<int>(push.y));
            const float distance = std::hypot(kPad.x - at.x, kPad.z - at.z);
            const float altitude = distance > 8.f ? 15.f : 0.f;
            if (at.y < altitude - 1.5f && velocity.y < 1.f) Lever(true, 6);
            if (at.y > altitude + 1.5f && velocity.y > -1.5f) Lever(false, 6);
            Frames(kTickFrames);
        }
        Stick(0, 0);
        Frames(1);
    }

    HelicopterController* heli = nullptr;
    Vector2 stickRest;
    int stickX = 0, stickY = 0;
};

TEST_F(HelicopterFlightTest, ControlsAreWiredToTheHelicopterAndItsRotors) {
    PoliceGamePlay& c = Start(3);
    ASSERT_NE(heli, nullptr);
    EXPECT_EQ(heli->upSlider.Get(), ActiveScene().Find("LiftSlider")->GetComponent<Slider>());
    EXPECT_EQ(heli->joy->OwnerOrNull(), ActiveScene().Find("HeliJoystick"));
    EXPECT_EQ(heli->HelicopterModel.Get(), c.heli->GetComponent<Rigidbody>());
    EXPECT_EQ(heli->MainRotorController->OwnerOrNull(), c.heli->FindChild("MainRotor"));
    EXPECT_EQ(heli->SubRotorController->OwnerOrNull(), c.heli->FindChild("TailRotor"));
    EXPECT_TRUE(heli->HelicopterSound->isPlaying());
    EXPECT_TRUE(heli->IsOnGround);  // settled on its pad during the briefing

    Frames(60);  // the engine runs up to its idle with no finger on the lever
    const float idle = HeliKeyboard::kGravity * HeliKeyboard::kGroundIdleShare;
    EXPECT_NEAR(heli->EngineForce(), idle, 0.16f);
    EXPECT_TRUE(heli->IsOnGround);  // the idle alone does not lift it
    heli->SetEngineForce(0.f);      // from a stopped engine the lever's own rate shows
    Lever(true, 60);  // a finger holds the lever up for a second (50 steps), then lets go
    Frames(1);
    EXPECT_NEAR(heli->EngineForce(), 7.5f, 0.16f);
    EXPECT_NEAR(heli->MainRotorController->RotarSpeed(), heli->EngineForce() * 80.f, 0.1f);
    EXPECT_NEAR(heli->SubRotorController->RotarSpeed(), heli->EngineForce() * 40.f, 0.1f);
    EXPECT_NEAR(heli->HelicopterSound->pitch, heli->EngineForce() / 40.f, 1e-4f);
    const float angle = heli->MainRotorController->rotateDegree;
    Frames(10);
    EXPECT_NE(heli->MainRotorController->rotateDegree, angle);  // the blades turn
    EXPECT_TRUE(heli->IsOnGround);                              // 7.5 does not lift 9.81
}

TEST_F(HelicopterFlightTest, KeysMoveTheSameLeverAndStickAndSpringBackWhenLetGo) {
    PoliceGamePlay& c = Start(1);
    Input& keys = engine->Input();
    Slider& lever = *heli->upSlider;
    Joystick& stick = *heli->joy;
    keys.SetKey("Up", true);
    Frames(120);  // two seconds: climbing
    EXPECT_FALSE(heli->IsOnGround);
    EXPECT_GT(c.heli->GetComponent<Rigidbody>()->velocity().y, 1.f);
    keys.SetKey("Up", false);
    Frames(120);
    ASSERT_FALSE(heli->IsOnGround);

    keys.SetKey("W", true);
    keys.SetKey("D", true);
    Frames(30);
    EXPECT_EQ(stick.h, 100);
    EXPECT_EQ(stick.v, 100);
    EXPECT_GT(heli->hMove.x, 0.f);
    EXPECT_GT(heli->hMove.y, 0.f);
    keys.SetKey("W", false);
    keys.SetKey("D", false);
    Frames(1);
    EXPECT_EQ(stick.h, 0);
    EXPECT_EQ(stick.v, 0);

    // A finger on the lever keeps it, whatever the keys say.
    const Vector2 at = lever.PointOf(0.5f);
    Finger(UiSystem::PointerAction::Down, at, kLeverFinger);
    Finger(UiSystem::PointerAction::Move, lever.PointOf(0.f), kLeverFinger);
    keys.SetKey("Up", true);
    Frames(5);
    EXPECT_EQ(lever.value, 0.f);
    Finger(UiSystem::PointerAction::Up, lever.PointOf(0.f), kLeverFinger);
    keys.SetKey("Up", false);
    Frames(1);
    EXPECT_EQ(lever.value, 0.5f);
    // The finger flew it last: the keyboard holds nothing for it in the air.
    const float force = heli->EngineForce();
    Frames(30);
    EXPECT_EQ(lever.value, 0.5f);
    EXPECT_EQ(heli->EngineForce(), force);
}

// What the keys promise: Up lifts off at once and climbs, letting go holds the height reached,
// Down sinks and sets it down, and on the ground Down stops the engine.
TEST_F(HelicopterFlightTest, KeysLiftOffAtOnceHoldTheHeightWhenLetGoAndSetItDown) {
    PoliceGamePlay& c = Start(1);
    Input& keys = engine->Input();
    const Transform& t = c.heli->transform();
    Frames(60);  // the engine at its idle
    const float ground = t.position().y;
    keys.SetKey("Up", true);
    Frames(48);  // 0.8 s
    EXPECT_GT(t.position().y - ground, 0.15f) << "lifted off within 0.8 s of Up";
    Frames(72);
    keys.SetKey("Up", false);
    const float released = t.position().y;
    Frames(90);
    const float settled = t.position().y;
    EXPECT_LT(settled - released, 3.f) << "climbed on after Up was let go";
    Frames(180);
    EXPECT_NEAR(t.position().y, settled, 0.5f) << "the height is held";

    keys.SetKey("Down", true);
    Frames(30);
    keys.SetKey("Down", false);
    Frames(90);
    const float lower = t.position().y;
    EXPECT_LT(lower, settled - 0.8f);
    Frames(120);
    EXPECT_NEAR(t.position().y, lower, 0.5f) << "held again after Down";

    keys.SetKey("Down", true);
    for (int i = 0; i < 600 && !heli->IsOnGround; ++i) Frames(1);
    EXPECT_TRUE(heli->IsOnGround);
    Frames(60);
    EXPECT_EQ(heli->EngineForce(), 0.f);  // Down held on the ground
    keys.SetKey("Down", false);
    Frames(120);
    EXPECT_TRUE(heli->IsOnGround);  // back at its idle, still sitting
    EXPECT_NEAR(heli->EngineForce(), HeliKeyboard::kGravity * HeliKeyboard::kGroundIdleShare, 0.2f);
}

// Set down off the pad with the engine stopped, a finger on the lever lifts it again at once:
// the engine has run back up to its idle, and the lever's handle is where the finger finds it.
TEST_F(HelicopterFlightTest, OnTheGroundTheLeverLiftsItAgain) {
    PoliceGamePlay& c = Start(1);
    Input& keys = engine->Input();
    keys.SetKey("Up", true);
    Frames(90);
    keys.SetKey("Up", false);
    keys.SetKey("Down", true);
    for (int i = 0; i < 900 && !heli->IsOnGround; ++i) Frames(1);
    Frames(60);
    ASSERT_TRUE(heli->IsOnGround);
    EXPECT_EQ(heli->EngineForce(), 0.f);
    Slider& lever = *heli->upSlider;
    EXPECT_GT(lever.value, 0.f) << "held off the track's end";
    keys.SetKey("Down", false);
    Frames(90);
    EXPECT_LT(lever.value, 1.f);
    const float ground = c.heli->transform().position().y;
    Lever(true, 48);
    Frames(1);
    EXPECT_GT(c.heli->transform().position().y - ground, 0.15f) << "lifted within 0.8 s";
}

TEST_F(HelicopterFlightTest, AQuarterTurnTakesAboutThreeSecondsAndStopsSoonAfterTheKey) {
    for (const char* key : {"D", "A"}) {
        SCOPED_TRACE(key);
        SetUp();
        PoliceGamePlay& c = Start(1);
        Input& keys = engine->Input();
        keys.SetKey("Up", true);
        Frames(90);
        keys.SetKey("Up", false);
        Frames(60);
        ASSERT_FALSE(heli->IsOnGround);
        const Transform& t = c.heli->transform();
        const float yaw = t.rotation().EulerAngles().y;
        keys.SetKey(key, true);
        Frames(180);
        keys.SetKey(key, false);
        const float turned = std::abs(Wrap(t.rotation().EulerAngles().y - yaw));
        EXPECT_GT(turned, 70.f);
        EXPECT_LT(turned, 110.f);
        Frames(120);
        const float after = std::abs(Wrap(t.rotation().EulerAngles().y - yaw)) - turned;
        EXPECT_LT(after, 40.f) << "turned on after the key";
        Frames(60);
        EXPECT_LT(std::abs(c.heli->GetComponent<Rigidbody>()->angularVelocity().y), 0.05f);
    }
}

// The pilot's line under the timer and the height readout over the lever.
TEST_F(HelicopterFlightTest, TheHudSaysWhereItIsAgainstThePadAndWhyALandingBesideItDoesNotCount) {
    PoliceGamePlay& c = Start(1);
    auto text = [&](const char* name) {
        return ActiveScene().Find(name)->GetComponent<Text>()->text;
    };
    Frames(2);
    EXPECT_EQ(text("HeliAdvice"), "") << "sitting on the start pad before the first flight";
    EXPECT_EQ(text("HeliHeight").rfind("Height 0 m", 0), 0u) << text("HeliHeight");
    Input& keys = engine->Input();
    keys.SetKey("Up", true);
    Frames(90);
    keys.SetKey("Up", false);
    keys.SetKey("W", true);
    Frames(90);
    keys.SetKey("W", false);
    keys.SetKey("Down", true);
    for (int i = 0; i < 900 && !heli->IsOnGround; ++i) Frames(1);
    Frames(2);
    const Vector3 at = c.heli->transform().position();
    const std::string beside = FlightAid::LandedBeside(std::hypot(at.x - kPad.x, at.z - kPad.z));
    EXPECT_EQ(text("HeliAdvice"), beside);
    EXPECT_NE(beside.find("m off the pad"), std::string::npos) << beside;
    keys.SetKey("Down", false);

    auto* aid = c.heli->GetComponent<FlightAid>();
    ASSERT_NE(aid, nullptr);
    struct Case {
        const char* name;
        Vector3 at;
        bool grounded;
        std::string advice;
    };
    const Case cases[] = {
        {"over the pad, low", kPad + Vector3{4.f, 6.f, -4.f}, false, FlightAid::kOverPadLow},
        {"over the pad, high", kPad + Vector3{0.f, 20.f, 0.f}, false, FlightAid::kOverPadHigh},
        {"just beside it, in the air", kPad + Vector3{5.5f, 4.f, 0.f}, false, ""},
        {"just beside it, landed", kPad + Vector3{0.f, -2.f, 6.f}, true,
         FlightAid::LandedBeside(6.f)},
        {"near the world's edge", {aid->worldMax.x - 20.f, 20.f, 300.f}, false, FlightAid::kEdge},
        {"far from every edge", {200.f, 20.f, 150.f}, false, ""},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        EXPECT_EQ(aid->Advice(k.at, k.grounded), k.advice);
    }

    // The attitude as the controller tilts the body: pitch forward, roll into a right turn.
    struct Tilt {
        Vector3 euler;
        std::string line;
    };
    const Tilt tilts[] = {
        {{0.f, 37.f, 0.f}, "Nose 0\u00b0  Bank 0\u00b0"},
        {{10.f, 0.f, 0.f}, "Nose 10\u00b0 down  Bank 0\u00b0"},
        {{-6.f, 90.f, -30.f}, "Nose 6\u00b0 up  Bank 30\u00b0 right"},
        {{0.f, 0.f, 12.f}, "Nose 0\u00b0  Bank 12\u00b0 left"},
    };
    for (const Tilt& k : tilts) {
        SCOPED_TRACE(k.line);
        EXPECT_EQ(FlightAid::Attitude(Quaternion::Euler(k.euler.x, k.euler.y, k.euler.z)), k.line);
    }
    EXPECT_EQ(text("HeliAttitude").rfind("Nose ", 0), 0u);
}

// A touchdown on the pad while backing, turning and sinking wins at once; the helicopter then
// settles upright instead of sitting tilted the way it was flying.
TEST_F(HelicopterFlightTest, AWinSettlesTheHelicopterUprightOnItsSkids) {
    PoliceGamePlay& c = Start(1);
    Input& keys = engine->Input();
    keys.SetKey("Up", true);
    Frames(90);
    keys.SetKey("Up", false);
    Frames(30);
    // Carried over the far pad, still flying: the test skips the long way there.
    auto* body = c.heli->GetComponent<Rigidbody>();
    body->SetPosition(kPad + Vector3{0.f, 7.f, 0.f});
    keys.SetKey("S", true);
    keys.SetKey("D", true);
    keys.SetKey("Down", true);
    for (int i = 0; i < 600 && c.Phase() == "playing"; ++i) Frames(1);
    ASSERT_EQ(c.Phase(), "completing");
    keys.SetKey("S", false);
    keys.SetKey("D", false);
    keys.SetKey("Down", false);
    Frames(60);
    const Vector3 up = c.heli->transform().Up();
    EXPECT_GT(up.y, std::cos(2.f * Quaternion::kDegToRad))
        << "tilted " << std::acos(up.y) / Quaternion::kDegToRad;
    Frames(180);
    EXPECT_LT(c.heli->transform().position().y, kPad.y) << "sitting on the pad, not hovering";
}

// A pad off to one side: the pilot's stick law pushes that way, and the nose turns that way. A
// law or a stick that turns the wrong way still gets there in the end, the long way round.
TEST_F(HelicopterFlightTest, ThePilotsStickTurnsTheNoseTowardsAPadToOneSide) {
    for (float side : {90.f, -90.f}) {
        SCOPED_TRACE(side > 0.f ? "pad to the right" : "pad to the left");
        SetUp();
        stickX = stickY = 0;
        PoliceGamePlay& c = Start(3);
        stickRest = Centre("HeliJoystick");
        Lever(true, 96);
        Frames(120);  // in the air, where the stick works
        const Transform& t = c.heli->transform();
        const float yaw = t.rotation().EulerAngles().y;
        const Vector3 pad =
            t.position() +
            Quaternion::Euler(0.f, yaw + side, 0.f).Rotate(Vector3::Forward()) * 100.f;
        const Vector2 push = HeliStickTowards(t.position(), {}, yaw, 0.f, pad);
        EXPECT_EQ(push.x > 0.f, side > 0.f) << "the law pushes towards the pad: " << push.x;
        Stick(static_cast<int>(push.x), 0);
        Frames(120);
        Stick(0, 0);
        const float turned = Wrap(t.rotation().EulerAngles().y - yaw);
        EXPECT_GT(turned * side, 4.f * std::abs(side)) << "the nose turned " << turned;
    }
}

TEST_F(HelicopterFlightTest, TheFlightOfEveryModeIsWonWithTheLeverAndTheStickAlone) {
    for (int mode = 1; mode <= 5; ++mode) {
        SCOPED_TRACE("mode " + std::to_string(mode));
        SetUp();
        stickX = stickY = 0;
        PoliceGamePlay& c = Start(mode);
        const float countdown = c.timerScript->time;
        Fly(c, 170.f);
        EXPECT_EQ(c.Phase(), "completing");
        EXPECT_GT(c.timerScript->time, 0.f);
        EXPECT_LT(c.timerScript->time, countdown);
        EXPECT_LT(std::hypot(c.heli->transform().position().x - kPad.x,
                             c.heli->transform().position().z - kPad.z),
                  15.f);
        Frames(6 * 60 + 10);
        EXPECT_EQ(c.Phase(), "won");
    }
}

}  // namespace
}  // namespace patrol
