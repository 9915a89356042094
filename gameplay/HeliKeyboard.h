#pragma once

#include "platform/Component.h"
#include "platform/Ref.h"

namespace patrol {

class HelicopterController;
class Joystick;
class PointerDownCheck;
class Slider;

// The keyboard control panel of the helicopter: keys move the on-screen lever and stick, so the
// helicopter reads them as it reads a finger. Up / Down work the lever (below), W / S push the
// stick forward / back, A / D (or Left / Right) push it sideways. Let go, and
// the stick springs back as it would under a lifted finger. A control a finger is on is left to
// it.
//
// The lever keys ask for a climb, a sink or (let go) a hover, and the keyboard works the lever
// to get it: Up climbs at kClimbRate, Down sinks at kSinkRate, and once a lever key has been let
// go in the air the height reached is held, until a finger takes the lever again. On the ground
// with no key and no finger on the lever the engine is run up to an idle just short of lifting,
// so Up lifts off at once.
class HeliKeyboard : public Component {
    PATROL_COMPONENT(HeliKeyboard)

    static constexpr float kGravity = 9.81f;          // m/s^2
    static constexpr float kGroundIdleShare = 0.85f;  // of the weight, the engine's idle
    static constexpr float kHoldGain = 2.f;           // engine force per m/s of climb or sink
    static constexpr float kHoldBand = 0.1f;          // engine force either side left alone
    // Where the keys hold the lever to raise or lower the engine: inside its ends, so the
    // handle stays on the track where a finger can take it.
    static constexpr float kLeverHigh = 0.75f;
    static constexpr float kLeverLow = 0.25f;
    static constexpr float kClimbRate = 4.f;  // m/s with Up held
    static constexpr float kSinkRate = 3.f;   // m/s with Down held
    // Held this close over the ground it is landing, not hovering: it settles at kSettleRate.
    static constexpr float kSettleHeight = 1.f;  // m of its origin over the ground
    static constexpr float kSettleRate = 0.6f;   // m/s
    float groundY = 0.f;                         // m, world height of the ground

    Ref<Slider> lever;
    Ref<PointerDownCheck> leverTouch;  // the lever's press check: a finger on it wins
    Ref<Joystick> stick;
    Ref<PointerDownCheck> stickTouch;
    Ref<HelicopterController> flight;  // the helicopter the aids read

    void OnFrame() override;
    void OnDisabled() override;

    // The engine force that holds the helicopter's height where it is, climbing at `climb` m/s
    // (negative: sinking), `lift` being the share of its lift that points up and `thrustUp` the
    // m/s^2 its forward thrust pushes up (negative with the nose down).
    float HoldingForce(float height, float climb, float lift, float thrustUp) const;

private:
    // Works the lever towards a climb of `climb` m/s (the idle on the ground when not asked).
    void AidLever(Slider& l, float climb, bool asked);
    void SetLever(Slider& l, float share);  // 0 bottom, 0.5 middle, 1 top

    bool movingLever_ = false;  // the keys or the aids hold the lever away from its middle
    bool movingStick_ = false;
    bool holdHeight_ = false;  // a lever key has been used in the air: keep the height
};

}  // namespace patrol
