#include "rewards/WheelTicks.h"

#include <cmath>
#include <numbers>

#include "platform/Audio.h"
#include "platform/Engine.h"
#include "platform/SceneObject.h"

namespace patrol {

PATROL_DEFINE_COMPONENT(WheelTicks, Component) {
    b.Field("sectorDegrees", &WheelTicks::sectorDegrees);
}

namespace {
float ZDegrees(const Transform& t) {
    const Vector3 r = t.localRotation().Rotate(Vector3::Right());
    return std::atan2(r.y, r.x) * 180.f / std::numbers::pi_v<float>;
}

float Wrap180(float degrees) {
    float d = std::fmod(degrees + 180.f, 360.f);
    if (d < 0.f) d += 360.f;
    return d - 180.f;
}
}  // namespace

void WheelTicks::OnEnabled() {
    lastAngle_ = ZDegrees(Owner().transform());
    turned_ = 0.f;
    moving_ = false;
}

void WheelTicks::OnFrame() {
    const float angle = ZDegrees(Owner().transform());
    // A wheel turns less than half a turn in a frame at any speed it is spun at.
    const float step = Wrap180(angle - lastAngle_);
    lastAngle_ = angle;
    sinceTick_ += Time::deltaTime();
    AudioSource* audio = Owner().GetComponent<AudioSource>();
    const bool moving = std::abs(step) > 0.01f;
    if (moving && sectorDegrees > 0.f) {
        const float before = std::floor(turned_ / sectorDegrees);
        turned_ += step;
        if (std::floor(turned_ / sectorDegrees) != before && sinceTick_ >= kMinTickGap) {
            if (audio && tick) audio->PlayOneShot(tick);
            sinceTick_ = 0.f;
        }
    }
    if (moving) {
        moving_ = true;
        stillFor_ = 0.f;
        return;
    }
    stillFor_ += Time::deltaTime();
    // A wheel crawling into its last degree is not stopped yet: it has to stay still a moment.
    if (moving_ && stillFor_ >= kStillSeconds) {
        moving_ = false;
        if (audio && stop) audio->PlayOneShot(stop);
    }
}

}  // namespace patrol
