#include "gameplay/TrafficDriver.h"

#include <algorithm>
#include <cmath>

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

namespace {
// Half the length of an object's first box collider, scaled: how far its body reaches along
// its heading from its centre.
float HalfLength(const SceneObject& o) {
    if (auto* box = o.GetComponent<BoxCollider>())
        return box->size.z * 0.5f * o.transform().lossyScale().z;
    return 1.f;
}
}  // namespace

void TrafficDriver::PlaceOnLane(int index) {
    if (lane.size() < 2) return;
    const int n = static_cast<int>(lane.size());
    index = ((index % n) + n) % n;
    position_ = lane[static_cast<std::size_t>(index)];
    next_ = (index + 1) % n;
    placed_ = true;
    heading_ = Heading();
    rotation_ = Quaternion::LookRotation(heading_);
    GetTransform().SetPositionAndRotation(position_, rotation_);
}

void TrafficDriver::PlaceAlongLane(float metres) {
    if (lane.size() < 2) return;
    const int n = static_cast<int>(lane.size());
    float loop = 0.f;
    for (int i = 0; i < n; ++i)
        loop += Vector3::Distance(lane[static_cast<std::size_t>(i)],
                                  lane[static_cast<std::size_t>((i + 1) % n)]);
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
    if (!placed_) {  // no lane: it stands where the scene put it
        position_ = GetTransform().position();
        heading_ = GetTransform().Forward();
    }
    halfLength_ = HalfLength(Owner());
    body_ = Owner().GetComponent<Rigidbody>();
}

Vector3 TrafficDriver::Heading() const {
    if (lane.size() < 2) return GetTransform().Forward();
    Vector3 d = lane[static_cast<std::size_t>(next_)] - position_;
    d.y = 0.f;
    return d.Length() > 1e-3f ? d.Normalized() : GetTransform().Forward();
}

bool TrafficDriver::BodyAhead(Vector3 centre, Vector3 axis, float halfLength) const {
    const Vector3 here = position_;
    const Vector3 forward = heading_;
    auto pointAhead = [&](Vector3 p) {
        Vector3 d = p - here;
        d.y = 0.f;
        const float along = d.Dot(forward);
        if (along <= 0.f || along > brakeDistance) return false;
        const float side = (d - forward * along).Length();
        return side < laneHalfWidth;
    };
    Vector3 d = centre - here;
    d.y = 0.f;
    if (d.Length() > brakeDistance + laneHalfWidth + halfLength) return false;
    // A long vehicle crossing the lane blocks it with its nose or tail, not only its centre.
    const Vector3 half = axis * halfLength;
    return pointAhead(centre) || pointAhead(centre + half) || pointAhead(centre - half) ||
           pointAhead(centre + half * 0.5f) || pointAhead(centre - half * 0.5f);
}

bool TrafficDriver::InLaneAhead(const TrafficDriver& other) const {
    return &other != this && other.Owner().ActiveInHierarchy() &&
           BodyAhead(other.position_, other.heading_, other.halfLength_);
}

bool TrafficDriver::BlockedAhead() const {
    if (PoliceGamePlay* c = PoliceGamePlay::gamePlayScript.Get())
        if (SceneObject* player = c->mainPlayer.Get(); player && player->ActiveInHierarchy()) {
            // Measured once per vehicle: a search of its many components on every look cost
            // more than the rest of the look.
            if (measuredPlayer_.Get() != player) {
                measuredPlayer_ = player;
                playerHalfLength_ = HalfLength(*player);
            }
            const Transform& t = player->transform();
            if (BodyAhead(t.position(), t.Forward(), playerHalfLength_)) return true;
        }
    PhysicsWorld* world = Owner().GetScene().Physics();
    if (!world) return false;
    // Only what the world holds in the stretch of lane ahead is worth a look.
    const Vector3 end = position_ + heading_ * brakeDistance;
    const float side = laneHalfWidth + kMovedSinceBounds;
    const Vector3 low{std::min(position_.x, end.x) - side, position_.y - kLaneHeight,
                      std::min(position_.z, end.z) - side};
    const Vector3 high{std::max(position_.x, end.x) + side, position_.y + kLaneHeight,
                       std::max(position_.z, end.z) + side};
    world->OverlapBodies(low, high, nearby_);
    for (Rigidbody* rb : nearby_) {
        if (rb == body_.Get()) continue;
        if (const auto* other = rb->Owner().GetComponent<TrafficDriver>();
            other && InLaneAhead(*other))
            return true;
    }
    return false;
}

void TrafficDriver::OnPhysicsStep() {
    if (lane.size() < 2) return;
    const float dt = Time::fixedDeltaTime();
    // A driver looks ahead ten times a second; at these speeds that adds a metre at most to
    // the braking distance, and it spares the per-step scan of the traffic.
    if (lookCountdown_-- <= 0) {
        lookCountdown_ = kLookEverySteps - 1;
        blocked_ = BlockedAhead();
    }
    const float target = blocked_ ? 0.f : cruiseSpeed;
    if (speed < target)
        speed = std::min(target, speed + acceleration * dt);
    else
        speed = std::max(target, speed - acceleration * 2.f * dt);

    float travel = speed * dt;
    bool turned = false;
    // Waypoints closer than one step's travel are passed in the same step.
    for (int guard = 0; travel > 0.f && guard < static_cast<int>(lane.size()); ++guard) {
        const Vector3 goal = lane[static_cast<std::size_t>(next_)];
        const float left = Vector3::Distance(goal, position_);
        if (left > travel) {
            position_ += heading_ * travel;
            break;
        }
        position_ = goal;
        travel -= left;
        next_ = (next_ + 1) % static_cast<int>(lane.size());
        heading_ = Heading();
        turned = true;
    }
    if (turned) rotation_ = Quaternion::LookRotation(heading_);
    if (Rigidbody* rb = body_.Get(); rb && rb->isKinematic()) {
        rb->MovePosition(position_);
        if (turned) rb->MoveRotation(rotation_);
    } else {
        GetTransform().SetPositionAndRotation(position_, rotation_);
    }
}

}  // namespace patrol
