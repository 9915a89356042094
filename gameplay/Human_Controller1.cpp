/*
 * Moves a walking figure by stepping its rigid body in the physics step, choosing the animation
 * clip and footstep sound to match. OnFrame keeps the body upright and latches key presses that a
 * frame without a physics step would drop; OnPhysicsStep consumes them. Each move is first trimmed
 * by Unblocked so that it slides along walls. Kick and _downstate play a clip and a sound, then
 * start a routine that returns to idle after a fixed time. They also set checksound, which makes
 * the next forward step start the footsteps afresh.
 */
#include "gameplay/Human_Controller1.h"

#include <algorithm>
#include <cmath>

#include "platform/Animation.h"
#include "platform/Audio.h"
#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/Physics.h"
#include "platform/Scene.h"
#include "platform/SceneObject.h"

namespace patrol {

PATROL_DEFINE_COMPONENT(Human_Controller1, Component) {
    b.Op("up", &Human_Controller1::up)
        .Op("Kick", &Human_Controller1::Kick)
        .Op("_downstate", &Human_Controller1::_downstate)
        .Field("moveSpeed", &Human_Controller1::moveSpeed)
        .Field("turnSpeed", &Human_Controller1::turnSpeed)
        .Field("forward", &Human_Controller1::forward)
        .Field("backward", &Human_Controller1::backward)
        .Field("left", &Human_Controller1::left)
        .Field("right", &Human_Controller1::right)
        .Field("stop", &Human_Controller1::stop)
        .Field("axis", &Human_Controller1::axis)
        .Field("countgifts", &Human_Controller1::countgifts)
        .Field("checksound", &Human_Controller1::checksound);
}

void Human_Controller1::OnFirstFrame() {
    // Each of the three may be absent; later code tests the pointer before using it.
    Person = Owner().GetComponent<Animation>();
    rb = Owner().GetComponent<Rigidbody>();
    _audiosource = Owner().GetComponent<AudioSource>();
}

void Human_Controller1::FadeTo(const char* clip) {
    if (Person) Person->CrossFade(clip);
}

void Human_Controller1::OnFrame() {
    // A press in a frame that ran no physics step would be gone before the next step: it is kept
    // for that step instead of being lost.
    if (steppedFrame_ != Time::frameCount()) {
        // Skipped when a physics step has already run in this frame, since that step read the
        // press itself and latching it would turn the figure a second time.
        pendingA_ = pendingA_ || Input::GetKeyDown("A");
        pendingD_ = pendingD_ || Input::GetKeyDown("D");
    }
    // Physics may tip the body over a kerb or a ramp's edge: keep only the heading.
    Transform& t = GetTransform();
    const Quaternion q = t.rotation();
    // The tolerance is a tilt of about 0.08 degrees, so rounding noise does not cause a rotation
    // write in every frame.
    if (q.Rotate(Vector3::Up()).y < 1.f - 1e-6f)
        t.SetRotation(Quaternion::AngleAxis(q.Yaw(), Vector3::Up()));
}

void Human_Controller1::Footsteps(bool restart) {
    if (!_audiosource) return;
    _audiosource->SetEnabled(true);
    _audiosource->clip = walk;
    // Play is called once per set of the flag, not in each step, which would keep restarting the
    // sound from its beginning.
    if (restart && checksound) {
        checksound = false;
        _audiosource->Play();
    }
    _audiosource->pitch = kStepPitch;
    _audiosource->loop = true;
}

Vector3 Human_Controller1::Unblocked(Vector3 from, Vector3 step) const {
    PhysicsWorld* world = Owner().GetScene().Physics();
    const float length = step.Length();
    // A zero step has no direction, and dividing by its length below would fail.
    if (!world || length <= 0.f) return step;
    const auto* capsule = Owner().GetComponent<CapsuleCollider>();
    const float radius = capsule ? capsule->radius : 0.f;
    const Vector3 dir = step * (1.f / length);
    // The flank rays start at 0.8 of the radius, just inside the capsule's sides.
    const Vector3 side = Vector3::Up().Cross(dir).Normalized() * (radius * 0.8f);
    // Down the middle and along both flanks, so a wall met at a slant is seen too.
    for (const Vector3 offset : {Vector3{}, side, side * -1.f}) {
        // The ray starts at the body's middle, so the radius is added to reach past its surface by
        // the length of the step.
        const auto hit = world->Raycast(from + offset, dir, radius + length, rb);
        // A normal that points up enough belongs to ground or a ramp, which must not stop the
        // walk.
        if (!hit || hit->normal.y >= kWallSlope) continue;
        Vector3 n{hit->normal.x, 0.f, hit->normal.z};
        if (n.Length() <= 0.f) continue;
        n = n.Normalized();
        const float into = step.Dot(n);
        // Only the part of the step going into the wall is removed. A step of (0, 0, 0.1) against
        // the normal (0.707, 0, -0.707) has `into` of -0.0707 and becomes (0.05, 0, 0.05), a slide
        // along the wall. Later rays trim what is left, so two walls in a corner both count.
        if (into < 0.f) step = step - n * into;
    }
    return step;
}

void Human_Controller1::OnPhysicsStep() {
    if (!rb) return;
    const float v = Input::GetAxis("Vertical");
    const float h = Input::GetAxis("Horizontal");
    const float dt = Time::fixedDeltaTime();
    const Vector3 p = rb->position();
    const Vector3 f = GetTransform().Forward();

    const bool moves = v != 0.f || forward || backward;
    // Tested first, so backward wins when the flags or the axis ask for both ways.
    if (v < 0.f || backward) {
        rb->MovePosition(p + Unblocked(p, f * -(moveSpeed * dt)));
        FadeTo("Walk");
        Footsteps(false);
    } else if ((v > 0.f && v <= kWalkLimit) || forward) {
        rb->MovePosition(p + Unblocked(p, f * (moveSpeed * dt)));
        // The `forward` flag also brings in values above kWalkLimit, and walks rather than runs
        // with them; the cap keeps `axis` within the walking range.
        axis = std::min(v, kWalkLimit);
        FadeTo("Walk");
        Footsteps(true);
    } else if (v > kWalkLimit) {
        rb->MovePosition(p + Unblocked(p, f * (moveSpeed * kRunFactor * dt)));
        FadeTo("Run");
        Footsteps(true);
    }

    const bool pressedA = Input::GetKeyDown("A") || pendingA_;
    const bool pressedD = Input::GetKeyDown("D") || pendingD_;
    pendingA_ = pendingD_ = false;
    // Tells OnFrame that this frame's presses have been read.
    steppedFrame_ = Time::frameCount();
    float turn = 0.f;
    // The `right` flag turns the same way as the A key, and `left` the same way as D.
    if (h < -kTurnThreshold || pressedA || right)
        turn = -(turnSpeed * dt);
    else if (h > kTurnThreshold || pressedD || left)
        turn = turnSpeed * dt;
    if (turn != 0.f) {
        // Multiplying on the left turns about the world's up axis. The Walk fade comes after the
        // movement's own, so a step that both runs and turns asks for Walk last.
        rb->MoveRotation(Quaternion::AngleAxis(turn, Vector3::Up()) * GetTransform().rotation());
        FadeTo("Walk");
    }
    // Standing still: the footsteps stop with the feet (an action's sound plays on).
    if (!moves && turn == 0.f && _audiosource && _audiosource->Enabled() &&
        _audiosource->clip == walk)
        _audiosource->SetEnabled(false);
}

void Human_Controller1::up() {
    FadeTo("Idle");
    if (_audiosource) _audiosource->SetEnabled(false);
}

void Human_Controller1::Kick() {
    FadeTo("Kick");
    // The kick replaces the walking clip, so the next forward step has to call Play again.
    checksound = true;
    if (_audiosource) {
        _audiosource->SetEnabled(true);
        _audiosource->clip = kick;
        _audiosource->pitch = 1.f;
        _audiosource->PlayOneShot(kick);
        _audiosource->loop = false;
    }
    StartRoutine(wait1());
}

void Human_Controller1::_downstate() {
    FadeTo("Up");
    // Stopped first so that looping footsteps do not run on under the new sound.
    if (_audiosource) _audiosource->Stop();
    Log::Info("work");
    if (_audiosource) {
        _audiosource->SetEnabled(true);
        _audiosource->clip = _up;
        _audiosource->pitch = 1.f;
        _audiosource->PlayOneShot(_up);
        _audiosource->loop = false;
    }
    checksound = true;
    StartRoutine(wait());
}

Routine Human_Controller1::wait() {
    // The wait is a set time and does not look at whether the clip has finished.
    co_await Wait(kRearUpSeconds);
    FadeTo("Idle");
    if (_audiosource) _audiosource->SetEnabled(false);
}

Routine Human_Controller1::wait1() {
    co_await Wait(kKickSeconds);
    // The source stays disabled until Footsteps or another action enables it again.
    if (_audiosource) _audiosource->SetEnabled(false);
    FadeTo("Idle");
}

}  // namespace patrol
