/*
 * Flies a rigid body by forces, torques and a directly set tilt, all derived from a small control
 * state. hMove holds the smoothed turn and forward input, hTilt and hTurn ease towards targets
 * computed from it, and the engine force sets the lift. InputStep runs last in each physics step
 * and updates hMove and the engine force for the next one. SetEngineForce is the path that keeps
 * rotors and sound in step with the force.
 */
#include "gameplay/HelicopterController.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "gameplay/HeliRotorController.h"
#include "gameplay/Joystick.h"
#include "platform/Audio.h"
#include "platform/Engine.h"
#include "platform/Physics.h"
#include "platform/SceneObject.h"
#include "platform/Ui.h"

namespace patrol {

PATROL_DEFINE_COMPONENT(HelicopterController, Component) {
    using H = HelicopterController;
    // Writing the `EngineForce` property also drives the rotors and the sound, while writing the
    // `_engineForce` field changes the number alone.
    b.Field("TurnForce", &H::TurnForce)
        .Field("ForwardForce", &H::ForwardForce)
        .Field("ForwardTiltForce", &H::ForwardTiltForce)
        .Field("TurnTiltForce", &H::TurnTiltForce)
        .Field("EffectiveHeight", &H::EffectiveHeight)
        .Field("turnTiltForcePercent", &H::turnTiltForcePercent)
        .Field("turnForcePercent", &H::turnForcePercent)
        .Field("_engineForce", &H::_engineForce)
        .Field("hTurn", &H::hTurn)
        .Field("IsOnGround", &H::IsOnGround)
        .Property<float>(
            "EngineForce", [](const H& h) { return h.EngineForce(); },
            [](H& h, float v) { h.SetEngineForce(v); })
        .Property<float>(
            "hMove.x", [](const H& h) { return h.hMove.x; }, [](H& h, float v) { h.hMove.x = v; })
        .Property<float>(
            "hMove.y", [](const H& h) { return h.hMove.y; }, [](H& h, float v) { h.hMove.y = v; })
        .Property<float>(
            "hTilt.x", [](const H& h) { return h.hTilt.x; }, [](H& h, float v) { h.hTilt.x = v; })
        .Property<float>(
            "hTilt.y", [](const H& h) { return h.hTilt.y; }, [](H& h, float v) { h.hTilt.y = v; });
}

namespace {
float Lerp(float a, float b, float t) {
    // The clamp on t means a long time step lands on the target at most and never overshoots it.
    return a + (b - a) * std::clamp(t, 0.f, 1.f);
}
}  // namespace

// A force of 10 gives 800 degrees/s on the main rotor, 400 on the tail and a pitch of 0.25. The
// pitch stops rising at a force of 48; the force itself has no upper limit here. A rotor or sound
// that is not there is skipped.
void HelicopterController::SetEngineForce(float force) {
    if (auto* main = MainRotorController.Get()) main->SetRotarSpeed(force * kMainRotorRate);
    if (auto* tail = SubRotorController.Get()) tail->SetRotarSpeed(force * kTailRotorRate);
    if (auto* sound = HelicopterSound.Get())
        sound->pitch = std::clamp(force * kSoundPitchPerForce, 0.f, kMaxSoundPitch);
    _engineForce = force;
}

void HelicopterController::OnPhysicsStep() {
    const float dt = Time::fixedDeltaTime();
    Rigidbody* body = HelicopterModel.Get();
    if (body) {
        // Forces do not turn the body: one read of its rotation serves both.
        const Quaternion rotation = body->rotation();
        LiftStep(*body, rotation);
        MoveStep(*body, rotation, dt);
        TiltStep(*body, dt);
    }
    // Runs even without a body, so the lever and stick still update the control state; InputStep
    // tests the pointer before using it.
    InputStep(body, upSlider.Get(), joy.Get(), dt);
}

void HelicopterController::OnCollisionEntered(const Collision& /*collision*/) {
    IsOnGround = true;
}

void HelicopterController::OnCollisionExited(const Collision& /*collision*/) {
    IsOnGround = false;
}

float HelicopterController::LiftAt(float height) const {
    // With a force of 20 and an effective height of 100, a height of 25 leaves 15. Below zero the
    // full force applies, and an effective height of zero or less gives no lift.
    const float t = EffectiveHeight > 0.f ? std::clamp(height / EffectiveHeight, 0.f, 1.f) : 1.f;
    return Lerp(0.f, EngineForce(), 1.f - t);
}

void HelicopterController::LiftStep(Rigidbody& body, Quaternion rotation) {
    const float lift = LiftAt(body.GetTransform().position().y);
    // Pushes along the body's own up axis, so tilting it turns part of the lift sideways.
    // Multiplying by mass makes the force an acceleration that is the same for a light or heavy
    // body.
    body.AddForce(rotation.Rotate({0.f, lift * body.mass, 0.f}));
}

void HelicopterController::MoveStep(Rigidbody& body, Quaternion rotation, float dt) {
    // Flying forward damps the turn: halved at full speed, untouched while hovering.
    const float turn =
        Lerp(hMove.x, hMove.x * (turnTiltForcePercent - std::abs(hMove.y)), std::max(0.f, hMove.y));
    // At full turn and full forward input, `turn` is 0.5 and the target 1.5 with the default
    // values. TurnForce serves as both the scale and the rate of approach.
    hTurn = Lerp(hTurn, TurnForce * turn, dt * TurnForce);
    body.AddTorque(rotation.Rotate({0.f, hTurn * body.mass, 0.f}));
    // Backward input gives no thrust: the tilted lift alone moves it back.
    body.AddForce(rotation.Rotate({0.f, 0.f, std::max(0.f, hMove.y * ForwardForce * body.mass)}));
}

void HelicopterController::TiltStep(Rigidbody& body, float dt) {
    // Each step closes a share dt of the gap. With steps of 0.02 s and a pitch target of 20
    // degrees, the pitch goes 0, 0.4, 0.792.
    hTilt.x = Lerp(hTilt.x, hMove.x * TurnTiltForce, dt);
    hTilt.y = Lerp(hTilt.y, hMove.y * ForwardTiltForce, dt);
    // Yaw is read back from the body so that the turning done by the torques survives; pitch and
    // roll are overwritten from hTilt.
    const float yaw = body.GetTransform().localRotation().EulerAngles().y;
    // Turned in place for the coming step: a teleport every step would re-place the body twice.
    body.SetLocalRotationForStep(Quaternion::Euler(hTilt.y, yaw, -hTilt.x));
}

void HelicopterController::InputStep(Rigidbody* body, const Slider* lever, const Joystick* stick,
                                     float dt) {
    // By default each input drifts back towards zero by dt per step. The stick, when over its
    // threshold, replaces this drift below.
    float dy = hMove.y > 0.f ? -dt : (hMove.y < 0.f ? dt : 0.f);
    float dx = hMove.x > 0.f ? -dt : (hMove.x < 0.f ? dt : 0.f);

    if (lever) {
        const float s = lever->value;
        if (s > kLeverUp) {
            // The change is per physics step and not scaled by dt, so the step length decides how
            // fast the engine responds.
            SetEngineForce(EngineForce() + kEngineRise);
        } else if (s < kLeverDown) {
            const float lowered = EngineForce() - kEngineFall;
            SetEngineForce(lowered < 0.f ? 0.f : lowered);
        }
    }

    if (!IsOnGround && stick) {
        if (stick->v >= kStickForward)
            dy = dt;
        else if (stick->v <= -kStickForward)
            dy = -dt;

        // Added on top of MoveStep's yaw torque. Per unit of mass it is 1.3 with no forward input
        // and 0.3 at full input either way, with the default percentage.
        const float torque = (turnForcePercent - std::abs(hMove.y)) * (body ? body->mass : 0.f);
        if (stick->h >= kStickTurn) {
            if (body) body->AddRelativeTorque({0.f, torque, 0.f});
            // Takes 100 steps to go from no turn to full turn.
            dx = kTurnRamp;
        } else if (stick->h <= -kStickTurn) {
            if (body) body->AddRelativeTorque({0.f, -torque, 0.f});
            dx = -kTurnRamp;
        }
    }

    hMove.x = std::clamp(hMove.x + dx, -1.f, 1.f);
    hMove.y = std::clamp(hMove.y + dy, -1.f, 1.f);
}

}  // namespace patrol
