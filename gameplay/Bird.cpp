/*
 * Adds a sine wobble to a bird's transform as the difference between two successive offsets, so
 * movement from elsewhere is kept, and picks wing animations from the animator's state. The first
 * frame draws a random phase per axis; later frames apply the offset, then advance the phases.
 */
#include "gameplay/Bird.h"

#include <cmath>
#include <string>

#include "platform/Animation.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/SceneObject.h"

namespace patrol {

PATROL_DEFINE_COMPONENT(Bird, Component) {
    b.Field("animCount", &Bird::animCount)
        .Field("canChangeAnim", &Bird::canChangeAnim)
        .Field("angleX", &Bird::angleX)
        .Field("angleY", &Bird::angleY)
        .Field("angleZ", &Bird::angleZ);
}

namespace {
float SinDeg(float degrees) {
    return std::sin(degrees * Quaternion::kDegToRad);
}
// An angle of 350 at 200 degrees/s over 0.1 s reaches 370 and wraps to 10. A negative angle stays
// negative, which gives the same sine.
float Advance(float angle, float rate, float dt) {
    // fmod gives back an angle already within the turn unchanged: only one that left it pays.
    const float a = angle + rate * dt;
    return a >= 0.f && a < 360.f ? a : std::fmod(a, 360.f);
}
}  // namespace

Vector3 Bird::Offset() const {
    return {SinDeg(angleX) * amplitudeX, SinDeg(angleY) * amplitudeY, SinDeg(angleZ) * amplitudeZ};
}

void Bird::OnFirstFrame() {
    anim = Owner().GetComponent<Animator>();
    angleX = static_cast<float>(Random::RangeInt(0, 359));
    angleY = static_cast<float>(Random::RangeInt(0, 359));
    angleZ = static_cast<float>(Random::RangeInt(0, 359));
    // Phases advance only after the offset is applied, so the first step moves the bird by nothing
    // and it does not jump.
    lastPosition = Offset();
}

void Bird::OnFrame() {
    if (anim) {
        if (!anim->IsInState("NewAnim")) {
            canChangeAnim = true;
        } else if (canChangeAnim) {
            const int chosen = Random::RangeInt(0, animCount);
            anim->SetInteger("AnimNum", chosen);
            // Disarmed until the state is left, so one visit makes one pick.
            canChangeAnim = false;
            Log::Info("Bird anim: " + std::to_string(chosen));
        }
    }
    const Vector3 now = Offset();
    GetTransform().Translate(now - lastPosition);
    lastPosition = now;
    const float dt = Time::deltaTime();
    angleX = Advance(angleX, speedX, dt);
    angleY = Advance(angleY, speedY, dt);
    angleZ = Advance(angleZ, speedZ, dt);
}

}  // namespace patrol
