/*
 * Turns held keys into positions of the on-screen lever and stick once per frame, skipping a
 * control whose touch check reports a press. The lever goes through AidLever, which compares the
 * engine force with the one HoldingForce asks for and has SetLever put the lever high, low or in
 * the middle. The stick is set straight from the key differences. Flags remember what the keys
 * have displaced, so that letting go or disabling the component recentres just that.
 */
#include "gameplay/HeliKeyboard.h"

#include <algorithm>

#include "gameplay/HelicopterController.h"
#include "gameplay/Joystick.h"
#include "gameplay/PointerDownCheck.h"
#include "platform/Input.h"
#include "platform/Physics.h"
#include "platform/SceneObject.h"
#include "platform/Ui.h"

namespace patrol {

PATROL_DEFINE_COMPONENT(HeliKeyboard, Component) {}

namespace {
bool Touched(const Ref<PointerDownCheck>& check) {
    const PointerDownCheck* c = check.Get();
    return c && c->pressing;
}
}  // namespace

void HeliKeyboard::SetLever(Slider& l, float share) {
    l.SetValue(l.minValue + (l.maxValue - l.minValue) * share);
    // The exact comparison works because callers pass the literal 0.5f for the middle.
    movingLever_ = share != 0.5f;
}

float HeliKeyboard::HoldingForce(float height, float climb, float lift, float thrustUp) const {
    const HelicopterController* f = flight.Get();
    const float reach = f && f->EffectiveHeight > 0.f ? f->EffectiveHeight : 1.f;
    // The lift fades with height: near its ceiling no force holds it, so aim at the most.
    const float fade = std::max(1.f - height / reach, 0.05f);
    // Here `climb` is the excess over the wanted speed, as AidLever passes it. Level at half the
    // effective height with no excess and no thrust this gives 9.81 / 0.5 = 19.62; rising 1 m/s
    // too fast takes kHoldGain off the numerator. The floor of 0.3 keeps a steep bank from asking
    // for an enormous force.
    return (kGravity - thrustUp - kHoldGain * climb) / (fade * std::max(lift, 0.3f));
}

void HeliKeyboard::AidLever(Slider& l, float climb, bool asked) {
    const HelicopterController* f = flight.Get();
    const Rigidbody* body = f ? f->HelicopterModel.Get() : nullptr;
    if (!body) return;
    const float idle = kGravity * kGroundIdleShare;
    const float e = f->EngineForce();
    float wanted = idle;
    if (asked || (holdHeight_ && !f->IsOnGround)) {
        const Transform& t = body->GetTransform();
        if (!asked && t.position().y - groundY < kSettleHeight) climb = -kSettleRate;
        // Matches MoveStep, where backward input gives no thrust.
        const float thrust = std::max(0.f, f->hMove.y * f->ForwardForce);
        wanted = HoldingForce(t.position().y, body->velocity().y - climb, t.Up().y,
                              thrust * t.Forward().y);
        if (climb < 0.f && f->IsOnGround) return SetLever(l, kLeverLow);  // down on the ground
    } else if (!f->IsOnGround || (!holdHeight_ && e >= idle)) {
        // A finger's flight is left alone, but for the run up to the idle on the ground.
        if (movingLever_) SetLever(l, 0.5f);
        return;
    }
    // The band stops the lever from flipping around the target. With 10 wanted, 9.85 rises one
    // step to 10.0 and 10.15 falls one step to 9.95, both inside it.
    SetLever(l, e < wanted - kHoldBand ? kLeverHigh : (e > wanted + kHoldBand ? kLeverLow : 0.5f));
}

void HeliKeyboard::OnFrame() {
    if (Slider* l = lever.Get(); l) {
        if (Touched(leverTouch)) {
            holdHeight_ = false;  // a finger flies it now
            movingLever_ = false;
        } else {
            const bool up = Input::GetKey("Up");
            const bool down = Input::GetKey("Down");
            // Both keys together cancel out and count as none.
            const bool asked = up != down;
            if (asked) holdHeight_ = true;
            AidLever(*l, asked ? (up ? kClimbRate : -kSinkRate) : 0.f, asked);
        }
    }
    if (Joystick* j = stick.Get(); j && !Touched(stickTouch)) {
        const int range = j->MovementRange;
        const int h = ((Input::GetKey("D") || Input::GetKey("Right")) ? range : 0) -
                      ((Input::GetKey("A") || Input::GetKey("Left")) ? range : 0);
        const int v = (Input::GetKey("W") ? range : 0) - (Input::GetKey("S") ? range : 0);
        if (h != 0 || v != 0) {
            j->SetOffsets(h, v);
            movingStick_ = true;
        } else if (movingStick_) {
            // Recentred once on release, not in every idle frame.
            j->SetOffsets(0, 0);
            movingStick_ = false;
        }
    }
}

void HeliKeyboard::OnDisabled() {
    // Hidden with a key still down: nothing may stay pushed.
    if (movingLever_)
        if (Slider* l = lever.Get()) l->SetValue((l->minValue + l->maxValue) * 0.5f);
    if (movingStick_)
        if (Joystick* j = stick.Get()) j->SetOffsets(0, 0);
    movingLever_ = movingStick_ = holdHeight_ = false;
}

}  // namespace patrol
