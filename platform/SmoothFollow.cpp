#include "platform/SmoothFollow.h"

#include <algorithm>
#include <cmath>

#include "platform/Engine.h"
#include "platform/Physics.h"
#include "platform/ProcessState.h"
#include "platform/SceneObject.h"

namespace patrol {

PATROL_DEFINE_COMPONENT(SmoothFollow, Component) {
    b.Field("distance", &SmoothFollow::distance)
        .Field("height", &SmoothFollow::height)
        .Field("heightDamping", &SmoothFollow::heightDamping)
        .Field("rotationDamping", &SmoothFollow::rotationDamping)
        .Field("followsSessionView", &SmoothFollow::followsSessionView);
}

namespace {

constexpr float kReferenceLength = 4.4f;  // m, a police car: views are sized for it
constexpr float kReachExponent = 0.6f;
constexpr float kMaxReach = 2.5f;
constexpr float kFarDistance = 1.7f;  // far chase, times the close one
constexpr float kFarHeight = 1.6f;
constexpr float kTopHeight = 3.2f;  // top view, times the close distance
constexpr float kTopBehind = 0.25f;
constexpr float kDriverAhead = 0.2f;      // of the vehicle's length, ahead of its centre
constexpr float kDriverLookAhead = 25.f;  // m
constexpr float kWallMargin = 0.4f;       // m kept in front of what the clearance ray hits
constexpr float kClosest = 0.8f;          // m, nearest the camera comes to the target
constexpr float kPullOutDamping = 2.f;    // 1/s, easing back out once the way is clear
constexpr float kFlatForward = 0.3f;      // below this the heading on the ground is unreliable
constexpr float kSlowSpeed = 8.f;         // m/s; slower, the heading is followed more closely
constexpr float kSlowHeadingBoost = 2.f;  // extra heading damping at a standstill, times the own
constexpr int kMostSeeThrough = 4;        // see-through solids a clearance ray passes
constexpr float kPastSeeThrough = 0.3f;   // m on from a see-through face (thicker than a roof)

ProcessStatic<SmoothFollow::View>& Session() {
    static ProcessStatic<SmoothFollow::View> view{SmoothFollow::View::CloseChase};
    return view;
}

// Shortest signed turn from `from` to `to`, in degrees within [-180, 180).
float DeltaAngle(float from, float to) {
    float d = std::fmod(to - from + 180.f, 360.f);
    if (d < 0.f) d += 360.f;
    return d - 180.f;
}

// The target's heading on the ground, degrees; `fallback` when it points nearly straight up or
// down (a vehicle on its nose), where the heading means nothing.
float GroundHeading(const Transform& t, float fallback) {
    const Vector3 f = t.Forward();
    if (std::hypot(f.x, f.z) < kFlatForward) return fallback;
    return std::atan2(f.x, f.z) / Quaternion::kDegToRad;
}

}  // namespace

float SmoothFollow::DampFactor(float damping, float seconds) {
    if (damping <= 0.f || seconds <= 0.f) return 0.f;
    return 1.f - std::exp(-damping * seconds);
}

SmoothFollow::View SmoothFollow::SessionView() {
    return Session().value;
}
void SmoothFollow::SetSessionView(View view) {
    Session().value = view;
}
SmoothFollow::View SmoothFollow::NextView(View view) {
    return static_cast<View>((static_cast<int>(view) + 1) % kViews);
}
const char* SmoothFollow::ViewName(View view) {
    switch (view) {
        case View::CloseChase:
            return "close";
        case View::FarChase:
            return "far";
        case View::Top:
            return "top";
        case View::Driver:
            return "driver";
    }
    return "close";
}

SmoothFollow::View SmoothFollow::CurrentView() const {
    return followsSessionView ? SessionView() : View::CloseChase;
}

float SmoothFollow::ClearDistance(Vector3 aim, Vector3 eye) const {
    const Vector3 way = eye - aim;
    const float length = way.Length();
    Scene* scene = OwnerOrNull() ? &Owner().GetScene() : nullptr;
    PhysicsWorld* physics = scene ? scene->Physics() : nullptr;
    if (!physics || length < 1e-4f) return length;
    const Vector3 dir = way * (1.f / length);
    float from = 0.f;
    for (int skipped = 0; skipped < kMostSeeThrough; ++skipped) {
        auto hit = physics->Raycast(aim + dir * from, dir, length - from, ownBody_.Get());
        if (!hit) return length;
        if (!hit->object || !hit->object->CompareTag(kSeeThroughTag)) return from + hit->distance;
        from += hit->distance + kPastSeeThrough;
        if (from >= length) return length;
    }
    return from;
}

void SmoothFollow::OnAfterFrame() {
    Move(false);
}

void SmoothFollow::Settle() {
    Move(true);
}

void SmoothFollow::Move(bool settle) {
    SceneObject* followed = target.Get();
    if (!followed) return;
    const Transform& t = followed->transform();
    const Vector3 aim = t.position();
    const float dt = Time::deltaTime();
    const View view = CurrentView();
    // Taken up at once, no swoop.
    const bool snap = settle || followed_ != followed || shown_ != view;
    if (followed_ != followed || settle) {
        followed_ = followed;
        // The vehicle the target belongs to: its body (ignored by the clearance ray) and its
        // chassis length (the views' size).
        ownBody_ = nullptr;
        driverEye_ = nullptr;
        length_ = 0.f;
        for (SceneObject* o = followed; o; o = o->Parent()) {
            if (!ownBody_)
                if (auto* body = o->GetComponent<Rigidbody>()) ownBody_ = body;
            if (!driverEye_)
                if (SceneObject* eye = o->FindChild(kDriverEye)) driverEye_ = eye;
            if (auto* box = o->GetComponent<BoxCollider>(); box && !box->isTrigger) {
                length_ = box->size.z;
                break;
            }
        }
        // A longer vehicle is seen from further back, though not in proportion: a truck still
        // fills the screen.
        reach_ = std::clamp(std::pow(length_ / kReferenceLength, kReachExponent), 1.f, kMaxReach);
        yaw_ = GroundHeading(t, t.rotation().Yaw());
    } else {
        // Manoeuvring slowly, the view turns with the vehicle almost at once, so a player lining
        // up on a ramp or in a zone sees where the nose points; at speed it trails smoothly.
        const Vector3 moved = aim - lastAim_;
        const float speed = dt > 0.f ? std::hypot(moved.x, moved.z) / dt : 0.f;
        const float slow = std::max(0.f, 1.f - speed / kSlowSpeed);
        const float damping = rotationDamping * (1.f + kSlowHeadingBoost * slow);
        yaw_ = std::remainder(
            yaw_ + DeltaAngle(yaw_, GroundHeading(t, yaw_)) * DampFactor(damping, dt), 360.f);
    }
    lastAim_ = aim;
    if (snap) pull_ = -1.f;
    shown_ = view;
    const Vector3 heading = Quaternion::AngleAxis(yaw_, Vector3::Up()).Rotate(Vector3::Forward());
    Transform& self = GetTransform();

    if (view == View::Driver) {
        const Vector3 eye = driverEye_ ? driverEye_->transform().position()
                                       : aim + heading * (length_ * kDriverAhead);
        self.SetPosition(eye);
        self.SetRotation(
            Quaternion::LookRotation(heading * kDriverLookAhead - Vector3::Up() * (height * 0.5f)));
        return;
    }

    float back = distance, up = height;
    switch (view) {
        case View::FarChase:
            back *= kFarDistance;
            up *= kFarHeight;
            break;
        case View::Top:
            up = distance * kTopHeight;
            back = distance * kTopBehind;
            break;
        default:
            break;
    }
    back *= reach_;
    up *= std::sqrt(reach_);
    const float wantedY = aim.y + up;
    y_ = snap ? wantedY : y_ + (wantedY - y_) * DampFactor(heightDamping, dt);
    Vector3 eye = aim - heading * back;
    eye.y = y_;

    // Pull in at once in front of what blocks the way from the target; ease back out.
    const float full = Vector3::Distance(aim, eye);
    const float reached = ClearDistance(aim, eye);
    // Never past what was hit, even when that lies within the margin.
    const float clear =
        reached < full ? std::max(reached - kWallMargin, std::min(kClosest, reached * 0.5f)) : full;
    float allowed = pull_ < 0.f ? full : pull_ + (full - pull_) * DampFactor(kPullOutDamping, dt);
    allowed = std::min({allowed, clear, full});
    pull_ = allowed < full - 1e-3f ? allowed : -1.f;
    if (allowed < full) eye = aim + (eye - aim) * (allowed / std::max(full, 1e-4f));

    self.SetPosition(eye);
    if (view == View::Top)
        self.SetRotation(Quaternion::LookRotation(aim - eye, heading));
    else
        self.SetRotation(Quaternion::LookRotation(aim - eye));
}

}  // namespace patrol
