#include "platform/SmoothFollow.h"

#include <cmath>

#include "platform/Engine.h"
#include "platform/SceneObject.h"

namespace patrol {

PATROL_DEFINE_COMPONENT(SmoothFollow, Component) {
    b.Field("distance", &SmoothFollow::distance)
        .Field("height", &SmoothFollow::height)
        .Field("heightDamping", &SmoothFollow::heightDamping)
        .Field("rotationDamping", &SmoothFollow::rotationDamping);
}

float SmoothFollow::DampFactor(float damping, float seconds) {
    if (damping <= 0.f || seconds <= 0.f) return 0.f;
    return 1.f - std::exp(-damping * seconds);
}

namespace {

// Shortest signed turn from `from` to `to`, in degrees within [-180, 180).
float DeltaAngle(float from, float to) {
    float d = std::fmod(to - from + 180.f, 360.f);
    if (d < 0.f) d += 360.f;
    return d - 180.f;
}

}  // namespace

void SmoothFollow::OnAfterFrame() {
    SceneObject* followed = target.Get();
    if (!followed) return;
    const Transform& t = followed->transform();
    const Vector3 aim = t.position();
    const float wantedYaw = t.rotation().Yaw();
    const float wantedY = aim.y + height;
    if (followed_ != followed) {
        followed_ = followed;
        yaw_ = wantedYaw;
        y_ = wantedY;
    } else {
        const float dt = Time::deltaTime();
        yaw_ = std::remainder(yaw_ + DeltaAngle(yaw_, wantedYaw) * DampFactor(rotationDamping, dt),
                              360.f);
        y_ += (wantedY - y_) * DampFactor(heightDamping, dt);
    }
    const Vector3 back = Quaternion::AngleAxis(yaw_, Vector3::Up()).Rotate(Vector3::Forward());
    Vector3 eye = aim - back * distance;
    eye.y = y_;
    Transform& self = GetTransform();
    self.SetPosition(eye);
    self.SetRotation(Quaternion::LookRotation(aim - eye));
}

}  // namespace patrol
