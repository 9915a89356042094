#include "gameplay/TrafficDriver.h"

#include <algorithm>
#include <cmath>

#include "gameplay/LookAtTargetController.h"
#include "gameplay/PoliceGamePlay.h"
#include "platform/Engine.h"
#include "platform/Physics.h"
#include "platform/SceneObject.h"

namespace patrol {

PATROL_DEFINE_COMPONENT(TrafficDriver, Component) {
    b.Field("cruiseSpeed", &TrafficDriver::cruiseSpeed)
        .Field("brakeDistance", &TrafficDriver::brakeDistance)
        .Field("speed", &TrafficDriver::speed);
}

void TrafficDriver::PlaceOnLane(int index) {
    if (lane.size() < 2) return;
    const int n = static_cast<int>(lane.size());
    index = ((index % n) + n) % n;
    position_ = lane[static_cast<std::size_t>(index)];
    next_ = (index + 1) % n;
    placed_ = true;
    const Quaternion heading = LookAtTargetController::LookRotation(Heading());
    GetTransform().SetPositionAndRotation(position_, heading);
}

void TrafficDriver::PlaceAlongLane(float metres) {
    if (lane.size() < 2) return;
    const int n = static_cast<int>(lane.size());
    float loop = 0.f;
    for (int i = 0; i < n; ++i)
        loop += Vector3::Distance(lane[static_cast<std::size_t>(i)], lane[static_cast<std::size_t>((i + 1) % n)]);
    if (loop <= 0.f) return PlaceOnLane(0);
    metres = std::fmod(std::fmod(metres, loop) + loop, loop);
    for (int i = 0; i < n; ++i) {
        const Vector3 a = lane[static_cast<std::size_t>(i)];
        const Vector3 b = lane[static_cast<std::size_t>((i + 1) % n)];
        const float len = Vector3::Distance(a, b);
        if (metres <= len || i + 1 == n) {
            PlaceOnLane(i);
            position_ = a + (b - a) * (len > 0.f ? std::min(metres, len) / len : 0.f);
            GetTransform().SetPosition(position_);
            return;
        }
        metres -= len;
    }
}

void TrafficDriver::OnFirstFrame() {
    if (!placed_) PlaceOnLane(0);
}

Vector3 TrafficDriver::Heading() const {
    if (lane.size() < 2) return GetTransform().Forward();
    Vector3 d = lane[static_cast<std::size_t>(next_)] - position_;
    d.y = 0.f;
    return d.Length() > 1e-3f ? d.Normalized() : GetTransform().Forward();
}

namespace {
// Half the length of an object's first box collider, scaled: how far its body reaches along
// its heading from its centre.
float HalfLength(const SceneObject& o) {
    if (auto* box = o.GetComponent<BoxCollider>())
        return box->size.z * 0.5f * o.transform().lossyScale().z;
    return 1.f;
}
}  // namespace

bool TrafficDriver::BlockedAhead() const {
    const Vector3 here = GetTransform().position();
    const Vector3 forward = Heading();
    auto pointAhead = [&](Vector3 p) {
        Vector3 d = p - here;
        d.y = 0.f;
        const float along = d.Dot(forward);
        if (along <= 0.f || along > brakeDistance) return false;
        const float side = (d - forward * along).Length();
        return side < laneHalfWidth;
    };
    // A long vehicle crossing the lane blocks it with its nose or tail, not only its centre.
    auto bodyAhead = [&](const SceneObject& o) {
        const Vector3 centre = o.transform().position();
        const Vector3 axis = o.transform().Forward() * HalfLength(o);
        return pointAhead(centre) || pointAhead(centre + axis) || pointAhead(centre - axis) ||
               pointAhead(centre + axis * 0.5f) || pointAhead(centre - axis * 0.5f);
    };
    const Scene& scene = Owner().GetScene();
    for (TrafficDriver* other : scene.FindAll<TrafficDriver>())
        if (other != this && bodyAhead(other->Owner())) return true;
    if (PoliceGamePlay* c = PoliceGamePlay::gamePlayScript.Get())
        if (SceneObject* player = c->mainPlayer.Get(); player && player->ActiveInHierarchy())
            if (bodyAhead(*player)) return true;
    return false;
}

void TrafficDriver::OnPhysicsStep() {
    if (lane.size() < 2) return;
    const float dt = Time::fixedDeltaTime();
    const float target = BlockedAhead() ? 0.f : cruiseSpeed;
    if (speed < target) speed = std::min(target, speed + acceleration * dt);
    else speed = std::max(target, speed - acceleration * 2.f * dt);

    float travel = speed * dt;
    // Waypoints closer than one step's travel are passed in the same step.
    for (int guard = 0; travel > 0.f && guard < static_cast<int>(lane.size()); ++guard) {
        const Vector3 goal = lane[static_cast<std::size_t>(next_)];
        const float left = Vector3::Distance(goal, position_);
        if (left > travel) {
            position_ += (goal - position_) * (travel / left);
            break;
        }
        position_ = goal;
        travel -= left;
        next_ = (next_ + 1) % static_cast<int>(lane.size());
    }
    const Quaternion heading = LookAtTargetController::LookRotation(Heading());
    if (auto* body = Owner().GetComponent<Rigidbody>(); body && body->isKinematic()) {
        body->MovePosition(position_);
        body->MoveRotation(heading);
    } else {
        GetTransform().SetPositionAndRotation(position_, heading);
    }
}

}  // namespace patrol
